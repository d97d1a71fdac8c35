/*
 * Fuzz harness of the picture-file loader: the input is a logo and a
 * background file (header and rows) under the board's data directory. It
 * is loaded with upload into the preview's planes, its size read back, and
 * blended at a placement taken from its first bytes into a small canvas.
 * The load must answer as the header says, and the last row in FPGA
 * memory must be the closing frame with its padding and the file's bytes.
 */
#include "fuzz/fuzz_board.h"
#include "sim/fpga_model.h"
#include "video/media.h"
#include "video/media_compose.h"
#include "video/media_picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

uint8_t s_canvas[64 * 32 * 3];
FpgaRow s_row; /* kept: its buffer is reused by every input */

uint16_t u16(const uint8_t *p) {
    return uint16_t(p[0] | p[1] << 8);
}

/* Logo 1 of the preview (ping-pong bit 0): selector 0, page 7. */
void checkLastRow(const uint8_t *data, size_t size, uint16_t width, uint16_t height) {
    if (width == 0 || height == 0) return;
    const size_t rowBytes = size_t(width) * 3, available = (size - 20) / rowBytes;
    const uint16_t last = uint16_t(available < height ? available : height - 1u);
    FpgaRow &r = s_row;
    if (!fpga_model_row(0, 7, last, &r)) abort(); /* no closing frame */
    if (r.units != width || r.padding != 63 || r.data.size() != rowBytes + 63) abort();
    const size_t from = 20 + size_t(last) * rowBytes;
    const size_t have = size > from ? std::min(size - from, rowBytes) : 0;
    if (memcmp(r.data.data(), data + from, have) != 0) abort();
    for (size_t i = have; i < r.data.size(); i++)
        if (r.data[i] != 0) abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Media_ResetProcessState();
    fpga_model_clear_rows();
    const std::string file(reinterpret_cast<const char *>(data), size);
    if (!sim_file_write("/usr/sddata/LOGO/LOGO_001.bin", file) ||
        !sim_file_write("/usr/sddata/Background/BKG_001.bin", file))
        abort();
    const bool header = size >= sizeof(MediaFileHeader);
    const uint16_t width = header ? u16(data + 16) : 0, height = header ? u16(data + 18) : 0;
    const int want = header && width <= MEDIA_MAX_WIDTH;

    if (Media_LoadLogo(0, 1, MEDIA_MODE_UPLOAD) != want) abort();
    if (want) checkLastRow(data, size, width, height);
    if (Media_LoadBackground(0, 1, MEDIA_MODE_UPLOAD) != want) abort();
    const uint64_t sized = Media_ReadImageSize(MEDIA_LOGO, 1);
    if (sized != (header ? uint64_t(width) << 32 | uint64_t(height) << 48 : 0)) abort();

    if (header) {
        const MediaPlacement at{int16_t(u16(data)), int16_t(u16(data + 2)), width, height};
        blendMediaFile("/usr/sddata/LOGO/LOGO_001.bin", s_canvas, 64, 32, at);
    }
    return 0;
}
