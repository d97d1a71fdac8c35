/*
 * The file layer on real files under the simulated board's root: mode bits
 * and their precedence, the data-file helpers, the crash-safe whole-file
 * write, writes at an offset, and the directory helpers.
 */
#include "core/file.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Checks the file layer by comparing its results and messages with what is then found on the
// host's file system. The helpers turn board paths into host paths, so a test can plant files,
// links, FIFOs and directories with plain system calls, run an operation of the layer and look at
// what became of them. The data-file functions take names relative to /usr/sddata, which is why a
// file planted there under its full board path is then used by its short name.
class FileTest : public SimTest {
  protected:
    std::string Host(const char *board_path) { return sim_host_path(board_path); }
    // access() follows symbolic links, so a link whose target is missing counts as absent.
    bool Exists(const char *board_path) { return access(Host(board_path).c_str(), F_OK) == 0; }
    bool IsDir(const char *board_path) {
        struct stat st;
        return stat(Host(board_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
};

TEST_F(FileTest, ModeBitsSelectTheStreamByPrecedence) {
    /* What each mode does to an existing "abc": truncates it ("w"), keeps it
     * read-only ("r") or keeps it writable ("r+"). */
    enum Effect { TRUNCATES, READ_ONLY, UPDATES, INVALID };
    // The combined modes fix the order in which bits win. 0x09 truncates, so 0x08 beats 0x01; 0x11
    // is read-only, so 0x01 beats 0x10; 0x12 updates, so 0x10 beats 0x02. A mode with none of the
    // known bits, such as 0x40, is invalid.
    const struct {
        uint8_t mode;
        Effect effect;
    } cases[] = {
        {0x01, READ_ONLY}, {0x02, TRUNCATES}, {0x04, TRUNCATES}, {0x08, TRUNCATES},
        {0x0A, TRUNCATES}, {0x10, UPDATES},   {0x20, UPDATES},   {0x30, UPDATES},
        {0x12, UPDATES},   {0x09, TRUNCATES}, {0x05, TRUNCATES}, {0x11, READ_ONLY},
        {0x40, INVALID},   {0x00, INVALID},   {0x80, INVALID},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode 0x" << std::hex << int(c.mode));
        // Written anew for every case, because the earlier ones truncate or change it.
        ASSERT_TRUE(sim_file_write("/usr/sddata/m.bin", "abc"));
        FileHandle h{};
        int rc = File_Open(&h, "/usr/sddata/m.bin", c.mode);
        if (c.effect == INVALID) {
            // A refused mode must leave the handle without a stream, so there is nothing to close.
            EXPECT_EQ(rc, FILE_INVALID_MODE);
            EXPECT_EQ(h.stream, nullptr);
            continue;
        }
        ASSERT_EQ(rc, FILE_OK);
        uint32_t n = 0;
        int wrc = File_Write(&h, "Z", 1, &n);
        // Output is buffered, so an error may show only at the flush. `wrote` therefore needs the
        // return code, the count and the stream's error flag, read before the close.
        fflush(h.stream);
        bool wrote = wrc == FILE_OK && n == 1 && !ferror(h.stream);
        EXPECT_EQ(File_Close(&h), FILE_OK);
        EXPECT_EQ(h.stream, nullptr);
        std::string content = ReadBoardFile("/usr/sddata/m.bin");
        // Only the contents tell the two writable modes apart: truncating leaves just "Z", while
        // updating starts at offset 0 and overwrites one byte of "abc".
        switch (c.effect) {
        case TRUNCATES: EXPECT_EQ(content, "Z"); break;
        case READ_ONLY:
            EXPECT_FALSE(wrote);
            EXPECT_EQ(content, "abc");
            break;
        case UPDATES: EXPECT_EQ(content, "Zbc"); break;
        default: break;
        }
    }
}

TEST_F(FileTest, HandleOperationsOnAClosedSlotGiveNoFile) {
    FileHandle h{};
    // Not 0, so the check after the read proves that the count is cleared even when there is no
    // file.
    uint32_t n = 99;
    char buf[4];
    EXPECT_EQ(File_Close(&h), FILE_NO_FILE);
    EXPECT_EQ(File_Read(&h, buf, 4, &n), FILE_NO_FILE);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(File_Write(&h, buf, 4, &n), FILE_NO_FILE);
    EXPECT_EQ(File_Seek(&h, 0), FILE_NO_FILE);
    EXPECT_EQ(File_GetSize(&h), 0u);
    EXPECT_EQ(File_Remove("/usr/sddata/none"), FILE_NO_FILE);

    // The updating mode does not create a missing file. Unlike File_OpenData for reading, this
    // open prints a message.
    EXPECT_EQ(File_Open(&h, "/usr/sddata/none", 0x30), FILE_NO_FILE);
    EXPECT_NE(Output().find("open file /usr/sddata/none error\n"), std::string::npos);
}

TEST_F(FileTest, SizeSeekAndReadOfAnOpenFile) {
    ASSERT_TRUE(sim_file_write("/usr/sddata/s.bin", "0123456789"));
    FileHandle h{};
    ASSERT_EQ(File_Open(&h, "/usr/sddata/s.bin", 0x01), FILE_OK);
    EXPECT_EQ(File_GetSize(&h), 10u);
    char buf[8] = {};
    uint32_t n = 0;
    ASSERT_EQ(File_Read(&h, buf, 3, &n), FILE_OK);
    EXPECT_EQ(std::string(buf, n), "012") << "the size query leaves the position at the start";
    ASSERT_EQ(File_Seek(&h, 7), FILE_OK);
    // Asks for 8 bytes where only 3 are left: a short read at the end of the file still gives
    // FILE_OK, and only the count tells.
    ASSERT_EQ(File_Read(&h, buf, 8, &n), FILE_OK);
    EXPECT_EQ(std::string(buf, n), "789");
    File_Close(&h);
}

TEST_F(FileTest, OpenDataForReadingAMissingFileIsSilent) {
    FileHandle h{};
    EXPECT_EQ(File_OpenData(&h, "missing.sav", 0x01), FILE_NO_FILE);
    EXPECT_EQ(h.stream, nullptr);
    // A missing data file is an ordinary case for a reader, so nothing may be printed.
    EXPECT_EQ(Output(), "");
    EXPECT_FALSE(Exists("/usr/sddata/missing.sav"));
}

TEST_F(FileTest, ReadDataReadsAtMostMaxBytes) {
    const struct {
        size_t file_size; /* SIZE_MAX: no file */
        uint32_t max;
        uint32_t expect;
    } cases[] = {
        {3016, 112, 112}, {50, 112, 50}, {112, 112, 112}, {0, 112, 0}, {SIZE_MAX, 112, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << c.file_size << " max " << c.max);
        // Removes the file of the case before, which would otherwise still be there in the case
        // that needs no file.
        unlink(Host("/usr/sddata/r.sav").c_str());
        std::string data;
        // Neighbouring bytes differ, so data read from a wrong offset would show.
        for (size_t i = 0; c.file_size != SIZE_MAX && i < c.file_size; i++) data += char(i * 7);
        if (c.file_size != SIZE_MAX) {
            ASSERT_TRUE(sim_file_write("/usr/sddata/r.sav", data));
        }
        uint8_t buf[4096];
        // A known fill, so that a byte written past the expected count can be seen.
        memset(buf, 0xEE, sizeof buf);
        EXPECT_EQ(File_ReadData("r.sav", buf, c.max), c.expect);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(buf), c.expect), data.substr(0, c.expect));
        EXPECT_EQ(buf[c.expect], 0xEE) << "nothing past the bytes read";
    }
}

TEST_F(FileTest, ReadDataReturnsTheBytesActuallyRead) {
    /* A sysfs attribute claims 4096 bytes and yields a few: the result must
     * say how many arrived, not how many were asked for. Its directory is
     * linked in: a link in a leading component is followed. */
    const char *attr = "/sys/devices/system/cpu/online";
    struct stat st;
    // The check needs a file that claims more bytes than it yields; on a host without such an
    // attribute there is nothing to test.
    if (stat(attr, &st) != 0 || st.st_size <= 16) GTEST_SKIP() << "no sysfs attribute to read";
    ASSERT_EQ(symlink("/sys/devices/system/cpu", Host("/usr/sddata/cpu").c_str()), 0);
    uint8_t buf[4096];
    uint32_t got = File_ReadData("cpu/online", buf, sizeof buf);
    EXPECT_GT(got, 0u);
    EXPECT_LT(got, 64u);
    // The claimed size is taken from stat because it depends on the host. The mismatch is
    // reported, but the bytes that did arrive are still returned.
    std::string expect = "read file cpu/online size error: fileSize=" + std::to_string(st.st_size) +
                         ", readSize=" + std::to_string(got) + "\r\n";
    EXPECT_NE(Output().find(expect), std::string::npos) << Output();
}

TEST_F(FileTest, WriteDataReplacesTheWholeFileAndLeavesNoTemporary) {
    // Longer than the new contents, 4000 bytes against 3016, so a write over the old file without
    // truncation would leave a tail.
    ASSERT_TRUE(sim_file_write("/usr/sddata/w.sav", std::string(4000, 'o')));
    // A temporary left by an interrupted write must neither stop the next write nor mix into its
    // data.
    ASSERT_TRUE(sim_file_write("/usr/sddata/w.sav.tmp", "stale temporary of a crashed write"));
    std::string data(3016, 'n');
    EXPECT_EQ(File_WriteData("w.sav", data.data(), uint32_t(data.size())), 1);
    EXPECT_EQ(ReadBoardFile("/usr/sddata/w.sav"), data);
    EXPECT_FALSE(Exists("/usr/sddata/w.sav.tmp"));

    /* A name with a sub-directory, and a new file. */
    ASSERT_EQ(mkdir(Host("/usr/sddata/text").c_str(), 0755), 0);
    // The sub-directory is made beforehand, because the write does not create it: a missing
    // directory makes the open fail.
    EXPECT_EQ(File_WriteData("text/_osd1_2.sav", "abc", 3), 1);
    EXPECT_EQ(ReadBoardFile("/usr/sddata/text/_osd1_2.sav"), "abc");
    // Successful writes print nothing.
    EXPECT_EQ(Output(), "");
}

TEST_F(FileTest, FailedWriteDataKeepsWhatWasThere) {
    /* The directory is missing: the open fails. */
    EXPECT_EQ(File_WriteData("nodir/x.sav", "abc", 3), 0);
    EXPECT_NE(Output().find("open file nodir/x.sav fail\r\n"), std::string::npos);

    /* The name is taken by a directory: the replacement fails, and neither
     * the directory nor a temporary is left changed behind. */
    ASSERT_EQ(mkdir(Host("/usr/sddata/busy.sav").c_str(), 0755), 0);
    // Something inside the directory, so that removing or emptying it to make room would be
    // noticed.
    ASSERT_TRUE(sim_file_write("/usr/sddata/busy.sav/inside", "kept"));
    EXPECT_EQ(File_WriteData("busy.sav", "abc", 3), 0);
    // This message differs from the one for a failed open, as here the failure comes after it. The
    // text is matched letter for letter and has to change together with the layer's.
    EXPECT_NE(Output().find("wirte file busy.sav fail\r\n"), std::string::npos);
    EXPECT_EQ(ReadBoardFile("/usr/sddata/busy.sav/inside"), "kept");
    // The temporary is removed on failure too.
    EXPECT_FALSE(Exists("/usr/sddata/busy.sav.tmp"));
}

TEST_F(FileTest, NothingButARegularFileIsOpenedAndNothingWaits) {
    /* What may sit at a data file's name instead of a file. A write through
     * the name must never reach outside.txt, and no open may wait. */
    enum Kind { DANGLING_LINK, LINK_OUT, FIFO, DIRECTORY };
    const struct {
        Kind kind;
        const char *what;
        // A rename can put a file in place of a link or a FIFO, but not in place of a directory.
        bool replaced; /* a whole-file write puts a regular file in its place */
    } cases[] = {
        {DANGLING_LINK, "dangling link", true},
        {LINK_OUT, "link to a file outside", true},
        {FIFO, "FIFO", true},
        {DIRECTORY, "directory", false},
    };
    // Opening a FIFO can block for ever when nobody holds the other end.
    HangGuard guard(20);
    const std::string name = Host("/usr/sddata/x.sav");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears whatever the case before left at both names; unlink alone could not remove a
        // directory.
        ASSERT_EQ(system(("rm -rf '" + name + "' '" + Host("/outside.txt") + "'").c_str()), 0);
        switch (c.kind) {
        case DANGLING_LINK:
            // outside.txt was just removed, so the link points at nothing, and an open that
            // followed it for writing would create the file.
            ASSERT_EQ(symlink(Host("/outside.txt").c_str(), name.c_str()), 0);
            break;
        case LINK_OUT:
            ASSERT_TRUE(sim_file_write("/outside.txt", "kept"));
            ASSERT_EQ(symlink(Host("/outside.txt").c_str(), name.c_str()), 0);
            break;
        case FIFO: ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); break;
        case DIRECTORY: ASSERT_EQ(mkdir(name.c_str(), 0755), 0); break;
        }
        // Only output after this point is searched, so a message from an earlier case cannot
        // satisfy the check.
        size_t mark = Output().size();
        uint8_t buf[64];
        EXPECT_EQ(File_ReadData("x.sav", buf, sizeof buf), 0u);
        EXPECT_NE(Output().find("not a regular file: /usr/sddata/x.sav\r\n", mark),
                  std::string::npos)
            << "counts as missing, with a message";
        // The modes cover reading (0x01), updating (0x12 and 0x30) and truncating (0x0A and 0x02).
        for (uint8_t mode : {0x01, 0x12, 0x30, 0x0A, 0x02}) {
            FileHandle h{};
            EXPECT_EQ(File_Open(&h, name.c_str(), mode), FILE_NO_FILE) << int(mode);
            EXPECT_EQ(h.stream, nullptr);
        }
        // An update in place is refused, while the whole-file write on the next line may replace
        // the name. The order matters: after that write most of the kinds are regular files, and
        // this call would no longer meet the planted object.
        EXPECT_EQ(File_WriteDataAt("x.sav", "zz", 0, 2), 0);
        EXPECT_EQ(File_WriteData("x.sav", "new", 3), c.replaced ? 1 : 0);
        struct stat st;
        // lstat looks at the name itself; stat would follow a surviving link and report the file
        // behind it.
        ASSERT_EQ(lstat(name.c_str(), &st), 0);
        if (c.replaced) {
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(ReadBoardFile("/usr/sddata/x.sav"), "new");
        } else {
            EXPECT_TRUE(S_ISDIR(st.st_mode));
        }
        EXPECT_EQ(ReadBoardFile("/outside.txt"), c.kind == LINK_OUT ? "kept" : "");
        // Contents alone cannot tell an empty file from a missing one, so existence is checked
        // too: an empty file created through the dangling link would show only here.
        EXPECT_EQ(Exists("/outside.txt"), c.kind == LINK_OUT);
    }
}

