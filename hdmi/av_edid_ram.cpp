/*
 * The receiver's EDID memory. Page 0x10 is a 256-byte window; page 0x26
 * register 0x7A selects which bank the window reaches (bits 4-6) and
 * registers 0x74, 0x77, 0x7D switch the memory onto the DDC lines.
 */
#include "hdmi/av_edid_ram.h"

#include "hdmi/av_field.h"
#include "hdmi/av_pool.h"

static uint32_t portHandle(const AvPort *port, uint8_t page) {
    return *port->Device->HandleWord | page;
}

AvStatus AvUapiRxWriteEdid(AvPort *port, const uint8_t *edid, uint16_t length) {
    if (!port || !port->Device || !edid) return AvInvalid;
    AvUapiPrintf("Rx%d Writes EDID RAM1, [255]=0x%x .", port->Index + 1, edid[255]);
    uint32_t ctl = portHandle(port, 0x26), ram = portHandle(port, 0x10);
    AvUapiWriteField(ctl, 0x7A, 0x03, 0, 0);
    AvUapiWriteField(ctl, 0x7A, 0x70, 4, 0);
    AvUapiWriteBytes(ram, 0x00, 256, edid);
    if (length > 256) {
        AvUapiWriteField(ctl, 0x7A, 0x70, 4, 1);
        AvUapiWriteBytes(ram, 0x00, 256, edid + 256);
    }
    return AvOk;
}

AvStatus AvUapiRxEdidHook(AvPort *port, uint32_t value, const void *pointer) {
    (void)port;
    (void)value;
    (void)pointer;
    return AvOk;
}

AvStatus AvUapiRxEnableEdidRam(AvPort *port) {
    if (!port || !port->Device) return AvInvalid;
    uint32_t ctl = portHandle(port, 0x26);
    AvUapiWriteField(ctl, 0x7D, 0x01, 0, 0);
    AvUapiWriteField(ctl, 0x77, 0x04, 2, 1);
    AvUapiWriteField(ctl, 0x74, 0x01, 0, 1);
    return AvOk;
}
