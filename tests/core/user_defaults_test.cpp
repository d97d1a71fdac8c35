/*
 * The factory defaults of UserSetting, checked on the raw bytes at their
 * offsets: the value of every field the defaults name, the sub-records, the
 * variants by board version, and that every byte the defaults do not name
 * keeps its value.
 */
#include "core/settings.h"
#include "core/sys.h"
#include "core/user_defaults.h"
#include "tests/support/sim_fixture.h"

#include <cstring>
#include <vector>

namespace {

// Gives the settings record as raw bytes, so that the tests check the stored layout by offset and
// not through the field names. The pointer leads to the live record and shows each later change.
const uint8_t *Raw() {
    return reinterpret_cast<const uint8_t *>(GetUserSetting());
}

// Reads a value of up to four bytes. memcpy is used because many offsets are not aligned, for
// example the four-byte value at 378. Narrow values fill the low bytes of v, which assumes a
// little-endian machine: 2C 01 at offset 1044 reads as 300.
uint32_t At(size_t off, int width) {
    uint32_t v = 0;
    memcpy(&v, Raw() + off, size_t(width));
    return v;
}

// One expected value, with its offset relative to the record it belongs to, so the same table
// serves all records of an array.
struct Field {
    size_t offset;
    int width;
    uint32_t value;
};

// Checks a table against the record at base. With base 26, the second input record, the entry at
// offset 2 is read from byte 28. The name and index only go into the message, which also gives the
// absolute offset.
void ExpectFields(size_t base, const std::vector<Field> &fields, const char *what, int index) {
    for (const Field &f : fields) {
        EXPECT_EQ(At(base + f.offset, f.width), f.value)
            << what << " " << index << " byte " << f.offset << " (offset " << base + f.offset
            << ")";
    }
}

// Fills the whole record before the defaults run, so that a field they leave out shows the fill
// byte and not a leftover that happens to be right. For this the fill must differ from the
// expected value, and 0xA5 is not among the byte values in the tables.
void DefaultsOver(uint8_t fill) {
    memset(GetUserSetting(), fill, sizeof(UserSetting));
    SetDefaultUserSetting();
}

} // namespace

class UserDefaultsTest : public SimTest {};

TEST_F(UserDefaultsTest, TopLevelFields) {
    DefaultsOver(0xA5);
    // The offsets leave gaps. The records between 4 and 1007, the stored view, the mix, the audio
    // block, the titles and the vfa inputs have their own tests, and the remaining gaps are bytes
    // no default writes.
    const std::vector<Field> fields = {
        {0, 4, 0x202410dd}, {1008, 1, 1},       {1009, 1, 0},        {1010, 1, 1},
        {1011, 1, 0},       {1012, 1, 1},       {1013, 1, 0},        {1014, 1, 0},
        {1015, 1, 0},       {1016, 1, 0},       {1020, 4, 1024},     {1024, 4, 768},
        {1028, 4, 60},      {1036, 1, 1},       {1037, 1, 10},       {1038, 1, 0},
        {1039, 1, 5},       {1040, 4, 0xFF3FC}, {1044, 2, 300},      {1960, 4, 0},
        {1964, 1, 0},       {1965, 1, 0},       {1966, 1, 1},        {1967, 1, 0},
        {1968, 1, 0},       {1969, 1, 0},       {1970, 1, 0},        {2428, 1, 1},
        {2464, 1, 0},       {2468, 4, 5},       {2472, 1, 0},        {2473, 1, 1},
        {2474, 1, 0},       {2475, 1, 1},       {2476, 1, 0},        {2488, 1, 1},
        {2489, 1, 1},       {2490, 1, 1},       {2491, 1, 0},        {2492, 1, 40},
        {2936, 1, 0},       {2937, 1, 0},       {2938, 1, 0},        {2939, 1, 0},
        {2940, 1, 0},       {2941, 1, 0},       {2944, 4, 300},      {2948, 4, 2000},
        {2952, 4, 6000},    {2956, 4, 6000},    {3008, 1, 5},        {3009, 1, 2},
        {3010, 1, 19},      {3011, 1, 17},      {3012, 4, 0x123456},
    };
    ExpectFields(0, fields, "UserSetting", 0);
    // The string comparison also needs the terminating zero, because the bytes after it still hold
    // the fill.
    EXPECT_STREQ(reinterpret_cast<const char *>(Raw() + 2429), "vexa-orlo");
}

