/*
 * Answers to control requests and the notifications to the two loopback
 * listeners (127.0.0.1 ports 1001 and 1002).
 *
 * Main thread only. Every answer and notification is encoded into one
 * answer text and sent from there. Answers go to the peer of the frame being
 * handled (Control_GetCurrentPeer); answers on UDP are copied to the
 * listeners, answers on the serial port never.
 */
#pragma once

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
/* destination 1: port 1001, 2: port 1002, anything else: both. */
void notifyLocal(uint32_t destination, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6);
