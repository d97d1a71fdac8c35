/*
 * The multiview's status overlays in the strip right of the fifth input's
 * tile: the REC banner with the recording time, the ON AIR banner with the
 * streaming time, and the audio source labels. mixcore neither records nor
 * streams: the host sets the counters' states, and the counters call the
 * show and colour operations as their states change and tick.
 *
 * While the multiview shows a single source the show operations draw
 * nothing (the status strip is not on screen); the colour setters always
 * write. Switching an overlay off only clears its show bit: the bitmap
 * stays until it is redrawn. Main thread only.
 */
#pragma once

#include <cstdint>

enum {
    OSD_BANNER_ON_COLOUR = 2, /* palette indexes */
    OSD_BANNER_OFF_COLOUR = 3,
    OSD_TIME_RUNNING_COLOUR = 3,
    OSD_TIME_STOPPED_COLOUR = 4,
    OSD_AUDIO_LABEL_COLOUR = 1,
};

void OSD_ShowRecBanner(uint8_t on, uint8_t colour);
void OSD_SetRecBannerColor(uint8_t colour);
void OSD_ShowOnAirBanner(uint8_t on, uint8_t colour);
void OSD_SetOnAirColor(uint8_t colour);

/* "%03d:%02d:%02d" under the banner; hours are not bounded. */
void OSD_ShowRecTime(uint8_t on, uint16_t hours, uint8_t minutes, uint8_t seconds);
void OSD_SetRecTimeColor(uint8_t colour);
void OSD_ShowStreamTime(uint8_t on, uint16_t hours, uint8_t minutes, uint8_t seconds);
void OSD_SetStreamTimeColor(uint8_t colour);

/* Group 0 the microphone labels, 1 the line and Bluetooth labels (with
 * narrow tiles both show the one four-label line). */
void OSD_ShowAudioLabels(uint8_t group, uint8_t on);

/* Banners, times and audio labels from the counters' states. */
void OSD_RefreshStatus();
