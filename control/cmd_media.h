/*
 * Command 146: a control peer's access to the four picture planes of both
 * buses (logo, still, background, text): loading a picture file by index,
 * the on flags, positions, the text attribute, and the logo, still and
 * background files themselves (create a logo file, delete, mark present).
 */
#pragma once

void WrMediaSetting();
