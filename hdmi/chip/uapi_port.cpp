/*
 * Reset and detach by port type.
 */
#include "hdmi/chip/uapi_port.h"

#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_eq.h"
#include "hdmi/chip/uapi_reg.h"
#include "hdmi/chip/uapi_rx.h"
#include "hdmi/chip/uapi_tx.h"

// Branches on the port's type, and a type neither routine handles returns AvOk untouched. Reset
// acts only on the output whose index is AvIndexHdmiTx, while detach takes any output. Detaching
// leaves HwUnit at -1.
AvStatus AvUapiResetPort(AvPort *port) {
    if (port->Type == AvPortHdmiRx) {
        AvUapiPrintf("--------------Rx %d Reset Port------------", port->Index + 1);
        AvUapiRxDisableHpa(port);
        AvUapiRxAdaptiveEq(port, 1);
    }
    if (port->Type == AvPortHdmiTx && port->Index == AvIndexHdmiTx) {
        AvUapiTxCoreReset(port);
        AvUapiTxPowerUp(port);
        /* Re-arms the chip's sink EDID fetch. */
        AvUapiRegSetBits(AvUapiChipOf(port), 0x70, 0xC9, 0, 3, 15);
    }
    return AvOk;
}

AvStatus AvUapiDetachPort(AvPort *port) {
    if (port->Type == AvPortHdmiRx) {
        AvUapiRxDisableHpa(port);
        if (port->RxStatus) {
            port->RxStatus->HpdState = 0;
            port->RxStatus->HpdCount = 0;
        }
        // Set after the hot-plug call, since AvUapiRxDisableHpa pulses page 0x20 register 0xBE
        // only while HwUnit is still 0.
        port->HwUnit = -1;
    }
    if (port->Type == AvPortHdmiTx) {
        AvUapiTxCoreReset(port);
        port->HwUnit = -1;
    }
    return AvOk;
}
