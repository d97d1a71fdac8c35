/*
 * The test packer; see lzmat_pack.h. The bit layouts mirror the decoder's:
 * nibbles little-endian, a flag byte per group of up to eight items, most
 * significant bit first.
 */
#include "tests/support/lzmat_pack.h"

#include <algorithm>
#include <cstring>

namespace {

enum {
    MIN_MATCH = 3,
    MAX_REACH = 2176,  /* 12-bit distance codes */
    CHAIN_DEPTH = 48,  /* candidates tried per position */
    STORED_MIN = 40,   /* unmatched bytes worth a stored run */
    STORED_MAX_K = 131 /* 8 * k bytes; k - 4 in the group's seven flag bits */
};

class NibbleWriter {
  public:
    explicit NibbleWriter(uint8_t first) : bytes_{first}, q_(2) {}
    uint64_t pos() const { return q_; }
    void put(uint32_t v, int nibbles) {
        for (int i = 0; i < nibbles; i++) setNibble(q_++, (v >> (4 * i)) & 0xF);
    }
    /* Fills nibbles written as 0 before (the group's flag byte). */
    void patch(uint64_t at, uint32_t v, int nibbles) {
        for (int i = 0; i < nibbles; i++) setNibble(at + i, (v >> (4 * i)) & 0xF);
    }
    void alignByte() {
        if (q_ & 1) put(0, 1);
    }
    void raw(const uint8_t *p, size_t n) { /* at a whole byte */
        bytes_.insert(bytes_.end(), p, p + n);
        q_ += 2 * n;
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

  private:
    void setNibble(uint64_t q, uint32_t nib) {
        size_t p = size_t(q >> 1);
        if (p >= bytes_.size()) bytes_.resize(p + 1, 0);
        if (q & 1)
            bytes_[p] = uint8_t((bytes_[p] & 0x0F) | nib << 4);
        else
            bytes_[p] = uint8_t((bytes_[p] & 0xF0) | nib);
    }
    std::vector<uint8_t> bytes_;
    uint64_t q_;
};

struct Token {
    uint32_t len;  /* 1 for a literal */
    uint32_t dist; /* 0 for a literal */
};

/* Greedy parse: the longest match within reach at each position. */
std::vector<Token> parse(const uint8_t *in, size_t n) {
    std::vector<Token> tokens;
    std::vector<int32_t> head(4096, -1), prev(n, -1);
    auto hash = [&](size_t i) {
        return (uint32_t(in[i]) << 4 ^ uint32_t(in[i + 1]) << 2 ^ in[i + 2] * 2654435761u) >> 20;
    };
    auto insert = [&](size_t i) {
        if (i + MIN_MATCH > n) return;
        uint32_t h = hash(i) & 4095;
        prev[i] = head[h];
        head[h] = int32_t(i);
    };
    /* Byte 0 goes out as it is; matches may start at 1. */
    insert(0);
    size_t i = 1;
    while (i < n) {
        uint32_t best = 0, bestDist = 0;
        if (i + MIN_MATCH <= n) {
            int32_t c = head[hash(i) & 4095];
            for (int depth = 0; c >= 0 && depth < CHAIN_DEPTH; depth++, c = prev[size_t(c)]) {
                size_t d = i - size_t(c);
                if (d > MAX_REACH) break;
                uint32_t l = 0;
                while (i + l < n && in[size_t(c) + l] == in[i + l]) l++;
                if (l > best) {
                    best = l;
                    bestDist = uint32_t(d);
                }
            }
        }
        if (best >= MIN_MATCH) {
            tokens.push_back({best, bestDist});
            for (size_t k = 0; k < best; k++) insert(i + k);
            i += best;
        } else {
            tokens.push_back({1, 0});
            insert(i);
            i++;
        }
    }
    return tokens;
}

void putMatch(NibbleWriter &w, uint32_t dist, uint32_t len) {
    if (dist <= 128)
        w.put((dist - 1) << 1, 2);
    else
        w.put((dist - 129) << 1 | 1, 3);
    if (len - 3 < 15) {
        w.put(len - 3, 1);
        return;
    }
    w.put(15, 1);
    if (len - 18 < 255) {
        w.put(len - 18, 2);
        return;
    }
    w.put(255, 2);
    w.put(len - 273, 4);
}

/* A stored run at group item `item`: its count k - 4 must fit the flag bits
 * left below this item (the low `item` bits read as zero). Gives the largest
 * k for up to `avail` bytes, or 0. */
uint32_t storedCount(size_t avail, int item) {
    uint32_t k = uint32_t(std::min<size_t>(avail / 8, STORED_MAX_K));
    if (k < 4) return 0;
    uint32_t step = 1u << item;
    return 4 + ((k - 4) / step) * step;
}

} // namespace

std::vector<uint8_t> LzmatPack_Block(const uint8_t *in, size_t n) {
    NibbleWriter w(in[0]);
    std::vector<Token> tokens = parse(in, n);
    size_t t = 0, pos = 1;
    while (t < tokens.size()) {
        uint64_t flagAt = w.pos();
        w.put(0, 2);
        uint32_t flag = 0;
        for (int item = 0; item < 8 && t < tokens.size(); item++) {
            const Token &tok = tokens[t];
            if (tok.dist) {
                flag |= 0x80u >> item;
                putMatch(w, tok.dist, tok.len);
                pos += tok.len;
                t++;
                continue;
            }
            size_t run = 0;
            while (t + run < tokens.size() && tokens[t + run].dist == 0) run++;
            uint32_t k = run >= STORED_MIN ? storedCount(run, item) : 0;
            if (k) {
                /* Match bit, then the count's bits; the distance code's
                 * bits that also count are left 0. */
                flag |= 0x80u >> item | (k - 4) >> item;
                w.put(0, 2);
                w.put(15, 1);
                w.put(255, 2);
                w.put(0xFFFF, 4);
                w.alignByte();
                w.raw(in + pos, 8 * k);
                pos += 8 * k;
                t += 8 * k;
                break; /* the run ends the group */
            }
            w.put(in[pos], 2);
            pos++;
            t++;
        }
        w.patch(flagAt, flag, 2);
    }
    return w.take();
}

void LzmatPack_AppendRecords(std::vector<uint8_t> *out, const uint8_t *in, size_t n) {
    std::vector<uint8_t> packed = LzmatPack_Block(in, n);
    const uint8_t *body = packed.data();
    size_t len = packed.size();
    if (packed.size() >= 1024) {
        if (n != 1024) {
            /* Only a whole 1024 bytes may go out unpacked. */
            LzmatPack_AppendRecords(out, in, n / 2);
            LzmatPack_AppendRecords(out, in + n / 2, n - n / 2);
            return;
        }
        body = in;
        len = 1024;
    }
    out->push_back(uint8_t(len));
    out->push_back(uint8_t(len >> 8));
    out->insert(out->end(), body, body + len);
}

std::vector<uint8_t> LzmatPack_Stream(const uint8_t *in, size_t n) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < n; i += 1024)
        LzmatPack_AppendRecords(&out, in + i, std::min<size_t>(1024, n - i));
    return out;
}
