/*
 * The board's event policy. The outputs always work with full sink
 * capabilities (every transmitter reset asks for the defaults), so the
 * sink EDID is read only when that policy is changed.
 */
#include "hdmi/gsv_event.h"

#include "hdmi/av_pool.h"

AvStatus GsvHandleEvent(AvPort *port, uint32_t id, uint32_t arg1, uint32_t arg2) {
    (void)arg1;
    (void)arg2;
    if (id > 15) return AvNotFound;
    if (!port) return AvOk;
    switch (id) {
    case AvEventTxSetHdmiMode:
        AvUapiPrintf("tx[%d]Set HDMI mode", port->Device ? port->Device->Index : 0);
        /* The output's HDMI/DVI setting is taken over and re-applied here
         * once the output settings and the port actions are built. */
        break;
    case AvEventTxStatusReset:
        if (port->TxStatus) port->TxStatus->UseDefaultCaps = 1;
        break;
    case AvEventRxEdidMissing:
        /* The input EDID is composed and written here (EdidState then 5)
         * once the EDID composer is built; until then it stays unwritten. */
        break;
    case AvEventTxDefaultEdid:
        if (port->TxStatus) port->TxStatus->SinkCaps = 0xFFFFFFFFu;
        break;
    case AvEventTxSinkEdid:
        /* The sink EDID is read and decoded here once the EDID handling is
         * built. */
        break;
    default: break;
    }
    return AvOk;
}
