/*
 * Shared set-up of the Bluetooth tests: a fresh board with the factory
 * settings, serial port 1 open on the in-process line to the module model,
 * and helpers that read what the model was sent and inject replies.
 */
#pragma once

#include "audio/bt_module.h"
#include "core/serial.h"
#include "core/settings.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <sstream>
#include <string>
#include <vector>

class BtTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        LoadAllSettings();
        UARTInit(BT_UART_PORT);
        Sent(); /* start from an empty record */
    }

    /* The lines the model got since the last call, each with its line end
     * as "\r\n" text ("AT+DSCA\\r\\n"). */
    static std::vector<std::string> Sent() { return LinesWithTicks(nullptr); }
    static std::vector<std::string> LinesWithTicks(std::vector<uint32_t> *ticks) {
        std::istringstream in(sim_world_command("bt rx clear"));
        std::vector<std::string> lines;
        std::string l;
        while (std::getline(in, l)) {
            if (l.compare(0, 5, "line=") != 0) continue;
            size_t sp = l.find(' ');
            if (ticks) ticks->push_back(uint32_t(std::stoul(l.substr(5, sp - 5))));
            lines.push_back(l.substr(sp + 1));
        }
        return lines;
    }
    static void World(const std::string &line) {
        std::string a = sim_world_command(line);
        ASSERT_EQ(a.substr(a.rfind('\n', a.size() - 2) + 1, 2), "ok") << line << ": " << a;
    }
    /* The value of `key` in `bt show`. */
    static std::string Show(const std::string &key) {
        std::string a = "\n" + sim_world_command("bt show");
        size_t p = a.find("\n" + key + "=");
        if (p == std::string::npos) return "?";
        p += key.size() + 2;
        return a.substr(p, a.find('\n', p) - p);
    }
    /* Bytes that reach mixcore's side of the line `after_ms` from now, as a
     * module's late reply would (the model itself silent). */
    static void ReplyAfter(uint32_t after_ms, const std::string &bytes) {
        static std::string s_pending;
        s_pending = bytes;
        sim_schedule(
            sim_now_us() + uint64_t(after_ms) * 1000u,
            [](void *) { sim_serial_send("ttyS5", s_pending.data(), s_pending.size()); }, nullptr);
    }
};

using Lines = std::vector<std::string>;
