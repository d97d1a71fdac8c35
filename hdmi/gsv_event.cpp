/*
 * The board's event policy. The outputs always work with full sink
 * capabilities (every transmitter reset asks for the defaults), so the
 * sink EDID is read only when the test switch changes that policy.
 */
#include "hdmi/gsv_event.h"

#include "hdmi/av_action.h"
#include "hdmi/av_edid.h"
#include "hdmi/av_edid_sink.h"
#include "hdmi/av_pool.h"
#include "core/settings.h"

/* A build for checking sink EDIDs starts with the switch on. */
#ifndef MIXCORE_SINK_EDID_READ
#define MIXCORE_SINK_EDID_READ 0
#endif
static uint8_t s_read_sink_edid = MIXCORE_SINK_EDID_READ;
static GsvEventObserver s_observer;

void GsvSetSinkEdidRead(uint8_t on) {
    s_read_sink_edid = on ? 1 : 0;
}

void GsvEventResetState() {
    s_read_sink_edid = 0;
    s_observer = nullptr;
    AvEdidSinkResetState();
}

void GsvSetEventObserver(GsvEventObserver fn) {
    s_observer = fn;
}

AvStatus GsvHandleEvent(AvPort *port, uint32_t id, uint32_t arg1, uint32_t arg2) {
    (void)arg1;
    (void)arg2;
    if (id > 15) return AvNotFound;
    if (s_observer) s_observer(port, id);
    if (!port) return AvOk;
    switch (id) {
    case AvEventTxSetHdmiMode: {
        int chip = port->Device ? port->Device->Index : 0;
        AvUapiPrintf("tx[%d]Set HDMI mode", chip);
        /* Output chips 5 and 6 are outputs 0 and 1. Applying the setting
         * sends the AVI InfoFrame again. */
        if (port->TxStatus) port->TxStatus->HdmiMode = Output_GetHdmiMode(chip - 5);
        AvActHdmiModeApply(port);
        break;
    }
    case AvEventTxStatusReset:
        if (port->TxStatus) port->TxStatus->UseDefaultCaps = s_read_sink_edid ? 0 : 1;
        break;
    case AvEventRxEdidMissing:
        /* The main thread may mark the EDID unwritten at any time. */
        if (port->RxStatus && __atomic_load_n(&port->RxStatus->EdidState, __ATOMIC_RELAXED) != 5) {
            GsvGenerateRxEdid(port);
            __atomic_store_n(&port->RxStatus->EdidState, 5u, __ATOMIC_RELAXED);
        }
        break;
    case AvEventTxDefaultEdid:
        if (port->TxStatus) port->TxStatus->SinkCaps = 0xFFFFFFFFu;
        break;
    case AvEventTxSinkEdid: GsvReadTxEdid(port); break;
    default: break;
    }
    return AvOk;
}
