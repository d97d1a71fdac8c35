/*
 * Control protocol benchmarks.
 *
 * In-process: frames per second through the hand-over, the receive state
 * machine, the poll and the dispatcher, (a) for frames that nothing answers
 * (command 119: the path alone) and (b) for a query answered on UDP with its
 * two listener copies (three real sends per frame).
 *
 * Real process: mixcore-sim in a private network with an echo server beside
 * it, both asked the same way in the same run, so the figures carry the
 * machine's own loopback cost next to them (echo_*, and mixcore's figure
 * over the echo's). Latency as clients behave: back to back (the next
 * request when the answer comes), with random gaps between, and at fixed
 * rates that do not wait for answers. Then a flood at 10, 20 and 40 k
 * requests a second from one peer for 2 s: answered throughput and loss, a
 * well-behaved peer's questions meanwhile, and what the flood added to
 * mixcore's log.
 */
#include "bench/bench_root.h"
#include "control/channels.h"
#include "control/udp_server.h"
#include "sim/sim.h"
#include "tests/e2e/harness.h"

/* Benchmark binaries are one source file each: the harness comes along. */
#include "tests/e2e/harness.cpp"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/* A fresh simulated board and private network, once for the process. */
bool setUpInProcess() {
    static bool done = false, ok = false;
    if (done) return ok;
    done = true;
    std::string why;
    ok = EnterFreshNetwork(&why);
    if (!ok) fprintf(stderr, "no private network: %s\n", why.c_str());
    sim_start_test(BenchRoot("control"));
    initControlChannels();
    if (ok) udp_server_open();
    return ok;
}

/* As many frames as one ring holds. */
std::string batchOf(const std::string &frame) {
    std::string batch;
    while (batch.size() + frame.size() <= CONTROL_RING_SIZE - 1) batch += frame;
    return batch;
}

void runBatches(benchmark::State &state, const std::string &frame, uint64_t handle) {
    const std::string batch = batchOf(frame);
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(batch.data());
    const int64_t frames = int64_t(batch.size() / frame.size());
    for (auto _ : state) {
        IsrReceiveBuffer(CHANNEL_UDP, handle, bytes, uint32_t(batch.size()));
        sim_cost_us(1); /* the virtual clock must not stand still */
        pollControlChannels();
    }
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations() * frames), benchmark::Counter::kIsRate);
}

void BM_ParseDispatchUnanswered(benchmark::State &state) {
    setUpInProcess();
    runBatches(state, Request(0, 1, 119, 0), uint64_t(40000) << 32 | 0x0100007Fu);
}
BENCHMARK(BM_ParseDispatchUnanswered);

void BM_ParseDispatchAnsweredOnUdp(benchmark::State &state) {
    if (!setUpInProcess()) {
        state.SkipWithError("needs a private network namespace");
        return;
    }
    /* Answers and copies pile up and are dropped by the kernel; listeners are
     * bound so the copies cost what they cost on the device. */
    UdpPeer peer, l1001(1001), l1002(1002);
    runBatches(state, Request(0, 1, 0x6a, 3), peer.handle());
}
BENCHMARK(BM_ParseDispatchAnsweredOnUdp);

/* ---- the real process ---- */

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

/* Answers everything to its sender, from a thread of its own. */
class EchoServer {
  public:
    EchoServer() {
        if (!sock_.ok()) return;
        thread_ = std::thread([this] {
            char buf[65536];
            while (!stop_.load(std::memory_order_relaxed)) {
                struct pollfd p = {sock_.fd(), POLLIN, 0};
                if (poll(&p, 1, 100) != 1) continue;
                struct sockaddr_in from;
                socklen_t len = sizeof from;
                ssize_t n = recvfrom(sock_.fd(), buf, sizeof buf, 0,
                                     reinterpret_cast<struct sockaddr *>(&from), &len);
                if (n > 0)
                    sendto(sock_.fd(), buf, size_t(n), 0,
                           reinterpret_cast<struct sockaddr *>(&from), len);
            }
        });
    }
    ~EchoServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    uint16_t port() const { return sock_.port(); }

