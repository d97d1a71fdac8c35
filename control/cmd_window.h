/*
 * Command 117: a control peer's access to the two main windows of the
 * preview bus (source, crop and output rectangles, on flags, stored bytes)
 * and to the bus-wide picture-in-picture controls: layouts, the feathered
 * split and a quick take.
 */
#pragma once

void WrLayerSetting();
