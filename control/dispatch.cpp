/*
 * Dispatch and the families that live in the dispatcher itself: system
 * (device type, board versions, factory defaults, power, the host's bytes,
 * the fan and the temperature, the record and stream counters; the view
 * sub-commands are control/cmd_view.h's), the version queries and the
 * host option byte, the ignored command 119, and the panel's: events
 * injected by a peer, the inhibit flags, the ADC and version queries and
 * the last 0xA2 event.
 *
 * The answer body starts as an echo of the request, so a handler sets only
 * the bytes that carry its data. A sub-command this build does not serve is
 * refused like an unassigned one.
 */
#include "control/dispatch.h"

#include "app/power_on.h"
#include "control/answers.h"
#include "control/channels.h"
#include "control/cmd_view.h"
#include "control/command_table.h"
#include "core/control_frame.h"
#include "core/counter_state.h"
#include "core/fan.h"
#include "control/panel_input.h"
#include "control/panel_link.h"
#include "core/settings.h"
#include "core/sys.h"
#include "video/counters.h"
#include "video/factory_reset.h"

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

/* A panel query that timed out is refused: a dead panel must not read as
 * an ADC value of 0 or as calibrated. */
static void replyAdc(uint8_t channel) {
    int answered = 0;
    uint32_t v = Panel_ReadAdc(0, channel, &answered);
    if (!answered) {
        sendNak();
        return;
    }
    uint8_t *answer = Control_GetAnswer();
    answer[CF_VALUE_LO] = uint8_t(v);
    answer[CF_VALUE_HI] = uint8_t(v >> 8);
    sendReply();
}

static void calibrateAdc(uint8_t channel, uint8_t step) {
    if (step > 1) {
        sendNak();
        return;
    }
    int answered = 0;
    uint32_t v = Panel_CalibrateAdc(0, channel, step, &answered);
    printf("---step %d  adc[%d] value = 0x%x\r\n", step, channel, v);
    int failed = !answered || (step == 1 && v == 0xFFFFFF);
    sendAckOrNak(failed ? CONTROL_NAK : CONTROL_ACK);
}

/* 150 sets and 151 reads a counter: b5 0 the record counter, else the
 * stream one. The answer carries the state without its blink bit, so a
 * held counter answers 2 in both phases. */
static void counterCommand(uint8_t sub) {
    const uint8_t *request = Control_GetRequest();
    uint8_t *answer = Control_GetAnswer();
    const bool stream = request[CF_VALUE_LO] != 0;
    if (sub == 150) {
        if (stream)
            Counter_SetStreamState(request[CF_INDEX]);
        else
            Counter_SetRecordState(request[CF_INDEX]);
    }
    answer[CF_INDEX] = uint8_t((stream ? Counter_GetStreamState() : Counter_GetRecordState()) & 15);
    answer[CF_VALUE_HI] = 0;
    sendReply();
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
    case 24:
    case 25:
    case 26:
    case 27:
    case 36:
    case 37: dispatchViewCommand(request[CF_SUB]); break;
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
    case 85:
    case 87: replyAdc(request[CF_INDEX]); break;
    case 86: calibrateAdc(request[CF_INDEX], request[CF_VALUE_LO]); break;
    case 150:
    case 151: counterCommand(request[CF_SUB]); break;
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
    case 9: { /* the panel controller's firmware; 0 when it does not answer */
        uint32_t v = Panel_GetVersion(0);
        answer[CF_VALUE_LO] = uint8_t(v);
        answer[CF_VALUE_HI] = uint8_t(v >> 8);
        sendReply();
        break;
    }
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

static void replyInhibits() {
    uint8_t *answer = Control_GetAnswer();
    answer[CF_VALUE_LO] = uint8_t(Panel_GetKeyInhibit());
    answer[CF_VALUE_HI] = uint8_t(Panel_GetLedInhibit());
    sendReply();
}

void dispatchPanelCommand() {
    const uint8_t *r = Control_GetRequest();
    uint16_t value = uint16_t(r[CF_VALUE_LO] | r[CF_VALUE_HI] << 8);
    switch (r[CF_SUB]) {
    case 0:
        Panel_SendCommand(0, 34, 0, 0, 0, 0);
        sendAck();
        break;
    /* Injected panel events are not answered: the listeners hear them. */
    case 1:
        printf("rs232command_recv_key\r");
        Panel_OnKeyEvent(r[CF_INDEX], r[CF_VALUE_LO], r[CF_VALUE_HI]);
        break;
    case 2: Panel_OnAdcEvent(r[CF_INDEX], r[CF_VALUE_LO], r[CF_VALUE_HI]); break;
    case 3: Panel_OnSub3Event(r[CF_INDEX], r[CF_VALUE_LO], r[CF_VALUE_HI]); break;
    case 4: Panel_OnEncoderEvent(0, r[CF_INDEX], value); break;
    case 5: Panel_OnEncoderEvent(1, r[CF_INDEX], value); break;
    case 6:
        Panel_SetKeyInhibit(r[CF_VALUE_LO]);
        Panel_SetLedInhibit(r[CF_VALUE_HI]);
        replyInhibits();
        break;
    case 7: replyInhibits(); break;
    default: sendNak(); break;
    }
}

void dispatchPanelA2Command() {
    if (Control_GetRequest()[CF_SUB] != 24) return;
    uint8_t *answer = Control_GetAnswer();
    uint16_t v = Panel_GetA2Value();
    answer[CF_INDEX] = Panel_GetA2Byte();
    answer[CF_VALUE_LO] = uint8_t(v);
    answer[CF_VALUE_HI] = uint8_t(v >> 8);
    sendReply();
}
