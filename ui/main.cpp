// deskui: the on-screen user interface of the switcher.
#include "launcher.h"

int main(int argc, char **argv) {
    return deskuiMain(argc, argv, DESKUI_MAIN_URL);
}
