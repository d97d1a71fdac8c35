/*
 * Generates the overlay fonts and banners (video/fonts/osd_font_data.cpp)
 * from the bitmap strikes of the Terminus Font, which Debian packages as
 * fonts-terminus-otb (SIL Open Font License 1.1, video/fonts/OFL.txt).
 * The build never runs this: the generated tables are committed, so
 * building mixcore needs no font. Run it again only to change the glyphs:
 *
 *   tools/install-packages.sh tools/packages-fontgen.txt
 *   c++ -O2 -o /tmp/osd_fontgen tools/osd_fontgen.cpp $(pkg-config --cflags --libs freetype2)
 *   /tmp/osd_fontgen /usr/share/fonts/opentype/terminus > video/fonts/osd_font_data.cpp
 *   clang-format -i video/fonts/osd_font_data.cpp
 *
 * What the overlays expect of the tables:
 *  - 16 x 24 cells (regular and bold), one u16 per row, bit 0 the leftmost
 *    pixel. Only glyph rows 0-21 reach the screen, so the 11 x 22 strike is
 *    used, whose ink fits those rows, centred in the 16-pixel cell;
 *  - 8 x 16 cells, one byte per row, bit 0 leftmost: the 8 x 16 strike;
 *  - REC and ON AIR banners, 160 x 36, 20 bytes a row, bit 0 leftmost: a
 *    filled box with rounded corners and the words cut out of it in the
 *    bold 16 x 32 strike (the REC banner with a round dot before the word).
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kFirst = 32, kLast = 126, kGlyphs = kLast - kFirst + 1;
constexpr int kBannerW = 160, kBannerH = 36;

using Picture = std::vector<std::vector<bool>>;

struct Strike {
    FT_Face face;
    int ascent;
};

[[noreturn]] void die(const char *what, const std::string &detail) {
    fprintf(stderr, "osd_fontgen: %s %s\n", what, detail.c_str());
    exit(1);
}

Strike openStrike(FT_Library lib, const std::string &path, int height) {
    Strike s{};
    if (FT_New_Face(lib, path.c_str(), 0, &s.face)) die("cannot open", path);
    for (int i = 0; i < s.face->num_fixed_sizes; i++) {
        if (s.face->available_sizes[i].height != height) continue;
        if (FT_Select_Size(s.face, i)) die("cannot select a strike of", path);
        s.ascent = int(s.face->size->metrics.ascender >> 6);
        return s;
    }
    die("no strike of the wanted height in", path);
}

/* Ink of character c as a grid of rows; pixel (x, y) of the cell whose
 * top-left is the cell origin, the baseline at the strike's ascent. */
Picture render(const Strike &s, int c, int cellW, int cellH, int dx) {
    Picture cell(static_cast<size_t>(cellH), std::vector<bool>(static_cast<size_t>(cellW)));
    if (FT_Load_Char(s.face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO))
        die("cannot render", std::to_string(c));
    const FT_GlyphSlot g = s.face->glyph;
    for (unsigned y = 0; y < g->bitmap.rows; y++) {
        for (unsigned x = 0; x < g->bitmap.width; x++) {
            if (!(g->bitmap.buffer[y * unsigned(g->bitmap.pitch) + x / 8] & (0x80 >> (x % 8))))
                continue;
            const int cx = dx + g->bitmap_left + int(x), cy = s.ascent - g->bitmap_top + int(y);
            if (cx < 0 || cx >= cellW || cy < 0 || cy >= cellH)
                die("ink outside the cell for character", std::to_string(c));
            cell[size_t(cy)][size_t(cx)] = true;
        }
    }
    return cell;
}

/* One u16 (or byte) per row, bit 0 the leftmost pixel. */
void printFont(const char *name, const char *type, const Strike &s, int cellW, int cellH,
               int drawnRows, int dx) {
    printf("const %s %s[%d][%d] = {\n", type, name, kGlyphs, cellH);
    for (int c = kFirst; c <= kLast; c++) {
        const auto cell = render(s, c, cellW, cellH, dx);
        printf("    /* '%s%c' */ {", c == '\\' || c == '\'' ? "\\" : "", char(c));
        for (int y = 0; y < cellH; y++) {
            unsigned row = 0;
            for (int x = 0; x < cellW; x++)
                if (cell[size_t(y)][size_t(x)]) row |= 1u << x;
            if (y >= drawnRows && row) die("ink below the drawn rows for", std::to_string(c));
            printf("%s0x%0*X", y ? ", " : "", cellW / 4, row);
        }
        printf("},\n");
    }
    printf("};\n\n");
}

