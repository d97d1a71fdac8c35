/*
 * Command 105; see cmd_service.h.
 *
 * One row per sub-command: its operation and when it answers. The
 * operations pass the request bytes on as they came; the called functions
 * bound their own arguments (chips, tiles, outputs, captions), so an index
 * from a peer that names nothing changes nothing.
 *
 * The flash sub-commands work on the configuration flash raw. A peer can
 * ask for them at any time, so none of them may end the program: a flash
 * that is missing, not opened or failing prints its line and the answer is
 * NAK. The write test erases every sector it writes into, as NOR flash
 * cannot raise a bit that is already 0.
 */
#include "control/cmd_service.h"

#include "audio/audio_delay.h"
#include "audio/bt_module.h"
#include "control/answers.h"
#include "control/channels.h"
#include "control/fifo_link.h"
#include "control/panel_link.h"
#include "core/control_frame.h"
#include "core/file.h"
#include "core/flash.h"
#include "core/fpga.h"
#include "core/key_led.h"
#include "core/network.h"
#include "core/settings.h"
#include "core/update_fpga.h"
#include "hdmi/gsv_api.h"
#include "video/caption.h"
#include "video/input_service.h"
#include "video/keys.h"
#include "video/lut_file.h"
#include "video/media_compose.h"
#include "video/media_picture.h"
#include "video/media_planes.h"
#include "video/multiview.h"
#include "video/osd.h"
#include "video/osd_status.h"
#include "video/output_format.h"
#include "video/output_source.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Each request is served by a table lookup: WrTestSetting uses the sub-command byte as an index
// into s_table, whose entry gives the answer timing and a function pointer. The functions ahead of
// the table are thin adapters that pick arguments out of the request bytes, make the call and
// return the int a ServiceAction must give. s_table is filled from kRows but stays writable, so
// Service_ReplaceAction can swap an operation at run time. s_powerOnSetup is the other lasting
// state: Service_SetPowerOnSetup stores it, and sub-command 54 acknowledges without doing anything
// while it is null.
void (*s_powerOnSetup)() = nullptr;

uint8_t b4(const uint8_t *r) {
    return r[CF_INDEX];
}
uint8_t b5(const uint8_t *r) {
    return r[CF_VALUE_LO];
}
uint8_t b6(const uint8_t *r) {
    return r[CF_VALUE_HI];
}
// b4 is the high byte: b4 = 2 and b5 = 16 give 2 x 256 + 16 = 528. The offset therefore ends at
// 65535, and b6 stays free for a byte count.
uint32_t flashOffset(const uint8_t *r) {
    return uint32_t(b4(r)) << 8 | b5(r);
}

// The caller must make sure that buffer holds at least count bytes; nothing is checked here.
void logBytes(const uint8_t *buffer, uint32_t count) {
    printf("\r");
    for (uint32_t i = 0; i < count; i++) printf("buf[%d]=%d_0x%x,", int(i), buffer[i], buffer[i]);
    printf("\r");
}

// The values read go to the console, not into the answer. An unknown b4 does nothing and still
// returns 0, so the peer gets an ACK for it.
int panelService(const uint8_t *r) {
    switch (b4(r)) {
    case 0: Panel_EnterUpdate(0); break;
    case 1: printf("input vesion = 0x%x\r\n", unsigned(Panel_GetVersion(0))); break;
    case 2: printf("input device type = 0x%x\r\n", unsigned(Panel_GetDeviceType(0))); break;
    default: break;
    }
    return 0;
}

int hdmiPlug(const uint8_t *r) {
    switch (b4(r)) {
    case 0: GsvResetRxPlug(b5(r)); break;
    case 1: GsvResetTxPlug(b5(r)); break;
    case 2: GsvRxPlugEvent(b5(r), b6(r)); break;
    default: break;
    }
    return 0;
}

int restartHdmiService(const uint8_t *) {
    Input_RestartReceiverThread();
    return 0;
}

int initClock(const uint8_t *r) {
    Output_InitClock(b4(r));
    return 0;
}

// The result of the open is passed straight on, so anything but 0 reaches the peer as NAK.
int flashOpen(const uint8_t *) {
    FPGA_FlashAccessOn();
    return Flash_TryOpen();
}

int flashRead(const uint8_t *r) {
    // b6 is at most 255, so the requested count always fits. The zero fill matters because ten
    // bytes are logged whatever b6 says: with b6 = 4, the last six are not part of the requested
    // read.
    uint8_t buffer[256] = {};
    if (Flash_TryRead(buffer, flashOffset(r), b6(r)) != 0) return -1;
    logBytes(buffer, 10);
    return 0;
}

