/*
 * The settings store on the simulated board: the start-up load with its
 * marker checks, defaults and write-back rules, the save and backup rules,
 * the accessors, the service test file and the factory reset.
 */
#include "core/fpga.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/user_defaults.h"
#include "core/view_files.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"
#include "video/factory_reset.h"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads four bytes in the host's byte order, with memcpy so that any offset works whatever its
// alignment. An offset whose four bytes don't fit gives 0, so a marker missing from a short file
// fails the comparison with its nonzero value instead of reading past the end.
uint32_t U32At(const std::string &s, size_t off) {
    uint32_t v = 0;
    if (off + 4 <= s.size()) memcpy(&v, s.data() + off, 4);
    return v;
}

// Does no bounds check: the caller must make sure that off + 4 lies within the string.
void PutU32(std::string *s, size_t off, uint32_t v) {
    memcpy(&(*s)[off], &v, 4);
}

bool Has(const std::string &out, const std::string &what) {
    return out.find(what) != std::string::npos;
}

} // namespace

// Adds a repeatable start-up to the simulated board: a test edits the record files, calls Restart
// and then looks only at what that start printed.
class SettingsTest : public SimTest {
  protected:
    bool Exists(const char *board_path) {
        return access(sim_host_path(board_path).c_str(), F_OK) == 0;
    }
    /* A fresh process on the same board. */
    void Restart() {
        // The records in memory have to go first, or the load could be judged on values left from
        // the previous start instead of on the files.
        Settings_ResetState();
        // Called for its effect on accumulated_, so that the mark on the next line lies after
        // everything printed before this restart.
        Output();
        mark_ = accumulated_.size();
        LoadAllSettings();
    }
    std::string OutputSinceRestart() { return Output().substr(mark_); }
    // Offset into the collected output where the latest restart began; 0 until then, which selects
    // the whole output.
    size_t mark_ = 0;
};

// With no record files, each loader falls back to defaults and all but the device info are written
// out. The device info defaults exist in memory only.
TEST_F(SettingsTest, FreshStartWritesDefaultRecordsButNoDevInfo) {
    LoadAllSettings();
    std::string out = Output();
    const char *lines[] = {"UserPref ID = 0x0\r\n",         "reset userPref\r\n",
                           "Device ID = 0x0\r\n",           "reset Device info\r\n",
                           "reset user save\r\n",           "save save0.sav\n",
                           "reset key led setting save\r\n"};
    size_t pos = 0;
    for (const char *l : lines) {
        // The search resumes behind the previous match, so a line that is printed but too early
        // counts as missing. This checks the order of the loads as well as their messages.
        size_t at = out.find(l, pos);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << l << "\n" << out;
        pos = at + strlen(l);
    }

    std::string save = ReadBoardFile("/usr/sddata/save0.sav");
    // The tail marker at 3012 takes the last four bytes, which gives 3016.
    ASSERT_EQ(save.size(), 3016u);
    EXPECT_EQ(U32At(save, 0), 0x202410ddu);
    EXPECT_EQ(U32At(save, 3012), 0x123456u);
    EXPECT_EQ(memcmp(save.data(), GetUserSetting(), 3016), 0);
    std::string pref = ReadBoardFile("/usr/sddata/UserPref.sav");
    ASSERT_EQ(pref.size(), 112u);
    EXPECT_EQ(U32At(pref, 0), 0x06247638u);
    std::string leds = ReadBoardFile("/usr/sddata/KeyLedSetting.sav");
    ASSERT_EQ(leds.size(), 344u);
    EXPECT_EQ(U32At(leds, 0), 0x202410ddu);
    EXPECT_EQ(U32At(leds, 340), 0x123456u);
    EXPECT_FALSE(Exists("/usr/sddata/DevInfo.sav"));
    EXPECT_EQ(GetDevInfo()->identifier, 0x4bcd365cu);
    EXPECT_EQ(GetDevInfo()->check, 0x4096u);

    // The backup has to equal the record after a load; a difference between the two is what stands
    // for an unsaved change.
    EXPECT_EQ(memcmp(GetUserSettingBackup(), GetUserSetting(), 3016), 0);
}

