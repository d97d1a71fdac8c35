/*
 * The 3D LUT check: complete files pass; a missing file, a file without a
 * usable size line within its first 200 lines, and a file short of values
 * fail with their messages.
 */
#include "tests/support/sim_fixture.h"

#include "sim/sim.h"
#include "video/lut_file.h"

#include <cstdio>
#include <string>

namespace {

/* The values of an identity grid of n points an axis, one triple a line,
 * `drop` values fewer at the end. */
std::string Grid(int n, int drop = 0, const char *eol = "\n") {
    std::string out;
    // Counts single values, not triples: 17 points need 3 * 17^3 = 14739. Every loop stops when it
    // reaches 0, so the dropped values are missing at the end.
    int left = 3 * n * n * n - drop;
    char line[64];
    for (int b = 0; b < n && left > 0; b++)
        for (int g = 0; g < n && left > 0; g++)
            for (int r = 0; r < n && left > 0; r++) {
                // Red runs fastest and blue slowest. n must be at least 2, or the division by n -
                // 1 is by zero.
                const double v[3] = {double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1)};
                for (int k = 0; k < 3 && left > 0; k++, left--) {
                    // The line ending follows only the third value; a grid cut inside a triple
                    // ends with a space.
                    snprintf(line, sizeof line, "%.6f%s", v[k], k == 2 ? eol : " ");
                    out += line;
                }
            }
    return out;
}

std::string Header(int size) {
    return "# generated for the check\nTITLE \"grade\"\nLUT_3D_SIZE " + std::to_string(size) + "\n";
}

} // namespace

class LutFileTest : public SimTest {
  protected:
    // Writes the file under the path built from n, then moves the mark just before loading, so
    // Logged() does not find messages of earlier cases.
    int Check(uint8_t n, const std::string &content) {
        char path[64];
        snprintf(path, sizeof path, "/usr/sddata/lutfiles/lutfile_%03d.bin", n);
        EXPECT_TRUE(sim_file_write(path, content));
        mark_ = Output().size();
        return LUT_LoadFile(n);
    }
    bool Logged(const std::string &line) { return Output().find(line, mark_) != std::string::npos; }
    size_t mark_ = 0;
};

TEST_F(LutFileTest, CompleteFilesPass) {
    std::string crlf = "LUT_3D_SIZE 17\r\n" + Grid(17, 0, "\r\n");
    // Cuts the final CR and LF, so the last value ends at the end of the file.
    crlf.resize(crlf.size() - 2);
    struct Case {
        const char *name;
        std::string content;
    } cases[] = {
        {"17 points", Header(17) + Grid(17)},
        {"CRLF lines and no newline at the end", crlf},
        {"the size on line 200", std::string(199, '\n') + "LUT_3D_SIZE\t33\n" + Grid(33)},
        {"a size of one digit", "LUT_3D_SIZE 9\n" + Grid(9)},
        {"values beyond the table are not read", Header(2) + Grid(2) + " 0.1 junk"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Check(1, c.content), 1) << c.name;
        EXPECT_TRUE(Logged("load lut file= /usr/sddata/lutfiles/lutfile_001.bin")) << c.name;
        EXPECT_TRUE(Logged("lut loading start =")) << c.name;
        EXPECT_TRUE(Logged("lut loading end =")) << c.name;
        EXPECT_FALSE(Logged("no finished")) << c.name;
    }
    EXPECT_EQ(Check(7, Header(17) + Grid(17)), 1);
    EXPECT_TRUE(Logged("lutTableSize =17,step = 63,linenum=3"));
}

TEST_F(LutFileTest, ShortOrMalformedFilesFailWithTheirReason) {
    // Contains zero bytes, so the case below passes the length explicitly, without the terminator;
    // a plain conversion to std::string would stop at the first byte and repeat the empty case.
    const char binary[] = "\0\x01\xFF\x80LUT_3D_\0SIZE 17";
    struct Case {
        const char *name;
        std::string content;
        const char *line;
    } cases[] = {
        {"one number fewer", Header(17) + Grid(17, 1), "read lut file eof"},
        {"half a table", Header(17) + Grid(17).substr(0, 40000), "read lut file eof"},
        {"signed values are not values", Header(2) + "-0.0 -0.0 -0.0\n" + Grid(2, 3),
         "lut loading no finished =3 "},
        {"values starting with a point", Header(2) + Grid(2, 1) + " .5",
         "lut loading no finished =1 "},
        {"the size on line 201", std::string(200, '\n') + "LUT_3D_SIZE 17\n" + Grid(17),
         "can't read lut table size"},
        {"a long line counts as two",
         std::string(1500, '#') + "\n" + std::string(198, '\n') + "LUT_3D_SIZE 2\n" + Grid(2),
         "can't read lut table size"},
        {"no size line", Grid(17), "can't read lut table size"},
        {"no digit after the keyword", "LUT_3D_SIZE          17\n" + Grid(17),
         "can't read lut table size"},
        {"a size below 2", "LUT_3D_SIZE 1\n0 0 0\n", "can't read lut table size"},
        {"four digits", "LUT_3D_SIZE 1700\n" + Grid(17), "can't read lut table size"},
        {"empty", "", "can't read lut table size"},
        {"binary", std::string(binary, sizeof binary - 1), "can't read lut table size"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Check(2, c.content), 0) << c.name;
        EXPECT_TRUE(Logged(c.line)) << c.name << "\n" << Output().substr(mark_, 2000);
    }
    // Check() would create the file, so this case sets the mark itself and calls the loader
    // directly.
    mark_ = Output().size();
    EXPECT_EQ(LUT_LoadFile(200), 0);
    EXPECT_TRUE(Logged("no file:/usr/sddata/lutfiles/lutfile_200.bin"));
}