enum : uint32_t { WRITE_TEST_PIECE = 1024, WRITE_TEST_ROUNDS = 4, ERASE_ALL_SECTORS = 2048 };

/* Erases [from, to) in whole sectors, but the sector at `skip` (erased
 * already). */
int eraseRange(uint32_t from, uint32_t to, uint32_t skip) {
    // The mask rounds down to a sector start, which works only while FLASH_SECTOR is a power of
    // two. `to` is exclusive, so a range ending exactly on a sector boundary leaves the next
    // sector alone.
    for (uint32_t s = from & ~(FLASH_SECTOR - 1); s < to; s += FLASH_SECTOR)
        if (s != skip && Flash_TryErase(s) != 0) return -1;
    return 0;
}

int flashWriteTest(const uint8_t *r) {
    uint32_t address = flashOffset(r);
    if (Flash_TryErase(address) != 0) return -1;
    printf("spi addr start=%d_0x%x,", int(address), address);
    /* The rounds write from one piece past the address on: their sectors
     * must be erased as well. */
    const uint32_t first = address + WRITE_TEST_PIECE;
    // Offset 0 gives the range 1024 to 5120, just the pieces the four rounds write at 1024, 2048,
    // 3072 and 4096. Change the rounds and this range together. The last argument is the start of
    // the sector holding the address, which spares it a second erase.
    if (eraseRange(first, first + WRITE_TEST_ROUNDS * WRITE_TEST_PIECE,
                   address & ~(FLASH_SECTOR - 1)) != 0)
        return -1;
    uint8_t buffer[WRITE_TEST_PIECE];
    for (uint32_t round = 0; round < WRITE_TEST_ROUNDS; round++) {
        address += WRITE_TEST_PIECE;
        printf("spi write start=%d_0x%x,", int(address), address);
        // The cast wraps at 256, so the piece holds the run 0 to 255 four times over.
        for (uint32_t i = 0; i < WRITE_TEST_PIECE; i++) buffer[i] = uint8_t(i);
        if (Flash_TryWrite(buffer, address, WRITE_TEST_PIECE) != 0) return -1;
        // Cleared so that the log shows what the read delivered and not the pattern still standing
        // in memory.
        memset(buffer, 0, sizeof buffer);
        if (Flash_TryRead(buffer, address, WRITE_TEST_PIECE) != 0) return -1;
        // Logging is bounded by b6, at most 255 and so well inside the buffer; b6 = 0 logs no
        // bytes.
        logBytes(buffer, b6(r));
    }
    return 0;
}

int flashEraseAll(const uint8_t *) {
    printf("sector size=%d\r\n", int(ERASE_ALL_SECTORS));
    // The loop stops at the first failing sector; those before it stay erased. s counts sectors,
    // and the multiplication turns it into a byte address.
    for (uint32_t s = 0; s < ERASE_ALL_SECTORS; s++)
        if (Flash_TryErase(s * FLASH_SECTOR) != 0) return -1;
    return 0;
}

int fifoLink(const uint8_t *r) {
    zent_fifo_client_debug(b4(r));
    return 0;
}

int flashReadBack(const uint8_t *) {
    FPGA_ReadBackFile();
    return 0;
}

int bluetooth(const uint8_t *r) {
    switch (b4(r)) {
    case 0: BT_CheckI2sConfig(); break;
    case 1: BT_SetEnable(b5(r)); break;
    case 2: BT_Pair(b5(r)); break;
    case 3: BT_SetI2sConfig(b5(r)); break;
    case 4: BT_GetI2sConfig(); break;
    case 5: BT_Disconnect(); break;
    default: break;
    }
    return 0;
}

int bluetoothName(const uint8_t *r) {
    char name[32] = {};
    if (b4(r) == 0) {
        BT_GetName(name);
    } else {
        // The fixed part has 18 characters and b5 adds at most three digits, so with the
        // terminator 22 of the 32 bytes are used.
        snprintf(name, sizeof name, "%s%d", "vexa_ulm_test12345", b5(r));
        BT_SetName(name, 0);
    }
    return 0;
}

// b6 picks the plane: 0 fades the still layer, any other value sets the background layer, both
// with b4 and b5.
int stillOrBackground(const uint8_t *r) {
    if (b6(r) == 0)
        Media_FadeStillLayer(b4(r), b5(r));
    else
        Media_SetBackgroundLayer(b4(r), b5(r));
    return 0;
}

int refreshStatus(const uint8_t *) {
    OSD_RefreshStatus();
    return 0;
}

int checkNetwork(const uint8_t *) {
    Net_CheckConfig();
    return 0;
}

int printNetwork(const uint8_t *) {
    Net_PrintConfig();
    return 0;
}

