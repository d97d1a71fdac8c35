/*
 * Answers to control requests.
 *
 * Main thread only. Every answer is encoded into the frame text that the
 * loopback notifications share (core/notify.h) and sent from there.
 * Answers go to the peer of the frame being handled (Control_GetCurrentPeer);
 * answers on UDP are copied to the listeners, answers on the serial port
 * never.
 */
#pragma once

#include "core/notify.h"

#include <cstdint>

enum { CONTROL_ACK = 6, CONTROL_NAK = 21 };

/* "<F", ">" and the terminating NUL of the answer text. */
void Control_InitAnswerText();
/* The last answer or notification sent (20 characters with the NUL). */
const char *Control_GetAnswerText();

/* Raw bytes to the current peer (answers, long-read payloads). */
void sendOnChannel(const uint8_t *bytes, uint32_t length);

/* Answer b0..b2 from the request, the rest as the handler set it. */
void sendReply();
void sendReplyNoMirror();
/* b3..b6 as in the request. */
void sendAck();
/* b3..b6 = 0xFF. */
void sendNak();
/* CONTROL_ACK answers ACK, anything else NAK. */
void sendAckOrNak(uint8_t code);

void mirrorReplyLocal(const uint8_t *answer);
