/*
 * 3D LUT files: plain text under /usr/sddata/lutfiles, a "LUT_3D_SIZE N"
 * line within the first 200 lines, then 3 x N x N x N numbers. A service
 * command asks whether a file is complete; its values are only counted,
 * since nothing in the FPGA receives LUT data. Main thread only.
 */
#pragma once

#include <cstdint>

/* "/usr/sddata/lutfiles/lutfile_%03d.bin". 1 when the file has its size
 * line and every value, else 0 with the reason logged. */
int LUT_LoadFile(uint8_t n);
