/*
 * The LZMAT block decoder: hand-built blocks for each code and each error,
 * reads that would pass the end of the input (every input sits in a heap
 * buffer of its exact size, so the sanitizer build sees any such read), and
 * round trips of varied data through the test packer.
 */
#include "core/lzmat.h"
#include "tests/support/lzmat_pack.h"
#include "tests/support/sample_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/* A block written field by field in whole nibbles, little-endian. */
class Block {
  public:
    // The first byte of a block is a plain literal with no flag before it.
    explicit Block(uint8_t first) { bits(first, 2); }
    Block &bits(uint32_t v, int nibbles) {
        for (int i = 0; i < nibbles; i++, q_++) {
            if ((q_ >> 1) >= bytes_.size()) bytes_.push_back(0);
            // The low nibble of the value goes out first, and within a byte the low half is filled
            // first. The bits 0x123 over 3 nibbles are thus written as 3, 2, 1.
            uint32_t nib = (v >> (4 * i)) & 0xF;
            bytes_[q_ >> 1] |= uint8_t(q_ & 1 ? nib << 4 : nib);
        }
        return *this;
    }
    /* The codes of a stored run after its flag bit: distance code `code`
     * (8-bit when its bit 0 is clear, else 12-bit), 15, 255, 0xFFFF, then
     * the raw bytes from the next whole byte on. */
    Block &stored(uint32_t code, const std::vector<uint8_t> &raw) {
        // Length nibble 15, byte 255 and word 0xFFFF together mark a stored run instead of a
        // match. Its size is not here but in the flag bits and the distance code: 8 * (4 + k)
        // bytes, where bits 0 to 6 of k are the flag bits left over and bits 7 to 12 come from
        // `code`.
        bits(code, code & 1 ? 3 : 2).bits(15, 1).bits(255, 2).bits(0xFFFF, 4);
        // Raw bytes start on a whole byte. After a flag byte at the start of a block, an 8-bit
        // code leaves the position odd (13 nibbles) and needs this filler, while a 12-bit code
        // leaves it even (14).
        if (q_ & 1) bits(0, 1);
        bytes_.insert(bytes_.end(), raw.begin(), raw.end());
        q_ += 2 * raw.size();
        return *this;
    }
    // Holds distances 1 to 128; bit 0 stays clear to mark the short form.
    Block &match8(uint32_t dist) { return bits((dist - 1) << 1, 2); }
    // Holds distances 129 to 2176, with bit 0 set: 150 becomes 21 << 1 | 1 = 43. Both forms apply
    // only up to 2176 bytes of output; beyond that the low two bits choose among four code sizes.
    Block &match12(uint32_t dist) { return bits((dist - 129) << 1 | 1, 3); }
    std::vector<uint8_t> bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    uint64_t q_ = 0;
};

struct Decoded {
    uint32_t status;
    std::vector<uint8_t> out;
};

// `len` goes in as the capacity and comes back as the size produced. The 16 bytes behind the
// capacity are filled with 0xA5, and a changed one means the decoder wrote too far.
Decoded Decode(const std::vector<uint8_t> &in, uint32_t cap = 1024) {
    std::vector<uint8_t> exact(in); /* no slack after the input */
    std::vector<uint8_t> out(cap + 16, 0xA5);
    uint32_t len = cap;
    uint32_t st = LZMAT_DecodeBlock(out.data(), &len, exact.data(), uint32_t(exact.size()));
    for (uint32_t i = cap; i < cap + 16; i++) EXPECT_EQ(out[i], 0xA5) << "written past capacity";
    // After an error the length is not used and the output is empty, so only the status can be
    // compared.
    out.resize(st == LZMAT_OK ? len : 0);
    return {st, out};
}

std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/* What a back-reference appends, byte by byte as the format defines it. */
std::vector<uint8_t> Copied(std::vector<uint8_t> v, uint32_t dist, uint32_t len) {
    for (uint32_t i = 0; i < len; i++) v.push_back(v[v.size() - dist]);
    return v;
}