int readOutFormat(const uint8_t *) {
    /* Two bytes read, a third that stays 0 ends the text. */
    char bytes[3] = {};
    File_ReadData("out_format.sav", bytes, 2);
    printf("read back out format =%d,%s\r\n", Output_GetFormat(0), bytes);
    return 0;
}

int loadBackground(const uint8_t *r) {
    Media_LoadBackground(b4(r), b5(r), b6(r));
    return 0;
}

int loadStill(const uint8_t *r) {
    Media_LoadStill(b4(r), b5(r), b6(r));
    return 0;
}

int refreshLogo(const uint8_t *) {
    Media_RefreshLogo();
    return 0;
}

int loadLogo(const uint8_t *r) {
    Media_LoadLogo(b4(r), b5(r), b6(r));
    return 0;
}

int saveSettings(const uint8_t *) {
    SaveUserSetting(0);
    return 0;
}

// TEST_FILE_TEXT is the 17 characters of the text plus its terminator. PATCH_END is the length of
// "THIS IS TEST ", hence the index where the number starts; four bytes from there end just before
// the terminator at 17.
enum : uint32_t { TEST_FILE_TEXT = 18, TEST_FILE_BUFFER = 50, TEST_FILE_PATCH = 4, PATCH_END = 13 };

// The buffer is zeroed and longer than the 18 bytes asked for, so the text printed after the read
// is always terminated.
void readTestFileLogged() {
    char text[TEST_FILE_BUFFER] = {};
    printf("init str_read=%s\r\n", text);
    ReadTestFile(reinterpret_cast<uint8_t *>(text), TEST_FILE_TEXT);
    printf("read str_read=%s\r\n", text);
}

/* Writes a known text, then patches four bytes of it with the same bytes
 * of a numbered text: b5 moves the patch from the number (0) to the start
 * of the text (13). */
int fileTest(const uint8_t *r) {
    static const char kText[TEST_FILE_TEXT] = "THIS IS TEST FILE";
    WriteTestFile(reinterpret_cast<const uint8_t *>(kText), TEST_FILE_TEXT);
    readTestFileLogged();
    char text[TEST_FILE_BUFFER] = {};
    // The number is padded to four digits, so b4 = 7 gives "THIS IS TEST 0007", the same length as
    // the text already in the file.
    snprintf(text, sizeof text, "%s %04d", "THIS IS TEST", b4(r));
    printf("read str_write=%s\r\n", text);
    // Without the limit, a b5 above 13 would wrap the unsigned subtraction below to a huge offset.
    // b5 = 0 gives offset 13, b5 = 4 gives 9, and 13 or more gives 0.
    const uint32_t back = b5(r) > PATCH_END ? uint32_t(PATCH_END) : b5(r);
    WriteTestFileRange(reinterpret_cast<const uint8_t *>(text), PATCH_END - back, TEST_FILE_PATCH);
    readTestFileLogged();
    return 0;
}

int tileRamBase(const uint8_t *r) {
    Multiview_SetTileRamBase(b4(r), b5(r));
    return 0;
}

int tile(const uint8_t *r) {
    Multiview_SetTile(b4(r));
    return 0;
}

int outputHold(const uint8_t *r) {
    Output_SetHold(b4(r), b5(r));
    return 0;
}

int rotatedTitle(const uint8_t *) {
    OSD_ShowRotatedTitle("TEST");
    return 0;
}

int lutFile(const uint8_t *r) {
    LUT_LoadFile(b4(r));
    return 0;
}

int echo(const uint8_t *r) {
    Audio_SetEcho(b4(r), b5(r));
    return 0;
}

int composeStillLogo(const uint8_t *r) {
    Media_ComposeStillLogo(b4(r));
    return 0;
}

int testTimer(const uint8_t *r) {
    OSD_ShowTestTimer(b4(r));
    return 0;
}

int captionTest(const uint8_t *r) {
    if (b5(r) != 0)
        OSD_ShowCaptionTest(b4(r));
    else
        OSD_DisableCaption(b4(r));
    return 0;
}

// b5 chooses the test: 0 passes b4 and b6 to the DSK one, anything else calls the chroma key one
// with b4 alone, leaving b6 unused.
int keyTest(const uint8_t *r) {
    if (b5(r) == 0)
        SetDskOnOffTest(b4(r), b6(r));
    else
        Live_SetChromaKeyOn(b4(r));
    return 0;
}

int keyLedColour(const uint8_t *r) {
    sendKeyLedColor(b4(r), b5(r));
    return 0;
}

int powerOnSetup(const uint8_t *) {
    if (s_powerOnSetup) s_powerOnSetup();
    return 0;
}

struct ServiceRow {
    uint8_t sub;
    ServiceAnswer answer;
    ServiceAction action;
};

