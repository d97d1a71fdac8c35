/*
 * The serial number in vendor storage: round trip through the model, the
 * 92-byte bound on both directions, and the failure paths (buffer zeroed,
 * descriptor closed).
 */
#include "core/vendor_storage.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <cstring>
#include <string>
#include <vector>

// Writes and reads the serial number through a model of the vendor storage. Text commands to the
// model set and inspect item 1 from outside, so each direction can be checked without relying on
// the other. Armed faults make the device fail to open, fail a request or report a wrong length.
// After the calls the tests ask the model whether a descriptor was left open.
class VendorStorageTest : public SimTest {
  protected:
    std::string World(const std::string &line) { return sim_world_command(line); }
    bool NoOpenDescriptors() { return World("vendor opens").find("opens=0\n") == 0; }
};

TEST_F(VendorStorageTest, SerialNumberRoundTrips) {
    uint8_t buf[20];
    // The result is the stored length, 16, and not the buffer size. The text is therefore built
    // with an explicit length and needs no terminator.
    EXPECT_EQ(Vendor_ReadSerialNumber(buf, sizeof buf), 16);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(buf), 16), "SIM0000000000001");

    const char *sn = "VX24-0001-0002-00031"; /* 20 bytes */
    EXPECT_EQ(Vendor_WriteSerialNumber(reinterpret_cast<const uint8_t *>(sn), 20), 20);
    EXPECT_NE(World("vendor get 1").find("text=VX24-0001-0002-00031\n"), std::string::npos);
    // Cleared so that the comparison proves the read filled the buffer, not an earlier call.
    memset(buf, 0, sizeof buf);
    EXPECT_EQ(Vendor_ReadSerialNumber(buf, sizeof buf), 20);
    EXPECT_EQ(memcmp(buf, sn, 20), 0);

    uint8_t small[16];
    EXPECT_EQ(Vendor_ReadSerialNumber(small, sizeof small), 16) << "cut to the caller's size";
    EXPECT_EQ(memcmp(small, sn, 16), 0);
    EXPECT_TRUE(NoOpenDescriptors());
}

TEST_F(VendorStorageTest, WriteLengthIsBoundedByTheRequest) {
    struct Case {
        // Up to 92 bytes are stored. A longer number is refused as a whole, not cut, so the item
        // set before the call must still read KEPT.
        size_t len;
        int result;
    } cases[] = {{0, 0}, {1, 1}, {92, 92}, {93, -1}, {4095, -1}};
    std::vector<uint8_t> data(4095, 'S');
    for (const Case &c : cases) {
        World("vendor set 1 KEPT");
        EXPECT_EQ(Vendor_WriteSerialNumber(data.data(), c.len), c.result) << c.len;
        std::string stored = World("vendor get 1");
        if (c.result < 0)
            EXPECT_NE(stored.find("text=KEPT\n"), std::string::npos) << c.len;
        else
            EXPECT_NE(stored.find("len=" + std::to_string(c.len) + "\n"), std::string::npos);
    }
    EXPECT_TRUE(NoOpenDescriptors());
}

TEST_F(VendorStorageTest, ReadNeverCopiesMoreThanTheRequestHolds) {
    World("vendor set 1 " + std::string(92, 'N'));
    std::vector<uint8_t> buf(300, 0xAA);
    sim_fault_arm("vendor", "badlen", 1); /* the storage claims 65535 bytes */
    // The buffer has room for 300 bytes, so the cap of 92 comes from the request and not from the
    // caller. Only 50 bytes were asked of the storage, so bytes 50 to 91 arrive as zeros although
    // the result counts them.
    EXPECT_EQ(Vendor_ReadSerialNumber(buf.data(), buf.size()), 92);
    EXPECT_EQ(buf[49], 'N') << "the 50 bytes asked for";
    EXPECT_EQ(buf[91], 0);
    EXPECT_EQ(buf[92], 0xAA) << "nothing past the request's data is copied";
}

TEST_F(VendorStorageTest, FailuresZeroTheBufferAndCloseTheDevice) {
    const uint8_t sn[4] = {'A', 'B', 'C', 'D'};
    struct Case {
        // The open and ioctl faults are armed twice, once for the read and once for the write that
        // follows it.
        const char *what;
        void (*arm)();
        const char *message;
    } cases[] = {
        {"open", [] { sim_fault_arm("vendor", "open", 2); }, "open sn file fail"},
        {"ioctl", [] { sim_fault_arm("vendor", "ioctl", 2); }, "read sn error -1"},
        {"missing", [] { sim_world_command("vendor erase 1"); }, "read sn error -1"},
    };
    for (const Case &c : cases) {
        World("vendor set 1 KEPT");
        c.arm();
        uint8_t buf[20];
        // A non-zero fill makes it visible that a failed read clears the whole buffer.
        memset(buf, 0xAA, sizeof buf);
        EXPECT_EQ(Vendor_ReadSerialNumber(buf, sizeof buf), -1) << c.what;
        for (uint8_t b : buf) ASSERT_EQ(b, 0) << c.what;
        EXPECT_NE(Output().find(c.message), std::string::npos) << c.what;
        // A missing item makes only the read fail. Writing would simply create it, so this case
        // has no failing write to check.
        if (strcmp(c.what, "missing") != 0) {
            EXPECT_EQ(Vendor_WriteSerialNumber(sn, sizeof sn), -1) << c.what;
            EXPECT_NE(World("vendor get 1").find("text=KEPT\n"), std::string::npos) << c.what;
        }
        EXPECT_TRUE(NoOpenDescriptors()) << c.what;
    }
    EXPECT_NE(Output().find("write sn error -1"), std::string::npos);
}