// A fixed seed keeps the bytes the same on each run. Slices must end within the 4000 bytes; the
// longest used here is 3104 from the start.
const std::vector<uint8_t> kNoise = SampleRandom(4000, 11);
std::vector<uint8_t> Noise(size_t from, size_t n) {
    return std::vector<uint8_t>(kNoise.begin() + long(from), kNoise.begin() + long(from + n));
}

} // namespace

// After the first byte comes a flag byte read from its top bit, 0 for a literal and 1 for a match.
// The length nibble means 3 more than its value: 40 42 02 01 is a literal, then distance 2 and
// length 4. A nibble of 15 moves on to a byte with 18 added, and a byte of 255 to a word with 273
// added, so 427 gives 700 bytes after the first one.
TEST(Lzmat, DecodesEachCode) {
    const uint8_t A = 0x41;
    std::vector<uint8_t> n32 = Noise(0, 32), n64 = Noise(100, 64), n1056 = Noise(200, 1056);
    std::vector<uint8_t> n200 = Noise(1300, 200), n3104 = Noise(0, 3104);
    // One byte and 3104 stored ones pass the 2176 mark, which switches the distance codes. The run
    // uses code 3 << 2, so k = 3 << 7 = 384 and 8 * (4 + 384) = 3104.
    std::vector<uint8_t> big = Cat({A}, n3104);
    struct Case {
        const char *what;
        std::vector<uint8_t> in, want;
        uint32_t cap;
    } cases[] = {
        {"one byte", {A}, {A}, 1024},
        {"flag 00: a literal", {A, 0x00, 0x42}, {A, 0x42}, 1024},
        {"literal, distance 2, length nibble 1",
         {A, 0x40, 0x42, 0x02, 0x01},
         {A, 0x42, A, 0x42, A, 0x42},
         1024},
        {"distance 1 length 5 copies its own output",
         {A, 0x80, 0x00, 0x02},
         std::vector<uint8_t>(6, A),
         1024},
        {"length byte: b + 18", Block(A).bits(0x80, 2).match8(1).bits(15, 1).bits(82, 2).bytes(),
         std::vector<uint8_t>(101, A), 1024},
        {"length word: v + 273",
         Block(A).bits(0x80, 2).match8(1).bits(15, 1).bits(255, 2).bits(427, 4).bytes(),
         std::vector<uint8_t>(701, A), 1024},
        {"at the capacity the rest of the input is left",
         {A, 0x80, 0x00, 0x02, 0x00, 0x42},
         std::vector<uint8_t>(6, A),
         6},
        {"stored run at item 0, 8-bit code (odd position before the length word)",
         Block(A).bits(0x80, 2).stored(0, n32).bytes(), Cat({A}, n32), 1024},
        {"stored run at item 0, 12-bit code (even position)",
         Block(A).bits(0x80 | 4, 2).stored(1, n64).bytes(), Cat({A}, n64), 1024},
        {"stored run after two literals: its count keeps the low two bits 0",
         Block(A).bits(0x20 | 1, 2).bits(1, 2).bits(2, 2).stored(0, n64).bytes(),
         Cat({A, 1, 2}, n64), 1024},
        {"count bits 7-12 from an 8-bit code", Block(A).bits(0x80, 2).stored(0x04, n1056).bytes(),
         Cat({A}, n1056), 2048},
        {"count bits 7-12 from a 12-bit code", Block(A).bits(0x80, 2).stored(0x41, n1056).bytes(),
         Cat({A}, n1056), 2048},
        {"a stored run ends its group; a 12-bit distance reaches past 128",
         Block(A).bits(0x80 | 21, 2).stored(0, n200).bits(0x80, 2).match12(150).bits(2, 1).bytes(),
         Copied(Cat({A}, n200), 150, 5), 1024},
        {"above 2176 bytes: distance codes of 8, 12 and 16 bits",
         Block(A)
             .bits(0x80, 2)
             .stored(3 << 2, n3104)
             .bits(0xE0, 2)
             .bits((10 - 1) << 2, 2)
             .bits(0, 1)
             .bits((100 - 65) << 2 | 1, 3)
             .bits(1, 1)
             .bits((2000 - 1089) << 2 | 2, 4)
             .bits(2, 1)
             .bytes(),
         Copied(Copied(Copied(big, 10, 3), 100, 4), 2000, 5), 4096},
    };
    for (const Case &c : cases) {
        Decoded d = Decode(c.in, c.cap);
        EXPECT_EQ(d.status, LZMAT_OK) << c.what;
        EXPECT_EQ(d.out, c.want) << c.what;
    }
}

