/*
 * The key-LED table: the key map of both panels, the palette, what single
 * and bulk transfers put on the panel link (lengths, sums, layouts), the
 * host loads with payloads too short for the LEDs they name, and the
 * factory colours.
 */
#include "core/key_led.h"
#include "core/key_led_keys.h"
#include "core/settings.h"
#include "core/sys.h"
#include "tests/support/panel_capture.h"
#include "tests/support/sim_fixture.h"

#include <string>
#include <vector>

namespace {

// Adds the first n bytes modulo 256; callers pass one less than the length, so that the sum byte
// itself stays out.
uint8_t sumOf(const std::vector<uint8_t> &p, size_t n) {
    uint8_t s = 0;
    for (size_t i = 0; i < n; i++) s = uint8_t(s + p[i]);
    return s;
}

/* A bulk payload's length as its frame gives it. */
uint32_t lengthOf(const PanelSent &s) {
    return uint32_t(s.b[5] | s.b[6] << 8);
}

/* A host payload: brightness, then per LED state, R, G, B from `seed`, and
 * the sum; the range form puts first and last LED after the brightness. */
std::vector<uint8_t> hostPayload(uint32_t leds, uint8_t seed, int first = -1, int last = -1) {
    std::vector<uint8_t> p = {77};
    // A negative `first` selects the all-LED form. The range form of n LEDs is 1 + 2 + 4n + 1
    // bytes long, so LEDs 10 to 20 give 48.
    if (first >= 0) {
        p.push_back(uint8_t(first));
        p.push_back(uint8_t(last));
    }
    for (uint32_t i = 0; i < leds; i++) {
        // State alternates between 0 and 1, and the three colours grow by 1, 2 and 3 per LED, so
        // an entry taken from the wrong place or a swapped colour shows up.
        p.push_back(uint8_t(i & 1));
        p.push_back(uint8_t(seed + i));
        p.push_back(uint8_t(seed + 2 * i));
        p.push_back(uint8_t(seed + 3 * i));
    }
    p.push_back(0);
    if (first < 0) p.push_back(0); /* all-LED payloads: 4 per LED + 2 */
    p.back() = sumOf(p, p.size() - 1);
    return p;
}

} // namespace

// Puts each test on main board 1 with the panel link captured, so that whatever the key-LED code
// sends can be taken and compared. Calls act on one live table, reached through KeyLed_GetTable,
// and may also send. The tests therefore check both sides: the stored LEDs and the messages.
// PanelCapture_Take also empties the capture, which is why it is called just before the step under
// test.
class KeyLedTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        SetMainBoardVersion(1);
        PanelCapture_Start();
    }
    void TearDown() override {
        PanelCapture_Stop();
        SimTest::TearDown();
    }
    // A reference to the live table, so it follows later calls; a test that needs the old contents
    // has to copy it.
    const KeyLedTable &Table() { return *KeyLed_GetTable(); }
};

