/*
 * Answers.
 *
 * The local listeners learn of every change a network peer makes by getting
 * a copy of each UDP answer; a listener that is itself the peer gets its
 * answer once and no copy.
 */
#include "control/answers.h"

#include "control/channels.h"
#include "core/control_frame.h"
#include "core/serial.h"
#include "core/udp_socket.h"

#include <cstring>

void Control_InitAnswerText() {
    char *text = Notify_FrameText();
    text[0] = '<';
    text[1] = 'F';
    text[CONTROL_FRAME_LEN - 1] = '>';
    text[CONTROL_FRAME_LEN] = 0;
}

const char *Control_GetAnswerText() {
    return Notify_FrameText();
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
    char *text = Notify_FrameText();
    encodeFrameBody(answer, text);
    sendOnChannel(reinterpret_cast<const uint8_t *>(text), CONTROL_FRAME_LEN);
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
