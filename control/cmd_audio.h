/*
 * Command 129: a control peer's access to the audio mixer (on flags,
 * volumes, mix masks, audio-follows-video, monitor selection, delay and
 * echo ports, analog gains, HDMI audio, the fader shift, the level meters)
 * and to the Bluetooth module (enable, pair, reboot, restore, disconnect,
 * A2DP state).
 */
#pragma once

void WrAudioSetting();
