/*
 * First-fit range allocation. Allocation shrinks the first range that is
 * large enough from its front; freeing merges with the neighbours or
 * inserts in address order. The table is fixed: a freed range that merges
 * with nothing while it is full is counted as lost rather than stored.
 * A free that overlaps free space is refused, so a double free cannot make
 * the same bytes allocatable twice.
 */
#include "core/addr_alloc.h"

#include <cstdio>
#include <cstring>

static const uint64_t kAddrSpaceEnd = 0xFFFFFFFFull; /* exclusive ends must fit in u32 */

/* size rounded up to a power-of-two unit; 0 when it is 0 or would overflow. */
static uint32_t roundUp(uint32_t size, uint32_t unit) {
    uint64_t r = (uint64_t(size) + unit - 1) & ~uint64_t(unit - 1);
    return r > 0xFFFFFFFFull ? 0 : uint32_t(r);
}

void AddrAlloc_Init(AddrRangeTable *t, uint32_t base, uint32_t size) {
    memset(t, 0, sizeof *t);
    if (size == 0 || uint64_t(base) + size > kAddrSpaceEnd) return;
    t->ranges[0] = {base, size};
    t->count = t->maxCount = 1;
}

static void removeAt(AddrRangeTable *t, uint32_t i) {
    memmove(&t->ranges[i], &t->ranges[i + 1], (t->count - i - 1) * sizeof(AddrRange));
    t->count--;
}

static int allocRounded(AddrRangeTable *t, uint32_t need, uint32_t *addr) {
    if (need == 0) return -1;
    for (uint32_t i = 0; i < t->count; i++) {
        AddrRange &r = t->ranges[i];
        if (r.size < need) continue;
        *addr = r.addr;
        r.addr += need;
        r.size -= need;
        if (r.size == 0) removeAt(t, i);
        return 0;
    }
    return -1;
}

int AddrAlloc_Alloc(AddrRangeTable *t, uint32_t size, uint32_t *addr) {
    return allocRounded(t, roundUp(size, ADDR_ALLOC_ALIGN), addr);
}

int AddrAlloc_AllocPages(AddrRangeTable *t, uint32_t size, uint32_t *addr) {
    return allocRounded(t, roundUp(size, ADDR_ALLOC_PAGE), addr);
}

static int freeRounded(AddrRangeTable *t, uint32_t addr, uint32_t size) {
    uint64_t end = uint64_t(addr) + size;
    if (size == 0 || end > kAddrSpaceEnd) {
        printf("addr free refused: %08x+%u\r\n", addr, size);
        return -1;
    }
    uint32_t i = 0; /* first free range above addr */
    while (i < t->count && t->ranges[i].addr <= addr) i++;
    AddrRange *prev = i > 0 ? &t->ranges[i - 1] : nullptr;
    AddrRange *next = i < t->count ? &t->ranges[i] : nullptr;
    if ((prev && uint64_t(prev->addr) + prev->size > addr) || (next && end > next->addr)) {
        printf("addr free refused: %08x+%u overlaps free space\r\n", addr, size);
        return -1;
    }
    bool joinPrev = prev && uint64_t(prev->addr) + prev->size == addr;
    bool joinNext = next && end == next->addr;
    if (joinPrev && joinNext) {
        prev->size += size + next->size;
        removeAt(t, i);
    } else if (joinPrev) {
        prev->size += size;
    } else if (joinNext) {
        next->addr = addr;
        next->size += size;
    } else if (t->count == ADDR_ALLOC_MAX_RANGES) {
        t->lostBytes += size;
        t->lostRanges++;
        return 1;
    } else {
        memmove(&t->ranges[i + 1], &t->ranges[i], (t->count - i) * sizeof(AddrRange));
        t->ranges[i] = {addr, size};
        t->count++;
        if (t->count > t->maxCount) t->maxCount = t->count;
    }
    return 0;
}

int AddrAlloc_Free(AddrRangeTable *t, uint32_t addr, uint32_t size) {
    return freeRounded(t, addr, roundUp(size, ADDR_ALLOC_ALIGN));
}

int AddrAlloc_FreePages(AddrRangeTable *t, uint32_t addr, uint32_t size) {
    return freeRounded(t, addr, roundUp(size, ADDR_ALLOC_PAGE));
}
