/*
 * The command table: one entry for every command code 34..241, the handler
 * of its family. Codes outside the range, codes no family owns and families
 * whose handler is not part of this build are refused with a NAK.
 */
#pragma once

#include <cstdint>

enum {
    COMMAND_FIRST = 34,
    COMMAND_LAST = 241,
    COMMAND_TABLE_SIZE = COMMAND_LAST - COMMAND_FIRST + 1, /* 208 */
};

using CommandHandler = void (*)();

/* The handler of a command code, or null when the code is refused. */
CommandHandler Command_Lookup(uint8_t code);

/* Puts `handler` in the entry of `code` (34..241) and gives the one it
 * replaced: tests run probes inside a real dispatch this way. Main thread,
 * outside pollControlChannels. */
CommandHandler Command_Replace(uint8_t code, CommandHandler handler);
