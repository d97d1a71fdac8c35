/*
 * Device start. The delays the chip needs after its reset pulse and while
 * its PLL calibrates are made of register accesses themselves (the bus is
 * slow enough), so the start runs without sleeping.
 */
#include "hdmi/chip/uapi_dev.h"

#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_reg.h"

// Chips with Index 0 to 6 have a slot; for a higher Index the getter gives null and the setter
// drops the port silently.
enum { DEVICE_SLOTS = 7 };
static AvPort *s_processing_slot[DEVICE_SLOTS];

AvPort *AvUapiGetProcessingSlot(const AvDevice *dev) {
    return dev->Index < DEVICE_SLOTS ? s_processing_slot[dev->Index] : nullptr;
}

void AvUapiSetProcessingSlot(const AvDevice *dev, AvPort *port) {
    if (dev->Index < DEVICE_SLOTS) s_processing_slot[dev->Index] = port;
}

void AvUapiCalibratePll(AvDevice *dev) {
    uint32_t c = AvUapiChipOf(dev);
    // The HDMI output's video select is borrowed for the calibration, so its old value is kept and
    // put back on every way out of the loop.
    uint8_t saved = AvUapiRegBits(c, 0x01, 0x05, 0, 2);
    AvUapiRegSetBits(c, 0x01, 0x05, 0, 2, 4);
    for (int attempt = 0; attempt < 5; attempt++) {
        // These reads only pass time; the next loop polls for 0x20 at most ten times and goes on
        // either way.
        for (int k = 0; k < 15; k++) AvUapiRegGet(c, 0x02, 0x9C);
        for (int k = 0; k < 10 && AvUapiRegGet(c, 0x02, 0x9C) != 0x20; k++) {
        }
        uint8_t result = AvUapiRegGet(c, 0x02, 0x91);
        // A reading of 0x90 ends the tries; 0x96 leads to the three writes and another try, and a
        // fifth miss is not reported.
        if (result >= 0x81 && result <= 0x95) break;
        AvUapiRegPut(c, 0x01, 0xC5, 0xCC);
        AvUapiRegPut(c, 0x01, 0xC6, 0x01);
        AvUapiRegPut(c, 0x01, 0xC5, 0x0C);
    }
    AvUapiRegSetBits(c, 0x01, 0x05, 0, 2, saved);
}

AvStatus AvUapiInitDevice(AvDevice *dev) {
    uint32_t c = AvUapiChipOf(dev);
    AvUapiRegSetBit(c, 0x00, 0xFF, 7, 0);
    AvUapiRegSetBit(c, 0x00, 0xFF, 7, 1);
    // The first pass ends the reset pulse; the other 99 repeat it as the delay.
    for (int k = 0; k < 100; k++) AvUapiRegSetBit(c, 0x00, 0xFF, 7, 0);

    AvUapiPrintf("Gsv2k11 - setting i2c addresses.");
    for (const AvUapiScriptRow *r = AvUapiStartScript; r->page != 0xFF; r++)
        AvUapiRegPut(c, r->page, r->reg, r->value);
    AvUapiCalibratePll(dev);
    // The register is one byte, so only 255 ends the script.
    for (const AvUapiEqScriptRow *r = AvUapiEqScript; r->reg <= 254; r++)
        AvUapiRegPut(c, 0x27, r->reg, r->value);

    // Each chip gets the same whole array, not its own entry.
    dev->Extension = s_processing_slot;
    AvUapiSetProcessingSlot(dev, nullptr);
    return AvOk;
}
