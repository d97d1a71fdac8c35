/*
 * Commands 36 to 41; see cmd_key_led.h.
 *
 * Request: b2 the command, b3 the key code (36, 37, 39, 40) or the
 * sub-command (38, 41), b4..b6 its values. The answer starts as an echo of
 * the request. A factory reset by 38 answers nothing; 41 answers its data
 * first and an ACK once the LEDs have restarted.
 */
#include "control/cmd_key_led.h"

#include "control/answers.h"
#include "control/channels.h"
#include "control/key_led_refresh.h"
#include "core/control_frame.h"
#include "core/key_led.h"
#include "core/key_led_keys.h"

namespace {

void replyAt(int at, uint8_t v) {
    Control_GetAnswer()[at] = v;
    sendReply();
}

/* 38 and 41: the table. */
void tableCommand(uint8_t cmd, uint8_t sub, uint8_t b4, uint8_t b5) {
    const bool restart = cmd == 41;
    switch (sub) {
    case 0:
        keyLedFactoryReset();
        keyLedInit();
        if (restart) sendAck();
        break;
    case 1: setLedBrightness(b4); [[fallthrough]];
    case 2: replyAt(CF_INDEX, getLedBrightness()); break;
    case 3: setKeyLedState(b4, b5); [[fallthrough]];
    case 4:
        replyAt(CF_VALUE_LO, getKeyLedState(b4));
        if (restart) {
            keyLedInit();
            sendAck();
        }
        break;
    case 5:
        if (!restart) break;
        keyLedInit();
        sendAck();
        break;
    default: break;
    }
}

} // namespace

void dispatchKeyLedCommand() {
    const uint8_t *r = Control_GetRequest();
    const uint8_t cmd = r[CF_COMMAND], b3 = r[CF_SUB], b4 = r[CF_INDEX], b5 = r[CF_VALUE_LO],
                  b6 = r[CF_VALUE_HI];
    switch (cmd) {
    case 36:
    case 39:
        setKeyLedRgb(b3, b4, b5, b6);
        sendAck();
        break;
    case 37:
    case 40: {
        uint8_t *a = Control_GetAnswer();
        getKeyLedRgb(b3, &a[CF_INDEX], &a[CF_VALUE_LO], &a[CF_VALUE_HI]);
        sendReply();
        break;
    }
    default: tableCommand(cmd, b3, b4, b5); break;
    }
}
