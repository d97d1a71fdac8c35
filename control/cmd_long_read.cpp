/*
 * Command 241, the long read; see cmd_long.h.
 *
 * Request: b3 the record's sub-command, b4 its index (b4..b6 an FPGA
 * register address for 244). The answer repeats b0..b4 and carries the
 * payload length N, sum included, in b5 and b6; the N bytes follow at once
 * on the same channel and are never copied to the loopback listeners.
 *
 * Each payload is built in one buffer that is zeroed first: bytes a layout
 * leaves unset go out as zeros, never as what an earlier read left. An
 * index past a layout's records is refused; a sub-command without a
 * layout is acknowledged with nothing to follow.
 */
#include "control/cmd_long.h"

#include "audio/audio.h"
#include "audio/audio_fpga.h"
#include "audio/audio_mix.h"
#include "audio/bt_audio.h"
#include "control/answers.h"
#include "control/channels.h"
#include "core/byte_order.h"
#include "core/control_frame.h"
#include "core/counter_state.h"
#include "core/fpga.h"
#include "core/key_led.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/vendor_storage.h"
#include "core/vfa.h"
#include "video/caption.h"
#include "video/input_detect.h"
#include "video/layout.h"
#include "video/media.h"
#include "video/picture.h"
#include "video/pip_mode.h"
#include "video/windows.h"

#include <cstdio>
#include <cstring>

