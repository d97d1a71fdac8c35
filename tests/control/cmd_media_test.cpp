/*
 * Command 146: loads, on flags, positions, files and the text attribute of
 * the picture planes, and the refusals.
 */
#include "tests/control/command_fixture.h"

#include "core/settings.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"
#include "video/media.h"
#include "video/media_picture.h"
#include "video/media_planes.h"
#include "video/media_text.h"

#include <string>

namespace {

constexpr uint8_t kCmd = 146;

/* A picture file of width x 1 pixels. */
void writePicture(const char *path, uint16_t width) {
    // The layout is 16 filler bytes, the width and the height as two bytes each, low byte first,
    // then three bytes per pixel. A width of 300 is written as 0x2C 0x01.
    std::string file(16, 'h');
    file += char(width & 0xFF);
    file += char(width >> 8);
    // The length is given because a plain C string would end at the zero byte and the height would
    // lose its high byte.
    file += std::string("\x01\x00", 2);
    file += std::string(width * 3u, '\x10');
    // A failed ASSERT leaves only this helper, so the calling test carries on without the file.
    ASSERT_TRUE(sim_file_write(path, file));
}

bool boardFileExists(const char *path) {
    std::string content;
    return sim_file_read(path, &content);
}

} // namespace

class MediaCommandTest : public CommandTest {
  protected:
    // Bus 0 is the preview mix in the view setting; any other value gives the programme mix in the
    // user setting. A reference is returned so that tests can change the flags in place.
    MixSetting &Mix(uint8_t bus) {
        return bus ? GetUserSetting()->pgmMix : GetViewSetting()->pvwMix;
    }
    /* The sequence byte is the sub-command, so an answer is known before
     * the request is sent. */
    std::string Ask146(uint8_t sub, uint8_t b4, uint8_t b5 = 0, uint8_t b6 = 0) {
        return AskOne(Request(0, sub, kCmd, sub, b4, b5, b6));
    }
    static std::string Data(uint8_t sub, uint8_t b4, uint8_t b5, uint8_t b6) {
        return Answer(0, sub, kCmd, sub, b4, b5, b6);
    }
    static std::string Refused(uint8_t sub) { return Nak(0, sub, kCmd); }
};

TEST_F(MediaCommandTest, UnknownSubCommandsAndAbsentBusesAreRefused) {
    // b4 is 0, a bus and file index that the other sub-commands accept, so the refusal comes from
    // the sub-command itself.
    for (uint8_t sub :
         {0, 47, 54, 55, 57, 59, 61, 62, 63, 72, 73, 75, 76, 79, 86, 89, 91, 95, 104, 255})
        EXPECT_EQ(Ask146(sub, 0, 1, 0), Refused(sub)) << int(sub);
    /* A bus above 1: loads, index reads, on/off switches, the text
     * attribute. */
    for (uint8_t sub : {48, 49, 50, 64, 65, 66, 70, 80, 81, 82, 96, 97, 98, 102, 103})
        for (uint8_t bus : {2, 255}) EXPECT_EQ(Ask146(sub, bus, 1, 0), Refused(sub)) << int(sub);
    /* A file index above 8 has no place. */
    for (uint8_t sub : {56, 58, 74, 90})
        for (uint8_t n : {9, 255}) EXPECT_EQ(Ask146(sub, n, 1, 0), Refused(sub)) << int(sub);
    /* The on-flag reads take any other bus as the programme. */
    Mix(1).plane[PLANE_STILL].on = 1;
    // Bus 7 answers the programme's flag in b5, and b6 stays as sent.
    EXPECT_EQ(Ask146(67, 7, 9, 9), Data(67, 7, 1, 9));
}

