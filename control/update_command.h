/*
 * Control command 154: the firmware update. Blocks of the update container
 * arrive as a frame and 1024 data bytes with their sum; the rest of the
 * command answers version and readiness queries of the host's update tool.
 *
 * While an update runs, the control poll serves only the channel whose
 * blocks it carries.
 */
#pragma once

#include <cstdint>

void Update_HandleUpgradeCommand();
/* Sub-commands 160 and 162: one block. */
void Update_ReceiveBlock();
void Update_OnPrepare();
/* The channel of the last block received (CONTROL_NO_CHANNEL before any). */
uint8_t Update_GetChannel();

/* Back to the state of a fresh process (tests). */
void Update_ResetCommandState();
