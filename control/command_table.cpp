/*
 * Command table. Each family's handler reads the request body and sends its
 * own answer. A row with a null handler is a family whose handler is not
 * wired in yet: it is refused as an unassigned code is, until its module
 * puts its handler here.
 */
#include "control/command_table.h"

#include "control/cmd_audio.h"
#include "control/cmd_caption.h"
#include "control/cmd_display.h"
#include "control/cmd_input_output.h"
#include "control/cmd_key_led.h"
#include "control/cmd_long.h"
#include "control/cmd_media.h"
#include "control/cmd_network.h"
#include "control/cmd_service.h"
#include "control/cmd_transition.h"
#include "control/cmd_view.h"
#include "control/cmd_window.h"
#include "control/dispatch.h"
#include "control/update_command.h"

#include <array>

namespace {

struct CommandRow {
    uint8_t code;
    CommandHandler handler;
};

constexpr CommandRow kRows[] = {
    {34, dispatchPanelCommand},    /* panel events from a peer, key and LED inhibit */
    {36, dispatchKeyLedCommand},   /* key LED colour, set */
    {37, dispatchKeyLedCommand},   /* key LED colour, read */
    {38, dispatchKeyLedCommand},   /* LED table: factory colours, brightness, state */
    {39, dispatchKeyLedCommand},   /* key LED colour, set */
    {40, dispatchKeyLedCommand},   /* key LED colour, read */
    {41, dispatchKeyLedCommand},   /* LED table, with a restart of the LEDs */
    {104, dispatchSystemCommand},  /* system */
    {105, WrTestSetting},          /* service and test: WrTestSetting */
    {106, dispatchVersionCommand}, /* versions and the host option byte */
    {115, WrInputSetting},         /* input records */
    {116, WrOutputSetting},        /* output format, timing, multiview */
    {117, WrLayerSetting},         /* windows, layouts, PIP: WrLayerSetting */
    {118, WrMiscSetting},          /* transition time, sources, safe signal: WrMiscSetting */
    {119, dispatchIgnoredCommand}, /* ignored, no answer */
    {120, WrSwitchSetting},        /* take, cut, T-bar, effect, fade: WrSwitchSetting */
    {121, WrTitleSetting},         /* titles, frame lines */
    {125, WrColorSetting},         /* output fill colour */
    {129, WrAudioSetting},         /* audio mixer, Bluetooth */
    {132, dispatchNetCommand},     /* network settings: WrNetSetting */
    {133, dispatchNetCommand},     /* network settings: WrNetSetting */
    {134, WrHdmiSetting},          /* HDMI or DVI per output */
    {136, dispatchNetCommand},     /* network settings: WrNetSetting */
    {137, dispatchNetCommand},     /* network settings: WrNetSetting */
    {139, WrViewCycleSetting},     /* timed view cycle */
    {140, dispatchNetCommand},     /* network settings: WrNetSetting */
    {141, dispatchNetCommand},     /* network settings: WrNetSetting */
    {142, dispatchNetCommand},     /* network settings: WrNetSetting */
    {146, WrMediaSetting},         /* picture and text planes */
    {154, Update_HandleUpgradeCommand},
    {160, dispatchCaptionCommand}, /* captions */
    {162, dispatchPanelA2Command}, /* the panel's T-bar state */
    {240, WrLongWrite},            /* records and bitmaps as payloads from the host */
    {241, WrLongRead},             /* records as payloads to the host */
};

constexpr std::array<CommandHandler, COMMAND_TABLE_SIZE> buildTable() {
    std::array<CommandHandler, COMMAND_TABLE_SIZE> table{};
    for (const CommandRow &row : kRows) table[row.code - COMMAND_FIRST] = row.handler;
    return table;
}

/* Constant-initialised: complete before any code runs. */
std::array<CommandHandler, COMMAND_TABLE_SIZE> s_table = buildTable();

} // namespace

CommandHandler Command_Lookup(uint8_t code) {
    if (code < COMMAND_FIRST || code > COMMAND_LAST) return nullptr;
    return s_table[code - COMMAND_FIRST];
}

CommandHandler Command_Replace(uint8_t code, CommandHandler handler) {
    if (code < COMMAND_FIRST || code > COMMAND_LAST) return nullptr;
    CommandHandler old = s_table[code - COMMAND_FIRST];
    s_table[code - COMMAND_FIRST] = handler;
    return old;
}