// The arrays lie one behind the other: pictures start at 356 and 5 * 36 leads to 536, 5 * 24 more
// to 656, six windows of 30 to 836, 5 * 28 to 976 and two ports of 16 to 1008. A changed record
// size moves everything behind it, and these checks then fail.
TEST_F(UserDefaultsTest, InputOutputAndWindowRecords) {
    DefaultsOver(0xA5);
    // Five records of each array have defaults. The input formats have room for sixteen, and the
    // windows for six.
    for (int i = 0; i < 5; i++) {
        /* Inputs: 4096x2160 at 60 Hz. */
        ExpectFields(4 + 22 * i,
                     {{0, 1, 82},
                      {1, 1, 0},
                      {2, 2, 4400},
                      {4, 2, 2250},
                      {6, 2, 216},
                      {8, 2, 82},
                      {10, 2, 4096},
                      {12, 2, 2160},
                      {14, 2, 88},
                      {16, 2, 10},
                      {18, 1, 0},
                      {19, 1, 0},
                      {20, 1, 60}},
                     "input format", i);
        // The four-byte value 0x32323232 at byte 22 checks four neighbouring bytes of 50 at once.
        // Bytes missing from the table, such as 29 to 31 and 34, are not set by the defaults.
        ExpectFields(356 + 36 * i,
                     {{0, 1, 5},     {1, 1, 0},     {2, 1, 0},     {3, 1, 0},   {4, 2, 0},
                      {6, 2, 0},     {8, 2, 4096},  {10, 2, 2160}, {12, 2, 0},  {14, 2, 0},
                      {16, 2, 4096}, {18, 2, 2160}, {20, 1, 128},  {21, 1, 1},  {22, 4, 0x32323232},
                      {26, 1, 128},  {27, 1, 128},  {28, 1, 128},  {32, 1, 50}, {33, 1, 0},
                      {35, 1, 2}},
                     "input picture", i);
        ExpectFields(
            536 + 24 * i,
            {{1, 1, 0}, {2, 1, 1}, {3, 1, 0}, {4, 1, 0}, {6, 2, 208}, {8, 2, 208}, {10, 2, 208}},
            "input extra", i);
        /* Program windows: input i whole, over the whole 1920x1080 output. */
        ExpectFields(656 + 30 * i,
                     {{0, 1, uint32_t(i)},
                      {1, 1, 0},
                      {2, 1, 0},
                      {3, 1, 0},
                      {4, 2, 0},
                      {6, 2, 0},
                      {8, 2, 4096},
                      {10, 2, 2160},
                      {12, 2, 0},
                      {14, 2, 0},
                      {16, 2, 1920},
                      {18, 2, 1080},
                      {20, 1, 1},
                      {22, 1, 5},
                      {23, 4, 0x32323232},
                      {27, 1, 50}},
                     "window", i);
        /* Outputs: 1920x1080 at 60 Hz. */
        ExpectFields(836 + 28 * i,
                     {{0, 1, 10},
                      {1, 1, 0},
                      {2, 2, 2200},
                      {4, 2, 1125},
                      {6, 2, 192},
                      {8, 2, 41},
                      {10, 2, 1920},
                      {12, 2, 1080},
                      {14, 2, 44},
                      {16, 2, 5},
                      {18, 1, 0},
                      {24, 4, 1000}},
                     "output", i);
    }
    for (int o = 0; o < 2; o++) {
        // Bytes 4 to 11 repeat what the output records hold in bytes 6 to 13: 192, 41, 1920 and
        // 1080. A new default output format has to change both places.
        ExpectFields(976 + 16 * o,
                     {{0, 1, 0},
                      {1, 1, 1},
                      {2, 1, 0},
                      {3, 1, 0},
                      {4, 2, 192},
                      {6, 2, 41},
                      {8, 2, 1920},
                      {10, 2, 1080},
                      {12, 1, 0},
                      {13, 1, 0}},
                     "output port", o);
    }
}

