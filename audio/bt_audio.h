/*
 * The Bluetooth module as the device sees it: its stored settings (the
 * enable flag and the name in UserSetting), the power-on sequence, enable
 * and disable, pairing, reboot, restore, and the A2DP state that the
 * module's status reply gives.
 *
 * Disabling disconnects at once and switches the module off 2000 ms later,
 * so that the disconnect can finish first; enabling within those 2000 ms
 * cancels the pending switch-off.
 */
#pragma once

#include <cstdint>

enum {
    BT_NAME_STORE_MAX = 31, /* characters of btName */
    BT_NAME_WIRE_MAX = 30,  /* data bytes of a name from a host */
    BT_DISABLE_DELAY_MS = 2000,
    BT_STATUS_DELAY_MS = 3000, /* after power-on */
};

/* Start-up, before the settings load: the audio defaults end with a
 * restore of the module. */
void Audio_BtInstall();

/* From the audio power-on set-up: the I2S check, the stored name when the
 * module's differs, the stored enable, and one status read 3000 ms later. */
void Audio_BtPowerOn();
/* Non-zero when the module's name is not `name` (also when it gave none). */
int Audio_BtNameDiffers(const char *name);
/* One status query; the fifth value is the A2DP state. */
void Audio_BtReadStatus();

int Audio_BtGetEnable();
void Audio_BtSetEnable(int on);
/* The module's enable := the stored flag (2000 ms after a disable). */
void Audio_BtApplyEnable();

/* The stored name, or the module's when none is stored; out holds at least
 * 32 bytes. */
void Audio_BtGetName(char *out);
/* Stores and sends a name; cut to 31 characters. A name that would break
 * the command line (BT_IsSafeName) is refused and nothing is sent: -1.
 * 0 when sent. */
int Audio_BtSetName(const char *name);

void Audio_BtPair(int on);
void Audio_BtReboot();
/* The module back to its own defaults, then the I2S check and the stored
 * name; the name the module then reports is stored, unless it reported
 * none. */
void Audio_BtRestore();

uint8_t Audio_BtGetA2dpState();
void Audio_BtSetA2dpState(uint8_t v);

/* The name as a host sends it: n data bytes (at most 30), zero-padded.
 * 0 stored and sent, -1 refused (too long, or not a safe name). */
int Audio_BtNameFromWire(const uint8_t *data, uint32_t n);
/* The name as a host reads it, without its NUL: the number of bytes put in
 * out (0 for no name). cap of at least 31 takes every name. */
uint32_t Audio_BtNameToWire(uint8_t *out, uint32_t cap);

/* Back to the start-up state (tests). */
void Audio_BtResetState();
