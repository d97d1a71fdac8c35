/*
 * Video follows audio: per audio source an enable, a level threshold and
 * a view to recall, plus a silence view, a common view and two times. The
 * device only keeps these settings (in UserSetting, saved with it) and
 * hands them to the host as one block; it switches nothing on their
 * account.
 *
 * The block is the host's layout, not the stored one: each source's enable
 * byte comes last, and the times are big-endian.
 */
#pragma once

#include <cstdint>

enum { VFA_BLOCK_DATA = 63 }; /* data bytes; the payload's sum follows */

/* The stored settings in the host's order. */
void Vfa_FillBlock(uint8_t out[VFA_BLOCK_DATA]);
/* Stores a host's block as it came (no range checks). */
void Vfa_StoreBlock(const uint8_t in[VFA_BLOCK_DATA]);