// Row order does not matter, as buildTable places each row by its number; of two rows with the
// same number the later would win. An operation whose failure the peer must learn of needs
// SERVICE_ACK_AFTER, as the flash rows 5 to 8 have.
constexpr ServiceRow kRows[] = {
    {1, SERVICE_ACK_AFTER, panelService},
    {2, SERVICE_ACK_AFTER, hdmiPlug},
    {3, SERVICE_ACK_BEFORE, restartHdmiService},
    {4, SERVICE_ACK_AFTER, initClock},
    {5, SERVICE_ACK_AFTER, flashOpen}, /* the ACK is the request echoed */
    {6, SERVICE_ACK_AFTER, flashRead},
    {7, SERVICE_ACK_AFTER, flashWriteTest},
    {8, SERVICE_ACK_AFTER, flashEraseAll},
    {9, SERVICE_ACK_AFTER, fifoLink},
    {10, SERVICE_ACK_BEFORE, flashReadBack},
    {11, SERVICE_ACK_BEFORE, bluetooth},
    {12, SERVICE_ACK_BEFORE, bluetoothName},
    {19, SERVICE_ACK_BEFORE, stillOrBackground},
    {33, SERVICE_ACK_AFTER, refreshStatus},
    {34, SERVICE_ACK_AFTER, checkNetwork},
    {35, SERVICE_ACK_BEFORE, printNetwork},
    {36, SERVICE_ACK_AFTER, readOutFormat},
    {37, SERVICE_ACK_BEFORE, loadBackground},
    {38, SERVICE_ACK_BEFORE, loadStill},
    {39, SERVICE_ACK_BEFORE, refreshLogo},
    {40, SERVICE_ACK_BEFORE, loadLogo},
    {41, SERVICE_ACK_AFTER, saveSettings},
    {42, SERVICE_ACK_AFTER, fileTest},
    {43, SERVICE_ACK_AFTER, tileRamBase},
    {44, SERVICE_ACK_AFTER, tile},
    {45, SERVICE_ACK_AFTER, outputHold},
    {46, SERVICE_ACK_AFTER, rotatedTitle},
    {47, SERVICE_ACK_AFTER, lutFile},
    {48, SERVICE_ACK_AFTER, echo},
    {49, SERVICE_ACK_AFTER, composeStillLogo},
    {50, SERVICE_ACK_AFTER, testTimer},
    {51, SERVICE_ACK_AFTER, captionTest},
    {52, SERVICE_ACK_AFTER, keyTest},
    {53, SERVICE_ACK_AFTER, keyLedColour},
    {54, SERVICE_ACK_AFTER, powerOnSetup},
};

// A row without its number, which is the position in the table instead.
struct ServiceEntry {
    ServiceAnswer answer;
    ServiceAction action;
};

// With 256 entries every value of the sub-command byte is a valid index, so lookups need no range
// check. Numbers without a row, such as 13, keep the zero value: SERVICE_NO_ANSWER and a null
// action.
constexpr std::array<ServiceEntry, 256> buildTable() {
    std::array<ServiceEntry, 256> table{};
    for (const ServiceRow &row : kRows) table[row.sub] = {row.answer, row.action};
    return table;
}

/* Constant-initialised: complete before any code runs. */
std::array<ServiceEntry, 256> s_table = buildTable();

} // namespace

void WrTestSetting() {
    const uint8_t *request = Control_GetRequest();
    const ServiceEntry &e = s_table[request[CF_SUB]];
    switch (e.answer) {
    case SERVICE_NO_ANSWER: return;
    case SERVICE_ACK_BEFORE:
        sendAck();
        // The action can be null even in a served entry, since Service_ReplaceAction stores
        // whatever it is given.
        if (e.action) e.action(request);
        return;
    case SERVICE_ACK_AFTER: {
        // A null action counts as done and is answered with ACK. Any result other than 0, not just
        // -1, becomes NAK.
        const int result = e.action ? e.action(request) : 0;
        sendAckOrNak(result == 0 ? CONTROL_ACK : CONTROL_NAK);
        return;
    }
    }
}

ServiceAnswer Service_AnswerOf(uint8_t sub) {
    return s_table[sub].answer;
}

// Only the action changes; the answer timing stays as the table was built. Passing the returned
// pointer back in restores the operation. A number without a row is left untouched, so it cannot
// be brought into service this way.
ServiceAction Service_ReplaceAction(uint8_t sub, ServiceAction action) {
    ServiceAction old = s_table[sub].action;
    if (s_table[sub].answer != SERVICE_NO_ANSWER) s_table[sub].action = action;
    return old;
}

// A later call replaces the earlier function, and null removes it.
void Service_SetPowerOnSetup(void (*setup)()) {
    s_powerOnSetup = setup;
}
