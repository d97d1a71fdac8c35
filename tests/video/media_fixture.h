/*
 * Fixture of the picture-plane tests: the engine fixture with the planes'
 * own module in place of the stand-ins, and small picture and TXT files
 * written under the board's data directory.
 */
#pragma once

#include "tests/video/engine_fixture.h"
#include "video/media.h"

#include <cstdint>
#include <string>
#include <vector>

class MediaTest : public EngineTest {
  protected:
    void SetUp() override;
    /* The board path of file `index` of a kind. */
    static std::string PicturePath(uint8_t kind, uint8_t index);
    /* A picture file of width x height pixels whose header claims
     * claimedHeight rows (-1: height); pixel bytes follow a pattern that
     * differs per row and column, alpha `alpha`. The rows, as written. */
    std::vector<uint8_t> WritePicture(uint8_t kind, uint8_t index, uint16_t width, uint16_t height,
                                      uint8_t alpha = 0, int claimedHeight = -1);
    /* A TXT bitmap of `bytes` bytes of a pattern; the bytes. */
    std::vector<uint8_t> WriteText(uint8_t index, size_t bytes);
    static bool BoardFileExists(const std::string &path);
    /* Picture rows in FPGA memory at (selector, page). */
    std::vector<FpgaRow> Rows(int selector, int page);
    /* Rows uploaded since Mark(), from the board log. */
    int Uploads();
    /* The layer's enable bit and alpha in the FPGA. */
    bool LayerOn(uint8_t layer);
    uint32_t Reg(uint8_t layer, uint8_t reg);
};
