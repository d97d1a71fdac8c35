/*
 * The fan's PWM attribute and the SoC thermal zone, both plain sysfs files
 * under the root. Every PWM write (the shell's echo) is logged with its tick
 * under "fan", so tests read the fan's steps from the log; a value outside
 * 0..255 is logged as one the kernel would refuse.
 *
 * World: `temp` reads the zone in millidegrees, `temp <m°C>` sets it.
 */
#include "sim/sim.h"

#include <string>
#include <vector>

namespace {

const char *const kPwm = "/sys/class/hwmon/hwmon0/pwm1";
const char *const kZone = "/sys/class/thermal/thermal_zone0/temp";

void on_pwm(const char *, const std::string &value) {
    long long v;
    if (!sim_parse_num(value, &v) || v < 0 || v > 255)
        sim_log("fan", "pwm1 := %s refused: not 0..255", value.c_str());
    else
        sim_log("fan", "pwm1 := %lld", v);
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

void register_thermal() {
    sim_register_file_watch(kPwm, on_pwm);
    sim_register_world("temp", world_temp);
}
SIM_REGISTER(register_thermal);

} // namespace
