/*
 * Serial ports over termios: 115200 8N1 raw, reads that return at once.
 *
 * The port-0 receive thread reads whatever the driver holds and hands each
 * block it reads to the receiver installed at start-up, which gives it to
 * both the control channel's ring and the panel link's ring; each consumer
 * keeps the frames meant for it. While
 * the main thread holds the busy flag (changing a preview source or the PIP
 * mode) the bytes are dropped, as the device does: the sender repeats an
 * unanswered request. A line whose far end hangs up is looked at again no
 * more often than an idle one, until a peer opens it anew.
 */
#include "core/serial.h"

#include "board/board.h"
#include "core/sys.h"
#include "core/sys_time.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <termios.h>

struct UartPort {
    const char *path;
    int fd;
};

static std::atomic<UartReceiver> s_receiver{nullptr};

static UartPort s_ports[UART_PORTS] = {
    {"/dev/ttyS8", -1}, {"/dev/ttyS5", -1}, {"/dev/ttyS8", -1}, /* never opened */
};

struct BaudRow {
    int baud;
    speed_t speed;
};
static const BaudRow kBaudTable[] = {
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},     {38400, B38400},
    {57600, B57600}, {115200, B115200}, {460800, B460800}, {1500000, B1500000},
};

int serial_open(const char *path) {
    int fd = board_open(path, O_RDWR | O_NOCTTY | O_NDELAY);
    if (fd < 0) {
        printf("Can't Open Serial Port %s !\r\n", path);
        return -1;
    }
    printf("Open %s ......\r\n", path);
    int r = board_fcntl(fd, F_SETFL, 0);
    if (r < 0) {
        printf("fcntl failed !\r\n");
        board_close(fd);
        return -1;
    }
    printf("fcntl = %d !\r\n", r);
    printf("%s file ID= %d !\r\n", "serial_open", fd);
    return fd;
}

int serial_set(int fd, int baud, int data_bits, char parity, int stop_bits) {
    struct termios oldtio, newtio;
    if (board_tcgetattr(fd, &oldtio) != 0) {
        printf("Can't get old terminal description !: %s\r\n", strerror(errno));
        return -1;
    }
    memset(&newtio, 0, sizeof newtio);
    newtio.c_cflag |= CLOCAL | CREAD;

    const BaudRow *row = nullptr;
    for (const BaudRow &b : kBaudTable) {
        if (b.baud == baud) row = &b;
    }
    if (!row) {
        printf("Don't exist baudRate %d !\r\n", baud);
        return -1;
    }
    cfsetispeed(&newtio, row->speed);
    cfsetospeed(&newtio, row->speed);

    newtio.c_cflag &= ~CSIZE;
    switch (data_bits) {
    case 7: newtio.c_cflag |= CS7; break;
    case 8: newtio.c_cflag |= CS8; break;
    default: printf("Don't exist dataSize %d !\r\n", data_bits); return -1;
    }

    switch (parity) {
    case 'N': newtio.c_cflag &= ~PARENB; break;
    case 'E':
        newtio.c_cflag |= PARENB;
        newtio.c_cflag &= ~PARODD;
        newtio.c_iflag |= INPCK | ISTRIP;
        break;
    case 'O':
        newtio.c_cflag |= PARENB | PARODD;
        newtio.c_iflag |= INPCK | ISTRIP;
        break;
    default: printf("Don't exist parity %c !\r\n", parity); return -1;
    }

    switch (stop_bits) {
    case 1: newtio.c_cflag &= ~CSTOPB; break;
    case 2: newtio.c_cflag |= CSTOPB; break;
    default: printf("Don't exist stopBit %d !\r\n", stop_bits); return -1;
    }

    newtio.c_cc[VTIME] = 0;
    newtio.c_cc[VMIN] = 0;
    board_tcflush(fd, TCIFLUSH);
    if (board_tcsetattr(fd, TCSANOW, &newtio) != 0) {
        printf("Set new terminal description error !: %s\r\n", strerror(errno));
        return -1;
    }
    printf("%s success !\r\n", "serial_set");
    return 0;
}

int serial_read(int fd, uint8_t *buf, int len) {
    if (len == 0) {
        printf("Read byte number error !\r\n");
        return 0;
    }
    return int(board_read(fd, buf, size_t(len)));
}

int serial_write(int fd, const uint8_t *buf, int len) {
    if (len == 0) {
        printf("Write byte number error !\r\n");
        return 0;
    }
    return int(board_write(fd, buf, size_t(len)));
}

void UARTInit(int port) {
    if (port < 0 || port >= UART_PORTS) {
        printf("UARTInit error port = %d\r\n", port);
        return;
    }
    UartPort &p = s_ports[port];
    p.fd = serial_open(p.path);
    if (p.fd < 0 || serial_set(p.fd, 115200, 8, 'N', 1) != 0) return;
    if (port == 0) {
        pthread_t t;
        static int s_port0 = 0;
        if (pthread_create(&t, nullptr, uart_receive_fun, &s_port0) == 0) pthread_detach(t);
        printf("==tuvo UARTInit DEV_NAME[%d]:%s\r\n", port, p.path);
    }
}

