/*
 * Loopback notifications. They are fire and forget: nothing tells whether
 * anyone listens.
 */
#include "core/notify.h"

#include "core/control_frame.h"
#include "core/udp_socket.h"

// Packs five caller bytes into a control body, encodes it into one static text and sends that to
// one or both loopback listeners.
static char s_text[CONTROL_FRAME_LEN + 1] = "<F0000000000000000>";

// Hands out the buffer itself, so the next notifyLocal overwrites what the caller holds.
char *Notify_FrameText() {
    return s_text;
}

void notifyLocal(uint32_t destination, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6) {
    uint8_t body[CONTROL_BODY_LEN] = {1, 0, b2, b3, b4, b5, b6, 0};
    encodeFrameBody(body, s_text);
    const uint8_t *text = reinterpret_cast<const uint8_t *>(s_text);
    // Each test excludes only the other listener's number, so 0 or 3 passes both.
    if (destination != 2) udp_send_to_peer(kListener1001Handle, text, CONTROL_FRAME_LEN);
    if (destination != 1) udp_send_to_peer(kListener1002Handle, text, CONTROL_FRAME_LEN);
}
