/*
 * The key LEDs that follow the device state: the LED start (the stored
 * table, what the board's panel shows from the state, the whole table to
 * the panel), and the periodic refresh that keeps the source, plane,
 * layer, PIP and audio keys in step with the state they show.
 *
 * Each group remembers what it last showed per key and writes and sends
 * only differences; an LED start forgets it, so the refresh shows the
 * state again over the reloaded table. Keys lit at the moment they change
 * (time, effect, fade, audio follows video, plane keys) are in
 * core/key_led_keys.h. Main thread only.
 */
#pragma once

#include <cstdint>

/* Table := stored record; the board's keys from the state (into the table);
 * the whole table to the panel, then 0x22 sub 0. Power-on and commands
 * 38/41. */
void keyLedInit();
/* The factory keys, then main board 1: audio follows video, audio, effect
 * and time keys; other boards: the mix keys. Into the table only. */
void applyBoardKeyLeds();

/* Periodic task: nothing while the LED refresh is inhibited; main board 1
 * its refresh every 300 ms until a factory reset has run; other boards the
 * mix keys every 300 ms. */
void keyLedAutoRefresh();

/* The groups of main board 1. A group's check gives 1 when it changed a
 * key; the update forms also send what changed. */
int refreshAfvKeyLeds();
int refreshAudioKeyLeds();
void updateAudioKeyLed();
/* Source, plane, fade and temporary-view keys: range 95..113. */
void updateInputKeyLed();
int updateFtbKeyLed();
int updateTempViewKeyLed();
/* Layer, chroma, PIP and layout keys: range 75..84. */
void updateLayerKeyLed();
/* The layer keys A and B; send: range 83..84 when they changed. */
int updatelayerLed(int send);
/* The chroma key: its key colour while `on`, else black. Without send only
 * a change is stored; with send it is written and sent at once. */
int updateChromaKeyLed(int on, int send);

/* Other boards: the mix keys' states, compared and sent one by one, or
 * stored all into the table. */
void updateMixKeyLed();
void setMixKeyLed();

/* Start-up state (tests). */
void KeyLedRefresh_ResetState();