void UARTSendBuffer(int port, const uint8_t *buf, int len) {
    if (port < 0 || port >= UART_PORTS) {
        printf("UARTSendBuffer error port = %d\r\n", port);
        return;
    }
    int n = s_ports[port].fd < 0 ? -1 : int(board_write(s_ports[port].fd, buf, size_t(len)));
    if (n < len) printf("uart%d write data error len=%d, size=%d\r\n", port, n, len);
}

int UARTWrite(int port, const uint8_t *buf, int len) {
    if (port < 0 || port >= UART_PORTS) return -1;
    int n = s_ports[port].fd < 0 ? -1 : int(board_write(s_ports[port].fd, buf, size_t(len)));
    if (n < len) {
        printf("uart%d write data error len=%d, size=%d\r\n", port, n, len);
        return -1;
    }
    return len;
}

int UARTRead(int port, uint8_t *buf, int len) {
    if (port < 0 || port >= UART_PORTS) return -1;
    int n = s_ports[port].fd < 0 ? -1 : int(board_read(s_ports[port].fd, buf, size_t(len)));
    if (n < 0) {
        printf("uart%d read data error len=%d, size=%d\r\n", port, n, len);
        return -1;
    }
    return n;
}

void UARTFlush(int port, int which) {
    if (port < 0 || port >= UART_PORTS || s_ports[port].fd < 0) return;
    int queue = which == 0 ? TCOFLUSH : which == 1 ? TCIFLUSH : TCIOFLUSH;
    board_tcflush(s_ports[port].fd, queue);
}

void UART_ResetState() {
    for (int port = 1; port < UART_PORTS; port++) {
        if (s_ports[port].fd >= 0) board_close(s_ports[port].fd);
        s_ports[port].fd = -1;
    }
}

int UART_GetFd(int port) {
    return port >= 0 && port < UART_PORTS ? s_ports[port].fd : -1;
}

void UART_SetReceiver(UartReceiver rx) {
    s_receiver.store(rx, std::memory_order_release);
}

int uartDeliverBlock(int port, const uint8_t *bytes, int count) {
    if (port != 0 || count < 1) return 0;
    if (Sys_IsBusy()) return 0;
    UartReceiver rx = s_receiver.load(std::memory_order_acquire);
    if (!rx) return 0;
    rx(port, bytes, uint32_t(count));
    return 1;
}

static bool lineHungUp(int fd) {
    struct pollfd pfd = {fd, POLLIN, 0};
    return board_poll(&pfd, 1, 0) < 0 || (pfd.revents & (POLLHUP | POLLERR | POLLNVAL));
}

/* The far end hung up (a pseudo-terminal whose peer went away): the line
 * gives nothing until a peer opens one at the port's path again. Look for
 * it as rarely as an idle line is looked at, and take the new line up under
 * the old descriptor's number, which the main thread keeps writing to. */
static void uartAwaitLine(int port) {
    UartPort &p = s_ports[port];
    printf("uart%d hung up\r\n", port);
    for (;;) {
        Sys_DelayMs(UART_IDLE_WAIT_MS);
        if (!lineHungUp(p.fd)) break; /* the same line came back */
        int fd = board_open(p.path, O_RDWR | O_NOCTTY | O_NDELAY);
        if (fd < 0) continue; /* no peer yet: quietly, it may take long */
        if (lineHungUp(fd) || board_fcntl(fd, F_SETFL, 0) < 0 ||
            serial_set(fd, 115200, 8, 'N', 1) != 0 || board_dup2(fd, p.fd) < 0) {
            board_close(fd);
            continue;
        }
        board_close(fd);
        break;
    }
    printf("uart%d line taken up again\r\n", port);
}

void *uart_receive_fun(void *arg) {
    int port = *static_cast<int *>(arg);
    printf("uart_receive_fun %d\r\n", port);
    pthread_setname_np(pthread_self(), "uart_rx"); /* for ps and the idle benchmark */
    static uint8_t s_block[UART_RX_BLOCK];
    for (;;) {
        int n = int(board_read(s_ports[port].fd, s_block, sizeof s_block));
        if (n > 0) {
            uartDeliverBlock(port, s_block, n);
            continue;
        }
        /* Nothing there: sleep until the line has bytes (or the idle wait
         * passes) rather than waking every millisecond to look. */
        struct pollfd pfd = {s_ports[port].fd, POLLIN, 0};
        int r = board_poll(&pfd, 1, UART_IDLE_WAIT_MS);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) uartAwaitLine(port);
    }
    return nullptr;
}
