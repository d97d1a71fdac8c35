/*
 * The 3D LUT check; see lut_file.h.
 *
 * Lines and tokens are read at most 1023 characters at a time, as the
 * files' writers expect: a longer line counts as several lines and a
 * longer token as several tokens. A token counts as a value when its first
 * character is a decimal digit; anything else (a keyword, a sign, a point)
 * is skipped. The size is the run of digits that starts within 10
 * characters after the keyword; a grid needs 2 to 999 points an axis.
 */
#include "video/lut_file.h"

#include "core/file.h"
#include "core/sys_time.h"

#include <cstdio>
#include <cstring>

namespace {

enum : uint32_t {
    LINE_BYTES = 1024,
    SIZE_LINES = 200,
    SIZE_WITHIN = 10,
    SIZE_DIGITS = 3,
    CHUNK = 4096,
};
constexpr char kKeyword[] = "LUT_3D_SIZE";
constexpr uint32_t kKeywordLength = sizeof kKeyword - 1;

/* The open file, read a chunk at a time. */
struct Reader {
    FileHandle file;
    uint8_t chunk[CHUNK];
    uint32_t length, pos;
};
Reader s_in;
char s_line[LINE_BYTES];

/* The next byte, or -1 at the end of the file. */
int nextByte() {
    if (s_in.pos == s_in.length) {
        s_in.pos = 0;
        File_Read(&s_in.file, s_in.chunk, CHUNK, &s_in.length);
        if (s_in.length == 0) return -1;
    }
    return s_in.chunk[s_in.pos++];
}

/* Up to 1023 characters, through the end of the line; false at the end of
 * the file with nothing read. */
bool readLine(uint32_t *length) {
    uint32_t n = 0;
    int c = 0;
    while (n < LINE_BYTES - 1 && (c = nextByte()) >= 0) {
        s_line[n++] = char(c);
        if (c == '\n') break;
    }
    s_line[n] = '\0';
    *length = n;
    return n > 0;
}

bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

/* Skips whitespace, then reads the next token of at most 1023
 * characters; its first character, or -1 at the end of the file. */
int nextToken() {
    int c;
    do c = nextByte();
    while (c >= 0 && isSpace(c));
    if (c < 0) return -1;
    const int first = c;
    for (uint32_t n = 1; n < LINE_BYTES - 1; n++) {
        c = nextByte();
        if (c < 0 || isSpace(c)) break;
    }
    return first;
}

int32_t findKeyword(uint32_t length) {
    for (uint32_t i = 0; i + kKeywordLength <= length; i++)
        if (memcmp(s_line + i, kKeyword, kKeywordLength) == 0) return int32_t(i);
    return -1;
}

/* The grid size of the first line that names it, within 200 lines; 0 when
 * there is none or it is not a usable size. */
uint32_t readTableSize() {
    uint32_t length = 0;
    for (uint32_t line = 1; line <= SIZE_LINES && readLine(&length); line++) {
        const int32_t at = findKeyword(length);
        if (at < 0) continue;
        printf("pbuf[%d] =%s\r\n", int(at), s_line);
        uint32_t p = uint32_t(at) + kKeywordLength;
        const uint32_t end = p + SIZE_WITHIN < length ? p + SIZE_WITHIN : length;
        while (p < end && !isDigit(s_line[p])) p++;
        if (p == end) return 0;
        uint32_t size = 0, digits = 0;
        for (; p < length && isDigit(s_line[p]); p++, digits++)
            size = size * 10 + uint32_t(s_line[p] - '0');
        if (digits == 0 || digits > SIZE_DIGITS || size < 2) return 0;
        printf("lutTableSize =%d,step = %d,linenum=%d\r\n", int(size), int(1023 / (size - 1)),
               int(line));
        return size;
    }
    return 0;
}

} // namespace

int LUT_LoadFile(uint8_t n) {
    char path[FILE_PATH_MAX];
    snprintf(path, sizeof path, "%slutfiles/lutfile_%03d.bin", FILE_DATA_DIR, n);
    printf("load lut file= %s\r\n", path);
    if (!File_Exists(path)) {
        printf("no file:%s\r\n", path);
        return 0;
    }
    s_in.length = s_in.pos = 0;
    const int rc = File_Open(&s_in.file, path, FILE_MODE_READ);
    if (rc != FILE_OK) {
        printf("can't open file:%s, error=%d\r\n", path, rc);
        return 0;
    }
    const uint32_t size = readTableSize();
    if (size == 0) {
        printf("can't read lut table size\r\n");
        File_Close(&s_in.file);
        return 0;
    }
    printf("lut loading start =%ld\r\n", long(Sys_GetTickMs()));
    const uint32_t wanted = 3 * size * size * size;
    uint32_t values = 0;
    while (values < wanted) {
        const int first = nextToken();
        if (first < 0) {
            printf("read lut file eof\r\n");
            break;
        }
        if (isDigit(first)) values++;
    }
    File_Close(&s_in.file);
    printf("lut loading end =%ld\r\n", long(Sys_GetTickMs()));
    if (values == wanted) return 1;
    printf("lut loading no finished =%d \r\n", int(wanted - values));
    return 0;
}
