/*
 * The two effect tables: between the effect numbers 0..19 of the control
 * link and the effect modes 1..20 that the take engine stores and loads into
 * the FPGA (mode 4 is the cut); and the effect assigned to each of the four
 * effect keys, which the transition commands and the panel's keys set.
 */
#pragma once

#include <cstdint>

/* Control-link number -> effect mode; a number above 19 gives the cut (4). */
uint8_t effectIndexToMode(uint32_t number);
/* Effect mode -> control-link number; a mode above 20 is first taken modulo
 * 20. */
uint8_t effectModeToNumber(uint32_t mode);
/* effectMode := the mode of control-link number `number`, loaded into the
 * FPGA at once. */
void setEffectByIndex(uint32_t number);
/* The control-link number of the current effect (UserSetting effectMode). */
uint8_t effectModeToIndex();

/* Effect code of effect key k (0..3); 0 for any other key. */
uint8_t Live_GetKeyEffect(uint8_t k);
/* Makes the effect of control-link number `index` current and assigns it
 * to key k. A key above 3 has no entry in the stored record and is ignored:
 * 0, nothing changed. 1 when stored. */
int Live_SetKeyEffect(uint8_t k, uint32_t index);
