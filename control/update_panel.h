/*
 * The panel controller's image writer of the firmware update: each block of
 * a panel image goes over the panel link with its sum and must be
 * confirmed by the controller before the next one is sent.
 */
#pragma once

/* Start-up: makes this the update container's panel writer. */
void UpdatePanel_Install();
