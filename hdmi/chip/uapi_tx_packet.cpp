/*
 * The transmitter's packet switches and AVI InfoFrame, until the packet
 * memory and the colour side of the chip layer take their place: no packet
 * is sent yet, so switching them does no chip work.
 */
#include "hdmi/chip/uapi_tx_packet.h"

AvStatus AvUapiTxEnablePackets(AvPort *port, uint16_t mask, uint8_t mode) {
    (void)port;
    (void)mask;
    (void)mode;
    return AvOk;
}

AvStatus AvUapiTxSetAvi(AvPort *port, const uint8_t *packet, uint8_t enable) {
    (void)port;
    (void)packet;
    (void)enable;
    return AvOk;
}
