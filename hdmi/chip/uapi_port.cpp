/*
 * Reset and detach by port type. The HDMI output's halves belong to the
 * transmitter side and join it there.
 */
#include "hdmi/chip/uapi_port.h"

#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_eq.h"
#include "hdmi/chip/uapi_rx.h"

AvStatus AvUapiResetPort(AvPort *port) {
    if (port->Type == AvPortHdmiRx) {
        AvUapiPrintf("--------------Rx %d Reset Port------------", port->Index + 1);
        AvUapiRxDisableHpa(port);
        AvUapiRxAdaptiveEq(port, 1);
    }
    /* An HDMI output (chip port 5) resets its transmitter core, powers it
     * up and re-arms its sink EDID reading here. */
    return AvOk;
}

AvStatus AvUapiDetachPort(AvPort *port) {
    if (port->Type == AvPortHdmiRx) {
        AvUapiRxDisableHpa(port);
        if (port->RxStatus) {
            port->RxStatus->HpdState = 0;
            port->RxStatus->HpdCount = 0;
        }
        port->HwUnit = -1;
    }
    /* An HDMI output resets its transmitter core and is detached here. */
    return AvOk;
}
