/*
 * The panel controller on the simulated board: the model of panel_model.cpp
 * attached to ttyS8 (a pty master in the running simulator, the in-process
 * line in unit tests), its log and faults on the board's, and its verbs on
 * the world socket.
 */
#include "sim/panel_model.h"
#include "sim/sim.h"

namespace {

void send_to_mixcore(const uint8_t *bytes, size_t len) {
    sim_serial_send("ttyS8", bytes, len);
}

void log_line(const char *text) {
    sim_log("panel", "%s", text);
}

void pump_event(void *) {
    panel_model_pump();
}

void wake_at(uint64_t at_us) {
    sim_schedule(at_us, pump_event, nullptr);
}

bool fault(const char *name) {
    return sim_fault_hit("panel", name);
}

const PanelModelIo kIo = {send_to_mixcore, sim_now_us, log_line, wake_at, fault};

void on_rx(const uint8_t *data, size_t len) {
    panel_model_rx(data, len);
}

const SimSerialModel kLine = {"ttyS8", on_rx};

std::string world(const std::vector<std::string> &argv, std::string *out) {
    return panel_model_command(argv, out);
}

/* Attached at every fresh board rather than at static initialisation, when
 * the serial lines and the model itself may not be constructed yet. */
void reset() {
    panel_model_attach(&kIo);
    sim_register_serial_model(&kLine);
    panel_model_reset();
}

void register_panel() {
    sim_register_reset(reset);
    sim_register_pump(panel_model_pump);
    for (const char *noun : {"key", "fader", "enc", "tbar", "take", "panel"})
        sim_register_world(noun, world);
}
SIM_REGISTER(register_panel);

} // namespace
