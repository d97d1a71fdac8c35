/*
 * Fuzz harness of the record and view files read at start: an input is the
 * data directory's files; mixcore loads them as a fresh start does, reads
 * the stored views, and (when the input asks) applies the stored state as a
 * power-on does, which draws every overlay from it.
 *
 * An input is a sequence of files: a selector byte, a two-byte length
 * (little-endian), then that many bytes. Selector bits 0-6 modulo 40 name
 * the file: 0 save0.sav, 1 UserPref.sav, 2 DevInfo.sav, 3 KeyLedSetting.sav,
 * 4..39 view0.sav..view35.sav; a file named twice keeps its last bytes.
 * Selector bit 7 on any file asks for the power-on's set-up. Files the input
 * does not name are missing.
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

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_PowerOnOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzBoard_ResetRuntime();
    std::string bytes[FILE_NAMES];
    bool named[FILE_NAMES] = {};
    bool apply = false;
    size_t i = 0;
    while (i < size) {
        apply = apply || (data[i] & 0x80) != 0;
        int k = (data[i++] & 0x7F) % FILE_NAMES;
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
    if (apply) PowerOnSetup();
    return 0;
}