// Each block is valid up to the one fault named, and a separate status per fault shows that the
// decoder stopped at that step. The match case adds 751 + 273 = 1024 bytes to the one already out,
// 1 more than fits. The stored case has 127 left in its flag bits, so k with its 4 added is 131
// and the run 1048 bytes.
TEST(Lzmat, RefusesCodesThatPassTheOutputOrTheInput) {
    const uint8_t A = 0x41;
    std::vector<uint8_t> n3104 = Noise(0, 3104);
    struct Case {
        const char *what;
        std::vector<uint8_t> in;
        uint32_t cap, want;
    } cases[] = {
        {"distance 2 at output position 1", {A, 0x80, 0x02, 0x01}, 1024, LZMAT_ERR_DISTANCE},
        {"a match one byte past the capacity",
         Block(A).bits(0x80, 2).match8(1).bits(15, 1).bits(255, 2).bits(1024 - 273, 4).bytes(),
         1024, LZMAT_ERR_MATCH},
        {"a stored run past the capacity (k = 131)",
         Block(A).bits(0xFF, 2).stored(0, Noise(0, 1048)).bytes(), 1024, LZMAT_ERR_STORED},
        {"no room at all", {A}, 0, LZMAT_ERR_MATCH},
        {"a 12-bit distance code with 8 bits left",
         {A, 0x80, 0x01},
         1024,
         LZMAT_ERR_DISTANCE_INPUT},
        {"the length nibble missing", {A, 0x80, 0x00}, 1024, LZMAT_ERR_LENGTH_BYTE},
        {"the length byte missing", {A, 0x80, 0x00, 0x0F}, 1024, LZMAT_ERR_LENGTH_BYTE},
        {"the length word missing",
         Block(A).bits(0x80, 2).match8(1).bits(15, 1).bits(255, 2).bytes(), 1024,
         LZMAT_ERR_LENGTH_WORD},
        {"the length word one nibble short",
         Block(A).bits(0x80, 2).match8(1).bits(15, 1).bits(255, 2).bits(0x123, 3).bytes(), 1024,
         LZMAT_ERR_LENGTH_WORD},
        {"a stored run longer than the input",
         Block(A).bits(0x80, 2).stored(0, Noise(0, 10)).bytes(), 1024, LZMAT_ERR_STORED},
        {"a 20-bit distance code cut short",
         Block(A).bits(0x80, 2).stored(3 << 2, n3104).bits(0x80, 2).bits(3, 3).bytes(), 4096,
         LZMAT_ERR_DISTANCE_INPUT},
        {"a 16-bit distance code cut short",
         Block(A).bits(0x80, 2).stored(3 << 2, n3104).bits(0x80, 2).bits(2, 2).bytes(), 4096,
         LZMAT_ERR_DISTANCE_INPUT},
    };
    for (const Case &c : cases) EXPECT_EQ(Decode(c.in, c.cap).status, c.want) << c.what;
}

TEST(Lzmat, EmptyInputGivesNothing) {
    uint8_t out[4];
    uint32_t len = sizeof out;
    // A null input is allowed with size 0, and the length must drop from 4 to 0, not keep the
    // capacity.
    EXPECT_EQ(LZMAT_DecodeBlock(out, &len, nullptr, 0), LZMAT_OK);
    EXPECT_EQ(len, 0u);
}

