// deskui's launcher with the main URL from the environment, so a test can
// hand it a root QML file that fails.
#include "launcher.h"

#include <cstdlib>

int main(int argc, char **argv) {
    const char *url = getenv("DESKUI_TEST_MAIN_URL");
    return deskuiMain(argc, argv, url && *url ? url : DESKUI_MAIN_URL);
}
