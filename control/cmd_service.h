/*
 * Command 105, the service and test command: each sub-command (b3) reaches
 * one operation deep in the system for bring-up, production test and
 * diagnosis. Most answer ACK whatever the operation did; some answer before
 * they act, so the peer does not wait for a long operation. Sub-commands
 * without an operation get no answer at all.
 */
#pragma once

#include <cstdint>

/* Command 105. */
void WrTestSetting();

/* When the answer goes out, relative to the operation. */
enum ServiceAnswer : uint8_t {
    SERVICE_NO_ANSWER = 0,
    SERVICE_ACK_BEFORE = 1, /* ACK, then the operation; its result is not looked at */
    SERVICE_ACK_AFTER = 2,  /* the operation, then ACK, or NAK when it refused */
};

/* An operation on the request body; 0 done, -1 refused. */
using ServiceAction = int (*)(const uint8_t *request);

ServiceAnswer Service_AnswerOf(uint8_t sub);
/* Puts `action` in place of sub-command `sub`'s operation and gives the one
 * it replaced (null for a sub-command without one): tests probe the answer
 * timing this way. */
ServiceAction Service_ReplaceAction(uint8_t sub, ServiceAction action);

/* The power-on set-up lives above this floor; start-up installs it. */
void Service_SetPowerOnSetup(void (*setup)());