TEST_F(KeyLedTest, KeyMapEdgesOfBothPanels) {
    struct Case {
        // On main board 1 the key numbers map in runs with different offsets: keys 7 to 12
        // subtract 2, 61 to 64 subtract 60, 65 to 124 subtract 54 and 126 to 135 subtract 53. Keys
        // 30 and 124 share LED 70. On board 0 the key number is the LED number.
        uint32_t board, key, led; /* led 83: none, so ignored */
    };
    const Case cases[] = {
        {1, 6, 83},   {1, 7, 5},    {1, 12, 10},  {1, 13, 83},  {1, 28, 83},  {1, 29, 71},
        {1, 30, 70},  {1, 31, 83},  {1, 60, 83},  {1, 61, 1},   {1, 64, 4},   {1, 65, 11},
        {1, 124, 70}, {1, 125, 83}, {1, 126, 73}, {1, 135, 82}, {1, 136, 83}, {1, 0, 83},
        {0, 0, 0},    {0, 36, 36},  {0, 37, 37},  {0, 40, 40},
    };
    for (const Case &c : cases) {
        SetMainBoardVersion(c.board);
        EXPECT_EQ(keyToLedIndex(c.key), c.led) << "board " << c.board << " key " << c.key;
        /* A key's LED takes what is set; a key without one changes nothing
         * and sends nothing. */
        KeyLed_ResetState();
        // Throws away anything captured so far, so that the next take holds only what setKeyLedRgb
        // sends.
        PanelCapture_Take();
        setKeyLedRgb(c.key, 1, 2, 3);
        // Comparing with the count covers both ways of having no LED: board 1 maps such a key to
        // 83, its LED count, while board 0 passes 37 and 40 through although its LEDs end at 36.
        const bool has = c.led < keyLedCount();
        EXPECT_EQ(PanelCapture_TakeText(),
                  has ? std::vector<std::string>{"24 " + std::to_string(c.led) + " 1 2 3"}
                      : std::vector<std::string>{})
            << "board " << c.board << " key " << c.key;
        uint8_t r, g, b;
        getKeyLedRgb(c.key, &r, &g, &b);
        EXPECT_EQ(r, has ? 1 : 0) << "board " << c.board << " key " << c.key;
        if (!has) {
            // The reset left the table zeroed, so a full compare finds a stray write to any LED,
            // not only to the one asked for.
            KeyLedTable zero{};
            EXPECT_EQ(memcmp(&Table(), &zero, sizeof zero), 0) << "key " << c.key;
        }
    }
    SetMainBoardVersion(1);
    EXPECT_EQ(keyLedCount(), 83u);
    SetMainBoardVersion(0);
    EXPECT_EQ(keyLedCount(), 37u);
}

TEST_F(KeyLedTest, PaletteAndTheSingleLedCommands) {
    // Codes 10, 11, 12 and 14 are black like code 0, and 13 is white like 9.
    const uint8_t expect[15][3] = {{0, 0, 0},     {255, 0, 0},     {255, 127, 0}, {255, 255, 0},
                                   {0, 255, 0},   {0, 255, 255},   {0, 0, 255},   {127, 0, 255},
                                   {255, 0, 255}, {255, 255, 255}, {0, 0, 0},     {0, 0, 0},
                                   {0, 0, 0},     {255, 255, 255}, {0, 0, 0}};
    for (uint8_t c = 0; c < 15; c++) {
        uint8_t r, g, b;
        ledColorToRgb(c, &r, &g, &b);
        EXPECT_EQ(std::vector<int>({r, g, b}),
                  std::vector<int>({expect[c][0], expect[c][1], expect[c][2]}))
            << "colour " << int(c);
    }
    /* Key 116 is LED 62. */
    setKeyLedColor(116, LED_RED);
    sendKeyLedColor(116, LED_GREEN);
    sendKeyLedColor2(116, LED_BLUE);
    setKeyLedState(116, 3);
    setKeyLedState2(116, 0);
    // Seven calls give five messages, because this one and setKeyLedColor only store. The state
    // read back below is therefore 1, not the 3 or 0 that were sent before it.
    storeKeyLedState(116, 1);
    setLedBrightness(40);
    EXPECT_EQ(PanelCapture_TakeText(),
              (std::vector<std::string>{"24 62 0 255 0", "27 62 0 0 255", "26 3 62 3 0",
                                        "28 3 62 0 0", "26 1 40 0 0"}));
    EXPECT_EQ(getKeyLedState(116), 1);
    EXPECT_EQ(getLedBrightness(), 40);
}