TEST_F(UserDefaultsTest, ProgramMix) {
    DefaultsOver(0xA5);
    // The offsets count from 1864. The last entry, two bytes at 92, ends at 1958, where two
    // unwritten bytes follow. Several wide entries check neighbouring bytes together, such as
    // 0x09090909 for four bytes of 9.
    ExpectFields(
        1864,
        {{0, 1, 0},           {1, 1, 0},           {2, 1, 3},           {4, 4, 0},    {8, 4, 0},
         {12, 1, 1},          {13, 1, 0},          {14, 4, 0},          {18, 1, 1},   {19, 1, 0},
         {20, 4, 0},          {24, 1, 1},          {25, 1, 0},          {26, 4, 0},   {30, 1, 1},
         {31, 1, 0},          {32, 4, 0},          {36, 2, 0},          {38, 1, 0},   {40, 1, 0},
         {42, 2, 700},        {44, 2, 30},         {46, 2, 30},         {48, 1, 0},   {49, 1, 16},
         {50, 4, 0x09090909}, {54, 4, 0x09090909}, {58, 4, 0x09090909}, {62, 1, 0},   {63, 1, 0},
         {64, 1, 3},          {65, 1, 255},        {66, 1, 0},          {68, 2, 0},   {70, 2, 48},
         {72, 2, 200},        {74, 2, 1232},       {76, 2, 560},        {78, 2, 200}, {80, 2, 0},
         {82, 2, 255},        {84, 2, 0},          {86, 1, 0},          {88, 2, 612}, {90, 2, 412},
         {92, 2, 512}},
        "pgmMix", 0);
}

TEST_F(UserDefaultsTest, AudioVfaAndTitles) {
    DefaultsOver(0xA5);
    // Channels 0 to 8 start with 50 in byte 1 and 0 in byte 2, and channels 9 to 11 the other way
    // round with 0 and 1. For the last three, bytes 8 to 35 have no default, so they are not
    // looked at.
    for (int c = 0; c < 12; c++) {
        if (c < 9)
            ExpectFields(1972 + 36 * c, {{0, 1, 1}, {1, 1, 50}, {2, 1, 0}, {4, 4, 0}, {8, 4, 0}},
                         "channel", c);
        else
            ExpectFields(1972 + 36 * c, {{0, 1, 1}, {1, 1, 0}, {2, 1, 1}, {4, 4, 0}}, "channel", c);
    }
    // Only channels 0 to 5 have a fixed preset and gains of 0. Those of channels 6 to 8 depend on
    // the board versions and are checked in the test for these.
    for (int c = 0; c < 6; c++)
        ExpectFields(1972 + 36 * c, {{12, 1, 0}, {16, 4, 0}, {32, 4, 0}}, "channel", c);
    // Twelve channels of 36 bytes take 432 bytes, so the buses start there. Three buses of 6 bytes
    // lead on to 450, where one HDMI audio byte per bus follows.
    for (int b = 0; b < 3; b++) {
        ExpectFields(1972 + 432 + 6 * b, {{0, 1, 1}, {2, 2, 50}, {4, 2, 1023}}, "bus", b);
        EXPECT_EQ(At(1972 + 450 + b, 1), 1u) << "bus " << b << " HDMI audio";
    }
    EXPECT_EQ(At(1972 + 453, 1), 6u);
    EXPECT_EQ(At(1972 + 454, 1), 7u);

    // The order is not the index: the first four vfa inputs take 6, 7, 8 and 5, the others 0 to 4.
    // Each number from 0 to 8 is used once.
    const uint8_t level_source[9] = {6, 7, 8, 5, 0, 1, 2, 3, 4};
    for (int s = 0; s < 9; s++)
        ExpectFields(2960 + 5 * s,
                     {{0, 1, 0}, {1, 1, level_source[s]}, {2, 1, 20}, {3, 1, 0}, {4, 1, 0}},
                     "vfa input", s);

    // Seven names are given and the other entries of the array are null, which stands for the text
    // "N/A" in the comparison below.
    const char *texts[20] = {"HDMI 0", "HDMI 1",  "HDMI 2", "HDMI 3",
                             "HDMI 4", "PREVIEW", "PROGRAM"};
    for (int j = 0; j < 20; j++) {
        // A title takes 22 bytes: two leading bytes, both 0, and a text field of 20. Title 1
        // therefore starts at 2515 and its text at 2517.
        const uint8_t *t = Raw() + 2493 + 22 * j;
        EXPECT_EQ(t[0], 0) << "title " << j;
        EXPECT_EQ(t[1], 0) << "title " << j;
        EXPECT_STREQ(reinterpret_cast<const char *>(t + 2), texts[j] ? texts[j] : "N/A") << j;
    }
}

