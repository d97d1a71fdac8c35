/*
 * Fuzz harness of the record and view files read at start: an input is the
 * data directory's files; mixcore loads them as a fresh start does and
 * reads the stored views. One input in eight also has the stored state
 * applied as a power-on does, which draws every overlay from it and costs
 * more than the rest of the input together; which ones is fixed by a hash
 * of the bytes, so an input always does the same and a mutation does not
 * inherit it.
 *
 * An input is a sequence of files: a selector byte, a two-byte length
 * (little-endian), then that many bytes. The selector modulo 40 names the
 * file: 0 save0.sav, 1 UserPref.sav, 2 DevInfo.sav, 3 KeyLedSetting.sav,
 * 4..39 view0.sav..view35.sav; a file named twice keeps its last bytes.
 * Files the input does not name are missing.
 */
#include "app/power_on.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/view_files.h"
#include "fuzz/fuzz_board.h"

#include <cstddef>
#include <cstdint>
#include <string>

enum { RECORD_FILES = 4, FILE_NAMES = RECORD_FILES + VIEW_COUNT };

static std::string fileName(int k) {
    static const char *const kRecords[RECORD_FILES] = {"save0.sav", "UserPref.sav", "DevInfo.sav",
                                                       "KeyLedSetting.sav"};
    if (k < RECORD_FILES) return kRecords[k];
    return "view" + std::to_string(k - RECORD_FILES) + ".sav";
}

/* FNV-1a over the input; one hash in eight. */
static bool appliesStoredState(const uint8_t *data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; i++) h = (h ^ data[i]) * 16777619u;
    return (h & 7) == 0;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_PowerOnOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzBoard_ResetRuntime();
    std::string bytes[FILE_NAMES];
    bool named[FILE_NAMES] = {};
    size_t i = 0;
    while (i < size) {
        int k = data[i++] % FILE_NAMES;
        size_t len = 0;
        if (i < size) len = data[i++];
        if (i < size) len |= size_t(data[i++]) << 8;
        if (len > size - i) len = size - i;
        bytes[k].assign(reinterpret_cast<const char *>(data + i), len);
        named[k] = true;
        i += len;
    }
    FuzzBoardFiles files;
    for (int k = 0; k < FILE_NAMES; k++) {
        if (named[k]) files.push_back({fileName(k), bytes[k]});
    }
    FuzzBoard_SetDataFiles(files);

    /* A fresh start on these files. */
    Settings_ResetState();
    LoadAllSettings();
    /* The views a power-on scans and the one it recalls. */
    for (int n = 0; n < VIEW_COUNT; n++) {
        if (named[RECORD_FILES + n]) IsViewSettingEmpty(n);
    }
    LoadViewSetting(GetUserSetting()->currentView);
    if (appliesStoredState(data, size)) PowerOnSetup();
    return 0;
}