TEST_F(KeyLedTest, BulkTransferLengthsAndLayouts) {
    KeyLedTable *t = KeyLed_GetTable();
    t->brightness = 90;
    // Each LED gets values derived from its index, with a different rule per colour, so a shifted
    // LED or a swapped channel makes the comparison fail. None of them overflows: the largest is
    // 200.
    for (uint32_t i = 0; i < KEY_LED_COUNT_V1; i++) {
        t->state[i] = uint8_t(i % 3);
        t->red[i] = uint8_t(i);
        t->green[i] = uint8_t(i + 100);
        t->blue[i] = uint8_t(200 - i);
    }
    // The single-LED payload ends in 0 although its bytes add up to 60 + 1 + 2 + 3 + 4 = 70. The
    // check of the sent sum thus passes only if the device works the sum out again.
    const std::vector<uint8_t> host83 = hostPayload(83, 5), host37 = hostPayload(37, 5),
                               one = {60, 1, 2, 3, 4, 0}, range = hostPayload(91, 9, 10, 100);
    struct Case {
        const char *what;
        uint32_t board;
        // The lambdas capture nothing, so they convert to plain function pointers; that is why the
        // host payload comes in as an argument.
        void (*send)(const std::vector<uint8_t> *);
        const std::vector<uint8_t> *host;
        uint8_t sub, b4;
        // A whole-table transfer is brightness, 4 bytes per LED and the sum: 1 + 4 * 83 + 1 = 334.
        // A range also carries its first and last LED: 3 + 4 * 4 + 1 = 20 for keys 115 to 118,
        // which are LEDs 61 to 64.
        uint32_t length, first, leds; /* first LED and LEDs the payload carries */
    };
    const Case cases[] = {
        {"the whole table, main board 1", 1, [](const std::vector<uint8_t> *) { sendKeyLedAll(); },
         nullptr, 0x24, 255, 334, 0, 83},
        {"the whole table, other board", 0, [](const std::vector<uint8_t> *) { sendKeyLedAll(); },
         nullptr, 0x24, 255, 150, 0, 37},
        {"the time keys", 1, [](const std::vector<uint8_t> *) { sendKeyLedRange(115, 118); },
         nullptr, 0x25, 0, 20, 61, 4},
        {"the source keys", 1, [](const std::vector<uint8_t> *) { sendKeyLedRange(95, 113); },
         nullptr, 0x25, 0, 80, 41, 19},
        {"one key", 1, [](const std::vector<uint8_t> *) { sendKeyLedRange(116, 116); }, nullptr,
         0x25, 0, 8, 62, 1},
        {"a host's whole table", 1,
         [](const std::vector<uint8_t> *p) { loadKeyLedsFromHost(255, p->data(), 334); }, &host83,
         0x24, 255, 334, 0, 83},
        {"a host's whole table, other board", 0,
         [](const std::vector<uint8_t> *p) { loadKeyLedsFromHost(255, p->data(), 150); }, &host37,
         0x24, 255, 150, 0, 37},
        {"a host's one LED", 1,
         [](const std::vector<uint8_t> *p) { loadKeyLedsFromHost(30, p->data(), 6); }, &one, 0x24,
         30, 6, 30, 1},
        {"a host's range 10..100, clipped", 1,
         [](const std::vector<uint8_t> *p) {
             // The host names LEDs 10 to 100, 91 entries, but the panel ends at LED 82. 73 entries
             // remain, and the message shrinks to 3 + 4 * 73 + 1 = 296 bytes.
             loadKeyLedRangeFromHost(7, p->data(), uint32_t(p->size()));
         },
         &range, 0x25, 7, 296, 10, 73},
    };
    for (const Case &c : cases) {
        SetMainBoardVersion(c.board);
        PanelCapture_Take();
        c.send(c.host);
        std::vector<PanelSent> sent = PanelCapture_Take();
        ASSERT_EQ(sent.size(), 1u) << c.what;
        const PanelSent &s = sent[0];
        EXPECT_EQ(s.b[2], 0xF0) << c.what;
        EXPECT_EQ(s.b[3], c.sub) << c.what;
        // 255 stands for all LEDs, a single load puts its LED number here, and a host range passes
        // on the number it was called with. Ranges sent by key carry 0.
        EXPECT_EQ(s.b[4], c.b4) << c.what;
        EXPECT_EQ(lengthOf(s), c.length) << c.what;
        ASSERT_EQ(s.payload.size(), c.length) << c.what;
        EXPECT_EQ(s.payload.back(), sumOf(s.payload, c.length - 1)) << c.what << ": the sum";
        /* Every LED carried is as the table now has it. */
        const size_t at = c.sub == 0x25 ? 3 : 1;
        EXPECT_EQ(s.payload[0], Table().brightness) << c.what;
        for (uint32_t k = 0; k < c.leds; k++) {
            const uint32_t led = c.first + k;
            const uint8_t *e = &s.payload[at + 4 * k];
            EXPECT_EQ(std::vector<int>({e[0], e[1], e[2], e[3]}),
                      std::vector<int>({Table().state[led], Table().red[led], Table().green[led],
                                        Table().blue[led]}))
                << c.what << ", LED " << led;
        }
    }
    /* The clipped range took its entries one after another: LED 80 is the
     * payload's 71st entry, not one from the start of the payload again. */
    EXPECT_EQ(Table().red[80], uint8_t(9 + 70));
}