TEST_F(UserDefaultsTest, BoardVersionsChooseGainsAndBluetoothName) {
    // The second case has audio board 1, the one with its own gains. The third shows that audio
    // board 2 gets the same gains as board 0 while the name stays that of the second case, so name
    // and gains are chosen separately.
    const struct {
        uint32_t main_board, audio_board;
        const char *bt_name;
        uint32_t gains[3][5];
    } cases[] = {
        {1, 0, "vexa-orlo", {{0x89, 0x0A, 0, 0, 0}, {0xB3, 0x9F, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        {0,
         1,
         "vexa-kvr",
         {{0x8D, 0x06, 0x83, 0x83, 0x83}, {0xAD, 0x99, 6, 6, 6}, {6, 6, 6, 0x87, 6}}},
        {2, 2, "vexa-kvr", {{0x89, 0x0A, 0, 0, 0}, {0xB3, 0x9F, 0, 0, 0}, {0, 0, 0, 0, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "main " << c.main_board << " audio " << c.audio_board);
        // Both versions must be set before the defaults run, because the defaults pick the name
        // and the gains at that moment. A later change of version does not alter a record already
        // filled.
        SetMainBoardVersion(c.main_board);
        SetAudioBoardVersion(c.audio_board);
        DefaultsOver(0xA5);
        EXPECT_STREQ(GetUserSetting()->btName, c.bt_name);
        // The presets of channels 6, 7 and 8 are the same for each board combination; only the
        // gain values they select from differ.
        const uint8_t presets[3] = {2, 1, 3};
        for (int i = 0; i < 3; i++) {
            // Channel 6 starts at 1972 + 216 = 2188. Its preset is at byte 12, and five four-byte
            // gains run from byte 16 to the end of the 36-byte channel.
            size_t ch = 1972 + 36 * size_t(6 + i);
            EXPECT_EQ(At(ch + 12, 1), presets[i]) << "channel " << 6 + i;
            for (int k = 0; k < 5; k++)
                EXPECT_EQ(At(ch + 16 + 4 * size_t(k), 4), c.gains[i][k])
                    << "channel " << 6 + i << " gain " << k;
        }
    }
    /* Audio board 1: channel 8's active gain (preset 3) is 0x87. */
    const AudioChannel &ch8 = GetUserSetting()->pgmAudio.channel[8];
    SetAudioBoardVersion(1);
    DefaultsOver(0);
    // The preset is an index into the channel's gains. Channel 8 has 6, 6, 6, 0x87, 6 and preset
    // 3, so the fourth gain is the active one.
    EXPECT_EQ(ch8.gain[ch8.gainPreset], 0x87u);
}

TEST_F(UserDefaultsTest, StoredAndWorkingViewAreBuiltFromTheProgram) {
    DefaultsOver(0);
    const UserSetting *us = GetUserSetting();
    const ViewSetting &v = us->userView;
    EXPECT_EQ(v.marker, 0x12345678u);
    // The first two preview layers both show input 1, so they are not plain copies of the program
    // windows, whose sources are 0 and 1. The layers from 2 on are copies.
    EXPECT_EQ(v.pvwLayer[0].source, 1);
    EXPECT_EQ(v.pvwLayer[1].source, 1);
    for (int i = 2; i < 6; i++)
        EXPECT_EQ(memcmp(&v.pvwLayer[i], &us->pgmLayer[i], sizeof(LayerSetting)), 0) << i;
    for (int i = 0; i < 5; i++) EXPECT_EQ(us->pgmLayer[i].source, i);
    // Window 5 gets no default of its own, so over a fill of 0 it stays zero for all of its 30
    // bytes.
    const uint8_t zero[30] = {};
    EXPECT_EQ(memcmp(&us->pgmLayer[5], zero, 30), 0) << "program window 5 is not a default";
    EXPECT_EQ(memcmp(&v.pvwMix, &us->pgmMix, sizeof(MixSetting)), 0);
    EXPECT_EQ(memcmp(&v.audio, &us->pgmAudio, sizeof(AudioBlock)), 0);
    EXPECT_EQ(v.selectedLayer, us->pgmSelectedLayer);
    // The defaults also renew the working view, which is a separate copy, so both must agree after
    // the call.
    EXPECT_EQ(memcmp(GetViewSetting(), &v, sizeof v), 0) << "the working view follows";

    /* Over other bytes: the copies carry the program's bytes along, and the
     * bytes of the view no default names keep their values. */
    DefaultsOver(0xA5);
    // Window 5 still holds the fill when it is copied into the view, so the preview layer shows
    // 0xA5 although the defaults did write it. This is why the view cannot be judged by the
    // two-fill method of the next test.
    EXPECT_EQ(memcmp(&v.pvwLayer[5], &us->pgmLayer[5], sizeof(LayerSetting)), 0);
    EXPECT_EQ(v.pvwLayer[5].source, 0xA5);
    // Over a fill of 0 this byte could not be told from one never written. Over 0xA5 the zero
    // proves that the defaults set it.
    EXPECT_EQ(v.spare0[0], 0);
    for (size_t off : {1u, 15u, 290u, 349u, 350u, 351u, 809u, 811u})
        EXPECT_EQ(reinterpret_cast<const uint8_t *>(&v)[off], 0xA5) << "view byte " << off;
    EXPECT_EQ(memcmp(GetViewSetting(), &v, sizeof v), 0);
}

TEST_F(UserDefaultsTest, BytesNoDefaultNamesKeepTheirValues) {
    /* Bytes the defaults never write, outside the stored view (checked by
     * its own test): a byte is written exactly when two different fills
     * give the same result. */
    std::vector<bool> kept(3016, false);
    auto keep = [&](size_t from, size_t len) {
        for (size_t i = from; i < from + len; i++) kept[i] = true;
    };
    for (int i = 0; i < 5; i++) {
        // Input format records are 22 bytes long and only their last byte is free. The other lines
        // of this loop mark the gaps of the picture, extra, window and output records in the same
        // way.
        keep(4 + 22 * i + 21, 1);
        keep(356 + 36 * i + 29, 3);
        keep(356 + 36 * i + 34, 1);
        keep(536 + 24 * i + 0, 1);
        keep(536 + 24 * i + 5, 1);
        keep(536 + 24 * i + 12, 12);
        keep(656 + 30 * i + 21, 1);
        keep(656 + 30 * i + 28, 2);
        keep(836 + 28 * i + 19, 5);
    }
    // From 4 + 110 = 114, eleven records of 22 bytes reach 356, where the input pictures begin.
    keep(4 + 22 * 5, 22 * 11); /* input records 5..15 */
    keep(656 + 30 * 5, 30);    /* program window 5 */
    for (int o = 0; o < 2; o++) keep(976 + 16 * o + 14, 2);
    keep(1017, 3);
    keep(1032, 4); /* customKind */
    keep(1046, 2);
    for (size_t b : {3, 39, 41, 67, 87}) keep(1864 + b, 1);
    keep(1958, 2);
    keep(1971, 1);
    for (int c = 0; c < 12; c++) {
        size_t ch = 1972 + 36 * size_t(c);
        // Byte 3 is free in each channel. Channels 0 to 8 also leave the three bytes between the
        // preset and the gains, while the last three channels leave everything from byte 8 to
        // their end.
        keep(ch + 3, 1);
        if (c < 9)
            keep(ch + 13, 3);
        else
            keep(ch + 8, 28);
    }
    for (int b = 0; b < 3; b++) keep(1972 + 432 + 6 * b + 1, 1);
    keep(1972 + 455, 1);
    // The name takes nine characters and a zero, and the other 22 bytes of its 32-byte field keep
    // their values. A board version with the shorter name would leave more of them.
    keep(2429 + 10, 22); /* after "vexa-orlo" */
    keep(2461, 3);
    keep(2465, 3);
    keep(2477, 11); /* outColorMode, spare, outColor */
    for (int j = 0; j < 20; j++) {
        size_t text = 2493 + 22 * size_t(j) + 2;
        // The length used includes the terminating zero: 7 for "HDMI 0", 8 for "PREVIEW" and
        // "PROGRAM", 4 for "N/A". The rest of the 20 bytes is not cleared, so a title can be
        // followed by older text behind its zero.
        size_t used = j < 5 ? 7 : j < 7 ? 8 : 4;
        keep(text + used, 20 - used);
    }
    keep(2933, 3);
    keep(2942, 2);
    keep(3005, 3);

    std::vector<uint8_t> a(3016), b(3016);
    // Two fills are needed because a default may equal one of them by chance, but a fixed value
    // cannot equal both 0xA5 and 0x5A.
    DefaultsOver(0xA5);
    memcpy(a.data(), Raw(), 3016);
    DefaultsOver(0x5A);
    memcpy(b.data(), Raw(), 3016);
    for (size_t i = 0; i < 3016; i++) {
        // The view takes the bytes 1048 to 1863. Copied program bytes can carry the fill into it
        // and would look unwritten although they were written.
        if (i >= 1048 && i < 1864) continue; /* userView */
        bool unwritten = a[i] == 0xA5 && b[i] == 0x5A;
        // Comparing the two flags catches a default that is missing as well as a write to a byte
        // that should keep its value.
        EXPECT_EQ(unwritten, kept[i])
            << "byte " << i << (kept[i] ? " must keep its value" : " must be a default");
    }
}

// Each call has an index just outside what the step accepts and must return without writing. Input
// format 5 is refused even though the array has a record there, since only the first five take
// defaults.
TEST_F(UserDefaultsTest, StepsIgnoreIndexesOutsideTheirRecords) {
    DefaultsOver(0);
    std::vector<uint8_t> before(Raw(), Raw() + 3016);
    SetDefaultInputFormat(5, 10);
    SetDefaultInputFormat(-1, 10);
    SetDefaultOutputSetting(5, 82);
    SetDefaultLayerSetting(6, 0);
    // The layer index is in range here and the second argument is not, so each of the two is
    // checked on its own.
    SetDefaultLayerSetting(0, 16);
    SetDefaultInputPicture(5);
    SetDefaultInputColor(5);
    SetDefaultInputExtra(5);
    // The whole record is compared, the stored view included, so a stray write into a neighbouring
    // record is noticed too.
    EXPECT_EQ(memcmp(before.data(), Raw(), 3016), 0);
}
