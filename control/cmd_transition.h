/*
 * Commands 120 and 118: the transition (take, cut, apply, the effect and
 * the effect keys, transition time, dip colour, soft border, preview or
 * direct mode) and the short-way settings beside it (transition time,
 * echoes, the programme-safe pictures).
 */
#pragma once

void WrSwitchSetting(); /* 120 */
void WrMiscSetting();   /* 118 */
