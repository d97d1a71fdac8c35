/*
 * The picture-plane fixture; see media_fixture.h.
 */
#include "tests/video/media_fixture.h"

#include "core/fpga_regs.h"
#include "sim/sim.h"

#include <cstdio>

void MediaTest::SetUp() {
    EngineTest::SetUp();
    Media_SetPlanes(nullptr);
}

std::string MediaTest::PicturePath(uint8_t kind, uint8_t index) {
    // Indexed by kind without a range check, so the order must match the kind constants and kind
    // must be 0 to 3. Kind 1, index 3 gives /usr/sddata/Still/STILL_003.bin.
    static const char *const kPrefix[] = {"/usr/sddata/LOGO/LOGO_", "/usr/sddata/Still/STILL_",
                                          "/usr/sddata/Background/BKG_", "/usr/sddata/text/TXT_"};
    char path[64];
    snprintf(path, sizeof path, "%s%03d.bin", kPrefix[kind], index);
    return path;
}

std::vector<uint8_t> MediaTest::WritePicture(uint8_t kind, uint8_t index, uint16_t width,
                                             uint16_t height, uint8_t alpha, int claimedHeight) {
    const uint16_t claimed = claimedHeight < 0 ? height : uint16_t(claimedHeight);
    // The header is 20 bytes: 16 of filler, then width and claimed height, low byte first. Width
    // 2561 is stored as 01 0A.
    std::string file(16, 'h');
    file += char(width & 0xFF);
    file += char(width >> 8);
    file += char(claimed & 0xFF);
    file += char(claimed >> 8);
    std::vector<uint8_t> rows;
    for (uint32_t y = 0; y < height; y++) {
        for (uint32_t x = 0; x < width; x++) {
            rows.push_back(alpha);
            rows.push_back(uint8_t(x * 7 + y));
            rows.push_back(uint8_t(y * 13 + index));
        }
    }
    file.append(rows.begin(), rows.end());
    EXPECT_TRUE(sim_file_write(PicturePath(kind, index).c_str(), file));
    return rows;
}

std::vector<uint8_t> MediaTest::WriteText(uint8_t index, size_t bytes) {
    std::vector<uint8_t> bits;
    // A TXT file has no header. The odd step of 31 keeps the pattern from repeating within 256
    // bytes.
    for (size_t i = 0; i < bytes; i++) bits.push_back(uint8_t(i * 31 + index + 1));
    EXPECT_TRUE(sim_file_write(PicturePath(MEDIA_TEXT, index).c_str(),
                               std::string(bits.begin(), bits.end())));
    return bits;
}

bool MediaTest::BoardFileExists(const std::string &path) {
    std::string content;
    return sim_file_read(path.c_str(), &content);
}

std::vector<FpgaRow> MediaTest::Rows(int selector, int page) {
    return fpga_model_rows(selector, page);
}

int MediaTest::Uploads() {
    int n = 0;
    for (const SimLogEntry &e : fpga_model_log_since(mark_))
        if (e.text.find("upload selector") != std::string::npos) n++;
    return n;
}

bool MediaTest::LayerOn(uint8_t layer) {
    return (fpga_model_peek(FPGA_LayerReg(layer, FPGA_LAYER_CTRL)) & 1) != 0;
}

uint32_t MediaTest::Reg(uint8_t layer, uint8_t reg) {
    return fpga_model_peek(FPGA_LayerReg(layer, reg));
}
