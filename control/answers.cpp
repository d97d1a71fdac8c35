/*
 * Answers and loopback notifications.
 *
 * The local listeners learn of every change a network peer makes by getting
 * a copy of each UDP answer; a listener that is itself the peer gets its
 * answer once and no copy. Notifications are fire and forget: nothing tells
 * whether anyone listens.
 */
#include "control/answers.h"

#include "control/channels.h"
#include "control/control_frame.h"
#include "control/udp_server.h"
#include "core/serial.h"

#include <cstring>

static char s_text[CONTROL_FRAME_LEN + 1] = "<F0000000000000000>";

void Control_InitAnswerText() {
    s_text[0] = '<';
    s_text[1] = 'F';
    s_text[CONTROL_FRAME_LEN - 1] = '>';
    s_text[CONTROL_FRAME_LEN] = 0;
}

const char *Control_GetAnswerText() {
    return s_text;
}

void sendOnChannel(const uint8_t *bytes, uint32_t length) {
    const ControlPeer *peer = Control_GetCurrentPeer();
    if (peer->type == CHANNEL_SERIAL) {
        UARTSendBuffer(int(uint32_t(peer->handle)), bytes, int(length));
    } else if (peer->type == CHANNEL_UDP) {
        udp_send_to_peer(peer->handle, bytes, length);
    }
}

static void sendAnswer(bool mirror) {
    uint8_t *answer = Control_GetAnswer();
    const uint8_t *request = Control_GetRequest();
    answer[CF_ADDRESS] = request[CF_ADDRESS];
    answer[CF_SEQUENCE] = request[CF_SEQUENCE];
    answer[CF_COMMAND] = request[CF_COMMAND];
    encodeFrameBody(answer, s_text);
    sendOnChannel(reinterpret_cast<const uint8_t *>(s_text), CONTROL_FRAME_LEN);
    if (mirror) mirrorReplyLocal(answer);
}

void sendReply() {
    sendAnswer(true);
}

void sendReplyNoMirror() {
    sendAnswer(false);
}

void sendAck() {
    memcpy(Control_GetAnswer() + CF_SUB, Control_GetRequest() + CF_SUB, 4);
    sendReply();
}

void sendNak() {
    memset(Control_GetAnswer() + CF_SUB, 0xFF, 4);
    sendReply();
}

void sendAckOrNak(uint8_t code) {
    if (code == CONTROL_ACK) {
        sendAck();
    } else {
        sendNak();
    }
}

void mirrorReplyLocal(const uint8_t *answer) {
    /* Only what went out on UDP is copied: never the serial port's answers,
     * and nothing when there was nobody to answer. */
    const ControlPeer *peer = Control_GetCurrentPeer();
    if (peer->type != CHANNEL_UDP) return;
    const uint8_t *b = answer;
    if (peer->handle != kListener1001Handle) notifyLocal(1, b[2], b[3], b[4], b[5], b[6]);
    if (peer->handle != kListener1002Handle) notifyLocal(2, b[2], b[3], b[4], b[5], b[6]);
}

void notifyLocal(uint32_t destination, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6) {
    uint8_t body[CONTROL_BODY_LEN] = {1, 0, b2, b3, b4, b5, b6, 0};
    encodeFrameBody(body, s_text);
    const uint8_t *text = reinterpret_cast<const uint8_t *>(s_text);
    if (destination != 2) udp_send_to_peer(kListener1001Handle, text, CONTROL_FRAME_LEN);
    if (destination != 1) udp_send_to_peer(kListener1002Handle, text, CONTROL_FRAME_LEN);
}
