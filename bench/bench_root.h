/*
 * The sim root of an in-process benchmark: a fresh directory under $TMPDIR
 * (or /tmp), removed when the benchmark ends, so runs leave nothing behind.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>

inline int benchRootRemoveEntry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

inline std::string &benchRootPath() {
    static std::string path;
    return path;
}

inline void benchRootRemove() {
    if (!benchRootPath().empty())
        nftw(benchRootPath().c_str(), benchRootRemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

/* The same directory on every call; `name` goes into its name. */
inline const char *BenchRoot(const char *name) {
    std::string &path = benchRootPath();
    if (path.empty()) {
        const char *tmp = getenv("TMPDIR");
        std::string templ =
            std::string(tmp && *tmp ? tmp : "/tmp") + "/mixcore-bench-" + name + "-XXXXXX";
        if (!mkdtemp(&templ[0])) {
            fprintf(stderr, "bench: cannot make %s\n", templ.c_str());
            exit(1);
        }
        path = templ;
        atexit(benchRootRemove);
    }
    return path.c_str();
}
