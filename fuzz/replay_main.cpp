/*
 * Runs a fuzz harness over every file of its corpus, without libFuzzer: the
 * corpus becomes a regular test in every build, sanitizers included.
 */
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Replaces the whole of *out, so one vector serves every input in turn; an empty file yields an
// empty vector and still counts as read. When the open fails, *out keeps its old bytes.
static bool readFile(const std::string &path, std::vector<uint8_t> *out) {
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    fclose(f);
    return true;
}

int main(int argc, char **argv) {
    std::vector<std::string> files;
    for (int a = 1; a < argc; a++) {
        // Whatever opendir refuses is taken for a single input file, so a mistyped path is only
        // noticed when readFile fails on it, and the run then ends with 1.
        DIR *d = opendir(argv[a]);
        if (!d) {
            files.push_back(argv[a]);
            continue;
        }
        while (struct dirent *e = readdir(d)) {
            if (e->d_name[0] != '.') files.push_back(std::string(argv[a]) + "/" + e->d_name);
        }
        closedir(d);
    }
    // An empty corpus fails the test instead of passing with nothing run.
    if (files.empty()) {
        fprintf(stderr, "no corpus files\n");
        return 1;
    }
    // Once and ahead of the first input, as libFuzzer does it.
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<uint8_t> data;
    for (const std::string &f : files) {
        if (!readFile(f, &data)) {
            fprintf(stderr, "cannot read %s\n", f.c_str());
            return 1;
        }
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    fprintf(stderr, "replayed %zu inputs\n", files.size());
    return 0;
}
