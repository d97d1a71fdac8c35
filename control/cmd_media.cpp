/*
 * Command 146; see cmd_media.h.
 *
 * Request: b3 sub-command, in four groups of 16 (48 logo, 64 still, 80
 * background, 96 text) where the same offset is the same operation; b4
 * the bus, or a position selector (0 x and 1 y of bus 0, 2 x and 3 y of
 * bus 1), or a file index; b5 an index or flag, b6 the select flag of a
 * load; b5 + 256 x b6 a 16-bit value. The answer starts as an echo of the
 * request, so each case sets only the bytes it answers with.
 *
 * Only two buses exist: every sub-command that takes a bus refuses one
 * above 1, but the on-flag reads, which take any other bus as the
 * programme. A file index above 8 has no picture place: the file
 * sub-commands refuse it, the loads answer that nothing was loaded.
 */
#include "control/cmd_media.h"

#include "control/answers.h"
#include "control/channels.h"
#include "core/control_frame.h"
#include "core/key_led.h"
#include "core/key_led_keys.h"
#include "video/media.h"
#include "video/media_picture.h"
#include "video/media_planes.h"
#include "video/media_store.h"
#include "video/media_text.h"

namespace {

enum : uint8_t { SUB_FIRST = 48, SUB_LAST = 103, GROUP = 16 };

/* Offsets within a group. */
enum : uint8_t {
    OP_LOAD = 0,
    OP_INDEX = 1,
    OP_ENABLE = 2,
    OP_READ_ENABLE = 3,
    OP_POSITION = 4,
    OP_READ_POSITION = 5,
    OP_STILL_BOTH = 6,     /* still: load on both buses */
    OP_STILL_BOTH_POS = 7, /* still: a position on both buses */
    OP_TEXT_ATTR = 6,      /* text: set the attribute */
    OP_TEXT_READ_ATTR = 7, /* text: read it */
    OP_CREATE = 8,         /* logo: create a file */
    OP_FILE = 10,          /* delete or mark a file */
    OP_ECHO = 12,          /* logo: the request echoed */
};

enum : uint8_t { LOGO_SELECTOR_WIDTH = 6, LOGO_SELECTOR_HEIGHT = 7 };

struct PlaneCalls {
    int (*select)(uint8_t bus, uint8_t index); /* null: no select flag (text) */
    int (*reload)(uint8_t bus, uint8_t index);
    uint8_t (*index)(uint8_t bus);
    void (*setEnable)(uint8_t bus, uint8_t on);
    uint8_t (*enable)(uint8_t bus);
    void (*setX)(uint8_t bus, int16_t x);
    void (*setY)(uint8_t bus, int16_t y);
    int16_t (*x)(uint8_t bus);
    int16_t (*y)(uint8_t bus);
    void (*remove)(uint8_t n); /* null: no files to manage (text) */
    void (*mark)(uint8_t n);
    void (*keyLedState)(uint8_t bus, uint8_t state); /* null: no key (text) */
};

const PlaneCalls kPlanes[MEDIA_KINDS] = {
    {Media_SelectLogo, Media_ReloadLogo, Media_GetLogoIndex, Media_SetLogoEnable,
     Media_GetLogoEnable, Media_SetLogoX, Media_SetLogoY, Media_GetLogoX, Media_GetLogoY,
     Media_DeleteLogoFile, Media_MarkLogoFile, setLogoKeyLedState},
    {Media_SelectStill, Media_ReloadStill, Media_GetStillIndex, Media_SetStillEnable,
     Media_GetStillEnable, Media_SetStillX, Media_SetStillY, Media_GetStillX, Media_GetStillY,
     Media_DeleteStillFile, Media_MarkStillFile, setStillKeyLedState},
    {Media_SelectBackground, Media_ReloadBackground, Media_GetBackgroundIndex,
     Media_SetBackgroundEnable, Media_GetBackgroundEnable, Media_SetBackgroundX,
     Media_SetBackgroundY, Media_GetBackgroundX, Media_GetBackgroundY, Media_DeleteBackgroundFile,
     Media_MarkBackgroundFile, setBackgroundKeyLedState},
    {nullptr, Media_ReloadText, Media_GetTextIndex, Media_SetTextEnable, Media_GetTextEnable,
     Media_SetTextX, Media_SetTextY, Media_GetTextX, Media_GetTextY, nullptr, nullptr, nullptr},
};

bool refuse() {
    sendNak();
    return true;
}

bool echo() {
    sendReply();
    return true;
}

void replyWord(uint16_t v) {
    uint8_t *a = Control_GetAnswer();
    a[CF_VALUE_LO] = uint8_t(v);
    a[CF_VALUE_HI] = uint8_t(v >> 8);
    sendReply();
}

void replyByteAt(int at, uint8_t v) {
    Control_GetAnswer()[at] = v;
    sendReply();
}

/* The position of a selector; false for one without a getter. */
bool readPosition(uint8_t kind, uint8_t selector, uint16_t *v) {
    const PlaneCalls &p = kPlanes[kind];
    if (selector <= 3) {
        const uint8_t bus = selector >> 1;
        *v = uint16_t(selector & 1 ? p.y(bus) : p.x(bus));
        return true;
    }
    if (kind == MEDIA_LOGO && selector == LOGO_SELECTOR_WIDTH) {
        *v = Media_GetLogoWidth();
        return true;
    }
    if (kind == MEDIA_LOGO && selector == LOGO_SELECTOR_HEIGHT) {
        *v = Media_GetLogoHeight();
        return true;
    }
    return false;
}

void setPosition(uint8_t kind, uint8_t selector, uint16_t value) {
    if (selector > 3) return;
    const PlaneCalls &p = kPlanes[kind];
    (selector & 1 ? p.setY : p.setX)(uint8_t(selector >> 1), int16_t(value));
}

/* The plane's key shows the busy state while its plane changes. */
void keyLedState(const PlaneCalls &p, uint8_t bus, uint8_t state) {
    if (p.keyLedState) p.keyLedState(bus, state);
}

/* The operations every plane has. False: not one of them. */
bool commonOp(uint8_t kind, uint8_t op, uint8_t b4, uint8_t b5, uint8_t b6) {
    const PlaneCalls &p = kPlanes[kind];
    const uint16_t value = uint16_t(b5 | b6 << 8);
    switch (op) {
    case OP_LOAD: {
        if (b4 > 1) return refuse();
        keyLedState(p, b4, LED_STATE_BUSY);
        const int r = b6 && p.select ? p.select(b4, b5) : p.reload(b4, b5);
        keyLedState(p, b4, LED_STATE_LIT);
        replyByteAt(CF_VALUE_HI, uint8_t(r));
        return true;
    }
    case OP_INDEX:
        if (b4 > 1) return refuse();
        replyByteAt(CF_VALUE_LO, p.index(b4));
        return true;
    case OP_ENABLE:
        if (b4 > 1) return refuse();
        keyLedState(p, b4, LED_STATE_BUSY);
        p.setEnable(b4, b5);
        keyLedState(p, b4, LED_STATE_LIT);
        sendAckOrNak(CONTROL_ACK);
        return true;
    case OP_READ_ENABLE: replyByteAt(CF_VALUE_LO, p.enable(b4 ? 1 : 0)); return true;
    case OP_POSITION: {
        setPosition(kind, b4, value);
        uint16_t v = value;
        readPosition(kind, b4, &v);
        replyWord(v);
        return true;
    }
    case OP_READ_POSITION: {
        uint16_t v = 0;
        readPosition(kind, b4, &v);
        replyWord(v);
        return true;
    }
    default: return false;
    }
}

/* The operations of some planes only. False: not one of them. */
bool ownOp(uint8_t kind, uint8_t op, uint8_t b4, uint8_t b5, uint8_t b6) {
    const PlaneCalls &p = kPlanes[kind];
    const uint16_t value = uint16_t(b5 | b6 << 8);
    if (kind == MEDIA_LOGO && op == OP_CREATE) {
        if (b4 > MEDIA_INDEX_MAX) return refuse();
        replyByteAt(CF_VALUE_HI, uint8_t(Media_CreateLogoFile(b4)));
        return true;
    }
    if (kind == MEDIA_LOGO && op == OP_ECHO) return echo();
    if (op == OP_FILE && p.remove) {
        if (b4 > MEDIA_INDEX_MAX) return refuse();
        (b5 ? p.mark : p.remove)(b4);
        sendAckOrNak(CONTROL_ACK);
        return true;
    }
    if (kind == MEDIA_STILL && op == OP_STILL_BOTH) {
        if (b4 > 1) return refuse();
        replyByteAt(CF_VALUE_HI, uint8_t(Media_ReloadStillBoth(b4, b5)));
        return true;
    }
    if (kind == MEDIA_STILL && op == OP_STILL_BOTH_POS) {
        if (b4 <= 3) {
            void (*set)(uint8_t, int16_t) = b4 & 1 ? Media_SetStillY : Media_SetStillX;
            set(0, int16_t(value));
            set(1, int16_t(value));
        }
        sendAckOrNak(CONTROL_ACK);
        return true;
    }
    if (kind == MEDIA_TEXT && (op == OP_TEXT_ATTR || op == OP_TEXT_READ_ATTR)) {
        if (b4 > 1) return refuse();
        if (op == OP_TEXT_ATTR) Media_SetTextAttribute(b4, value);
        replyWord(Media_GetTextAttribute(b4));
        return true;
    }
    return false;
}

} // namespace

void WrMediaSetting() {
    const uint8_t *req = Control_GetRequest();
    const uint8_t sub = req[CF_SUB], b4 = req[CF_INDEX], b5 = req[CF_VALUE_LO],
                  b6 = req[CF_VALUE_HI];
    if (sub < SUB_FIRST || sub > SUB_LAST) {
        sendNak();
        return;
    }
    const uint8_t kind = uint8_t((sub - SUB_FIRST) / GROUP),
                  op = uint8_t((sub - SUB_FIRST) % GROUP);
    if (commonOp(kind, op, b4, b5, b6) || ownOp(kind, op, b4, b5, b6)) return;
    sendNak();
}
