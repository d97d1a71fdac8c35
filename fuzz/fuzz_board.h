/*
 * The board under a fuzz harness: a fresh simulated board in a temporary
 * directory on the virtual clock, removed again at exit.
 */
#pragma once

#include "core/fpga.h"
#include "core/settings.h"
#include "sim/sim.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>

inline char *fuzzBoardRoot() {
    static char root[4096];
    return root;
}

inline int fuzzBoardRemoveEntry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

inline void fuzzBoardRemove() {
    nftw(fuzzBoardRoot(), fuzzBoardRemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

/* Aborts when no directory can be made: the harness cannot run without it. */
inline void FuzzBoard_Start() {
    const char *tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/mixcore-fuzz-XXXXXX";
    snprintf(fuzzBoardRoot(), 4096, "%s", templ.c_str());
    if (!mkdtemp(fuzzBoardRoot())) abort();
    atexit(fuzzBoardRemove);
    sim_start_test(fuzzBoardRoot());
}

/* The board with the FPGA link up and the settings loaded, mixcore's log
 * silenced: what a harness of the picture planes and captions needs. */
inline void FuzzBoard_StartEngine() {
    FuzzBoard_Start();
    if (!freopen("/dev/null", "w", stdout)) abort();
    FPGA_Init();
    atexit(FPGA_ResetState);
    LoadAllSettings();
}