TEST_F(KeyLedTest, HostLoadsRefuseWhatTheyCannotFill) {
    // A copy by value, taken before the first load, so that it can be compared with the table
    // after each refusal.
    const KeyLedTable before = Table();
    const std::vector<uint8_t> all = hostPayload(83, 1), range = hostPayload(11, 1, 10, 20);
    const uint8_t one[6] = {50, 1, 2, 3, 4, 60};
    struct Case {
        const char *what;
        int (*load)(const uint8_t *, uint32_t);
        const uint8_t *payload;
        // The length claimed, not the size of the buffer: the bytes exist, so a refusal must come
        // from the length check alone. Each short case is one byte below the need (334, 6 and 48),
        // except the last, whose 2 bytes do not even hold both range ends.
        uint32_t len;
    };
    const Case refused[] = {
        {"all LEDs, one byte short",
         [](const uint8_t *p, uint32_t n) { return loadKeyLedsFromHost(255, p, n); }, all.data(),
         333},
        {"all but 7..18, one byte short",
         [](const uint8_t *p, uint32_t n) { return loadKeyLedsFromHost(254, p, n); }, all.data(),
         333},
        {"one LED, 5 bytes",
         [](const uint8_t *p, uint32_t n) { return loadKeyLedsFromHost(3, p, n); }, one, 5},
        {"an LED the panel lacks",
         [](const uint8_t *p, uint32_t n) { return loadKeyLedsFromHost(83, p, n); }, one, 6},
        {"a range of 11, one byte short",
         [](const uint8_t *p, uint32_t n) { return loadKeyLedRangeFromHost(0, p, n); },
         range.data(), 47},
        {"a range without its LEDs",
         [](const uint8_t *p, uint32_t n) { return loadKeyLedRangeFromHost(0, p, n); },
         range.data(), 2},
    };
    for (const Case &c : refused) {
        EXPECT_EQ(c.load(c.payload, c.len), 0) << c.what;
        EXPECT_TRUE(PanelCapture_Take().empty()) << c.what << ": nothing sent";
        EXPECT_EQ(memcmp(&Table(), &before, sizeof before), 0) << c.what << ": nothing stored";
    }
    /* Reversed and out-of-range ranges. */
    std::vector<uint8_t> reversed = range, beyond = range;
    reversed[1] = 20, reversed[2] = 10;
    // This range starts past LED 82, so clipping would leave nothing and it is refused, unlike 10
    // to 100, which still has LEDs to fill.
    beyond[1] = 83, beyond[2] = 90;
    EXPECT_EQ(loadKeyLedRangeFromHost(0, reversed.data(), uint32_t(reversed.size())), 0);
    EXPECT_EQ(loadKeyLedRangeFromHost(0, beyond.data(), uint32_t(beyond.size())), 0);
    EXPECT_TRUE(PanelCapture_Take().empty());

    EXPECT_EQ(loadKeyLedRangeFromHost(0, range.data(), 48), 1) << "the exact length";
    // LED 20 is entry 10 of a range that starts at LED 10, and red is seed + entry = 11.
    EXPECT_EQ(Table().red[20], uint8_t(1 + 10));
    EXPECT_EQ(loadKeyLedsFromHost(3, one, 6), 1);
    EXPECT_EQ(Table().blue[3], 4);
    EXPECT_EQ(Table().brightness, 50);
}

