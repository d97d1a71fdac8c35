/*
 * The panel image writer; see update_panel.h.
 *
 * The controller needs time to take its first block (it erases its own
 * flash then), so that block has a long wait; later blocks get a short one
 * and one more try. A block that is not confirmed marks the update failed,
 * but the rest is still forwarded: the controller keeps what it took, and
 * the host hears NAK from then on.
 */
#include "control/update_panel.h"

#include "control/panel_link.h"
#include "core/update.h"

#include <cstdio>

namespace {

enum : uint32_t {
    PANEL_DEVICE_UPDATE_MODE = 0x4102, /* a controller that must enter update mode first */
    FIRST_BLOCK_WAIT_MS = 60000,
    BLOCK_WAIT_MS = 6000,
};

uint16_t s_blockIndex;

/* One block, tries times at most; 1 when confirmed. */
int sendBlock(const uint8_t *data, uint32_t length, uint32_t waitMs, int tries) {
    for (int t = 0; t < tries; t++) {
        Panel_SendUpdateBlock(0, 0xA0, 0, s_blockIndex, data, int(length));
        if (Panel_WaitBlockAck(0, s_blockIndex, waitMs)) return 1;
    }
    Update_SetStatus(UPDATE_NOT_CONFIRMED);
    printf("update blockIndex = %d error\r\n", int(s_blockIndex));
    return 0;
}

void panelStart(const uint8_t *block, uint32_t length) {
    s_blockIndex = 0;
    Update_SetStatus(UPDATE_OK);
    uint8_t id = Update_GetDeviceId();
    if (id != 0 && id != 1) {
        Update_SetStatus(UPDATE_NO_WRITER);
        printf("no devId = %d\r\n", int(id));
        return;
    }
    if (Panel_GetDeviceType(0) == PANEL_DEVICE_UPDATE_MODE) Panel_EnterUpdate(0);
    sendBlock(block, length, FIRST_BLOCK_WAIT_MS, 1);
    s_blockIndex++;
}

void panelWrite(const uint8_t *data, uint32_t length) {
    if (Update_GetStatus() == UPDATE_NO_WRITER) return;
    sendBlock(data, length, BLOCK_WAIT_MS, 2);
    s_blockIndex++;
}

void panelEnd() {}

const UpdateWriter kPanelWriter = {panelStart, panelWrite, panelEnd};

} // namespace

void UpdatePanel_Install() {
    Update_SetPanelWriter(&kPanelWriter);
}
