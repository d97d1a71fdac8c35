/*
 * The remembered output VIC (see output_vic.h).
 */
#include "core/output_vic.h"

#include <atomic>

static std::atomic<uint8_t> s_vic{OUTPUT_VIC_DEFAULT};

uint8_t Output_GetVic() {
    return s_vic.load(std::memory_order_relaxed);
}

void Output_SetVic(uint8_t vic) {
    s_vic.store(vic, std::memory_order_relaxed);
}
