/*
 * Serial ports: port 0 (/dev/ttyS8) carries the front-panel controller and
 * control-protocol requests, port 1 (/dev/ttyS5) the Bluetooth module.
 * Port 0 has a receive thread that hands every block it reads to the one
 * receiver installed at start-up (the control channel and the panel link
 * share the line; the driver does not know their protocols); port 1 is
 * polled by the Bluetooth driver.
 */
#pragma once

#include <cstddef>
#include <cstdint>

enum {
    UART_PORTS = 3,
    UART_RX_BLOCK = 20480,
    UART_IDLE_WAIT_MS = 100, /* an idle or hung-up line is looked at this often */
};

void UARTInit(int port);
void UARTSendBuffer(int port, const uint8_t *buf, int len);
int UARTWrite(int port, const uint8_t *buf, int len);
int UARTRead(int port, uint8_t *buf, int len);
/* which: 0 the output queue, 1 the input queue, anything else both. */
void UARTFlush(int port, int which);

int serial_open(const char *path);
int serial_set(int fd, int baud, int data_bits, char parity, int stop_bits);
int serial_read(int fd, uint8_t *buf, int len);
int serial_write(int fd, const uint8_t *buf, int len);

/* Who takes port 0's received blocks, from the receive thread. */
using UartReceiver = void (*)(int port, const uint8_t *bytes, uint32_t count);
/* Installed at start-up, before UARTInit(0); null: blocks are dropped. */
void UART_SetReceiver(UartReceiver rx);

/* The receive thread's body; it never returns. */
void *uart_receive_fun(void *port);
/* One received block of port `port`, as the receive thread hands it on:
 * dropped while the main thread is busy, else given to the receiver.
 * Returns 1 when delivered. */
int uartDeliverBlock(int port, const uint8_t *bytes, int count);
/* Closes the ports without a receive thread (1 and 2) and forgets their
 * descriptors (tests: a fresh board). */
void UART_ResetState();
/* The descriptor of a port (-1 when its open failed). */
int UART_GetFd(int port);
