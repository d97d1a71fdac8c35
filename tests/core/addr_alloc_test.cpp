/*
 * The first-fit range allocator: rounding, first fit from the front,
 * merging on free, the full table, and refused frees.
 */
#include "core/addr_alloc.h"

#include <gtest/gtest.h>
#include <vector>

// Drives a table of free ranges through allocations and frees, and checks both the addresses
// handed out and the rows left in the table. Ranges copies the live rows into a vector, and the
// equality operator lets such vectors be compared whole. The tables are static, so each test, and
// each round of the size cases, starts with AddrAlloc_Init to drop what an earlier use left.
static std::vector<AddrRange> Ranges(const AddrRangeTable &t) {
    return std::vector<AddrRange>(t.ranges, t.ranges + t.count);
}
static bool operator==(const AddrRange &a, const AddrRange &b) {
    return a.addr == b.addr && a.size == b.size;
}

// Sizes near the top of 32 bits must fail instead of wrapping: 0xFFFFF001 rounded up to 4096 would
// become 0 in 32-bit arithmetic.
TEST(AddrAllocTest, SizesAreRoundedAndTakenFromTheFront) {
    struct Case {
        // True selects the page allocator, which rounds up to 4096; false selects the plain one,
        // which rounds up to 4. `taken` is the rounded size.
        bool pages;
        uint32_t size;
        int result;
        uint32_t taken;
    } cases[] = {
        {false, 1, 0, 4},           {false, 4, 0, 4},         {false, 5, 0, 8},
        {true, 1, 0, 4096},         {true, 4096, 0, 4096},    {true, 4097, 0, 8192},
        {false, 0, -1, 0},          {true, 0, -1, 0},         {false, 0xFFFFFFFFu, -1, 0},
        {true, 0xFFFFF001u, -1, 0}, {false, 0x100001, -1, 0}, /* larger than the space */
    };
    for (const Case &c : cases) {
        static AddrRangeTable t;
        AddrAlloc_Init(&t, 0x1000, 0x100000);
        // A start value no case expects, so a success that leaves the output unwritten fails the
        // address check.
        uint32_t a = 0xDEAD;
        int r = c.pages ? AddrAlloc_AllocPages(&t, c.size, &a) : AddrAlloc_Alloc(&t, c.size, &a);
        EXPECT_EQ(r, c.result) << c.size;
        if (r == 0) {
            EXPECT_EQ(a, 0x1000u);
            // One row remains, moved up and shortened by the rounded size: a request of 5 takes 8
            // and leaves 0xFFFF8 bytes at 0x1008.
            EXPECT_EQ(Ranges(t), (std::vector<AddrRange>{{0x1000 + c.taken, 0x100000 - c.taken}}))
                << c.size;
        } else {
            EXPECT_EQ(t.count, 1u);
        }
    }
}

TEST(AddrAllocTest, FirstFitSkipsRangesThatAreTooSmall) {
    static AddrRangeTable t;
    AddrAlloc_Init(&t, 0, 1000);
    uint32_t a, b, c, d;
    ASSERT_EQ(AddrAlloc_Alloc(&t, 100, &a), 0);
    ASSERT_EQ(AddrAlloc_Alloc(&t, 100, &b), 0);
    ASSERT_EQ(AddrAlloc_Alloc(&t, 100, &c), 0);
    EXPECT_EQ(AddrAlloc_Free(&t, a, 100), 0); /* hole of 100 at 0 */
    ASSERT_EQ(AddrAlloc_Alloc(&t, 200, &d), 0);
    EXPECT_EQ(d, 300u) << "the 100-byte hole is skipped";
    ASSERT_EQ(AddrAlloc_Alloc(&t, 60, &d), 0);
    EXPECT_EQ(d, 0u) << "the first range large enough";
    // The 60 bytes came off the front of the hole, and the 200 off the front of the tail that
    // began at 300.
    EXPECT_EQ(Ranges(t), (std::vector<AddrRange>{{60, 40}, {500, 500}}));
    EXPECT_EQ(AddrAlloc_Alloc(&t, 600, &d), -1);
}

