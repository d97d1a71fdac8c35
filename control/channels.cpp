/*
 * Control channels: binding peers to records, the receive state machine and
 * the main-loop poll.
 *
 * A record is bound by the first bytes of a peer and keeps that peer until a
 * new peer finds no free record and takes over the one whose last good frame
 * is oldest. Bytes still in the ring then stay and are parsed on, as the
 * device has always done. What is new here is that every record remembers
 * who wrote which of its bytes (owner marks, in byte counts since start-up),
 * so a complete frame that was waiting when its record changed hands is
 * still answered to the peer that sent it, and a payload read never takes
 * another peer's bytes. Under a flood from many peers this is what keeps a
 * well-behaved peer answered.
 *
 * The lock serialises the two receive threads (find, bind, append) and
 * guards the owner marks; the main thread takes it once per frame.
 */
#include "control/channels.h"

#include "control/answers.h"
#include "core/control_frame.h"
#include "control/dispatch.h"
#include "control/update_command.h"
#include "core/pipe.h"
#include "core/loop_wake.h"
#include "core/sys_time.h"
#include "core/update.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

/* Every new peer's datagram during one main-loop sleep lands in the one
 * record with the oldest good frame, each adding a mark; this many lets a
 * record hold one owner per 4 bytes of its ring before a new peer is
 * refused. */
enum { OWNER_MARKS = 1024 };

/* From byte `start` on (counted since start-up), the record's bytes came
 * from this peer. */
struct OwnerMark {
    uint64_t start;
    uint64_t handle;
    uint32_t type;
    uint32_t generation;
};

struct ControlChannel {
    uint32_t type;
    uint64_t handle;
    PipeRing ring;
    uint8_t buffer[CONTROL_RING_SIZE];
    std::atomic<uint32_t> lastValidTick;

    /* Binding bookkeeping (under s_lock unless noted). */
    std::atomic<uint32_t> generation; /* written under the lock */
    uint64_t written;                 /* bytes stored so far */
    uint64_t taken;                   /* bytes the main thread read (main thread) */
    std::atomic<uint64_t> released;   /* bytes the main thread is done with */
    OwnerMark marks[OWNER_MARKS];     /* oldest first, from markHead */
    uint32_t markHead;
    uint32_t markCount;
};

enum RxState : uint8_t { RX_IDLE = 0, RX_HEADER = 1, RX_BODY = 2, RX_END = 3 };

struct ChannelRx {
    uint8_t state;
    char text[CONTROL_FRAME_LEN + 1];
    uint8_t count;
};

std::mutex s_lock;
std::atomic<bool> s_ready{false};
ControlChannel s_channels[CONTROL_CHANNELS];
ChannelRx s_rx[CONTROL_CHANNELS];

/* Main thread only. */
uint8_t s_request[CONTROL_BODY_LEN];
uint8_t s_answer[CONTROL_BODY_LEN];
uint8_t s_current;
ControlPeer s_peer = {CHANNEL_FREE, 0, 0};
uint64_t s_peerLastByte; /* index of the frame's end character */
uint64_t s_peerEnd;      /* first byte of the next owner, or UINT64_MAX */

const ControlPeer kNobody = {CHANNEL_FREE, 0, 0};

OwnerMark &markAt(ControlChannel &ch, uint32_t i) {
    return ch.marks[(ch.markHead + i) % OWNER_MARKS];
}

/* Drops the marks of owners whose bytes the main thread is done with. */
void pruneMarks(ControlChannel &ch) {
    uint64_t done = ch.released.load(std::memory_order_acquire);
    while (ch.markCount >= 2 && markAt(ch, 1).start <= done) {
        ch.markHead = (ch.markHead + 1) % OWNER_MARKS;
        ch.markCount--;
    }
}

/* Gives the record to a new owner; false when it already holds as many
 * owners' unread bytes as it can tell apart. */
bool bindRecord(ControlChannel &ch, uint32_t type, uint64_t handle) {
    pruneMarks(ch);
    uint32_t gen = ch.generation.load(std::memory_order_relaxed) + 1;
    if (ch.markCount > 0 && markAt(ch, ch.markCount - 1).start == ch.written) {
        /* The previous owner left no bytes: its mark is of no use. */
        markAt(ch, ch.markCount - 1) = {ch.written, handle, type, gen};
    } else {
        if (ch.markCount == OWNER_MARKS) return false;
        markAt(ch, ch.markCount) = {ch.written, handle, type, gen};
        ch.markCount++;
    }
    ch.type = type;
    ch.handle = handle;
    ch.generation.store(gen, std::memory_order_relaxed);
    return true;
}