// Changes one byte per file and leaves the markers alone, so the second start must take the files
// as they are. A fallback to defaults would show as 40 instead of 77 for the fan percentage and 1
// instead of 3 for the fan level.
TEST_F(SettingsTest, SecondStartLoadsTheStoredRecords) {
    LoadAllSettings();
    /* Values no default has, stored in the files with their markers intact. */
    std::string save = ReadBoardFile("/usr/sddata/save0.sav");
    save[2492] = 77; /* fanFixedPercent */
    ASSERT_TRUE(sim_file_write("/usr/sddata/save0.sav", save));
    std::string pref = ReadBoardFile("/usr/sddata/UserPref.sav");
    pref[51] = 3; /* fanLevel */
    ASSERT_TRUE(sim_file_write("/usr/sddata/UserPref.sav", pref));
    std::string leds = ReadBoardFile("/usr/sddata/KeyLedSetting.sav");
    leds[4] = 42; /* brightness */
    ASSERT_TRUE(sim_file_write("/usr/sddata/KeyLedSetting.sav", leds));

    Restart();
    std::string out = OutputSinceRestart();
    for (const char *l : {"reset user save", "reset userPref", "reset key led", "save save0.sav"})
        EXPECT_FALSE(Has(out, l)) << l;
    EXPECT_EQ(GetUserSetting()->fanFixedPercent, 77);
    EXPECT_EQ(GetUserPref()->fanLevel, 3);
    EXPECT_EQ(GetKeyLedSetting()->leds.brightness, 42);
    // A valid record is not written back on load, so the edited file stays identical byte for
    // byte.
    EXPECT_EQ(ReadBoardFile("/usr/sddata/save0.sav"), save);
    EXPECT_EQ(memcmp(GetUserSettingBackup(), GetUserSetting(), 3016), 0);
}

