/*
 * The board's small sysfs attributes, plain files under the root: the fan's
 * PWM, the SoC thermal zone and the reset of the I2C device 0x2d on bus 4.
 * Every PWM write (the shell's echo) is logged with its tick under "fan",
 * so tests read the fan's steps from the log; a value outside 0..255 is
 * logged as one the kernel would refuse. Each reset write is logged and
 * counted under "i2c".
 *
 * World: `temp` reads the zone in millidegrees, `temp <m°C>` sets it.
 */
#include "sim/sim.h"

#include <atomic>
#include <string>
#include <vector>

namespace {

const char *const kPwm = "/sys/class/hwmon/hwmon0/pwm1";
const char *const kZone = "/sys/class/thermal/thermal_zone0/temp";
const char *const kI2cReset = "/sys/devices/platform/fe5d0000.i2c/i2c-4/4-002d/reset";

std::atomic<int> g_resets;

void on_pwm(const char *, const std::string &value) {
    long long v;
    if (!sim_parse_num(value, &v) || v < 0 || v > 255)
        sim_log("fan", "pwm1 := %s refused: not 0..255", value.c_str());
    else
        sim_log("fan", "pwm1 := %lld", v);
}

void on_i2c_reset(const char *, const std::string &value) {
    sim_log("i2c", "4-002d reset := %s (%d)", value.c_str(), ++g_resets);
}

void reset_counts() {
    g_resets = 0;
}

std::string world_temp(const std::vector<std::string> &a, std::string *out) {
    if (a.size() == 1) {
        std::string v;
        if (!sim_file_read(kZone, &v)) return "no thermal zone";
        *out += "temp=" + v.substr(0, v.find('\n')) + "\n";
        return "";
    }
    long long v;
    if (a.size() != 2 || !sim_parse_num(a[1], &v) || v < -273000 || v > 200000)
        return "usage: temp [<millidegrees>]";
    if (!sim_file_write(kZone, std::to_string(v) + "\n")) return "cannot write the thermal zone";
    sim_log("world", "temp := %lld", v);
    return "";
}

void register_sysfs() {
    sim_register_file_watch(kPwm, on_pwm);
    sim_register_file_watch(kI2cReset, on_i2c_reset);
    sim_register_reset(reset_counts);
    sim_register_world("temp", world_temp,
                       "temp [<millidegrees>]: read or set the SoC temperature");
}
SIM_REGISTER(register_sysfs);

} // namespace