TEST_F(MediaCommandTest, LoadsSelectOrReloadAndAnswerWhetherTheyLoaded) {
    writePicture("/usr/sddata/LOGO/LOGO_003.bin", 4);
    Mix(0).plane[PLANE_LOGO].on = 1;
    // In the request b6 chooses select (1) or reload (0); in the answer it tells whether a picture
    // was loaded. The reload below therefore sends 0 and gets 1.
    EXPECT_EQ(Ask146(48, 0, 3, 1), Data(48, 0, 3, 1)) << "select";
    EXPECT_EQ(Media_GetLogoIndex(0), 3);
    // One row, as the file is one pixel high.
    EXPECT_EQ(fpga_model_rows(2, 7).size(), 1u);
    EXPECT_EQ(Ask146(48, 0, 3, 0), Data(48, 0, 3, 1)) << "reload";
    EXPECT_EQ(Ask146(49, 0, 9, 9), Data(49, 0, 3, 9));
    EXPECT_EQ(Ask146(48, 0, 4, 0), Data(48, 0, 4, 0)) << "no file";
    // A load with an index out of range is still answered, with b6 at 0, whereas the file
    // sub-commands 56, 58, 74 and 90 refuse index 9.
    EXPECT_EQ(Ask146(48, 1, 9, 1), Data(48, 1, 9, 0)) << "index 9: nothing loaded";
    EXPECT_EQ(Ask146(48, 1, 255, 0), Data(48, 1, 255, 0));

    writePicture("/usr/sddata/Still/STILL_002.bin", 2);
    Mix(0).plane[PLANE_STILL].on = 1;
    EXPECT_EQ(Ask146(70, 0, 2, 0), Data(70, 0, 2, 1)) << "the still on both buses";
    // The request named bus 0 and only that bus had its still switched on, yet bus 1 must now have
    // both the index and the on flag.
    EXPECT_EQ(Media_GetStillIndex(1), 2);
    EXPECT_EQ(Media_GetStillEnable(1), 1);

    // 63 * 30 / 3 is 630 pixels, which at three bytes each makes 1890 bytes of data, or 63 * 30.
    writePicture("/usr/sddata/text/TXT_001.bin", 63 * 30 / 3);
    EXPECT_EQ(Ask146(96, 1, 1, 1), Data(96, 1, 1, 1)) << "text";
    EXPECT_EQ(Ask146(97, 1, 0, 0), Data(97, 1, 1, 0));
}

TEST_F(MediaCommandTest, OnFlagsAreSwitchedAndRead) {
    writePicture("/usr/sddata/Background/BKG_001.bin", 2);
    EXPECT_EQ(Ask146(82, 1, 1, 0), Data(82, 1, 1, 0));
    EXPECT_EQ(Ask146(83, 1, 0, 0), Data(83, 1, 1, 0));
    EXPECT_EQ(Ask146(50, 0, 1, 0), Data(50, 0, 1, 0)) << "ACK";
    // The acknowledgement above only repeats the request; this read shows the real flag. The text
    // plane below also has no file written here but keeps its flag.
    EXPECT_EQ(Ask146(51, 0, 0, 0), Data(51, 0, 0, 0)) << "no logo file: it stays off";
    EXPECT_EQ(Ask146(98, 0, 1, 0), Data(98, 0, 1, 0));
    EXPECT_EQ(Ask146(99, 0, 0, 0), Data(99, 0, 1, 0)) << "the text flag is kept";
}