// Both markers must be right for the record to be accepted. Otherwise defaults are laid over the
// bytes that were read, without clearing the record first, and the result is written back.
TEST_F(SettingsTest, DamagedUserSettingGetsDefaultsOverTheFileBytes) {
    // The marker cases each spoil one marker and keep the other good, so neither check can hide
    // behind the other. The short file ends before the tail marker, so its tail value is not used.
    const struct {
        const char *what;
        size_t size;
        uint32_t head, tail;
        bool reset;
    } cases[] = {
        {"bad tail marker", 3016, 0x202410dd, 0x654321, true},
        {"bad head marker", 3016, 0x202410de, 0x123456, true},
        {"short file", 1000, 0x202410dd, 0, true},
        {"longer file, good markers", 4000, 0x202410dd, 0x123456, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string file(c.size, char(0xA5));
        PutU32(&file, 0, c.head);
        // A 1000-byte file has no room for a tail marker at 3012, and PutU32 would write outside
        // it.
        if (c.size >= 3016) PutU32(&file, 3012, c.tail);
        ASSERT_TRUE(sim_file_write("/usr/sddata/save0.sav", file));
        Restart();
        std::string out = OutputSinceRestart();
        EXPECT_EQ(Has(out, "reset user save\r\n"), c.reset);
        const UserSetting *us = GetUserSetting();
        const uint8_t *raw = reinterpret_cast<const uint8_t *>(us);
        if (!c.reset) {
            // Of the 4000 bytes only the first 3016 belong to the record; the other 984 don't make
            // it invalid.
            EXPECT_EQ(memcmp(raw, file.data(), 3016), 0) << "read up to the record's size";
            continue;
        }
        std::string stored = ReadBoardFile("/usr/sddata/save0.sav");
        ASSERT_EQ(stored.size(), 3016u) << "written back";
        EXPECT_EQ(memcmp(stored.data(), raw, 3016), 0);
        EXPECT_EQ(us->tailMarker, 0x123456u);
        EXPECT_EQ(us->fanFixedPercent, 40) << "a default";
        /* Fields no default names keep what the file held (0xA5 where the
         * file reached, zero beyond a short file). */
        uint8_t kept = c.size >= 3016 ? 0xA5 : 0;
        // The multiplication repeats the byte in all four positions: 0xA5 * 0x01010101 is
        // 0xA5A5A5A5, and 0 stays 0.
        EXPECT_EQ(us->customKind, kept * 0x01010101u);
        EXPECT_EQ(us->outColor[1], kept * 0x01010101u);
        EXPECT_EQ(us->spare1017[0], kept);
        // Byte 806 lies inside even the 1000-byte file, so it is 0xA5 there too, although the
        // fields checked above are zero. A partial read therefore keeps what it got.
        EXPECT_EQ(raw[806], c.size > 806 ? 0xA5 : 0) << "program window 5";
    }
}

namespace {

/* A record file, how start-up loads it and what a damaged one turns into:
 * one byte whose stored value is not what the load falls back to. */
struct RecordFile {
    const char *name;
    uint32_t size;
    // Takes no argument, so loaders that need a slot number are wrapped in lambdas in the table.
    void (*load)();
    // Gives the loaded record as untyped memory, so that one loop can check a byte by offset in
    // records of different types.
    const void *(*record)();
    bool rewritten; /* written back when damaged */
    // Printed when the load rejects the file; its absence is taken as proof that the file was
    // accepted.
    const char *reset_line;
    // Byte offset of the probe within both the file and the record in memory.
    size_t field;
    uint8_t stored, fallback;
};

// For the key LED entry the stored and fallback bytes are equal, so the probe can't tell an
// accepted file from a reset one; the reset line and the file contents do that. 0x56 is the low
// byte of 0x123456, which comes first in little-endian order.
const RecordFile kRecordFiles[] = {
    {"save0.sav", 3016, [] { LoadUserSetting(0); }, [] { return (const void *)GetUserSetting(); },
     true, "reset user save\r\n", 2492 /* fanFixedPercent */, 77, 40},
    {"UserPref.sav", 112, LoadUserPref, [] { return (const void *)GetUserPref(); }, true,
     "reset userPref\r\n", 51 /* fanLevel */, 3, 1},
    {"DevInfo.sav", 220, LoadDevInfo, [] { return (const void *)GetDevInfo(); }, false,
     "reset Device info\r\n", 8, 5, 0},
    {"KeyLedSetting.sav", 344, LoadKeyLedSetting, [] { return (const void *)GetKeyLedSetting(); },
     true, "reset key led setting save\r\n",
     340 /* the tail marker's low byte, set again by the reset */, 0x56, 0x56},
    {"view5.sav", 816, [] { LoadViewSetting(5); }, [] { return (const void *)GetViewBuffer(); },
     false, "try again _LoadViewSetting_help(5)\r\n", 0 /* the fallback's is the working view's */,
     0x77, 0},
};

std::string BoardPath(const RecordFile &r) {
    return std::string("/usr/sddata/") + r.name;
}

} // namespace

// Tries each possible length of each record file, from empty to complete. Only the complete one
// may load; a cut one must give the fallback even when the probe byte is still present, as with
// save0.sav between 2493 and 3015 bytes, where 77 is in the file but 40 is expected.
TEST_F(SettingsTest, EveryRecordFileCutShortLoadsAsDamaged) {
    LoadAllSettings();
    *GetViewBuffer() = *GetViewSetting();
    // Start-up creates neither a view file nor a device info file, so both are made here; the loop
    // needs a full-size image of each record.
    ASSERT_EQ(SaveViewSetting(5), 1);
    ResetDevInfo();
    ASSERT_TRUE(sim_file_write("/usr/sddata/DevInfo.sav",
                               std::string(reinterpret_cast<const char *>(GetDevInfo()), 220)));
    for (const RecordFile &r : kRecordFiles) {
        SCOPED_TRACE(r.name);
        std::string image = ReadBoardFile(BoardPath(r).c_str());
        ASSERT_EQ(image.size(), r.size);
        image[r.field] = char(r.stored);
        // The upper bound is inclusive: the last round writes the complete image and is the one
        // that must be accepted.
        for (uint32_t len = 0; len <= r.size; len++) {
            SCOPED_TRACE(testing::Message() << len << " bytes");
            std::string cut = image.substr(0, len);
            // Written anew each round from the untouched image, because the load before it may
            // have replaced the file with defaults.
            ASSERT_TRUE(sim_file_write(BoardPath(r).c_str(), cut));
            Settings_ResetState(); /* a fresh start */
            size_t mark = Output().size();
            r.load();
            bool whole = len == r.size;
            // The two sides must agree: no reset line for the complete file, and a reset line for
            // each shorter one.
            EXPECT_EQ(Output().find(r.reset_line, mark) == std::string::npos, whole);
            const uint8_t *rec = static_cast<const uint8_t *>(r.record());
            ASSERT_EQ(rec[r.field], whole ? r.stored : r.fallback);
            std::string stored = ReadBoardFile(BoardPath(r).c_str());
            // The file must stay untouched when it was valid, and also when it was damaged but its
            // loader doesn't write back. DevInfo.sav and view5.sav are therefore still cut short
            // after the load.
            if (whole || !r.rewritten) {
                ASSERT_EQ(stored, whole ? image : cut) << "not written";
            } else {
                ASSERT_EQ(stored.size(), r.size) << "rewritten";
                ASSERT_EQ(memcmp(stored.data(), rec, r.size), 0);
            }
        }
    }
}

// Puts each kind of non-regular entry under each record's name. The load must refuse it without
// blocking or following it, fall back to defaults, and replace it only where the record is
// normally written back.
TEST_F(SettingsTest, AFifoADirectoryOrADanglingLinkInARecordsPlaceStartsOnDefaults) {
    enum Kind { FIFO, DIRECTORY, DANGLING_LINK };
    const Kind kinds[] = {FIFO, DIRECTORY, DANGLING_LINK};
    // Opening a FIFO for reading normally waits for a writer, and there is none here; the guard
    // keeps such a wait from holding up the test run for good.
    HangGuard guard(60);
    for (const RecordFile &r : kRecordFiles) {
        for (Kind kind : kinds) {
            SCOPED_TRACE(testing::Message() << r.name << " kind " << kind);
            // Empties the directory so that no record from the previous combination remains. The
            // asterisk stands outside the quotes because the shell would not expand it inside
            // them.
            ASSERT_EQ(system(("rm -rf '" + sim_host_path("/usr/sddata") + "'/*").c_str()), 0);
            std::string host = sim_host_path(BoardPath(r).c_str());
            // Never created by the test, which makes the link dangle. If the file exists at the
            // end, something was written through the link.
            std::string target = sim_host_path("/elsewhere.sav");
            switch (kind) {
            case FIFO: ASSERT_EQ(mkfifo(host.c_str(), 0600), 0); break;
            case DIRECTORY: ASSERT_EQ(mkdir(host.c_str(), 0755), 0); break;
            case DANGLING_LINK: ASSERT_EQ(symlink(target.c_str(), host.c_str()), 0); break;
            }
            Settings_ResetState();
            size_t mark = Output().size();
            LoadAllSettings();
            if (strncmp(r.name, "view", 4) == 0) r.load(); /* views are read when recalled */
            std::string out = Output().substr(mark);
            EXPECT_TRUE(Has(out, "not a regular file: " + BoardPath(r) + "\r\n")) << out;
            EXPECT_TRUE(Has(out, r.reset_line)) << out;
            EXPECT_EQ(static_cast<const uint8_t *>(r.record())[r.field], r.fallback);
            EXPECT_EQ(GetUserSetting()->headMarker, 0x202410ddu);
            EXPECT_EQ(GetUserPref()->identifier, 0x06247638u);
            struct stat st;
            // lstat looks at the entry itself; stat would follow the link and fail on its missing
            // target.
            ASSERT_EQ(lstat(host.c_str(), &st), 0);
            // A file renamed onto a FIFO or a link takes its place, but a rename onto a directory
            // fails, so the directory survives even for records that are written back.
            if (r.rewritten && kind != DIRECTORY) {
                EXPECT_TRUE(S_ISREG(st.st_mode)) << "rewritten in its place";
                EXPECT_EQ(ReadBoardFile(BoardPath(r).c_str()).size(), r.size);
            } else {
                EXPECT_FALSE(S_ISREG(st.st_mode)) << "left as it was";
            }
            EXPECT_FALSE(Exists("/elsewhere.sav")) << "nothing written through the link";
        }
    }
}

// A save goes through a temporary name, the record's name plus .tmp. With a link already waiting
// there, the save must still succeed, and neither the link's target nor the final record may be
// affected by it.
TEST_F(SettingsTest, APlantedTemporaryLinkLeavesItsTargetUntouched) {
    LoadAllSettings();
    const struct {
        const char *name;
        int (*save)();
    } saves[] = {
        {"save0.sav", [] { return SaveUserSetting(0); }},
        {"UserPref.sav", SaveUserPref},
        {"KeyLedSetting.sav", SaveKeyLedSetting},
        {"view5.sav", [] { return SaveViewSetting(5); }},
    };
    ASSERT_TRUE(sim_file_write("/elsewhere.sav", "kept"));
    for (const auto &c : saves) {
        SCOPED_TRACE(c.name);
        std::string tmp = sim_host_path(("/usr/sddata/" + std::string(c.name) + ".tmp").c_str());
        ASSERT_EQ(symlink(sim_host_path("/elsewhere.sav").c_str(), tmp.c_str()), 0);
        EXPECT_EQ(c.save(), 1);
        // Opening the temporary name and following the link would have overwritten this text.
        EXPECT_EQ(ReadBoardFile("/elsewhere.sav"), "kept");
        struct stat st;
        ASSERT_EQ(lstat(sim_host_path(("/usr/sddata/" + std::string(c.name)).c_str()).c_str(), &st),
                  0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the record took its name, not the link";
        // The temporary name must be gone after the save, so nothing is left for the next one to
        // run into.
        EXPECT_NE(lstat(tmp.c_str(), &st), 0);
    }
}

// The filler 0x99 shows which bytes the reset leaves alone: spare52 still holds it afterwards,
// while the fields with defaults don't. The MAC address must survive because it belongs to the
// board and not to the user's choices.
TEST_F(SettingsTest, UserPrefWithABadIdentifierIsResetButKeepsItsMac) {
    std::string pref(112, char(0x99));
    PutU32(&pref, 0, 0x12345678);
    // Out of range on purpose: 7 must come back as 0, while the 0 in the next byte is an accepted
    // value and stays.
    pref[4] = 7; /* host option: not 0 or 1 */
    pref[5] = 0; /* spare option: 0 is kept */
    const char mac[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    memcpy(&pref[30], mac, 6);
    // Differs from the filler, so finding it afterwards shows that this very byte was kept.
    pref[38] = 0x42;
    ASSERT_TRUE(sim_file_write("/usr/sddata/UserPref.sav", pref));

    LoadAllSettings();
    std::string out = Output();
    EXPECT_TRUE(Has(out, "UserPref ID = 0x12345678\r\n")) << out;
    EXPECT_TRUE(Has(out, "reset userPref\r\n"));
    const UserPref *p = GetUserPref();
    EXPECT_EQ(p->identifier, 0x06247638u);
    EXPECT_EQ(memcmp(p->mac, mac, 6), 0);
    EXPECT_EQ(p->hostOption, 0);
    EXPECT_EQ(p->spareOption, 0);
    EXPECT_EQ(p->spare38, 0x42);
    EXPECT_EQ(p->spare52[0], 0x99);
    EXPECT_EQ(p->spare52[59], 0x99);
    EXPECT_EQ(p->autosavePeriod, 2000);
    EXPECT_EQ(p->spare8, 1);
    EXPECT_EQ(p->dhcp, 1);
    const uint8_t ip[4] = {192, 168, 0, 100}, gw[4] = {192, 168, 0, 1}, nm[4] = {255, 255, 255, 0};
    EXPECT_EQ(memcmp(p->ip, ip, 4), 0);
    EXPECT_EQ(memcmp(p->gateway, gw, 4), 0);
    EXPECT_EQ(memcmp(p->netmask, nm, 4), 0);
    EXPECT_NE(p->dns1[0], 0x99);
    EXPECT_NE(p->dns2[0], 0x99);
    // The OR is zero only if each of the five fields is zero.
    EXPECT_EQ(p->spare36 | p->spare37 | p->flag39 | p->value40 | p->spare41, 0);
    for (int i = 0; i < 8; i++) EXPECT_EQ(p->sequence[i], i);
    EXPECT_EQ(p->fanAuto, 1);
    EXPECT_EQ(p->fanLevel, 1);
    EXPECT_EQ(GetUserPrefOption(), 0);

    std::string stored = ReadBoardFile("/usr/sddata/UserPref.sav");
    ASSERT_EQ(stored.size(), 112u);
    EXPECT_EQ(memcmp(stored.data(), p, 112), 0) << "rewritten";
}

// The record needs both its identifier at 0 and its check value at 12. Spoiling only the second
// gives a reset that still reports the correct identifier, 0x4bcd365c.
TEST_F(SettingsTest, ValidDevInfoLoadsSilentlyAndADamagedOneIsNotWritten) {
    std::string dev(220, char(0x11));
    PutU32(&dev, 0, 0x4bcd365c);
    PutU32(&dev, 12, 0x4096);
    ASSERT_TRUE(sim_file_write("/usr/sddata/DevInfo.sav", dev));
    LoadDevInfo();
    EXPECT_FALSE(Has(Output(), "Device ID"));
    EXPECT_EQ(GetDevInfo()->value4, 0x11111111u);

    PutU32(&dev, 12, 0x4097);
    ASSERT_TRUE(sim_file_write("/usr/sddata/DevInfo.sav", dev));
    LoadDevInfo();
    std::string out = Output();
    EXPECT_TRUE(Has(out, "Device ID = 0x4bcd365c\r\n")) << out;
    EXPECT_TRUE(Has(out, "reset Device info\r\n"));
    EXPECT_EQ(GetDevInfo()->check, 0x4096u);
    EXPECT_EQ(GetDevInfo()->byte8, 0);
    EXPECT_EQ(GetDevInfo()->value4, 0x11111111u) << "the value at 4 is not a default";
    // The file still holds 0x4097 at offset 12, so the next load would reject it again.
    EXPECT_EQ(ReadBoardFile("/usr/sddata/DevInfo.sav"), dev) << "never written";
}

// The head marker is good and only the tail is wrong, so the reset comes from the tail check
// alone.
TEST_F(SettingsTest, DamagedKeyLedSettingIsResetAndWritten) {
    std::string leds(344, char(0x33));
    PutU32(&leds, 0, 0x202410dd);
    PutU32(&leds, 340, 0x999999);
    ASSERT_TRUE(sim_file_write("/usr/sddata/KeyLedSetting.sav", leds));
    LoadKeyLedSetting();
    EXPECT_TRUE(Has(Output(), "reset key led setting save\r\n"));
    std::string stored = ReadBoardFile("/usr/sddata/KeyLedSetting.sav");
    ASSERT_EQ(stored.size(), 344u);
    EXPECT_EQ(U32At(stored, 340), 0x123456u);
    EXPECT_EQ(memcmp(stored.data(), GetKeyLedSetting(), 344), 0);
}

// The backup may follow the record only after a successful write. Were it updated on failure,
// record and backup would look equal and the change to 61 would never be saved.
TEST_F(SettingsTest, FailedSaveLeavesTheBackupSoTheAutosaveRetries) {
    LoadAllSettings();
    GetUserSetting()->fanFixedPercent = 61;
    /* A directory in the file's place makes the replacement fail. */
    ASSERT_EQ(unlink(sim_host_path("/usr/sddata/save0.sav").c_str()), 0);
    // Renaming a file onto a directory fails, which lets the save get as far as its last step and
    // no further.
    ASSERT_EQ(mkdir(sim_host_path("/usr/sddata/save0.sav").c_str(), 0755), 0);
    EXPECT_EQ(SaveUserSetting(0), 0);
    EXPECT_TRUE(Has(Output(), "wirte file save0.sav fail\r\n"));
    EXPECT_EQ(GetUserSettingBackup()->fanFixedPercent, 40) << "the backup still differs";

    ASSERT_EQ(rmdir(sim_host_path("/usr/sddata/save0.sav").c_str()), 0);
    // The same call succeeds once the obstacle is gone, with no need to change the setting again.
    EXPECT_EQ(SaveUserSetting(0), 1);
    EXPECT_EQ(memcmp(GetUserSettingBackup(), GetUserSetting(), 3016), 0);
    EXPECT_EQ(uint8_t(ReadBoardFile("/usr/sddata/save0.sav")[2492]), 61);
}

TEST_F(SettingsTest, AccessorsFillThemselvesWhenEmpty) {
    /* Before any load: an empty backup takes the record, an unmarked
     * working view takes userView. */
    UserSetting *us = GetUserSetting();
    // The backup is a copy of the whole record, marker included. This marker is what makes the
    // copy count as filled, so that the next call returns it as it is.
    us->headMarker = 0x202410dd;
    us->fanFixedPercent = 9;
    us->userView.pvwLayer[2].source = 4;
    EXPECT_EQ(GetUserSettingBackup()->fanFixedPercent, 9);
    us->fanFixedPercent = 10;
    EXPECT_EQ(GetUserSettingBackup()->fanFixedPercent, 9) << "a marked backup is not refreshed";
    ViewSetting *v = GetViewSetting();
    EXPECT_EQ(v->marker, 0x12345678u);
    EXPECT_EQ(v->pvwLayer[2].source, 4);
    us->userView.pvwLayer[2].source = 3;
    // The working view was filled from userView by the first call and is independent from then on:
    // the later 3 shows only after ResetViewSetting copies it again.
    EXPECT_EQ(GetViewSetting()->pvwLayer[2].source, 4) << "a marked view is kept";
    ResetViewSetting();
    EXPECT_EQ(GetViewSetting()->pvwLayer[2].source, 3);

    us->output[0].timing.width = 3840;
    us->output[0].timing.height = 2160;
    EXPECT_EQ(GetOutputWidth(), 3840);
    EXPECT_EQ(GetOutputHeight(), 2160);
}

// The range write uses its offset on both sides: with offset 2 and length 3, bytes 2 to 4 of the
// patch, "cde", replace bytes 2 to 4 of the file, "234".
TEST_F(SettingsTest, ServiceTestFile) {
    const uint8_t data[] = "0123456789";
    EXPECT_EQ(WriteTestFile(data, 10), 1);
    EXPECT_EQ(ReadBoardFile("/usr/sddata/test_0.txt"), "0123456789");
    uint8_t buf[16] = {};
    EXPECT_EQ(ReadTestFile(buf, 4), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(buf), 4), "0123");
    const uint8_t patch[] = "abcdefghij";
    EXPECT_EQ(WriteTestFileRange(patch, 2, 3), 1);
    EXPECT_EQ(ReadBoardFile("/usr/sddata/test_0.txt"), "01cde56789");
}

// Sets fields away from their defaults, plants two view files and spoils the key LED tail marker,
// then checks each after the reset, both in memory and on the board.
TEST_F(SettingsTest, FactoryResetRestoresDefaultsAndKeepsWhatItShould) {
    LoadAllSettings();
    UserSetting *us = GetUserSetting();
    us->fanFixedPercent = 90;
    us->customKind = 2;
    us->firstChromaAfterReset = 0;
    const uint8_t mac[6] = {0x02, 1, 2, 3, 4, 5};
    memcpy(GetUserPref()->mac, mac, 6);
    GetUserPref()->fanLevel = 4;
    ASSERT_TRUE(sim_file_write("/usr/sddata/view7.sav", std::string(816, 'v')));
    ASSERT_TRUE(sim_file_write("/usr/sddata/view35.sav", std::string(816, 'v')));
    // An invalid marker shows that the reset really rebuilds this record; it must read 0x123456
    // again afterwards.
    GetKeyLedSetting()->tailMarker = 0;

    FPGA_Init(); /* the output format is selected again */
    Sys_FactoryReset();
    EXPECT_EQ(Sys_IsFactoryResetDone(), 1);
    // Read through the pointer taken before the reset: the record is changed in place, so holders
    // of the pointer see the defaults.
    EXPECT_EQ(us->fanFixedPercent, 40);
    EXPECT_EQ(us->customKind, 2u) << "no default names it";
    EXPECT_EQ(us->firstChromaAfterReset, 1);
    EXPECT_EQ(memcmp(GetUserPref()->mac, mac, 6), 0);
    EXPECT_EQ(GetUserPref()->fanLevel, 1);
    EXPECT_FALSE(Exists("/usr/sddata/view7.sav"));
    EXPECT_FALSE(Exists("/usr/sddata/view35.sav"));
    EXPECT_EQ(GetKeyLedSetting()->tailMarker, 0x123456u);

    std::string save = ReadBoardFile("/usr/sddata/save0.sav");
    ASSERT_EQ(save.size(), 3016u);
    EXPECT_EQ(memcmp(save.data(), us, 3016), 0);
    EXPECT_EQ(memcmp(GetUserSettingBackup(), us, 3016), 0);
    std::string pref = ReadBoardFile("/usr/sddata/UserPref.sav");
    ASSERT_EQ(pref.size(), 112u);
    // The MAC address sits at offset 30 of the file; it must survive in the stored record too, or
    // the next start would lose it.
    EXPECT_EQ(memcmp(pref.data() + 30, mac, 6), 0);
    std::string leds = ReadBoardFile("/usr/sddata/KeyLedSetting.sav");
    EXPECT_EQ(U32At(leds, 340), 0x123456u);
}