  private:
    UdpPeer sock_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

/* One mixcore-sim for the process, in a private network, with the two
 * listeners bound (so their copies cost what they do on the device) and the
 * echo server beside it. */
struct Rig {
    Rig() {
        if (!EnterFreshNetwork(&why)) return;
        l1001 = std::make_unique<UdpPeer>(1001);
        l1002 = std::make_unique<UdpPeer>(1002);
        if (!sim.Start()) {
            why = sim.error();
            return;
        }
        /* Start-up is not what is measured: it ends with the reports of
         * the inputs' "no signal" (the last, input 4's) and of the selected
         * layer (117/27). */
        bool inputs = false, layer = false;
        for (Clock::time_point t0 = Clock::now();
             !(inputs && layer) && msBetween(t0, Clock::now()) < 5000;) {
            std::string n = l1001->Recv(500);
            inputs = inputs || n == Notification(115, 1, 4, 127, 0);
            layer = layer || n.compare(0, 10, "<F0100751b") == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); /* and their log lines */
        echo = std::make_unique<EchoServer>();
        ok = echo->port() != 0;
        if (!ok) why = "no echo server";
    }
    SimProcess sim;
    std::unique_ptr<UdpPeer> l1001, l1002;
    std::unique_ptr<EchoServer> echo;
    bool ok = false;
    std::string why;
};

Rig *rig(benchmark::State &state) {
    static Rig r;
    if (!r.ok) {
        state.SkipWithError(r.why.c_str());
        return nullptr;
    }
    return &r;
}

/* A silent query (106 sub 3) with a 16-bit id in address and sequence. */
std::string query(uint16_t id) {
    return Request(uint8_t(id >> 8), uint8_t(id), 0x6a, 3);
}
/* The id of an answer from mixcore or of the echo of a query; -1 if it is
 * neither. */
int idOf(const std::string &d) {
    if (d.size() != 19 || d[0] != '<' || (d[1] != 'F' && d[1] != 'T')) return -1;
    if (d.compare(6, 4, "6a03") != 0) return -1;
    return int(strtoul(d.substr(2, 4).c_str(), nullptr, 16));
}

void bigReceiveBuffer(const UdpPeer &p) {
    int size = 4 << 20;
    if (setsockopt(p.fd(), SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        setsockopt(p.fd(), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

struct Series {
    std::vector<double> ms; /* answered requests, sorted */
    size_t sent = 0;
    double at(double q) const {
        return ms.empty() ? 0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))];
    }
};

/* The next request when the answer has come (or after 1 s without one),
 * after a gap drawn from gap_us (none when null). */
Series closedLoop(uint16_t port, int n, std::uniform_int_distribution<int> *gap_us) {
    UdpPeer peer;
    std::mt19937 rng(12345);
    Series s;
    for (int k = 0; k < n; k++) {
        if (gap_us) std::this_thread::sleep_for(std::chrono::microseconds((*gap_us)(rng)));
        const uint16_t id = uint16_t(k);
        Clock::time_point t0 = Clock::now();
        peer.Send(query(id), port);
        s.sent++;
        for (;;) {
            int left = 1000 - int(msBetween(t0, Clock::now()));
            std::string got = left > 0 ? peer.Recv(left) : std::string();
            if (got.empty()) break;
            if (idOf(got) == id) {
                s.ms.push_back(msBetween(t0, Clock::now()));
                break;
            }
        }
    }
    std::sort(s.ms.begin(), s.ms.end());
    return s;
}

/* `n` requests at `rate` a second that do not wait for answers; a second
 * peer meanwhile asks one question every 10 ms and waits for its answer
 * (`good`, when asked for). */
Series openLoop(uint16_t port, double rate, int n, Series *good = nullptr) {
    UdpPeer peer;
    bigReceiveBuffer(peer);
    /* Ids are 16 bits: an answer belongs to the latest request sent with
     * its id (the one 65536 before was answered long ago or lost). */
    const size_t count = size_t(n);
    std::vector<Clock::time_point> sent_at(count), got_at(count);
    std::vector<char> got(count, 0);
    std::atomic<int> sent_count{0};
    std::atomic<bool> stop{false};
    std::thread rx([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            std::string d = peer.Recv(20);
            int id = idOf(d);
            int last = sent_count.load(std::memory_order_acquire) - 1;
            if (id < 0 || last < 0) continue;
            int k = last - ((last - id) & 0xFFFF);
            if (k >= 0 && !got[size_t(k)]) {
                got_at[size_t(k)] = Clock::now();
                got[size_t(k)] = 1;
            }
        }
    });
    std::thread asker;
    std::atomic<bool> asking{good != nullptr};
    if (good) {
        asker = std::thread([&] {
            UdpPeer p;
            for (uint16_t id = 0; asking.load(); id++) {
                Clock::time_point t0 = Clock::now();
                p.Send(query(id), port);
                good->sent++;
                for (;;) {
                    int left = 500 - int(msBetween(t0, Clock::now()));
                    std::string d = left > 0 ? p.Recv(left) : std::string();
                    if (d.empty()) break;
                    if (idOf(d) == id) {
                        good->ms.push_back(msBetween(t0, Clock::now()));
                        break;
                    }
                }
                std::this_thread::sleep_until(t0 + std::chrono::milliseconds(10));
            }
        });
    }
    /* Sent in 1 ms slots: the pace holds without a timer per datagram. */
    const Clock::time_point start = Clock::now();
    Series s;
    for (int k = 0; k < n; k++) {
        Clock::time_point due =
            start + std::chrono::microseconds(int64_t(double(k) * 1e6 / rate) / 1000 * 1000);
        if (due > Clock::now()) std::this_thread::sleep_until(due);
        sent_at[size_t(k)] = Clock::now();
        sent_count.store(k + 1, std::memory_order_release);
        if (peer.Send(query(uint16_t(k)), port)) s.sent++;
    }
    asking = false;
    if (asker.joinable()) asker.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
    rx.join();
    for (int k = 0; k < n; k++) {
        if (got[size_t(k)]) s.ms.push_back(msBetween(sent_at[size_t(k)], got_at[size_t(k)]));
    }
    std::sort(s.ms.begin(), s.ms.end());
    if (good) std::sort(good->ms.begin(), good->ms.end());
    return s;
}

void report(benchmark::State &state, const Series &mix, const Series &echo) {
    state.counters["median_ms"] = mix.at(0.5);
    state.counters["p99_ms"] = mix.at(0.99);
    state.counters["max_ms"] = mix.ms.empty() ? 0 : mix.ms.back();
    state.counters["echo_median_ms"] = echo.at(0.5);
    state.counters["echo_p99_ms"] = echo.at(0.99);
    state.counters["x_echo_median"] = echo.at(0.5) > 0 ? mix.at(0.5) / echo.at(0.5) : 0;
    state.counters["x_echo_p99"] = echo.at(0.99) > 0 ? mix.at(0.99) / echo.at(0.99) : 0;
    state.counters["lost"] = double(mix.sent - mix.ms.size());
    state.counters["requests"] = double(mix.sent);
}

void BM_UdpLatencyBackToBack(benchmark::State &state) {
    Rig *r = rig(state);
    if (!r) return;
    for (auto _ : state) {
        Series echo = closedLoop(r->echo->port(), 3000, nullptr);
        Series mix = closedLoop(1000, 3000, nullptr);
        report(state, mix, echo);
    }
}
BENCHMARK(BM_UdpLatencyBackToBack)->Iterations(1)->Unit(benchmark::kMillisecond);

/* Gaps of 0 to 5 ms: requests land at every point of a main-loop turn. */
void BM_UdpLatencyRandomGaps(benchmark::State &state) {
    Rig *r = rig(state);
    if (!r) return;
    std::uniform_int_distribution<int> gap(0, 5000);
    for (auto _ : state) {
        Series echo = closedLoop(r->echo->port(), 1000, &gap);
        Series mix = closedLoop(1000, 1000, &gap);
        report(state, mix, echo);
    }
}
BENCHMARK(BM_UdpLatencyRandomGaps)->Iterations(1)->Unit(benchmark::kMillisecond);

/* Open loop at a fixed rate a second, for 2 s. */
void BM_UdpLatencyFixedRate(benchmark::State &state) {
    Rig *r = rig(state);
    if (!r) return;
    const double rate = double(state.range(0));
    const int n = int(rate * 2);
    for (auto _ : state) {
        Series echo = openLoop(r->echo->port(), rate, n);
        Series mix = openLoop(1000, rate, n);
        report(state, mix, echo);
    }
}
BENCHMARK(BM_UdpLatencyFixedRate)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

/* Datagrams the kernel dropped at mixcore's socket (port 1000) because its
 * receive queue was full, from the network's socket table. */
double socketDrops(pid_t pid) {
    FILE *f = fopen(("/proc/" + std::to_string(pid) + "/net/udp").c_str(), "r");
    if (!f) return -1;
    char line[512];
    double drops = -1;
    while (fgets(line, sizeof line, f)) {
        unsigned local_port;
        if (sscanf(line, " %*d: %*x:%x", &local_port) != 1 || local_port != 1000) continue;
        for (char *tok = strtok(line, " \n"); tok; tok = strtok(nullptr, " \n")) drops = atof(tok);
    }
    fclose(f);
    return drops;
}

/* One peer floods for 2 s at the rate (the echo server first, for the
 * machine's own figure); another asks one question every 10 ms. What the flood wrote to the log is
 * counted by line: the lines the channels and their rings print for what they drop and bind, and
 * any other. */
void BM_UdpFloodFromOnePeer(benchmark::State &state) {
    Rig *r = rig(state);
    if (!r) return;
    const double rate = double(state.range(0));
    for (auto _ : state) {
        Series echo = openLoop(r->echo->port(), rate, int(rate * 2));
        const size_t mark = r->sim.LogSize();
        const double drops0 = socketDrops(r->sim.pid());
        Series good;
        Series flood = openLoop(1000, rate, int(rate * 2), &good);
        const double drops1 = socketDrops(r->sim.pid());
        std::string grown = r->sim.Log().substr(mark);
        double lines = 0, other = 0;
        for (size_t at = 0; at < grown.size();) {
            size_t nl = grown.find('\n', at);
            if (nl == std::string::npos) nl = grown.size();
            lines++;
            if (grown.compare(at, 24, "IsrReceiveBuffer error: ") != 0 &&
                grown.compare(at, 17, "pipe_write error ") != 0 &&
                grown.compare(at, 19, "getFreeChannel from") != 0)
                other++;
            at = nl + 1;
        }
        state.counters["offered_per_s"] = double(flood.sent) / 2;
        state.counters["answered_per_s"] = double(flood.ms.size()) / 2;
        state.counters["echo_answered_per_s"] = double(echo.ms.size()) / 2;
        state.counters["loss_pct"] =
            100.0 * double(flood.sent - flood.ms.size()) / double(flood.sent);
        state.counters["good_answered_pct"] =
            good.sent ? 100.0 * double(good.ms.size()) / double(good.sent) : 0;
        state.counters["good_median_ms"] = good.at(0.5);
        state.counters["good_p99_ms"] = good.at(0.99);
        state.counters["log_lines"] = lines;
        state.counters["log_other_lines"] = other;
        state.counters["log_kB"] = double(grown.size()) / 1024;
        state.counters["running"] = r->sim.Running() ? 1 : 0;
        state.counters["socket_drops"] = drops1 - drops0;
    }
}
BENCHMARK(BM_UdpFloodFromOnePeer)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
