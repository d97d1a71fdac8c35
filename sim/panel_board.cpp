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

const struct {
    const char *noun, *usage;
} kNouns[] = {
    {"key", "key <raw 0-255> [<hold ms>|down|up|long]: press a panel key (released after "
            "100 ms or the hold time)"},
    {"fader", "fader <ch 0-15> <v>: a fader or ADC channel's value (10 bits, 1024 at the top)"},
    {"enc", "enc <0-1> <a> <v>: an encoder event"},
    {"tbar", "tbar grab | <pos 0-1024> [<ms>] | release: the T-bar (a sweep moves every 10 ms)"},
    {"take", "take auto|cut|apply: the panel's take frames"},
    {"panel", "panel show | leds | rx [clear] | image: the controller's state, LED table, "
              "mixcore's answers, update image\n"
              "panel mode normal|silent [off]|drop <k>|corrupt <k> [digit]|delay <ms>: "
              "how it answers\n"
              "panel set type <v>|version <v>|adc <ch> <v>|calib ok|fail: what it answers\n"
              "panel send <text> | send T|F <b2> <b3> <b4> <b5> <b6> | composite [<state> "
              "[<step> [<key> [<len>]]]]: frames from the panel's side"},
};

void register_panel() {
    sim_register_reset(reset);
    sim_register_pump(panel_model_pump);
    for (const auto &n : kNouns) sim_register_world(n.noun, world, n.usage);
    sim_register_faults("panel", "noanswer | query");
}
SIM_REGISTER(register_panel);

} // namespace
