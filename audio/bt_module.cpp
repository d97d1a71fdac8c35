/*
 * The Bluetooth module's AT commands and reply parsers; see bt_module.h.
 *
 * A reply is searched for its tag anywhere in what was read, since
 * leftovers of earlier commands may come first. At most 1023 bytes are
 * read into the 1024-byte buffer, so the text always ends in a zero.
 */
#include "audio/bt_module.h"

#include "core/serial.h"
#include "core/sys_time.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum { kLineMax = 80 };

char s_command[kLineMax]; /* the command text, reused by every command */
char s_line[kLineMax + 2];
uint8_t s_reply[BT_REPLY_SIZE];

int sendFormatted(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int sendFormatted(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(s_command, sizeof s_command, fmt, ap);
    va_end(ap);
    if (n < 0 || size_t(n) >= sizeof s_command) {
        printf("bt command too long\r\n");
        return -1;
    }
    return BT_SendCommand(s_command);
}

/* Flush, send, wait, read; once more when nothing came. The reply is in
 * s_reply; the number of bytes read is returned. */
int query(const char *text) {
    BT_FlushPort(2);
    BT_SendCommand(text);
    Sys_DelayMs(BT_REPLY_WAIT_MS);
    memset(s_reply, 0, sizeof s_reply);
    int n = BT_ReadReply(s_reply, BT_REPLY_SIZE - 1);
    if (n == 0) {
        BT_SendCommand(text);
        Sys_DelayMs(BT_REPLY_WAIT_MS);
        n = BT_ReadReply(s_reply, BT_REPLY_SIZE - 1);
    }
    return n;
}

/* The text after `tag` in the first n bytes of the reply, or null. */
const char *afterTag(int n, const char *tag) {
    size_t len = strlen(tag);
    const void *at = memmem(s_reply, size_t(n), tag, len);
    return at ? static_cast<const char *>(at) + len : nullptr;
}

int isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

int BT_SendCommand(const char *text) {
    size_t len = strlen(text);
    if (strpbrk(text, "\r\n") || len + 2 > sizeof s_line) {
        printf("bt command refused: not one line\r\n");
        return -1;
    }
    memcpy(s_line, text, len);
    memcpy(s_line + len, "\r\n", 2);
    int want = int(len + 2);
    if (UARTWrite(BT_UART_PORT, reinterpret_cast<const uint8_t *>(s_line), want) != want) {
        printf("write failed\r\n");
        return -1;
    }
    return 0;
}

int BT_ReadReply(uint8_t *buf, int n) {
    int got = UARTRead(BT_UART_PORT, buf, n);
    return got < 0 ? 0 : got;
}

void BT_FlushPort(int which) {
    UARTFlush(BT_UART_PORT, which);
}

int BT_SetI2sConfig(int v) {
    return sendFormatted("%s%d", "AT+I2SCFG=", v);
}

uint8_t BT_GetI2sConfig() {
    int n = query("AT+I2SCFG");
    const char *p = afterTag(n, "+I2SCFG=");
    uint8_t v = p ? uint8_t(strtol(p, nullptr, 10)) : 0;
    printf("read audio bt i2s config=%d\r\n", v);
    return v;
}

int BT_Reboot() {
    return BT_SendCommand("AT+REBOOT");
}

int BT_Restore() {
    return BT_SendCommand("AT+RESTORE");
}

int BT_SetEnable(int v) {
    return sendFormatted("%s%d", "AT+BTEN=", v);
}

int BT_Pair(int v) {
    return sendFormatted("%s%d", "AT+PAIR=", v);
}

int BT_Disconnect() {
    return BT_SendCommand("AT+DSCA");
}

int BT_SetName(const char *name, int n) {
    if (n == 0) return sendFormatted("%s%s,%d", "AT+NAME=", name, n);
    return sendFormatted("%s%s-,%d", "AT+NAME=", name, n);
}

void BT_GetName(char *out) {
    memset(out, 0, BT_NAME_REPLY_MAX + 1);
    int n = query("AT+NAME");
    if (const char *p = afterTag(n, "+NAME=")) {
        for (int i = 0; i < BT_NAME_REPLY_MAX && p[i] && !isControl((unsigned char)p[i]); i++)
            out[i] = p[i];
    }
    printf("read audio bt name=%s\r\n", out);
}

int BT_GetStatus(uint8_t out[BT_STATUS_VALUES]) {
    memset(out, 0xFF, BT_STATUS_VALUES);
    int n = query("AT+STAT");
    const char *p = afterTag(n, "+STAT=");
    if (!p) return 0;
    const char *from = p - strlen("+STAT=");
    printf("BT STATE=%s\r\n", from);
    /* Decimal numbers separated by commas; the first that does not parse
     * ends the list, and the rest keep their preset. */
    for (int i = 0; i < BT_STATUS_VALUES; i++) {
        if (i > 0) {
            if (*p != ',') break;
            p++;
        }
        char *end;
        long v = strtol(p, &end, 10);
        if (end == p) break;
        out[i] = uint8_t(v);
        p = end;
    }
    return BT_STATUS_VALUES;
}

void BT_CheckI2sConfig() {
    if (BT_GetI2sConfig() == BT_I2S_CONFIG) return;
    BT_SetI2sConfig(BT_I2S_CONFIG);
    Sys_DelayMs(50);
    BT_Reboot();
}

int BT_IsSafeName(const char *name) {
    for (const char *p = name; *p; p++) {
        if (isControl((unsigned char)*p) || *p == ',') return 0;
    }
    return 1;
}