uint32_t ringFree(ControlChannel &ch) {
    uint8_t *wr = ch.ring.write.load(std::memory_order_relaxed);
    uint8_t *rd = ch.ring.read.load(std::memory_order_acquire);
    uint32_t used = uint32_t((wr - rd + CONTROL_RING_SIZE) % CONTROL_RING_SIZE);
    return CONTROL_RING_SIZE - 1 - used;
}

/* Main thread: bytes in the ring. */
uint32_t ringWaiting(ControlChannel &ch) {
    uint8_t *wr = ch.ring.write.load(std::memory_order_acquire);
    uint8_t *rd = ch.ring.read.load(std::memory_order_relaxed);
    return uint32_t((wr - rd + CONTROL_RING_SIZE) % CONTROL_RING_SIZE);
}

/* Main thread: the owner of the byte just taken completes the frame. */
void noteFramePeer(ControlChannel &ch) {
    uint64_t last = ch.taken - 1;
    std::lock_guard<std::mutex> g(s_lock);
    s_peer = kNobody;
    s_peerEnd = UINT64_MAX;
    for (uint32_t i = 0; i < ch.markCount; i++) {
        const OwnerMark &m = markAt(ch, i);
        if (m.start > last) {
            s_peerEnd = m.start;
            break;
        }
        s_peer = {m.type, m.handle, m.generation};
    }
    s_peerLastByte = last;
    ch.released.store(ch.taken, std::memory_order_release);
}

/* Main thread: where the current frame's owner's bytes end in its record. */
uint64_t peerEnd(ControlChannel &ch) {
    if (s_peerEnd != UINT64_MAX) return s_peerEnd;
    std::lock_guard<std::mutex> g(s_lock);
    for (uint32_t i = 0; i < ch.markCount; i++) {
        const OwnerMark &m = markAt(ch, i);
        if (m.start > s_peerLastByte) {
            s_peerEnd = m.start;
            break;
        }
    }
    return s_peerEnd;
}

uint32_t takePayload(uint8_t *dst, uint32_t n, uint32_t tries, uint32_t *empties) {
    if (!s_ready.load(std::memory_order_acquire) || s_peer.type == CHANNEL_FREE) return 0;
    ControlChannel &ch = s_channels[s_current];
    uint32_t got = 0;
    while (got < n) {
        if (ch.taken >= peerEnd(ch)) break; /* the rest is another peer's */
        uint8_t c;
        if (pipe_read(&ch.ring, &c)) {
            ch.taken++;
            dst[got++] = c;
            continue;
        }
        Sys_DelayMs(2);
        if (++*empties >= tries + 2) break;
    }
    return got;
}

/* The bytes of one hand-over that found no room, as runs of the ring's
 * answer (the N of its "pipe_write error N" line; 0 when there was no ring
 * to try). The answer changes only when the write position passes the
 * ring's last byte, so a block meets at most two runs per ring length. */
enum { kDropRuns = 32 };
struct DropRuns {
    struct {
        uint8_t full;
        uint32_t count;
    } run[kDropRuns];
    uint32_t runs = 0;
    uint32_t total = 0;

    void add(int full, uint32_t count = 1) {
        total += count;
        if (runs > 0 && run[runs - 1].full == full) {
            run[runs - 1].count += count;
        } else if (runs < kDropRuns) {
            run[runs++] = {uint8_t(full), count};
        } else {
            run[runs - 1].count += count; /* beyond any block the threads hand over */
        }
    }
};

/* Log text gathered in a buffer and written in one call when it is full or
 * done, behind whatever this process printed before and torn by no line of
 * another thread. */
class LogBurst {
  public:
    LogBurst() {
        flockfile(stdout);
        fflush(stdout);
    }
    ~LogBurst() {
        flush();
        funlockfile(stdout);
    }
    void add(const char *text, size_t n) {
        if (used_ + n > sizeof buf_) flush();
        memcpy(buf_ + used_, text, n);
        used_ += n;
    }

  private:
    void flush() {
        const char *p = buf_;
        while (used_ > 0) {
            ssize_t w = write(STDOUT_FILENO, p, used_);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break; /* the log is gone: nothing to tell it */
            p += w;
            used_ -= size_t(w);
        }
        used_ = 0;
    }
    char buf_[32768];
    size_t used_ = 0;
};

/* The lines of one hand-over: the binding, then for every byte that found
 * no room the ring's line and the channel's. A flood that overruns a ring
 * must not cost two formatted lines and two writes per byte: each line is
 * formatted once, and the burst leaves in one write (one per 32 KiB). */
