/*
 * The FPGA register link over /dev/spidev1.0.
 *
 * Every access is one spidev message of one transfer: an 8-byte register
 * frame, or an upload frame with its picture row. There is no batching and
 * no cache of register values, so what the FPGA holds is always read from
 * the FPGA itself.
 */
#include "core/fpga.h"

#include "board/board.h"
#include "core/sys_time.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/spi/spidev.h>

static int s_fd = -1;
static uint32_t s_mode = 0;
static uint8_t s_bits = 8;
static uint32_t s_speed = 48000000;
static uint16_t s_delay = 0;
static uint8_t s_major, s_minor;
static int s_flash_module_loaded;

void FPGA_ResetState() {
    if (s_fd >= 0) board_close(s_fd);
    s_fd = -1;
    s_mode = 0;
    s_bits = 8;
    s_speed = 48000000;
    s_delay = 0;
    s_major = s_minor = 0;
    s_flash_module_loaded = 0;
}

/* The link is gone: say why and end, as there is nothing to fall back on. */
[[noreturn]] static void fpgaFatal(const char *msg) {
    int err = errno;
    printf("%s: %s\r\n", msg, strerror(err));
    fflush(stdout);
    abort();
}

static void fpgaTransfer(const void *tx, void *rx, uint32_t len) {
    struct spi_ioc_transfer tr;
    memset(&tr, 0, sizeof tr);
    tr.tx_buf = uintptr_t(tx);
    tr.rx_buf = uintptr_t(rx);
    tr.len = len;
    tr.delay_usecs = s_delay;
    tr.speed_hz = s_speed;
    tr.bits_per_word = s_bits;
    if (board_ioctl(s_fd, SPI_IOC_MESSAGE(1), &tr) < 1) fpgaFatal("can't send spi message");
}

/* A peer may name any 16-bit address; the wire form only carries 15 bits,
 * so a higher one would reach another register. Refuse it instead. */
static int fpgaAddressOk(FpgaRegAddr address) {
    if (address < 0x8000) return 1;
    printf("FPGA register 0x%X out of range\r\n", unsigned(address));
    return 0;
}

static void fpgaFrame(FpgaSpiFrame *f, uint8_t command, FpgaRegAddr address, uint32_t value) {
    uint16_t word = uint16_t(address << 1 | 1);
    f->sync = 0x3A;
    f->command = command;
    f->addrHigh = uint8_t(word >> 8);
    f->addrLow = uint8_t(word);
    f->value[0] = uint8_t(value >> 24);
    f->value[1] = uint8_t(value >> 16);
    f->value[2] = uint8_t(value >> 8);
    f->value[3] = uint8_t(value);
}

void FPGA_WriteReg(FpgaRegAddr address, uint32_t value) {
    if (!fpgaAddressOk(address)) return;
    FpgaSpiFrame tx, rx;
    fpgaFrame(&tx, 0x80, address, value);
    fpgaTransfer(&tx, &rx, sizeof tx);
}

void FPGA_SetReg(FpgaRegAddr address, uint32_t value) {
    FPGA_WriteReg(address, value);
}

uint32_t FPGA_ReadReg(FpgaRegAddr address) {
    if (!fpgaAddressOk(address)) return 0;
    FpgaSpiFrame tx, rx;
    fpgaFrame(&tx, 0x81, address, 0xAAAAAAAAu);
    memset(&rx, 0, sizeof rx);
    fpgaTransfer(&tx, &rx, sizeof tx);
    return uint32_t(rx.value[0]) << 24 | uint32_t(rx.value[1]) << 16 | uint32_t(rx.value[2]) << 8 |
           rx.value[3];
}

uint32_t FPGA_GetReg(FpgaRegAddr address) {
    return FPGA_ReadReg(address);
}

void FPGA_WriteBulk(const void *frame, uint32_t length) {
    fpgaTransfer(frame, nullptr, length);
}

void FPGA_InitUploadFrame(FpgaRamUploadFrame *f, uint8_t selector, uint8_t page, uint16_t units,
                          uint16_t row) {
    f->sync = 0x3A;
    f->command = 0x82;
    f->ramSelect = uint8_t((selector & 3) << 6);
    f->ramPage = page;
    f->lengthHigh = uint8_t(units >> 8);
    f->lengthLow = uint8_t(units);
    f->rowHigh = uint8_t(row >> 8);
    f->rowLow = uint8_t(row);
}

static void spiSetUp(unsigned long request, void *value, const char *msg) {
    if (board_ioctl(s_fd, request, value) < 0) fpgaFatal(msg);
}

void FPGA_SpiInit() {
    s_fd = board_open("/dev/spidev1.0", O_RDWR);
    if (s_fd < 0) fpgaFatal("can't open device");
    /* The clock generator's node is only checked here: its own module
     * opens the handle it uses, so this one is closed at once. */
    int idt = board_open("/dev/idt5901", O_RDWR);
    if (idt < 0)
        printf("can't open idt device\r\n");
    else
        board_close(idt);
    spiSetUp(SPI_IOC_WR_MODE32, &s_mode, "can't set spi mode");
    spiSetUp(SPI_IOC_RD_MODE32, &s_mode, "can't get spi mode");
    spiSetUp(SPI_IOC_WR_BITS_PER_WORD, &s_bits, "can't set bits per word");
    spiSetUp(SPI_IOC_RD_BITS_PER_WORD, &s_bits, "can't get bits per word");
    spiSetUp(SPI_IOC_WR_MAX_SPEED_HZ, &s_speed, "can't set max speed hz");
    spiSetUp(SPI_IOC_RD_MAX_SPEED_HZ, &s_speed, "can't get max speed hz");
    printf("spi mode: 0x%x\r\n", unsigned(s_mode));
    printf("bits per word: %d\r\n", int(s_bits));
    printf("max speed: %d Hz (%d KHz)\r\n", int(s_speed), int(s_speed / 1000));
    printf("read FPGA 0x01: 0x%x\r\n", unsigned(FPGA_ReadReg(0x001)));
}

void FPGA_PollVersion(uint32_t timeout_ms) {
    uint32_t start = Sys_GetTickMs();
    /* No pause between reads: the FPGA is read as fast as the link allows. */
    while (!Sys_IsElapsed(start, timeout_ms)) {
        uint32_t v = FPGA_ReadReg(0x001);
        printf("FAPG 0X01:0x%X\r\n", unsigned(v));
        if (v == 0xFFFF || v == 0) continue;
        s_major = uint8_t(v >> 8);
        s_minor = uint8_t(v);
        printf("200T SPI %d V%d.%02d\r\n", int(v), int(s_major), int(s_minor));
        return;
    }
    printf("200T Version Time Out!\r\n");
}

uint8_t FPGA_GetVersionMajor() {
    return s_major;
}

uint8_t FPGA_GetVersionMinor() {
    return s_minor;
}

void FPGA_ResetPulse() {
    FPGA_WriteReg(0x002, 1);
    Sys_DelayMs(50);
    FPGA_WriteReg(0x002, 0);
    Sys_DelayMs(50);
}

void FPGA_Init() {
    FPGA_SpiInit();
    FPGA_PollVersion(20);
    FPGA_ResetPulse();
    Sys_DelayMs(80);
}

void FPGA_FlashAccessOn() {
    board_system("echo 0 > /sys/class/gpio/gpio106/value");
    board_system("echo 0 > /sys/class/gpio/gpio154/value");
    /* A module can be loaded once per boot; the flash stays an MTD device. */
    if (!s_flash_module_loaded) {
        s_flash_module_loaded = 1;
        board_system("insmod /system/lib/modules/m25p80.ko");
    }
}
