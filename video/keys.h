/*
 * The keys of a bus: the chroma key on window B, which the FPGA applies to
 * that window's mixing layer, and the luma key switch, which is stored and
 * changes the PIP mode like the chroma key but is never applied to the
 * picture. Switching a key on shows window B over A and remembers the PIP
 * mode it replaced; switching it off returns to that mode. Main thread
 * only.
 */
#pragma once

#include <cstdint>

/* The chroma key of a bus's MixSetting into mixing layer L. */
void applyChromaKey(uint8_t bus, uint8_t layer);
/* Into the layer of window B of the preview / the programme. */
void applyPvwChromaKey();
void applyPgmChromaKey();
/* With every apply of the preview. */
void reapplyPvwKeys(uint8_t refreshBackground);

/* Preview bus. */
void Live_SetChromaKeyOn(uint8_t on);
uint8_t Live_GetChromaKeyOn(uint8_t bus);
void Live_SetLumaKeyOn(uint8_t on);
/* Key colour bytes of a bus. */
void Live_GetKeyColor(uint8_t bus, uint8_t *r, uint8_t *g, uint8_t *b);
/* The service test of the chroma key: B only, B selected. */
void SetDskOnOffTest(uint8_t on, uint8_t wait);

/* The PIP mode a key switch-off returns to (not persisted). */
uint8_t Keys_GetSavedPipMode();
void Keys_ResetState();
