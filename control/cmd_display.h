/*
 * The display commands of the control protocol: 121 the multiview labels'
 * custom titles and the preview tile's frame lines, 125 the fill colour of
 * the two outputs, 134 HDMI or DVI signalling per output.
 */
#pragma once

void WrTitleSetting();
void WrColorSetting();
void WrHdmiSetting();