TEST_F(MediaCommandTest, PositionsAreSetByTheirSelectorAndReadBack) {
    // Bit 0 of the selector picks x (0) or y (1) and bit 1 picks the bus, so selector 3 is y on
    // bus 1. The get and bus fields name the stored value that the request must have changed.
    struct Case {
        uint8_t set;
        uint8_t selector;
        uint16_t value;
        int16_t (*get)(uint8_t);
        uint8_t bus;
    } cases[] = {
        {52, 0, 100, Media_GetLogoX, 0},     {52, 3, 0xFFF6, Media_GetLogoY, 1},
        {68, 1, 720, Media_GetStillY, 0},    {84, 2, 40, Media_GetBackgroundX, 1},
        {100, 3, 0x8000, Media_GetTextY, 1},
    };
    for (const Case &c : cases) {
        // The value goes low byte first: 720 is 0x02D0, sent as 0xD0 and 0x02.
        EXPECT_EQ(Ask146(c.set, c.selector, uint8_t(c.value), uint8_t(c.value >> 8)),
                  Data(c.set, c.selector, uint8_t(c.value), uint8_t(c.value >> 8)))
            << int(c.set);
        // The getters return signed values, so 0xFFF6 comes back as -10; the cast compares the
        // same 16 bits.
        EXPECT_EQ(uint16_t(c.get(c.bus)), c.value) << int(c.set);
        // Each read sub-command is the set one plus 1.
        EXPECT_EQ(Ask146(uint8_t(c.set + 1), c.selector),
                  Data(uint8_t(c.set + 1), c.selector, uint8_t(c.value), uint8_t(c.value >> 8)))
            << int(c.set);
    }
    /* An unknown selector stores nothing and answers the value asked. */
    const MixSetting before = Mix(0);
    EXPECT_EQ(Ask146(52, 5, 0x34, 0x12), Data(52, 5, 0x34, 0x12));
    EXPECT_EQ(memcmp(&before, &Mix(0), sizeof before), 0);
    // A read with an unknown selector answers zeros, while the set above gave back the bytes it
    // was sent.
    EXPECT_EQ(Ask146(53, 5, 9, 9), Data(53, 5, 0, 0));

    /* The logo's width and height of the file loaded last. */
    writePicture("/usr/sddata/LOGO/LOGO_001.bin", 300);
    ASSERT_EQ(Media_LoadLogo(0, 1, 0), 1);
    // 300 is 0x2C + 256 * 1.
    EXPECT_EQ(Ask146(53, 6), Data(53, 6, 0x2C, 0x01));
    EXPECT_EQ(Ask146(53, 7), Data(53, 7, 1, 0));
    EXPECT_EQ(Ask146(69, 6, 9, 9), Data(69, 6, 0, 0)) << "the still has no such selector";

    /* Sub 71 moves the still of both buses. */
    EXPECT_EQ(Ask146(71, 2, 0x10, 0), Data(71, 2, 0x10, 0));
    // For the other sub-commands selector 2 means bus 1 alone; here it picks only the axis, so bus
    // 0 moves too.
    EXPECT_EQ(Media_GetStillX(0), 0x10);
    EXPECT_EQ(Media_GetStillX(1), 0x10);
    EXPECT_EQ(Ask146(71, 1, 0x20, 0), Data(71, 1, 0x20, 0));
    EXPECT_EQ(Media_GetStillY(1), 0x20);
}

TEST_F(MediaCommandTest, FilesAreCreatedDeletedAndMarked) {
    writePicture("/usr/sddata/LOGO/LOGO_004.bin", 2);
    Media_ResetState();
    Media_StoreLogoIndex(0, 4);
    // The argument is a bus, so bus 0 had to be given index 4 first for this flag to follow
    // LOGO_004. The ASSERT makes sure that the flag is set before the delete has to clear it.
    ASSERT_EQ(Media_LogoFileExists(0), 1);
    EXPECT_EQ(Ask146(58, 4, 0, 0), Data(58, 4, 0, 0));
    EXPECT_FALSE(boardFileExists("/usr/sddata/LOGO/LOGO_004.bin"));
    EXPECT_EQ(Media_LogoFileExists(0), 0);
    // With b5 at 1 the sub-command sets the flag and writes no file; with 0, as above, it deletes
    // the file and clears the flag.
    EXPECT_EQ(Ask146(58, 4, 1, 0), Data(58, 4, 1, 0));
    EXPECT_EQ(Media_LogoFileExists(0), 1) << "marked only";
    EXPECT_FALSE(boardFileExists("/usr/sddata/LOGO/LOGO_004.bin"));

    // Creating leaves b5 as sent and reports success as 1 in b6.
    EXPECT_EQ(Ask146(56, 4, 7, 7), Data(56, 4, 7, 1));
    EXPECT_TRUE(boardFileExists("/usr/sddata/LOGO/LOGO_004.bin"));

    writePicture("/usr/sddata/Still/STILL_000.bin", 2);
    EXPECT_EQ(Ask146(74, 0, 0, 0), Data(74, 0, 0, 0));
    EXPECT_FALSE(boardFileExists("/usr/sddata/Still/STILL_000.bin"));
}

TEST_F(MediaCommandTest, TheTextAttributeAndTheEcho) {
    EXPECT_EQ(Ask146(102, 1, 0xCD, 0xAB), Data(102, 1, 0xCD, 0xAB));
    EXPECT_EQ(Ask146(103, 1, 0, 0), Data(103, 1, 0xCD, 0xAB));
    // Bus 0 still reads 0, so the attribute is kept for each bus separately.
    EXPECT_EQ(Ask146(103, 0, 5, 5), Data(103, 0, 0, 0));
    EXPECT_EQ(Ask146(60, 0x42, 0x43, 0x44), Data(60, 0x42, 0x43, 0x44));
}
