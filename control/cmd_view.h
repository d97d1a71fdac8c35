/*
 * The view commands of the control protocol: the view sub-commands of the
 * system command 104 (recall, current view, save, empty flags, recall
 * with take, programme snapshot) and command 139, the view-cycle settings.
 */
#pragma once

#include <cstdint>

/* 104 sub-commands 24-27, 36 and 37; any other sub-command is refused. */
void dispatchViewCommand(uint8_t sub);
/* 139. */
void WrViewCycleSetting();
