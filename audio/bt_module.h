/*
 * The Bluetooth audio module's command layer. The module feeds audio
 * channel 5 over I2S and takes text AT commands, one line each ending in
 * CR LF, on serial port 1 (/dev/ttyS5).
 *
 * The port has no reader thread: replies to commands that are not queries
 * stay in the driver until the next query flushes them. A query therefore
 * flushes the port, sends, waits 10 ms and reads once; when nothing came
 * it sends once more and reads again, so a silent module costs about
 * 20 ms and gives the empty result.
 *
 * Main thread only: one command buffer and one reply buffer serve every
 * command.
 */
#pragma once

#include <cstdint>

enum {
    BT_UART_PORT = 1,
    BT_I2S_CONFIG = 65,     /* the I2S format the mixer's input takes */
    BT_REPLY_SIZE = 1024,   /* the last byte always stays 0 */
    BT_NAME_REPLY_MAX = 30, /* characters taken from a name reply */
    BT_STATUS_VALUES = 8,
    BT_REPLY_WAIT_MS = 10,
};

/* Appends CR LF and writes the line in one write. Text that holds CR or
 * LF is refused: one command is one line. -1 ("write failed" on a short
 * or failed write, or refused), else 0. */
int BT_SendCommand(const char *text);
/* Reads up to n bytes of what the module sent; an error counts as none. */
int BT_ReadReply(uint8_t *buf, int n);
/* which: 0 the output queue, 1 the input queue, 2 both. */
void BT_FlushPort(int which);

/* "AT+I2SCFG=<v>" */
int BT_SetI2sConfig(int v);
/* "AT+I2SCFG": the module's I2S configuration, 0 when it did not say. */
uint8_t BT_GetI2sConfig();
int BT_Reboot();         /* "AT+REBOOT" */
int BT_Restore();        /* "AT+RESTORE": the module's own defaults */
int BT_SetEnable(int v); /* "AT+BTEN=<v>" */
int BT_Pair(int v);      /* "AT+PAIR=<v>" */
int BT_Disconnect();     /* "AT+DSCA" */
/* n 0: "AT+NAME=<name>,0"; n not 0: "AT+NAME=<name>-,<n>". */
int BT_SetName(const char *name, int n);
/* "AT+NAME": up to 30 characters of the module's name into out (at least
 * 31 bytes, cleared first), ending at the first control character; ""
 * when the module did not say. */
void BT_GetName(char *out);
/* "AT+STAT": 8 when the reply came (out[] holds the low byte of each
 * number, 0xFF for a number that was missing), 0 otherwise. */
int BT_GetStatus(uint8_t out[BT_STATUS_VALUES]);

/* The module must run I2S configuration 65; any other answer (or none)
 * writes 65 and reboots the module. */
void BT_CheckI2sConfig();

/* 1 when a name can go into a name command as it stands: no control byte
 * (below 0x20, or 0x7F), which would end the line or start another
 * command, and no comma, the command's own separator. */
int BT_IsSafeName(const char *name);
