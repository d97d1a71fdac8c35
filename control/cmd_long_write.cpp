/*
 * Command 240, the long write; see cmd_long.h.
 *
 * Request: b3 the record's sub-command, b4 its index, b5 + 256 x b6 = L.
 * The payload is read first, whatever the sub-command, so that its bytes
 * never reach the frame parser; only then is the row looked up. A row
 * names the fewest data bytes it reads: a shorter payload is refused
 * rather than filled out with what an earlier payload left in the buffer.
 * A sub-command without a row gets no answer, as the host expects.
 *
 * Most rows answer after they stored and applied; a few answer first and
 * then do the slow part, since the host waits on the answer.
 */
#include "control/cmd_long.h"

#include "audio/bt_audio.h"
#include "control/answers.h"
#include "control/channels.h"
#include "core/byte_order.h"
#include "core/control_frame.h"
#include "core/fpga.h"
#include "core/key_led.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/vendor_storage.h"
#include "core/vfa.h"
#include "video/caption.h"
#include "video/keys.h"
#include "video/media_background.h"
#include "video/osd_labels.h"
#include "video/picture.h"
#include "video/take.h"
#include "video/windows.h"

#include <cstdio>
#include <cstring>

namespace {

/* Shared by every long write; bytes past a payload keep an earlier one's. */
uint8_t s_buffer[LONG_WRITE_BUFFER];

enum Outcome {
    OUT_ACK,
    OUT_NAK,
    OUT_ANSWERED, /* the row sent its answer itself */
    OUT_SILENT,   /* no answer at all */
};

enum : uint8_t {
    LABEL_WRITE_LAST = 7,
    LABEL_TEXT_MAX = 9,
    SERIAL_MIN = 20,
    EXTRA_RECORD_ROWS = 16, /* records 16 and above store nothing */
};

/* The eight rectangle fields of a window, u16 each: crop x, y, width,
 * height, then output x, y, width, height. */
void storeRect(LayerSetting *w, const uint8_t *p) {
    w->cropX = int16_t(getLe16(p));
    w->cropY = int16_t(getLe16(p + 2));
    w->cropWidth = getLe16(p + 4);
    w->cropHeight = getLe16(p + 6);
    w->posX = int16_t(getLe16(p + 8));
    w->posY = int16_t(getLe16(p + 10));
    w->width = getLe16(p + 12);
    w->height = getLe16(p + 14);
}

Outcome writePvwWindow(uint8_t index, const uint8_t *p, uint32_t) {
    if (index > 1) return OUT_NAK;
    LayerSetting *w = &GetViewSetting()->pvwLayer[index];
    storeRect(w, p);
    /* A window of no size cannot be programmed. */
    if (w->cropWidth == 0) w->cropWidth = 1;
    if (w->cropHeight == 0) w->cropHeight = 1;
    if (w->width == 0) w->width = 1;
    if (w->height == 0) w->height = 1;
    w->spare1[0] = p[16];
    w->spare1[1] = p[17];
    Live_ApplyWindow(BUS_PVW, index);
    return OUT_ACK;
}

Outcome writePgmWindow(uint8_t index, const uint8_t *p, uint32_t) {
    if (index > 1) return OUT_NAK;
    LayerSetting *w = &GetUserSetting()->pgmLayer[index];
    storeRect(w, p);
    w->spare1[0] = p[16];
    w->spare1[1] = p[17];
    w->source = p[18];
    sendAck();
    Live_ApplyWindow(BUS_PGM, index);
    return OUT_ANSWERED;
}

/* 0 and 1 window 2 of the preview and the programme, 2 and 3 their
 * window 4. */
Outcome writeBackgroundWindow(uint8_t index, const uint8_t *p, uint32_t) {
    if (index > 3) return OUT_NAK;
    const uint8_t w = index < 2 ? 2 : 4;
    const bool pvw = (index & 1) == 0;
    LayerSetting *window = pvw ? &GetViewSetting()->pvwLayer[w] : &GetUserSetting()->pgmLayer[w];
    storeRect(window, p);
    window->on = p[16];
    const uint8_t mode = p[17];
    if (index == 0) {
        GetUserSetting()->pgmLayer[2] = *window;
        Media_SetBackgroundWindow(BUS_PVW, mode);
        Media_SetBackgroundWindow(BUS_PGM, mode);
    } else if (index == 1) {
        Media_SetBackgroundWindow(BUS_PGM, mode);
    }
    return OUT_ACK;
}

/* b4 AND 15 names the input; inputs above 4 have no record. */
Outcome writePicture(uint8_t index, const uint8_t *p, uint32_t n) {
    const uint8_t input = index & 15;
    if (!Picture_StoreFromHost(input, p, n)) return OUT_NAK;
    sendAck();
    Picture_ApplyFromHost(input);
    return OUT_ANSWERED;
}

/* The u16 fields take one byte each. */
Outcome writeInputExtra(uint8_t index, const uint8_t *p, uint32_t) {
    if (index >= EXTRA_RECORD_ROWS) return OUT_ACK;
    if (index >= INPUT_COUNT) return OUT_NAK;
    InputExtraRecord *e = &GetUserSetting()->inputExtra[index];
    e->byte1 = p[0];
    e->byte2 = p[1];
    e->byte4 = p[2];
    e->byte3 = p[3];
    e->word12 = p[4];
    e->word6 = p[5];
    e->word14 = p[6];
    e->word8 = p[7];
    e->word16 = p[8];
    e->word10 = p[9];
    return OUT_ACK;
}

/* A configuration too short for the host's smallest layout is not
 * answered. */
Outcome writeCaptionConfig(uint8_t index, const uint8_t *p, uint32_t n) {
    const int caption = OSD_StoreCaptionFromHost(index, p, n);
    if (caption < 0) return OUT_SILENT;
    sendAck();
    OSD_ApplyCaption(uint8_t(caption));
    OSD_LoadCaptionBitmap(uint8_t(caption));
    if (GetUserSetting()->previewMode == 0) {
        Live_QuickTake(1);
        Live_QuickTake(0);
    }
    return OUT_ANSWERED;
}

Outcome writeCaptionRows(uint8_t index, const uint8_t *p, uint32_t n) {
    return OSD_WriteCaptionRowsFromHost(index, p, n) ? OUT_ACK : OUT_NAK;
}

Outcome writeLumaKey(uint8_t, const uint8_t *p, uint32_t) {
    MixSetting *m = &GetViewSetting()->pvwMix;
    m->lumaOn = p[0];
    for (int k = 0; k < 3; k++) m->lumaKey[k] = getBe16(p + 1 + 2 * k);
    Live_SetLumaKeyOn(p[0]);
    return OUT_ACK;
}

enum : uint32_t { CHROMA_WITH_COLOUR = 14 };

/* The three parameters land twice: whole (big-endian) in the last three
 * fields, and their low bytes in the first three. */
Outcome writeChromaKey(uint8_t, const uint8_t *p, uint32_t n) {
    MixSetting *m = &GetViewSetting()->pvwMix;
    m->chromaOn = p[0];
    m->chromaBytes[0] = p[1];
    m->chromaBytes[2] = p[2];
    m->chromaBytes[1] = p[3];
    for (int k = 0; k < 3; k++) {
        m->chromaParam[3 + k] = getBe16(p + 4 + 2 * k);
        m->chromaParam[k] = p[5 + 2 * k];
    }
    m->keyRecord = p[10];
    /* The key colour only when all three of its bytes came. */
    if (n >= CHROMA_WITH_COLOUR) {
        for (int k = 0; k < 3; k++) m->keyColor[k] = p[11 + k];
    }
    Live_SetChromaKeyOn(p[0]);
    return OUT_ACK;
}

/* The text is zeroed first: a short text must not keep the old tail. */
/* The loaders take the payload with its sum, which they forward to the
 * panel as it came; they refuse an index or range outside the panel's LEDs
 * and a payload shorter than the LEDs it names. */
Outcome writeKeyLeds(uint8_t index, const uint8_t *p, uint32_t n) {
    return loadKeyLedsFromHost(index, p, n + 1) ? OUT_ACK : OUT_NAK;
}

Outcome writeKeyLedRange(uint8_t index, const uint8_t *p, uint32_t n) {
    return loadKeyLedRangeFromHost(index, p, n + 1) ? OUT_ACK : OUT_NAK;
}

Outcome writeLabel(uint8_t index, const uint8_t *p, uint32_t n) {
    if (index > LABEL_WRITE_LAST || n > LABEL_TEXT_MAX) return OUT_NAK;
    TitleSetting *t = &GetUserSetting()->titles[index];
    memset(t->text, 0, sizeof t->text);
    memcpy(t->text, p, n);
    printf("\r\nuser define string=%s\r\n", t->text);
    OSD_SetCustomTitleOn(index, 1);
    return OUT_ACK;
}

Outcome writeSerialNumber(uint8_t, const uint8_t *p, uint32_t n) {
    return Vendor_WriteSerialNumber(p, n) < 0 ? OUT_NAK : OUT_ACK;
}

Outcome writeBtName(uint8_t, const uint8_t *p, uint32_t n) {
    return Audio_BtNameFromWire(p, n) < 0 ? OUT_NAK : OUT_ACK;
}

Outcome writeVfaBlock(uint8_t, const uint8_t *p, uint32_t) {
    Vfa_StoreBlock(p);
    return OUT_ACK;
}

/* The address travels as 32 bits; the register link takes the low 16. */
Outcome writeFpgaReg(uint8_t, const uint8_t *p, uint32_t) {
    const FpgaRegAddr address = FpgaRegAddr(getBe32(p));
    const uint32_t value = getBe32(p + 4);
    printf("wr_fpga_add =0x%x_%d,value=0x%x_%d\r\n", address, address, value, value);
    FPGA_WriteReg(address, value);
    Sys_DelayMs(10);
    const uint32_t back = FPGA_ReadReg(address);
    printf("wr_back_fpga_add =0x%x_%d,value=0x%x_%d\r\n", address, address, back, back);
    return OUT_ACK;
}

Outcome readFpgaReg(uint8_t, const uint8_t *p, uint32_t) {
    const FpgaRegAddr address = FpgaRegAddr(getBe32(p));
    const uint32_t value = FPGA_ReadReg(address);
    printf("rd_back_fpga_add =0x%x_%d,value=0x%x_%d\r\n", address, address, value, value);
    uint8_t payload[5];
    putBe32(payload, value);
    sendPayloadAnswer(payload, 4, 1);
    return OUT_ANSWERED;
}

struct WriteRow {
    uint8_t sub;
    uint32_t minData; /* the fewest data bytes the row reads */
    Outcome (*write)(uint8_t index, const uint8_t *data, uint32_t n);
};

constexpr WriteRow kRows[] = {
    {1, 18, writePvwWindow},
    {9, PICTURE_HOST_BYTES, writePicture},
    {11, 10, writeInputExtra},
    {15, 0, writeCaptionConfig}, /* its own minimum: no answer below it */
    {16, 9, writeCaptionRows},
    {17, 19, writePgmWindow},
    {21, 7, writeLumaKey},
    {22, 11, writeChromaKey},
    {28, 18, writeBackgroundWindow},
    {36, 1, writeKeyLeds},
    {37, 1, writeKeyLedRange},
    {66, 1, writeLabel},
    {68, SERIAL_MIN, writeSerialNumber},
    {69, 1, writeBtName},
    {81, VFA_BLOCK_DATA, writeVfaBlock},
    {244, 8, writeFpgaReg},
    {245, 4, readFpgaReg},
};

const WriteRow *findRow(uint8_t sub) {
    for (const WriteRow &row : kRows)
        if (row.sub == sub) return &row;
    return nullptr;
}

} // namespace

void WrLongWrite() {
    const uint8_t *r = Control_GetRequest();
    const uint8_t sub = r[CF_SUB];
    const uint32_t length = uint32_t(r[CF_VALUE_LO] | r[CF_VALUE_HI] << 8);
    if (length < 2 || length > LONG_WRITE_BUFFER) {
        printf("long write %d: payload length %u refused\r\n", sub, length);
        sendNak();
        return;
    }
    const uint32_t n = length - 1;
    if (readPayloadChecked(s_buffer, n, LONG_PAYLOAD_TRIES) != n) {
        sendNak();
        return;
    }
    setPayloadSum(s_buffer, length); /* the sum as it came, for the rows that forward it */
    const WriteRow *row = findRow(sub);
    if (!row) return;
    if (n < row->minData) {
        printf("long write %d: %u data bytes, the record takes %u\r\n", sub, n, row->minData);
        sendNak();
        return;
    }
    switch (row->write(r[CF_INDEX], s_buffer, n)) {
    case OUT_ACK: sendAck(); break;
    case OUT_NAK: sendNak(); break;
    case OUT_ANSWERED:
    case OUT_SILENT: break;
    }
}