void logHandOver(bool bound, uint8_t index, uint32_t type, uint64_t handle, const DropRuns &drops) {
    char line[96];
    LogBurst burst;
    if (bound) {
        int n = snprintf(line, sizeof line, "getFreeChannel from=%d, type=%d, port=%d\n",
                         int(index), int(type), int(uint32_t(handle)));
        burst.add(line, size_t(n));
    }
    char isr[64];
    size_t isrLen =
        size_t(snprintf(isr, sizeof isr, "IsrReceiveBuffer error: type=0x%x, port=0x%x\n",
                        unsigned(type), unsigned(uint32_t(handle))));
    for (uint32_t r = 0; r < drops.runs; r++) {
        size_t n = 0;
        if (drops.run[r].full)
            n = size_t(
                snprintf(line, sizeof line, "pipe_write error %d\r\n", int(drops.run[r].full)));
        memcpy(line + n, isr, isrLen);
        n += isrLen;
        for (uint32_t k = 0; k < drops.run[r].count; k++) burst.add(line, n);
    }
}

} // namespace

void initControlChannels() {
    if (s_ready.load(std::memory_order_acquire)) return;
    Control_InitAnswerText();
    for (int i = 0; i < CONTROL_CHANNELS; i++) {
        ControlChannel &ch = s_channels[i];
        ch.type = CHANNEL_FREE;
        ch.handle = 0;
        pipe_init(&ch.ring, ch.buffer, CONTROL_RING_SIZE);
        ch.lastValidTick.store(0, std::memory_order_relaxed);
        ch.generation.store(0, std::memory_order_relaxed);
        ch.written = 0;
        ch.taken = 0;
        ch.released.store(0, std::memory_order_relaxed);
        ch.markHead = 0;
        ch.markCount = 0;
        s_rx[i] = ChannelRx{};
    }
    s_current = 0;
    s_peer = kNobody;
    s_ready.store(true, std::memory_order_release);
}

void Control_ResetState() {
    std::lock_guard<std::mutex> g(s_lock);
    s_ready.store(false, std::memory_order_release);
    memset(s_request, 0, sizeof s_request);
    memset(s_answer, 0, sizeof s_answer);
    s_current = 0;
    s_peer = kNobody;
}

uint8_t findChannel(uint32_t type, uint64_t handle) {
    for (uint8_t i = 0; i < CONTROL_CHANNELS; i++) {
        if (s_channels[i].type == type && s_channels[i].handle == handle) return i;
    }
    return CONTROL_NO_CHANNEL;
}

uint8_t getFreeChannel(uint32_t type, uint64_t handle) {
    uint8_t pick = CONTROL_NO_CHANNEL;
    for (uint8_t i = 0; i < CONTROL_CHANNELS && pick == CONTROL_NO_CHANNEL; i++) {
        if (s_channels[i].type == CHANNEL_FREE) pick = i;
    }
    if (pick == CONTROL_NO_CHANNEL) {
        uint32_t now = Sys_GetTickMs();
        uint32_t oldest = 0;
        pick = 0;
        for (uint8_t i = 0; i < CONTROL_CHANNELS; i++) {
            uint32_t last = s_channels[i].lastValidTick.load(std::memory_order_relaxed);
            uint32_t age = now >= last ? now - last : now - last - 1u;
            if (age > oldest) {
                oldest = age;
                pick = i;
            }
        }
    }
    return bindRecord(s_channels[pick], type, handle) ? pick : uint8_t(CONTROL_NO_CHANNEL);
}

void IsrReceiveBuffer(uint32_t type, uint64_t handle, const uint8_t *bytes, uint32_t length) {
    if (!s_ready.load(std::memory_order_acquire)) return; /* no records yet */
    uint8_t index;
    bool bound = false;
    uint32_t stored = 0;
    DropRuns drops;
    {
        std::lock_guard<std::mutex> g(s_lock);
        index = findChannel(type, handle);
        if (index == CONTROL_NO_CHANNEL) {
            index = getFreeChannel(type, handle);
            bound = index != CONTROL_NO_CHANNEL;
        }
        if (index != CONTROL_NO_CHANNEL) {
            /* Every byte is offered to the ring; one that does not fit is
             * dropped, and the ring's line for it goes out with the rest. */
            ControlChannel &ch = s_channels[index];
            for (uint32_t i = 0; i < length; i++) {
                int full = pipe_write_quiet(&ch.ring, bytes[i]);
                if (full) {
                    drops.add(full);
                } else {
                    stored++;
                }
            }
            ch.written += stored;
        } else {
            drops.add(0, length); /* no record can take this peer now */
        }
    }
    if (stored > 0) LoopWake_Raise(); /* the main loop serves the bytes now */
    /* Printed outside the lock: the other receive thread need not wait. */
    if (bound || drops.total > 0) logHandOver(bound, index, type, handle, drops);
}