namespace {

enum : int {
    READ_NAK = -1,
    READ_ACK = -2, /* no layout: ACK, nothing follows */
};

enum : uint32_t {
    READ_BUFFER = 4 * KEY_LED_MAX + 2, /* the largest payload: every key LED */
    LABEL_READ_MAX = 19,
    SERIAL_READ = 20,
    MEDIA_FIRST_KIND = 10, /* read 1 with b4 10..15: plane kind b4 - 10 */
    MEDIA_LAST_KIND = 15,
};

uint8_t s_payload[READ_BUFFER];

void putRect(uint8_t *p, const LayerSetting *w) {
    const uint16_t f[8] = {uint16_t(w->cropX), uint16_t(w->cropY), w->cropWidth, w->cropHeight,
                           uint16_t(w->posX),  uint16_t(w->posY),  w->width,     w->height};
    for (int k = 0; k < 8; k++) putLe16(p + 2 * k, f[k]);
}

/* A media plane of the preview: its placement and the file's size. */
int readMediaPlane(uint8_t kind, uint8_t *p) {
    const uint64_t at = Media_GetPlacement(BUS_PVW, kind);
    const uint16_t x = uint16_t(at), y = uint16_t(at >> 16);
    const uint16_t width = uint16_t(at >> 32), height = uint16_t(at >> 48);
    putLe16(p + 4, width);
    putLe16(p + 6, height);
    putLe16(p + 8, x);
    putLe16(p + 10, y);
    putLe16(p + 12, width);
    putLe16(p + 14, height);
    p[18] = uint8_t(Media_GetIndex(BUS_PVW, kind));
    p[19] = Media_GetEnable(BUS_PVW, kind);
    return 21;
}

/* The preview window's output rectangle, but the crop its source input
 * remembers: the host reads that input's crop through the window. */
int readPvwWindow(uint8_t index, uint8_t *p) {
    if (index >= MEDIA_FIRST_KIND && index <= MEDIA_LAST_KIND)
        return readMediaPlane(uint8_t(index - MEDIA_FIRST_KIND), p);
    if (index > 1) return 0;
    const LayerSetting *w = &GetViewSetting()->pvwLayer[index];
    if (w->source >= INPUT_COUNT) return READ_NAK;
    const InputPictureRecord *pic = &GetUserSetting()->inputPicture[w->source];
    putRect(p, w);
    for (int k = 0; k < 4; k++) putLe16(p + 2 * k, pic->crop[k]);
    p[16] = w->spare1[0];
    p[17] = w->spare1[1];
    p[18] = w->source;
    return 21;
}

int readPgmWindow(uint8_t index, uint8_t *p) {
    if (index > 1) return 0;
    const LayerSetting *w = &GetUserSetting()->pgmLayer[index];
    putRect(p, w);
    p[16] = w->spare1[0];
    p[17] = w->spare1[1];
    p[18] = w->source;
    return 21;
}

int readInputFormats(uint8_t, uint8_t *p) {
    memset(p, 2, 16);
    for (uint8_t i = 0; i < 16; i++) p[16 + i] = Input_GetFormat(i);
    return 32;
}

int readFour(uint8_t, uint8_t *p) {
    memset(p, 2, 4);
    return 4;
}

/* b4 AND 15 names the input, as for the long write. */
int readPicture(uint8_t index, uint8_t *p) {
    return Picture_ReadForHost(index & 15, p) ? int(PICTURE_HOST_BYTES) : READ_NAK;
}

/* Four inputs a group; the group of inputs 4-7 reads zeros for 5-7. */
int readInputGroup(uint8_t group, uint8_t *p) {
    if (group > 1) return READ_NAK;
    const UserSetting *u = GetUserSetting();
    for (uint8_t c = 0; c < 4; c++) {
        const uint8_t i = uint8_t(4 * group + c);
        if (i >= INPUT_COUNT) continue;
        p[c] = u->inputPicture[i].byte35;
        p[4 + c] = u->inputFormat[i].format;
        putLe16(p + 8 + 2 * c, Input_GetWidth(i));
        putLe16(p + 16 + 2 * c, Input_GetHeight(i));
        p[24 + c] = Input_GetFrameRate(i);
    }
    return 28;
}

enum : uint8_t { EXTRA_MIX_ROW = 16 };

/* Records 0-4 the inverse of the long write; 16 the preview's chroma key
 * as the host's older layout gave it. */
int readInputExtra(uint8_t index, uint8_t *p) {
    if (index > EXTRA_MIX_ROW) return READ_ACK;
    if (index == EXTRA_MIX_ROW) {
        const MixSetting *m = &GetViewSetting()->pvwMix;
        p[0] = m->chromaOn;
        p[1] = m->chromaBytes[0];
        p[2] = m->chromaBytes[2];
        p[3] = m->chromaBytes[1];
        for (int k = 0; k < 3; k++) {
            const uint8_t low = uint8_t(m->chromaParam[k]);
            p[4 + 2 * k] = uint8_t(low | 0x0F);
            p[5 + 2 * k] = uint8_t(low << 4);
        }
        p[10] = m->keyRecord;
        for (int k = 0; k < 3; k++) p[11 + k] = uint8_t(m->keyColor[k]);
        return 14;
    }
    if (index >= INPUT_COUNT) return READ_NAK;
    const InputExtraRecord *e = &GetUserSetting()->inputExtra[index];
    const uint16_t words[6] = {e->word12, e->word6, e->word14, e->word8, e->word16, e->word10};
    p[0] = e->byte1;
    p[1] = e->byte2;
    p[2] = e->byte4;
    p[3] = e->byte3;
    for (int k = 0; k < 6; k++) p[4 + k] = uint8_t(words[k]);
    return 10;
}

int readCaption(uint8_t index, uint8_t *p) {
    OSD_ReadCaptionForHost(index, p);
    return CAPTION_HOST_BYTES;
}

int readLumaKey(uint8_t, uint8_t *p) {
    const MixSetting *m = &GetViewSetting()->pvwMix;
    p[0] = m->lumaOn;
    for (int k = 0; k < 3; k++) putBe16(p + 1 + 2 * k, m->lumaKey[k]);
    return 7;
}

int readChromaKey(uint8_t, uint8_t *p) {
    const MixSetting *m = &GetViewSetting()->pvwMix;
    p[0] = m->chromaOn;
    p[1] = m->chromaBytes[0];
    p[2] = m->chromaBytes[2];
    p[3] = m->chromaBytes[1];
    for (int k = 0; k < 3; k++) putBe16(p + 4 + 2 * k, m->chromaParam[3 + k]);
    p[10] = m->keyRecord;
    return 11;
}

enum : uint8_t { ALL_KEY_LEDS = 255 };

/* The brightness, then state, red, green and blue of one LED or of all. */
int readKeyLeds(uint8_t index, uint8_t *p) {
    const KeyLedTable *t = KeyLed_GetTable();
    const uint32_t count = keyLedCount();
    if (index != ALL_KEY_LEDS && index >= count) return READ_NAK;
    const uint32_t first = index == ALL_KEY_LEDS ? 0 : index;
    const uint32_t last = index == ALL_KEY_LEDS ? count - 1 : index;
    p[0] = getLedBrightness();
    uint8_t *e = p + 1;
    for (uint32_t led = first; led <= last; led++, e += 4) {
        e[0] = t->state[led];
        e[1] = t->red[led];
        e[2] = t->green[led];
        e[3] = t->blue[led];
    }
    return int(e - p);
}

/* What a host shows of the buses and the audio monitor. */
int readStatus(uint8_t, uint8_t *p) {
    for (uint8_t w = 0; w < 2; w++) {
        p[w] = Live_GetPvwSource(w);
        p[2 + w] = Live_GetPgmSource(w);
        uint8_t *s = p + 4 + 6 * w;
        s[0] = Live_GetPvwWindowOn(w);
        s[1] = Live_IsLayerSelected(w);
        s[2] = Live_GetPgmWindowOn(w);
        s[3] = Live_GetPgmLayerSelected(w);
        s[4] = Live_IsWindowFullScreen(w);
    }
    p[16] = uint8_t(Audio_GetMonitorSelect());
    p[17] = Audio_Block()->bus[0].on;
    p[18] = Audio_Block()->bus[1].on;
    p[19] = Live_GetPvwPipMode();
    p[20] = Live_GetSelectedLayer();
    return 21;
}

/* Four bytes the device has no meaning for: zeros. */
int readReserved(uint8_t, uint8_t *) {
    return 4;
}

int readLabel(uint8_t index, uint8_t *p) {
    if (index >= TITLE_COUNT) return READ_NAK;
    char text[LABEL_READ_MAX + 1] = {};
    memcpy(text, GetUserSetting()->titles[index].text, LABEL_READ_MAX);
    const uint32_t len = uint32_t(strlen(text));
    printf("[%d]_str=%s,len =%d\r\n", index, text, int(len));
    memcpy(p, text, len);
    return int(len);
}

int readSerialNumber(uint8_t, uint8_t *p) {
    const int got = Vendor_ReadSerialNumber(p, SERIAL_READ);
    char text[SERIAL_READ + 1] = {};
    memcpy(text, p, SERIAL_READ);
    printf("sn[%s],len=%d\r\n", text, got < 0 ? 0 : got);
    return SERIAL_READ;
}

int readBtName(uint8_t, uint8_t *p) {
    return int(Audio_BtNameToWire(p, BT_NAME_STORE_MAX));
}

enum : uint8_t { AUDIO_VOLUMES_INDEX = 15 };

/* The volumes in the order of the host's mixer strip, or the level
 * meters of pages 1 to 11. */
int readAudio(uint8_t index, uint8_t *p) {
    static const uint8_t kVolumeOrder[11] = {0, 1, 2, 3, 4, 9, 10, 5, 6, 7, 8};
    for (int k = 0; k < 11; k++) {
        if (index == AUDIO_VOLUMES_INDEX) {
            p[2 * k] = uint8_t(Audio_GetVolume(kVolumeOrder[k]));
        } else {
            const uint32_t level = Audio_ReadLevel(uint8_t(k + 1));
            p[2 * k] = uint8_t(level);
            p[2 * k + 1] = uint8_t(level >> 16);
        }
    }
    return 22;
}

int readVfaBlock(uint8_t, uint8_t *p) {
    Vfa_FillBlock(p);
    return VFA_BLOCK_DATA;
}

int readCounters(uint8_t, uint8_t *p) {
    const uint16_t recordHours = Counter_GetRecordTime(0);
    const uint16_t streamHours = Counter_GetStreamTime(0);
    p[0] = Counter_GetRecordState() & 15;
    putBe16(p + 1, recordHours);
    p[3] = uint8_t(Counter_GetRecordTime(1));
    p[4] = uint8_t(Counter_GetRecordTime(2));
    p[5] = Counter_GetStreamState() & 15;
    putBe16(p + 6, streamHours);
    p[8] = uint8_t(Counter_GetStreamTime(1));
    p[9] = uint8_t(Counter_GetStreamTime(2));
    return 10;
}

/* b4..b6 the address, high byte first; the register link takes the low
 * 16 bits. */
int readFpgaReg(uint8_t, uint8_t *p) {
    const uint8_t *r = Control_GetRequest();
    const FpgaRegAddr address = FpgaRegAddr(r[CF_VALUE_LO] << 8 | r[CF_VALUE_HI]);
    const uint32_t value = FPGA_ReadReg(address);
    printf("rd_back_fpga_add =0x%x_%d,value=0x%x_%d\r\n", address, address, value, value);
    putBe32(p, value);
    return 4;
}

struct ReadRow {
    uint8_t sub;
    int (*read)(uint8_t index, uint8_t *payload); /* data bytes, READ_NAK or READ_ACK */
    int mirror;
};

/* Read 80 is polled by the level meters: its frames are not copied to
 * the listeners. */
constexpr ReadRow kRows[] = {
    {1, readPvwWindow, 1},  {3, readInputFormats, 1}, {4, readFour, 1},
    {9, readPicture, 1},    {10, readInputGroup, 1},  {11, readInputExtra, 1},
    {15, readCaption, 1},   {17, readPgmWindow, 1},   {21, readLumaKey, 1},
    {22, readChromaKey, 1}, {36, readKeyLeds, 1},     {64, readStatus, 1},
    {65, readReserved, 1},  {66, readLabel, 1},       {68, readSerialNumber, 1},
    {69, readBtName, 1},    {80, readAudio, 0},       {81, readVfaBlock, 1},
    {178, readCounters, 1}, {244, readFpgaReg, 1},
};

} // namespace

void sendPayloadAnswer(uint8_t *payload, uint32_t dataBytes, int mirror) {
    const uint32_t total = dataBytes ? dataBytes + 1 : 0;
    uint8_t *answer = Control_GetAnswer();
    answer[CF_VALUE_LO] = uint8_t(total);
    answer[CF_VALUE_HI] = uint8_t(total >> 8);
    if (mirror) {
        sendReply();
    } else {
        sendReplyNoMirror();
    }
    if (total == 0) return;
    setPayloadSum(payload, total);
    sendOnChannel(payload, total);
}

void WrLongRead() {
    const uint8_t *r = Control_GetRequest();
    const ReadRow *row = nullptr;
    for (const ReadRow &candidate : kRows)
        if (candidate.sub == r[CF_SUB]) row = &candidate;
    if (!row) {
        sendAck();
        return;
    }
    memset(s_payload, 0, sizeof s_payload);
    const int n = row->read(r[CF_INDEX], s_payload);
    if (n == READ_NAK) {
        sendNak();
    } else if (n == READ_ACK) {
        sendAck();
    } else {
        sendPayloadAnswer(s_payload, uint32_t(n), row->mirror);
    }
}
