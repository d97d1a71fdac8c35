/*
 * Who may use a serial line's link under a board root, and whether a board
 * runs there. Shared by the simulated board and panel-tool.
 *
 * A link such as <root>/dev/ttyS8 outlives the program that made it when
 * that program is killed, and the pseudo-terminal number it names is soon
 * given to some other terminal (a shell's, another program's). So a link is
 * trusted only while a running program claims it: the program that links
 * its own pty there writes "<link>.owner" ("<pid> <name>") and holds the
 * pty's master; a claim whose program has ended, or which names a pty that
 * program does not hold, is stale.
 *
 * A running board holds an exclusive lock on <root>/board.lock, whose first
 * line is "pid <n>".
 */
#pragma once

#include <string>

struct LineClaim {
    int pid;
    std::string name;
};

/* Claims the link for this process under `name` ("panel-tool"). */
bool line_claim_write(const char *link, const char *name);
/* Removes the claim when it is this process's. */
void line_claim_remove(const char *link);
/* True when a running program claims `link` and holds the master of the pty
 * `slave` ("/dev/pts/N") that the link names; *who says which. */
bool line_claim_live(const char *link, const char *slave, LineClaim *who);

/* The lock file of a board root. */
std::string line_claim_lock_path(const std::string &root);
/* The pid of the board that holds the root's lock: 0 when none does, -1
 * when one does but its pid is unreadable. */
int line_claim_board_holder(const std::string &root);
