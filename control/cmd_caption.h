/*
 * Command 160: a control peer's access to the two captions: scroll mode
 * and speed, on and off, and their configuration files (save, load,
 * delete, reset).
 */
#pragma once

void dispatchCaptionCommand();
