/*
 * Serial port 0's blocks to both of its consumers (see serial_rx.h).
 */
#include "control/serial_rx.h"

#include "control/channels.h"
#include "control/panel_link.h"
#include "core/serial.h"

void SerialRx_Deliver(int port, const uint8_t *bytes, uint32_t count) {
    IsrReceiveBuffer(CHANNEL_SERIAL, uint64_t(port), bytes, count);
    Panel_ReceiveBuffer(CHANNEL_SERIAL, uint64_t(port), bytes, count);
}

void SerialRx_Install() {
    UART_SetReceiver(SerialRx_Deliver);
}
