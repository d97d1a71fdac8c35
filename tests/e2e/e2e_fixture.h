/*
 * The gtest fixture of the end-to-end tests: each test in a fresh network
 * namespace, with the two loopback listeners (ports 1001, 1002) bound before
 * mixcore-sim starts so no notification is missed; the output format report
 * of the power-on is taken off both before the test begins. A failing test
 * prints the tail of mixcore's log and keeps its directory.
 */
#pragma once

#include "tests/e2e/harness.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

class E2ETest : public ::testing::Test {
  protected:
    /* Subclasses may change options_ in their constructor. */
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(EnterFreshNetwork(&why)) << why;
        listener1001_ = std::make_unique<UdpPeer>(1001);
        listener1002_ = std::make_unique<UdpPeer>(1002);
        ASSERT_TRUE(listener1001_->ok() && listener1002_->ok()) << "cannot bind 1001/1002";
        ASSERT_TRUE(sim_.Start(options_)) << sim_.error() << "\n" << LogTail();
        if (options_.wait_ready) {
            /* The power-on reports the output format (116/1, value high 1) to both. */
            for (UdpPeer *l : {listener1001_.get(), listener1002_.get()}) {
                std::string n = l->Recv(3000);
                ASSERT_EQ(n.size(), 19u) << "no format report at power-on";
                EXPECT_EQ(n.substr(0, 12), "<F0100740100") << n;
                EXPECT_EQ(n.substr(14, 2), "01") << n;
            }
        }
    }

    void TearDown() override {
        if (HasFailure()) {
            sim_.KeepFiles(true);
            fprintf(stderr, "mixcore-sim files kept in %s; log tail:\n%s\n", sim_.dir().c_str(),
                    LogTail().c_str());
        }
        sim_.Stop();
    }

    std::string LogTail(size_t bytes = 3000) const {
        std::string log = sim_.Log();
        return log.size() > bytes ? log.substr(log.size() - bytes) : log;
    }

    /* Power-on reports every input's "no signal" and, 50 ms after the
     * multiview borders, the selected layer. Tests that count what the
     * listeners hear wait for these first and start from quiet listeners. */
    void WaitStartupNotices() {
        for (UdpPeer *l : {&L1001(), &L1002()}) {
            bool inputs = false, layer = false;
            while (!(inputs && layer)) {
                std::string n = l->Recv(3000);
                ASSERT_FALSE(n.empty()) << "start-up notifications";
                inputs = inputs || n == Notification(115, 1, 4, 127, 0);
                layer = layer || n.compare(0, 10, "<F0100751b") == 0; /* 117/27 */
            }
        }
    }

    /* A peer selects the 1080p50 output format (116); both outputs then
     * send the AVI InfoFrame with its VIC 31, sent and with a valid
     * checksum. */
    void ExpectBothOutputsSwitchTo1080p50() {
        UdpPeer peer;
        ASSERT_TRUE(peer.ok());
        ASSERT_TRUE(peer.Send(Request(0, 1, 116, 0, 0, 12)));
        EXPECT_EQ(peer.Recv(5000), Answer(0, 1, 116, 0, 0, 12, 0)) << "1080p50 selected";
        for (int j = 0; j < 2; j++) {
            std::string avi;
            for (int waited = 0; waited < 5000; waited += 50) {
                avi = "\n" + sim_.World("sink " + std::to_string(j) + " packet avi");
                if (avi.find("\nvic=31\n") != std::string::npos) break;
                usleep(50000);
            }
            for (const char *kv : {"\nvic=31\n", "\nsent=1\n", "\nchecksum=ok\n"})
                EXPECT_NE(avi.find(kv), std::string::npos) << kv << " on " << j << avi;
        }
    }

    UdpPeer &L1001() { return *listener1001_; }
    UdpPeer &L1002() { return *listener1002_; }

    SimOptions options_;
    SimProcess sim_;
    std::unique_ptr<UdpPeer> listener1001_, listener1002_;
};

/* A test that talks to mixcore as one UDP peer, from quiet listeners on
 * (the power-on notifications taken off first). */
class PeerE2ETest : public E2ETest {
  protected:
    void SetUp() override {
        E2ETest::SetUp();
        if (HasFatalFailure()) return;
        WaitStartupNotices();
        peer_ = std::make_unique<UdpPeer>();
        ASSERT_TRUE(peer_->ok());
    }
    /* Sends a request and waits for its answer; the listeners' copies are
     * drained. */
    std::string AskAndWait(const std::string &request, int timeout_ms = 3000) {
        EXPECT_TRUE(Peer().Send(request));
        std::string a = Peer().Recv(timeout_ms);
        L1001().Drain(20);
        L1002().Drain(20);
        return a;
    }
    /* An FPGA register as the world socket reads it; 0xFFFFFFFF when the
     * read failed. */
    uint32_t FpgaReg(unsigned addr) {
        char line[32];
        snprintf(line, sizeof line, "fpga rd 0x%x", addr);
        std::string out = sim_.World(line);
        size_t at = out.find("value=");
        return at == std::string::npos ? 0xFFFFFFFFu
                                       : uint32_t(std::stoul(out.substr(at + 6, 10), nullptr, 16));
    }
    UdpPeer &Peer() { return *peer_; }
    std::unique_ptr<UdpPeer> peer_;
};