int parseFrameByte(uint8_t c) {
    ChannelRx &rx = s_rx[s_current];
    if (c == '<') rx.state = RX_IDLE;
    switch (rx.state) {
    case RX_IDLE:
        rx.count = 0;
        rx.state = RX_HEADER;
        [[fallthrough]];
    case RX_HEADER:
        rx.text[rx.count] = char(c);
        if (c == uint8_t("<T"[rx.count])) {
            if (++rx.count == 2) rx.state = RX_BODY;
        } else {
            rx.state = RX_IDLE;
        }
        return 1;
    case RX_BODY:
        rx.text[rx.count++] = char(c);
        if (rx.count == CONTROL_FRAME_LEN - 1) rx.state = RX_END;
        return 1;
    default: /* RX_END */
        rx.text[CONTROL_FRAME_LEN - 1] = char(c);
        rx.count = CONTROL_FRAME_LEN;
        rx.state = RX_IDLE;
        return 0;
    }
}

void pollControlChannels() {
    if (!s_ready.load(std::memory_order_acquire)) return;
    for (uint8_t index = 0; index < CONTROL_CHANNELS; index++) {
        /* An update's blocks come first; the others' rings wait. */
        if (Update_IsBusy() && index != Update_GetChannel()) continue;
        s_current = index;
        s_peer = kNobody;
        ControlChannel &ch = s_channels[index];
        ChannelRx &rx = s_rx[index];
        /* The frames waiting now; what arrives while they are handled waits
         * for the next poll (at once, as the loop is woken), so a peer that
         * sends faster than its frames are handled cannot hold the others
         * off. */
        const uint64_t waitingEnd = ch.taken + ringWaiting(ch);
        for (;;) {
            bool complete = false;
            uint8_t c;
            while (ch.taken < waitingEnd && pipe_read(&ch.ring, &c)) {
                ch.taken++;
                if (parseFrameByte(c) == 0) {
                    complete = true;
                    break;
                }
            }
            if (!complete) break; /* a partial frame waits for the next turn */
            noteFramePeer(ch);
            rx.text[CONTROL_FRAME_LEN] = 0;
            /* Decoded first, so that a NAK names this frame's address,
             * sequence and command. */
            decodeFrameBody(rx.text, s_request);
            if (rx.text[CONTROL_FRAME_LEN - 1] != '>') {
                /* Dropped after its NAK: the peer must not see a success
                 * follow the refusal. */
                sendNak();
                printf("error end:%s\r\n", rx.text);
                continue;
            }
            if (!checkFrameSum(s_request)) {
                sendNak();
                printf("error checksum:%s:%d\r\n", rx.text, int(rx.count));
                break; /* the rest of the ring waits for the next turn */
            }
            if (s_peer.generation == ch.generation.load(std::memory_order_relaxed)) {
                /* Only the record's present owner earns it a fresh age. */
                ch.lastValidTick.store(Sys_GetTickMs(), std::memory_order_relaxed);
            }
            dispatchCommand();
        }
        std::lock_guard<std::mutex> g(s_lock);
        ch.released.store(ch.taken, std::memory_order_release);
        pruneMarks(ch);
    }
    s_peer = kNobody;
}

uint32_t readPayload(uint8_t *buffer, uint32_t n, uint32_t tries) {
    uint32_t empties = 0;
    return takePayload(buffer, n, tries, &empties);
}

uint32_t readPayloadChecked(uint8_t *buffer, uint32_t n, uint32_t tries) {
    uint32_t empties = 0;
    uint32_t got = takePayload(buffer, n, tries, &empties);
    if (got < n) return got;
    uint8_t sum;
    if (takePayload(&sum, 1, tries, &empties) != 1) return 0; /* only the sum is missing */
    uint32_t expect = 0;
    for (uint32_t i = 0; i < n; i++) expect += buffer[i];
    if (uint8_t(expect) != sum) {
        printf("re checksum error\r");
        return 0;
    }
    return n;
}

uint8_t *Control_GetRequest() {
    return s_request;
}

uint8_t *Control_GetAnswer() {
    return s_answer;
}

uint8_t Control_GetCurrentChannel() {
    return s_current;
}

const ControlPeer *Control_GetCurrentPeer() {
    return &s_peer;
}

ControlChannelInfo Control_GetChannelInfo(uint8_t index) {
    ControlChannelInfo info = {CHANNEL_FREE, 0, 0, 0};
    if (index >= CONTROL_CHANNELS || !s_ready.load(std::memory_order_acquire)) return info;
    std::lock_guard<std::mutex> g(s_lock);
    ControlChannel &ch = s_channels[index];
    info.type = ch.type;
    info.handle = ch.handle;
    info.lastValidTick = ch.lastValidTick.load(std::memory_order_relaxed);
    info.pending = CONTROL_RING_SIZE - 1 - ringFree(ch);
    return info;
}
