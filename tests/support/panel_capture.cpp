/*
 * The panel-link capture; see panel_capture.h.
 */
#include "tests/support/panel_capture.h"

#include "core/control_frame.h"
#include "core/panel_tx.h"

#include <cstdio>

namespace {

// The send function that link 0 had before the wrap; null if it had none, and again after a stop.
PanelSendFunc g_next;
bool g_on;
// One entry for each call of the send function, frame or payload alike, copied because the bytes
// belong to the sender.
std::vector<std::vector<uint8_t>> g_chunks;

void capture(const uint8_t *bytes, int len) {
    g_chunks.emplace_back(bytes, bytes + len);
    if (g_next) g_next(bytes, len);
}

// Tells from a decoded frame whether the next chunk is its payload: command 0xF0 with any b[3],
// but 0x9A (154) only with 0xA0 (160).
bool hasPayload(const uint8_t *b) {
    return b[2] == 0xF0 || (b[2] == 0x9A && b[3] == 0xA0);
}

} // namespace

std::string PanelSent::Text() const {
    char t[48];
    snprintf(t, sizeof t, "%02x %d %d %d %d", b[2], b[3], b[4], b[5], b[6]);
    return t;
}

void PanelCapture_Start() {
    PanelLink *l = Panel_GetLink(0);
    /* A link made afresh since the last start has its own send function. */
    if (l->send != capture) g_next = l->send;
    // On a second start without a stop, send is already capture and g_next keeps the real
    // function; storing capture there would make it call itself endlessly.
    l->send = capture;
    g_on = true;
    g_chunks.clear();
}

void PanelCapture_Stop() {
    if (!g_on) return;
    PanelLink *l = Panel_GetLink(0);
    // A link remade since the start keeps its own send function.
    if (l->send == capture) l->send = g_next;
    g_on = false;
    g_next = nullptr;
    g_chunks.clear();
}

std::vector<PanelSent> PanelCapture_Take() {
    std::vector<PanelSent> out;
    bool expectPayload = false;
    for (const std::vector<uint8_t> &c : g_chunks) {
        // A payload is known only by its place after a frame, as its bytes may look like anything.
        // The flag does not outlive the call, so take only once the payload has been sent.
        if (expectPayload) {
            out.back().payload = c;
            expectPayload = false;
            continue;
        }
        // Zeroed, so a chunk that is no frame still shows up, as "00 0 0 0 0", and expects no
        // payload.
        PanelSent s{};
        if (c.size() == PANEL_FRAME_LEN && c[0] == '<' && c[1] == 'T')
            decodeFrameBody(reinterpret_cast<const char *>(c.data()), s.b);
        out.push_back(s);
        expectPayload = hasPayload(s.b);
    }
    g_chunks.clear();
    return out;
}

std::vector<std::string> PanelCapture_TakeText() {
    std::vector<std::string> out;
    for (const PanelSent &s : PanelCapture_Take()) out.push_back(s.Text());
    return out;
}
