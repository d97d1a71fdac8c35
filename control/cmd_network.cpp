/*
 * Network commands; see cmd_network.h. The settings themselves, with their
 * deferred save and rewrite, are core/network.h's.
 *
 * The setters answer with what is stored afterwards, so a refused netmask
 * answers the one that stays. Sub-commands of 142 that are not served get
 * no answer at all.
 */
#include "control/cmd_network.h"

#include "control/answers.h"
#include "control/channels.h"
#include "core/control_frame.h"
#include "core/network.h"
#include "core/settings.h"

#include <cstring>

enum : uint8_t {
    NET_SET_MASK = 132,
    NET_GET_MASK = 133,
    NET_SET_IP = 136,
    NET_GET_IP = 137,
    NET_SET_GATEWAY = 140,
    NET_GET_GATEWAY = 141,
    NET_DHCP_MAC = 142,
};

/* b3..b6, the four octets of an address. */
static void requestQuad(uint8_t out[4]) {
    memcpy(out, Control_GetRequest() + CF_SUB, 4);
}

static void replyQuad(void (*get)(uint8_t out[4])) {
    get(Control_GetAnswer() + CF_SUB);
    sendReply();
}

static void replyThree(uint8_t b4, uint8_t b5, uint8_t b6) {
    uint8_t *answer = Control_GetAnswer();
    answer[CF_INDEX] = b4;
    answer[CF_VALUE_LO] = b5;
    answer[CF_VALUE_HI] = b6;
    sendReply();
}

/* 142: sub 2 sets the DHCP flag, 3 reads it, 5 and 7 read the MAC. */
static void dhcpMacCommand() {
    const uint8_t *request = Control_GetRequest();
    const UserPref *pref = GetUserPref();
    switch (request[CF_SUB]) {
    case 2: {
        const uint8_t flag = request[CF_INDEX];
        if (flag != pref->dhcp) {
            GetUserPref()->dhcp = flag;
            if (flag)
                Net_EnableDhcp();
            else
                Net_DisableDhcp();
            SaveUserPref();
        }
        sendAck();
        break;
    }
    case 3: replyThree(pref->dhcp, 0, 0); break;
    case 5: replyThree(pref->mac[0], pref->mac[1], pref->mac[2]); break;
    case 7: replyThree(pref->mac[3], pref->mac[4], pref->mac[5]); break;
    default: break;
    }
}

void WrNetSetting(uint8_t command) {
    uint8_t quad[4];
    switch (command) {
    case NET_SET_MASK:
        requestQuad(quad);
        Net_SetMask(quad);
        replyQuad(Net_GetMask);
        break;
    case NET_GET_MASK: replyQuad(Net_GetMask); break;
    case NET_SET_IP:
        requestQuad(quad);
        Net_SetIp(quad);
        Net_SetHostAddressFlag();
        Net_PrintConfig();
        replyQuad(Net_GetIp);
        break;
    case NET_GET_IP:
        Net_PrintConfig();
        replyQuad(Net_GetIp);
        break;
    case NET_SET_GATEWAY:
        requestQuad(quad);
        Net_SetGateway(quad);
        replyQuad(Net_GetGateway);
        break;
    case NET_GET_GATEWAY: replyQuad(Net_GetGateway); break;
    case NET_DHCP_MAC: dhcpMacCommand(); break;
    default: sendNak(); break;
    }
}

void dispatchNetCommand() {
    WrNetSetting(Control_GetRequest()[CF_COMMAND]);
}