TEST_F(FileTest, APlantedTemporaryLinkLeavesItsTargetUntouched) {
    // One target exists and one does not: a write through the link would change the first or
    // create the second.
    const char *targets[] = {"/outside.txt", "/missing.txt"};
    ASSERT_TRUE(sim_file_write("/outside.txt", "kept"));
    for (const char *target : targets) {
        SCOPED_TRACE(target);
        // Clears the name for symlink, which fails if it is taken. The result is ignored, since a
        // successful round has already left nothing there.
        unlink(Host("/usr/sddata/w.sav.tmp").c_str());
        ASSERT_EQ(symlink(Host(target).c_str(), Host("/usr/sddata/w.sav.tmp").c_str()), 0);
        std::string data(3016, 'n');
        EXPECT_EQ(File_WriteData("w.sav", data.data(), uint32_t(data.size())), 1);
        EXPECT_EQ(ReadBoardFile("/usr/sddata/w.sav"), data);
        struct stat st;
        // Again lstat, because renaming the link itself into place would look like a regular file
        // to stat.
        ASSERT_EQ(lstat(Host("/usr/sddata/w.sav").c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the record, not the link, took the name";
        EXPECT_FALSE(Exists("/usr/sddata/w.sav.tmp"));
    }
    EXPECT_EQ(ReadBoardFile("/outside.txt"), "kept");
    EXPECT_FALSE(Exists("/missing.txt")) << "nothing was created through the link";
}

TEST_F(FileTest, WriteDataAtUpdatesInPlaceAndNeverCreates) {
    EXPECT_EQ(File_WriteDataAt("none.txt", "xy", 3, 2), 0);
    EXPECT_NE(Output().find("open file none.txt fail\r\n"), std::string::npos);
    EXPECT_FALSE(Exists("/usr/sddata/none.txt"));

    ASSERT_TRUE(sim_file_write("/usr/sddata/u.txt", "0123456789"));
    // The arguments after the data are the offset and then the length: two bytes at offset 3
    // replace "34", and the size stays 10.
    EXPECT_EQ(File_WriteDataAt("u.txt", "xy", 3, 2), 1);
    EXPECT_EQ(ReadBoardFile("/usr/sddata/u.txt"), "012xy56789");
    // Offset 10 is the end of the file, so the write there extends it by 3 bytes.
    EXPECT_EQ(File_WriteDataAt("u.txt", "END", 10, 3), 1);
    EXPECT_EQ(ReadBoardFile("/usr/sddata/u.txt"), "012xy56789END");
}

TEST_F(FileTest, RemoveDataRemovesUnderTheDataDirectory) {
    ASSERT_TRUE(sim_file_write("/usr/sddata/gone.sav", "x"));
    EXPECT_EQ(File_RemoveData("gone.sav"), FILE_OK);
    EXPECT_FALSE(Exists("/usr/sddata/gone.sav"));
    // A second removal reports that there was no file, which a caller can tell from success.
    EXPECT_EQ(File_RemoveData("gone.sav"), FILE_NO_FILE);
}

TEST_F(FileTest, MakeDirsCreatesTheComponentsASlashFollows) {
    // The part after the last slash is taken as a file name and not created, so a file's full path
    // can be passed to prepare its directory.
    EXPECT_EQ(File_MakeDirs("/a/b/c"), 0);
    EXPECT_TRUE(IsDir("/a"));
    EXPECT_TRUE(IsDir("/a/b"));
    EXPECT_FALSE(Exists("/a/b/c"));
    EXPECT_EQ(File_MakeDirs("/d/e/f/"), 0);
    EXPECT_TRUE(IsDir("/d/e/f"));
    EXPECT_EQ(File_MakeDirs("/d/e/f/"), 0) << "existing directories are fine";

    ASSERT_TRUE(sim_file_write("/plain", "a file"));
    // "/plain" is a regular file, so no directory can be made below it.
    EXPECT_EQ(File_MakeDirs("/plain/sub/"), -1);
    EXPECT_NE(Output().find("mkdir   error\n"), std::string::npos);

    // Takes away the parent as well, so File_InitDataDir has to make both levels again.
    ASSERT_EQ(system(("rm -rf '" + Host("/usr") + "'").c_str()), 0);
    File_InitDataDir();
    EXPECT_TRUE(IsDir("/usr/sddata"));
}

TEST_F(FileTest, JoinPathAddsOneSlash) {
    // A slash is added only if the directory does not already end in one. Present slashes are not
    // reduced, so "/x//" keeps both, and an empty directory gives a path from the root.
    const struct {
        const char *dir, *name, *expect;
    } cases[] = {
        {"/x/", "y", "/x/y"}, {"/x", "y", "/x/y"},    {"/", "y", "/y"},
        {"", "y", "/y"},      {"/x//", "y", "/x//y"},
    };
    for (const auto &c : cases) {
        char out[FILE_PATH_MAX];
        EXPECT_EQ(File_JoinPath(c.dir, c.name, out), 0);
        EXPECT_STREQ(out, c.expect) << c.dir << " + " << c.name;
    }
    std::string dir(250, 'd');
    char out[FILE_PATH_MAX];
    // 250 + 1 + 5 characters leave no place for the terminating null in the buffer; with a name of
    // 4 the path just fits. On failure the output is set to an empty string, not to a shortened
    // path.
    EXPECT_EQ(File_JoinPath(dir.c_str(), "12345", out), -1) << "256 characters do not fit";
    EXPECT_STREQ(out, "");
    EXPECT_EQ(File_JoinPath(dir.c_str(), "1234", out), 0) << "255 characters fit";
}

TEST_F(FileTest, RemoveTreeEmptiesADirectoryWithoutFollowingLinks) {
    ASSERT_TRUE(sim_file_write("/t/a.txt", "a"));
    ASSERT_TRUE(sim_file_write("/t/sub/b.txt", "b"));
    ASSERT_TRUE(sim_file_write("/t/sub/deeper/c.txt", "c"));
    ASSERT_TRUE(sim_file_write("/outside/keep.txt", "keep"));
    // Descending through this link would delete keep.txt, which lies outside the tree.
    ASSERT_EQ(symlink(Host("/outside").c_str(), Host("/t/link").c_str()), 0);

    EXPECT_EQ(File_RemoveTree("/t"), 0);
    EXPECT_TRUE(IsDir("/t")) << "the directory itself stays";
    // The link's target still exists, so a link left behind would be reported as existing.
    for (const char *p : {"/t/a.txt", "/t/sub", "/t/link"}) EXPECT_FALSE(Exists(p)) << p;
    EXPECT_EQ(ReadBoardFile("/outside/keep.txt"), "keep");

    ASSERT_TRUE(sim_file_write("/single.txt", "x"));
    // Given a plain file instead of a directory, the function removes the file itself.
    EXPECT_EQ(File_RemoveTree("/single.txt"), 0);
    EXPECT_FALSE(Exists("/single.txt"));
    // A path that does not exist gives 1, not the 0 of a finished removal.
    EXPECT_EQ(File_RemoveTree("/no/such/dir"), 1);
}