TEST(AddrAllocTest, FreeMergesWithNeighboursOrInsertsInOrder) {
    static AddrRangeTable t;
    AddrAlloc_Init(&t, 0, 500);
    uint32_t a[5];
    for (uint32_t &x : a) ASSERT_EQ(AddrAlloc_Alloc(&t, 100, &x), 0);
    // Five blocks of 100 use up all 500 bytes, and a range that shrinks to nothing gives up its
    // row.
    EXPECT_EQ(t.count, 0u);
    EXPECT_EQ(AddrAlloc_Free(&t, a[3], 100), 0); /* alone */
    EXPECT_EQ(AddrAlloc_Free(&t, a[1], 100), 0); /* inserted before it */
    EXPECT_EQ(Ranges(t), (std::vector<AddrRange>{{100, 100}, {300, 100}}));
    EXPECT_EQ(AddrAlloc_Free(&t, a[0], 100), 0); /* joins the next */
    EXPECT_EQ(AddrAlloc_Free(&t, a[4], 100), 0); /* joins the previous */
    EXPECT_EQ(Ranges(t), (std::vector<AddrRange>{{0, 200}, {300, 200}}));
    EXPECT_EQ(AddrAlloc_Free(&t, a[2], 100), 0); /* joins both */
    EXPECT_EQ(Ranges(t), (std::vector<AddrRange>{{0, 500}}));
    // The peak number of rows, not the present one, which is back to 1.
    EXPECT_EQ(t.maxCount, 2u);
    EXPECT_EQ(t.lostRanges, 0u);
}

TEST(AddrAllocTest, FullTableLosesOnlyRangesThatCannotMerge) {
    static AddrRangeTable t;
    // This equals 4 * (2 * ADDR_ALLOC_MAX_RANGES + 2), so the blocks below leave nothing free.
    AddrAlloc_Init(&t, 0, 8 * ADDR_ALLOC_MAX_RANGES + 8); /* exactly the blocks */
    std::vector<uint32_t> blocks(2 * ADDR_ALLOC_MAX_RANGES + 2);
    for (uint32_t &x : blocks) ASSERT_EQ(AddrAlloc_Alloc(&t, 4, &x), 0);
    // One more block is freed than the table has rows. The last one finds no row and no neighbour,
    // so its free returns 1 and its 4 bytes are counted as lost.
    for (size_t i = 0; i < blocks.size(); i += 2) {
        int r = AddrAlloc_Free(&t, blocks[i], 4); /* every other block: no merges */
        EXPECT_EQ(r, i / 2 < ADDR_ALLOC_MAX_RANGES ? 0 : 1) << i;
    }
    EXPECT_EQ(t.count, uint32_t(ADDR_ALLOC_MAX_RANGES));
    EXPECT_EQ(t.maxCount, uint32_t(ADDR_ALLOC_MAX_RANGES));
    EXPECT_EQ(t.lostRanges, 1u);
    EXPECT_EQ(t.lostBytes, 4u);
    EXPECT_EQ(AddrAlloc_Free(&t, blocks[1], 4), 0) << "a merge needs no new row, even when full";
    // Block 1 lies between the free blocks 0 and 2, so two rows become one of 4 + 4 + 4 bytes.
    EXPECT_EQ(t.count, uint32_t(ADDR_ALLOC_MAX_RANGES - 1));
    EXPECT_EQ(t.ranges[0].size, 12u);
}

TEST(AddrAllocTest, FreesOverlappingFreeSpaceAreRefused) {
    static AddrRangeTable t;
    AddrAlloc_Init(&t, 0x1000, 0x1000);
    uint32_t a, b;
    ASSERT_EQ(AddrAlloc_Alloc(&t, 0x100, &a), 0);
    ASSERT_EQ(AddrAlloc_Alloc(&t, 0x100, &b), 0);
    ASSERT_EQ(AddrAlloc_Free(&t, a, 0x100), 0);
    // Free at this point are 0x1000 to 0x10FF and everything from 0x1200 up; only b, at 0x1100, is
    // still taken.
    struct Case {
        uint32_t addr, size;
    } refused[] = {
        {a, 0x100},           /* double free */
        {a + 0x80, 0x10},     /* inside a free range */
        {b, 0x200},           /* runs into the free tail */
        {b, 0},               /* empty */
        {0xFFFFFF00u, 0x200}, /* past the end of the address space */
    };
    std::vector<AddrRange> before = Ranges(t);
    for (const Case &c : refused) {
        EXPECT_EQ(AddrAlloc_Free(&t, c.addr, c.size), -1) << std::hex << c.addr << "+" << c.size;
        EXPECT_EQ(Ranges(t), before);
    }
    // The refused frees of b must not have spoiled the valid one, which joins both neighbours into
    // the whole space.
    EXPECT_EQ(AddrAlloc_Free(&t, b, 0x100), 0);
    EXPECT_EQ(Ranges(t), (std::vector<AddrRange>{{0x1000, 0x1000}}));
}
