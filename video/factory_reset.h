/*
 * Factory defaults, on the running device: the records back to their
 * defaults and saved, the stored views deleted, and the output format
 * applied again with the takes that bring it to both buses. The program
 * keeps running.
 */
#pragma once

void Sys_FactoryReset();