/* A filled box with rounded corners over the whole banner. */
Picture bannerBox() {
    Picture p(kBannerH, std::vector<bool>(kBannerW, true));
    const int r = 7;
    for (int y = 0; y < r; y++) {
        for (int x = 0; x < r; x++) {
            /* pixel centres against a circle through the box's edges */
            const double ox = r - x - 0.5, oy = r - y - 0.5;
            if (ox * ox + oy * oy <= r * r) continue;
            p[size_t(y)][size_t(x)] = p[size_t(y)][size_t(kBannerW - 1 - x)] = false;
            p[size_t(kBannerH - 1 - y)][size_t(x)] = false;
            p[size_t(kBannerH - 1 - y)][size_t(kBannerW - 1 - x)] = false;
        }
    }
    return p;
}

/* Cuts the words out of the box, centred with an optional dot before them. */
void cutText(Picture *p, const Strike &s, const char *text, int dot) {
    int len = 0;
    while (text[len]) len++;
    const int gap = dot ? 8 : 0, width = len * 16 + dot + gap;
    int x0 = (kBannerW - width) / 2;
    const int y0 = (kBannerH - 32) / 2;
    if (dot) {
        const int cx = x0 + dot / 2, cy = kBannerH / 2, r = dot / 2;
        for (int y = 0; y < kBannerH; y++)
            for (int x = 0; x < kBannerW; x++)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r)
                    (*p)[size_t(y)][size_t(x)] = false;
        x0 += dot + gap;
    }
    for (int i = 0; i < len; i++) {
        const auto cell = render(s, text[i], 16, 32, 0);
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 16; x++)
                if (cell[size_t(y)][size_t(x)]) (*p)[size_t(y0 + y)][size_t(x0 + 16 * i + x)] = false;
    }
}

void printBanner(const char *name, const Picture &p) {
    printf("const uint8_t %s[%d] = {\n", name, kBannerW / 8 * kBannerH);
    for (int y = 0; y < kBannerH; y++) {
        printf("   ");
        for (int b = 0; b < kBannerW / 8; b++) {
            unsigned v = 0;
            for (int k = 0; k < 8; k++)
                if (p[size_t(y)][size_t(8 * b + k)]) v |= 1u << k;
            printf(" 0x%02X,", v);
        }
        printf("\n");
    }
    printf("};\n\n");
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: osd_fontgen <folder of terminus-normal.otb and terminus-bold.otb>\n");
        return 2;
    }
    const std::string dir = argv[1];
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) die("cannot start FreeType", "");
    const Strike regular22 = openStrike(lib, dir + "/terminus-normal.otb", 22);
    const Strike bold22 = openStrike(lib, dir + "/terminus-bold.otb", 22);
    const Strike regular16 = openStrike(lib, dir + "/terminus-normal.otb", 16);
    const Strike bold32 = openStrike(lib, dir + "/terminus-bold.otb", 32);

    printf("/*\n"
           " * The overlay fonts and banners, generated by tools/osd_fontgen.cpp from\n"
           " * the bitmap strikes of the Terminus Font (SIL Open Font License 1.1, see\n"
           " * OFL.txt beside this file). Do not edit: run the generator again.\n"
           " */\n"
           "#include \"video/osd_font.h\"\n\n");
    /* 11 of 16 pixels wide: two blank columns on the left, three on the right. */
    printFont("Font_Data16x24", "uint16_t", regular22, 16, 24, 22, 2);
    printFont("Font_Data16x24Bold", "uint16_t", bold22, 16, 24, 22, 2);
    printFont("Font_Data8x16", "uint8_t", regular16, 8, 16, 16, 0);

    Picture rec = bannerBox();
    cutText(&rec, bold32, "REC", 20);
    printBanner("OSD_RecBannerBitmap", rec);
    Picture onAir = bannerBox();
    cutText(&onAir, bold32, "ON AIR", 0);
    printBanner("OSD_OnAirBannerBitmap", onAir);
    return 0;
}
