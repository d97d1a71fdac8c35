/*
 * Fuzz harness of the caption files and rows: byte 0 gives the length of
 * a configuration file (its low 6 bits, up to 40) and, in bits 6-7, the
 * caption of a host row payload (0, 1, both); the configuration follows,
 * and the rest is both the bitmap file and the row payload.
 *
 * The configuration is loaded with caption 0's bitmap: the record must be
 * the file's when it is whole and a caption's, else the defaults, and the
 * last row the reload sent must be the file's, padded with zeros. The
 * payload is then written as a long write of rows: when it starts a new
 * bitmap, the caption's file must hold exactly its rows.
 */
#include "core/settings.h"
#include "fuzz/fuzz_board.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"
#include "video/caption.h"
#include "video/media.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const uint8_t kCaptionOf[4] = {0, 1, CAPTION_BOTH, 0};
FpgaRow s_row; /* kept: its buffer is reused by every input */

/* The last row a reload of `bits` under `c` sends, in FPGA memory. */
void checkReload(const CaptionConfig &c, const std::string &bits) {
    const uint32_t b = (uint32_t(c.bmpWidth) + 7) / 8;
    if (b == 0 || b > 4032) return;
    const uint32_t whole = uint32_t(bits.size()) / b;
    const uint32_t rows = whole < c.bmpHeight ? whole : c.bmpHeight;
    if (rows == 0) return;
    const uint32_t last = rows - 1, p = (b + 62) / 63 * 63;
    FpgaRow &r = s_row;
    if (!fpga_model_row(0, 8, uint16_t(last), &r)) abort();
    if (r.units != p / 3 || r.data.size() != p) abort();
    if (memcmp(r.data.data(), bits.data() + last * b, b) != 0) abort();
    for (size_t i = b; i < p; i++)
        if (r.data[i] != 0) abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    Caption_ResetState();
    Media_ResetProcessState();
    fpga_model_clear_rows();
    const size_t configBytes = (data[0] & 63) % 41 < size - 1 ? (data[0] & 63) % 41 : size - 1;
    const std::string config(reinterpret_cast<const char *>(data) + 1, configBytes);
    const std::string bits(reinterpret_cast<const char *>(data) + 1 + configBytes,
                           size - 1 - configBytes);
    if (!sim_file_write("/usr/sddata/text/_osd0_0.sav", config) ||
        !sim_file_write("/usr/sddata/text/dat0_0.sav", bits))
        abort();

    OSD_LoadCaption(0);
    const CaptionConfig &c = *OSD_GetCaptionConfig(0);
    uint32_t magic = 0;
    if (config.size() >= 4) memcpy(&magic, config.data(), 4);
    if (config.size() >= sizeof c && magic == CAPTION_MAGIC) {
        if (memcmp(&c, config.data(), sizeof c) != 0) abort();
        checkReload(c, bits);
    } else if (c.capMagic != CAPTION_MAGIC || c.capEnable || c.winWidth != GetOutputWidth()) {
        abort();
    }

    const uint8_t caption = kCaptionOf[data[0] >> 6];
    const uint8_t *p = reinterpret_cast<const uint8_t *>(bits.data());
    const int done = OSD_WriteCaptionRowsFromHost(caption, p, uint32_t(bits.size()));
    if (done != (bits.size() >= 8)) abort();
    if (done && memcmp(p, "\0\0\0\0", 4) == 0) {
        const std::string rows = bits.substr(8);
        std::string file;
        for (uint8_t k = 0; k < 2; k++) {
            if (caption != CAPTION_BOTH && caption != k) continue;
            char path[64];
            snprintf(path, sizeof path, "/usr/sddata/text/dat%d_0.sav", k);
            if (!sim_file_read(path, &file) || file != rows) abort();
        }
    }
    return 0;
}