/* Records of a packed stream, decoded one by one as the update does. */
static std::vector<uint8_t> UnpackStream(const std::vector<uint8_t> &s) {
    std::vector<uint8_t> out;
    size_t i = 0;
    // A record is a two-byte length, low byte first, followed by that many bytes.
    while (i + 2 <= s.size()) {
        size_t l = s[i] | s[i + 1] << 8;
        EXPECT_GE(l, 1u);
        EXPECT_LE(l, 1024u);
        EXPECT_LE(i + 2 + l, s.size());
        std::vector<uint8_t> rec(s.begin() + long(i + 2), s.begin() + long(i + 2 + l));
        i += 2 + l;
        // A record of the full 1024 bytes is plain data and must skip the decoder; a shorter one
        // is a packed block that gives at most 1024 bytes.
        if (l == 1024) {
            out = Cat(out, rec);
            continue;
        }
        Decoded d = Decode(rec, 1024);
        EXPECT_EQ(d.status, LZMAT_OK) << "record at " << i - 2 - l;
        out = Cat(out, d.out);
    }
    // A leftover byte would end the loop quietly, so the end position is checked as well.
    EXPECT_EQ(i, s.size());
    return out;
}

TEST(Lzmat, RoundTripsVariedData) {
    // The parts end at 3000, 8000 and 11001, none a multiple of 1024, so a record can hold two
    // kinds of data.
    std::vector<uint8_t> mixed = Cat(Cat(SampleText(3000), std::vector<uint8_t>(5000, 0)),
                                     Cat(SampleRandom(3001), SampleBitstream(7000)));
    struct Sample {
        const char *name;
        std::vector<uint8_t> data;
    } samples[] = {
        {"text", SampleText(300000)},
        {"zeros", std::vector<uint8_t>(100000, 0)},
        {"random", SampleRandom(100000)},
        {"configuration image", SampleBitstream(300000)},
        {"/bin/sh", SampleFile("/bin/sh", 400000)},
        {"this test binary", SampleFile("/proc/self/exe", 600000)},
        {"mixed", mixed},
    };
    for (const Sample &s : samples) {
        // A missing or tiny sample would pass the round trip without testing anything.
        ASSERT_GT(s.data.size(), 1000u) << s.name;
        std::vector<uint8_t> packed = LzmatPack_Stream(s.data.data(), s.data.size());
        EXPECT_EQ(UnpackStream(packed), s.data) << s.name;
    }
    /* The text round trip means something only if matches were used. */
    std::vector<uint8_t> text = SampleText(100000);
    // The packed text must stay under 60 percent of its size; records left plain would be larger
    // than the input by their length bytes.
    EXPECT_LT(LzmatPack_Stream(text.data(), text.size()).size(), text.size() * 6 / 10);
}

TEST(Lzmat, RoundTripsEveryBlockSize) {
    std::vector<uint8_t> data = Cat(SampleText(2000), SampleRandom(2000));
    // From 1 byte to 2176, the last size at which the two short distance codes reach back over the
    // whole block.
    for (uint32_t n : {1u, 2u, 3u, 4u, 17u, 40u, 333u, 1023u, 1024u, 2176u}) {
        // The data turns from text to noise at 2000, so a block from 1800 crosses over once it is
        // longer than 200 bytes. The largest ends at 3976, inside the 4000.
        for (size_t from : {size_t(0), size_t(1800)}) {
            std::vector<uint8_t> in(data.begin() + long(from), data.begin() + long(from + n));
            // The capacity is exactly the block size, so the decoder has to fill the buffer to its
            // last byte without an error.
            Decoded d = Decode(LzmatPack_Block(in.data(), n), n);
            EXPECT_EQ(d.status, LZMAT_OK) << n << " from " << from;
            EXPECT_EQ(d.out, in) << n << " from " << from;
        }
    }
}
