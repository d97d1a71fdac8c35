/*
 * The transmitter entries the EDID handling calls, until the transmitter
 * side of the chip layer (its DDC master, the HDMI/DVI and scrambling
 * registers) takes their place: no sink EDID can be read yet, and the
 * settings do no chip work.
 */
#include "hdmi/av_uapi_tx.h"

#include <cstring>

AvStatus AvUapiTxReadEdid(AvPort *port, uint8_t *buf, uint16_t len) {
    (void)port;
    if (buf) memset(buf, 0, len);
    return AvError;
}

AvStatus AvUapiTxSetHdmiMode(AvPort *port) {
    (void)port;
    return AvOk;
}

AvStatus AvUapiTxSetScramble(AvPort *port) {
    (void)port;
    return AvOk;
}