TEST_F(KeyLedTest, HostLoadOf254KeepsLeds7To18AsTheDeviceShowsThem) {
    KeyLedTable *t = KeyLed_GetTable();
    // The host's reds run from 1 to 83, so 200 can only come from the table.
    for (uint32_t i = 0; i < 83; i++) t->red[i] = 200;
    const KeyLedTable before = *t;
    const std::vector<uint8_t> p = hostPayload(83, 1);
    ASSERT_EQ(loadKeyLedsFromHost(254, p.data(), uint32_t(p.size())), 1);
    std::vector<PanelSent> sent = PanelCapture_Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].b[4], 255) << "sent as the all-LEDs transfer";
    for (uint32_t led = 0; led < 83; led++) {
        const bool kept = led >= 7 && led <= 18;
        // Byte 0 is the brightness and byte 1 the state of LED 0, so the red of an LED sits at 2 +
        // 4 * led. LEDs 7 to 18 show the table's value, the others the host's.
        EXPECT_EQ(sent[0].payload[2 + 4 * led], kept ? 200 : p[2 + 4 * led]) << "LED " << led;
    }
    // The mixed payload needs a sum of its own, over its first 333 bytes.
    EXPECT_EQ(sent[0].payload.back(), sumOf(sent[0].payload, 333));
    EXPECT_EQ(Table().brightness, 77);
    // Brightness is the one field this load stores. Putting the old value back lets a single
    // compare cover the rest of the table.
    t->brightness = before.brightness;
    EXPECT_EQ(memcmp(&Table(), &before, sizeof before), 0) << "the table keeps its LEDs";
}

TEST_F(KeyLedTest, FactoryResetWritesTheFactoryColoursOfEachPanel) {
    struct Case {
        uint32_t board, key;
        uint8_t state, r, g, b;
    };
    const Case cases[] = {
        {1, 126, 1, 255, 0, 255}, /* the table's colour, then palette 8 */
        {1, 129, 1, 255, 255, 0}, {1, 130, 1, 216, 60, 200}, {1, 135, 1, 2, 230, 255},
        {1, 114, 0, 255, 0, 0},   {1, 104, 1, 0, 0, 0},      {1, 105, 1, 0, 0, 0},
        {0, 33, 1, 255, 0, 255},  {0, 34, 1, 0, 255, 0},     {0, 36, 1, 255, 255, 0},
        {0, 32, 1, 0, 0, 0},
    };
    // The cases are filtered by board inside the loop, so the reset and the save run once per
    // panel.
    for (uint32_t board : {1u, 0u}) {
        SetMainBoardVersion(board);
        KeyLed_ResetState();
        // Fills the record with a value the reset does not write to the checked fields, so that
        // untouched bytes can be told from written ones.
        memset(GetKeyLedSetting(), 0xEE, sizeof(KeyLedSetting));
        PanelCapture_Take();
        ResetKeyLedSetting();
        // One message must do for the whole reset; a transfer per LED would make the list longer.
        EXPECT_EQ(PanelCapture_TakeText(), std::vector<std::string>{"68 6 0 0 0"});
        const KeyLedTable &stored = GetKeyLedSetting()->leds;
        EXPECT_EQ(memcmp(&Table(), &stored, sizeof stored), 0) << "the table takes the record";
        EXPECT_EQ(stored.brightness, 100);
        EXPECT_EQ(stored.state[keyLedCount() - 1], 1);
        if (board == 0) {
            // Board 0 has LEDs 0 to 36, so 37 is the first entry past its panel.
            EXPECT_EQ(stored.state[37], 0xEE) << "LEDs the panel lacks untouched";
        }
        for (const Case &c : cases) {
            if (c.board != board) continue;
            uint8_t r, g, b;
            getKeyLedRgb(c.key, &r, &g, &b);
            EXPECT_EQ(std::vector<int>({getKeyLedState(c.key), r, g, b}),
                      std::vector<int>({c.state, c.r, c.g, c.b}))
                << "board " << board << " key " << c.key;
        }
        KeyLedSetting saved{};
        // Has to stop the test on a wrong size, because the copy below reads sizeof saved bytes
        // from the file's text.
        ASSERT_EQ(ReadBoardFile("/usr/sddata/KeyLedSetting.sav").size(), sizeof saved);
        memcpy(&saved, ReadBoardFile("/usr/sddata/KeyLedSetting.sav").data(), sizeof saved);
        EXPECT_EQ(memcmp(&saved, GetKeyLedSetting(), sizeof saved), 0) << "and saved";
    }
}
