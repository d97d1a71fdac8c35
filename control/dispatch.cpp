/*
 * Dispatch and the families that live in the dispatcher itself: system
 * (device type, board versions, factory defaults, power, the host's bytes,
 * the fan and the temperature), the version queries and the host option
 * byte, and the ignored command 119.
 *
 * The answer body starts as an echo of the request, so a handler sets only
 * the bytes that carry its data. A sub-command this build does not serve is
 * refused like an unassigned one.
 */
#include "control/dispatch.h"

#include "control/answers.h"
#include "control/channels.h"
#include "control/command_table.h"
#include "control/control_frame.h"
#include "core/fan.h"
#include "core/settings.h"
#include "core/sys.h"

#include <cstdio>
#include <cstring>

void dispatchCommand() {
    const uint8_t *request = Control_GetRequest();
    memcpy(Control_GetAnswer() + CF_COMMAND, request + CF_COMMAND, 5);
    CommandHandler handler = Command_Lookup(request[CF_COMMAND]);
    if (handler) {
        handler();
    } else {
        sendNak();
    }
}

/* A data answer of one byte in b4. */
static void replyByte(uint8_t value) {
    uint8_t *answer = Control_GetAnswer();
    answer[CF_INDEX] = value;
    answer[CF_VALUE_LO] = 0;
    answer[CF_VALUE_HI] = 0;
    sendReply();
}

static void replyPowerState() {
    uint8_t *answer = Control_GetAnswer();
    answer[CF_INDEX] = uint8_t(Sys_IsPowerOn());
    answer[CF_VALUE_LO] = 0;
    answer[CF_VALUE_HI] = 0;
    sendReply();
}

/* 33, 42..45: temperature, automatic or manual fan, fixed fan. A manual
 * level and a fixed percent reach the fan at once; the periodic fan step
 * takes over from there. */
static void fanCommand(uint8_t sub) {
    const uint8_t *request = Control_GetRequest();
    uint8_t *answer = Control_GetAnswer();
    UserPref *pref = GetUserPref();
    UserSetting *us = GetUserSetting();
    switch (sub) {
    case 33: {
        uint32_t t = Fan_ReadTemperature(request[CF_INDEX]);
        printf("cur[%d]_temperature=%d.%d\r\n", request[CF_SUB], Fan_TemperatureWhole(t),
               Fan_TemperatureTenths(t));
        answer[CF_VALUE_LO] = uint8_t(Fan_TemperatureWhole(t));
        answer[CF_VALUE_HI] = uint8_t(Fan_TemperatureTenths(t));
        sendReply();
        break;
    }
    case 42:
        pref->fanAuto = request[CF_INDEX];
        if (pref->fanAuto == 0) {
            pref->fanLevel = request[CF_VALUE_LO];
            Fan_SetSpeed(0, Fan_LevelToPercent(pref->fanLevel));
        }
        us->fanFixedOn = 0;
        SaveUserPref();
        sendAck();
        break;
    case 43:
        if (request[CF_VALUE_HI]) {
            uint32_t t = Fan_ReadTemperature(0);
            answer[CF_INDEX] = uint8_t(Fan_TemperatureWhole(t));
            answer[CF_VALUE_LO] = uint8_t(Fan_TemperatureTenths(t));
        } else {
            answer[CF_INDEX] = pref->fanAuto;
            answer[CF_VALUE_LO] =
                pref->fanAuto ? Fan_PercentToLevel(Fan_GetSpeed(0)) : pref->fanLevel;
            answer[CF_VALUE_HI] = 0;
        }
        sendReply();
        break;
    case 44:
        pref->fanAuto = 0;
        us->fanFixedOn = request[CF_INDEX];
        us->fanFixedPercent = request[CF_VALUE_LO];
        if (us->fanFixedOn) Fan_SetSpeed(0, us->fanFixedPercent);
        SaveUserPref();
        sendAck();
        break;
    case 45:
        answer[CF_INDEX] = us->fanFixedOn;
        answer[CF_VALUE_LO] = us->fanFixedPercent;
        answer[CF_VALUE_HI] = 0;
        sendReply();
        break;
    }
}

void dispatchSystemCommand() {
    const uint8_t *request = Control_GetRequest();
    uint8_t *answer = Control_GetAnswer();
    switch (request[CF_SUB]) {
    case 1: /* device type */
        printf("read device type--%d\r\n", int(Control_GetCurrentChannel()));
        answer[CF_INDEX] = 0x41;
        answer[CF_VALUE_LO] = 2;
        answer[CF_VALUE_HI] = GetMainBoardVersion() == 1 ? 1 : 0;
        sendReply();
        break;
    case 3: /* board versions */
        answer[CF_VALUE_LO] =
            uint8_t(request[CF_INDEX] == 0 ? GetMainBoardVersion() : GetAudioBoardVersion());
        answer[CF_VALUE_HI] = 0;
        sendReply();
        break;
    case 6: /* factory defaults: the host hears first, the files are written after */
        sendAck();
        Sys_FactoryReset();
        break;
    case 16:
        if (request[CF_INDEX] == 0) {
            Sys_PowerOff();
        } else {
            Sys_PowerOn();
        }
        replyPowerState();
        break;
    case 17: replyPowerState(); break;
    case 30: /* bytes only the host sets and reads; the autosave stores them */
        GetUserSetting()->host1016 = request[CF_INDEX];
        replyByte(GetUserSetting()->host1016);
        break;
    case 31: replyByte(GetUserSetting()->host1016); break;
    case 33: fanCommand(33); break;
    case 35: replyByte(GetUserSetting()->host1015); break;
    case 42:
    case 43:
    case 44:
    case 45: fanCommand(request[CF_SUB]); break;
    default: sendNak(); break;
    }
}

void dispatchVersionCommand() {
    const uint8_t *request = Control_GetRequest();
    uint8_t *answer = Control_GetAnswer();
    switch (request[CF_SUB]) {
    case 3: /* firmware 2.29 */
        answer[CF_INDEX] = 2;
        answer[CF_VALUE_LO] = 29;
        answer[CF_VALUE_HI] = 0;
        sendReply();
        break;
    case 22: /* host option byte: the host hears first, the file is written after */
        GetUserPref()->hostOption = request[CF_INDEX];
        sendAck();
        SaveUserPref();
        break;
    case 23:
        answer[CF_INDEX] = GetUserPrefOption();
        sendReply();
        break;
    default: sendNak(); break;
    }
}

void dispatchIgnoredCommand() {}
