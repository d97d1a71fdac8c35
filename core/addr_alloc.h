/*
 * A first-fit allocator of address ranges (in some memory that mixcore
 * does not map itself): a table of free ranges kept sorted by address.
 * Nothing in mixcore uses it yet.
 */
#pragma once

#include <cstdint>

enum {
    ADDR_ALLOC_MAX_RANGES = 500,
    ADDR_ALLOC_ALIGN = 4,
    ADDR_ALLOC_PAGE = 4096,
};

struct AddrRange {
    uint32_t addr;
    uint32_t size;
};

struct AddrRangeTable {
    AddrRange ranges[ADDR_ALLOC_MAX_RANGES]; /* free ranges, by address */
    uint32_t count;
    uint32_t maxCount;  /* the highest count reached */
    uint32_t lostBytes; /* freed while the table was full and nothing merged */
    uint32_t lostRanges;
};

/* One free range [base, base + size). */
void AddrAlloc_Init(AddrRangeTable *t, uint32_t base, uint32_t size);
/* First fit of size rounded up to 4 bytes; 0 and the address, or -1. */
int AddrAlloc_Alloc(AddrRangeTable *t, uint32_t size, uint32_t *addr);
/* As AddrAlloc_Alloc with the size rounded up to 4096. */
int AddrAlloc_AllocPages(AddrRangeTable *t, uint32_t size, uint32_t *addr);
/* Gives a range back (size rounded as when it was taken): 0 when it is in
 * the table again, 1 when the table was full and it was lost, -1 when it is
 * refused (empty, past the end of the address space, or overlapping free
 * space: a double free). */
int AddrAlloc_Free(AddrRangeTable *t, uint32_t addr, uint32_t size);
int AddrAlloc_FreePages(AddrRangeTable *t, uint32_t addr, uint32_t size);
