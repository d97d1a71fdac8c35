/*
 * Chroma and luma keys; see keys.h.
 *
 * The key shows window B over window A, so switching a key on makes sure
 * both are shown (A only becomes both; nothing shown becomes B only) and
 * selects B. The mode it replaced lives only in memory: after a restart a
 * key switch-off returns to window A only. The very first chroma key after
 * factory defaults starts from B alone, over the background.
 */
#include "video/keys.h"

#include "core/fpga_layer.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "video/layers.h"
#include "video/layout.h"
#include "video/media_planes.h"
#include "video/pip_mode.h"
#include "video/windows.h"

#include <cstdio>

enum : uint32_t {
    CHROMA_PARAM_C_MASK = 0x3FF,
    DSK_TEST_WAIT_MS = 50,
};

static uint8_t s_savedPipMode = PIP_A_ONLY;

void Keys_ResetState() {
    s_savedPipMode = PIP_A_ONLY;
}

uint8_t Keys_GetSavedPipMode() {
    return s_savedPipMode;
}

static MixSetting *mixOf(uint8_t bus) {
    return Live_GetBus(bus).mix;
}
static MixSetting *pvwMix() {
    return mixOf(BUS_PVW);
}

/* MixSetting's chroma fields: the key select at +65 and parameters A, B,
 * C at +74, +76, +78. */
static uint8_t chromaKeySelect(const MixSetting *m) {
    return m->chromaBytes[1];
}
static uint16_t chromaParam(const MixSetting *m, int k) {
    return m->chromaParam[3 + k];
}

void applyChromaKey(uint8_t bus, uint8_t layer) {
    const MixSetting *m = mixOf(bus);
    FPGA_LayerSetChromaKey(layer, m->chromaOn != 0);
    if (!m->chromaOn) return;
    /* Layer registers 17 (key select), 18 (A << 16 | B), 19 (C), 20 (0). */
    FPGA_LayerSetChromaColor(layer, chromaKeySelect(m));
    FPGA_LayerSetChromaParamA(layer, uint32_t(chromaParam(m, 0)) << 16 | chromaParam(m, 1));
    FPGA_LayerSetChromaParamB(layer, chromaParam(m, 2) & CHROMA_PARAM_C_MASK);
    FPGA_LayerSetChromaParamC(layer, 0);
}

void applyPvwChromaKey() {
    applyChromaKey(BUS_PVW, Layer_GetPvwFpgaLayer(1));
}

void applyPgmChromaKey() {
    applyChromaKey(BUS_PGM, Layer_GetPgmFpgaLayer(1));
}

/* The background's refresh joins with the picture planes. */
void reapplyPvwKeys(uint8_t refreshBackground) {
    if (refreshBackground) Media_RefreshBackground();
    applyPvwChromaKey();
}

/* A key switched on: both windows or B only, B selected. */
static void keyOn(uint8_t p) {
    uint8_t code = p == PIP_A_ONLY ? PIP_BOTH : p == PIP_NONE ? PIP_B_ONLY : p;
    Live_SetPipMode(code);
    s_savedPipMode = p;
    Live_SetSelectedLayer(SEL_WINDOW_B);
}

static void keyOff() {
    if (s_savedPipMode == PIP_A_ONLY) Live_SetSelectedLayer(SEL_WINDOW_A);
    Live_SetPipMode(s_savedPipMode);
}

void Live_SetChromaKeyOn(uint8_t on) {
    UserSetting *u = GetUserSetting();
    MixSetting *m = pvwMix();
    if (!on) {
        m->chromaOn = 0;
        keyOff();
        return;
    }
    if (u->firstChromaAfterReset == 1) {
        u->firstChromaAfterReset = 0;
        GetViewSetting()->selectedLayer = SEL_WINDOW_B; /* no border redraw yet */
        m->chromaOn = on;
        Live_SetPipMode(PIP_B_ONLY);
        s_savedPipMode = PIP_B_ONLY;
        Media_SetBackgroundEnable(BUS_PVW, 1);
        printf("-------first set chroma key on after factory reset\r\n");
        return;
    }
    uint8_t p = m->pipMode;
    m->chromaOn = on;
    keyOn(p);
}

uint8_t Live_GetChromaKeyOn(uint8_t bus) {
    return mixOf(bus)->chromaOn;
}

/* No register: the picture never shows a luma key. */
void Live_SetLumaKeyOn(uint8_t on) {
    MixSetting *m = pvwMix();
    if (!on) {
        m->lumaOn = 0;
        keyOff();
        return;
    }
    m->chromaOn = 0;
    uint8_t p = m->pipMode;
    m->lumaOn = on;
    keyOn(p);
}

void Live_GetKeyColor(uint8_t bus, uint8_t *r, uint8_t *g, uint8_t *b) {
    const MixSetting *m = mixOf(bus);
    *r = uint8_t(m->keyColor[0]);
    *g = uint8_t(m->keyColor[1]);
    *b = uint8_t(m->keyColor[2]);
}

void SetDskOnOffTest(uint8_t on, uint8_t wait) {
    pvwMix()->chromaOn = on;
    printf("----%s----call Live_SetPipMode\r\n", "SetDskOnOffTest");
    Live_SetPipMode(PIP_B_ONLY);
    s_savedPipMode = PIP_B_ONLY;
    Live_SetSelectedLayer(SEL_WINDOW_B);
    if (wait) Sys_DelayMs(DSK_TEST_WAIT_MS);
    Media_SetBackgroundEnable(BUS_PVW, 1);
    printf("-------first set chroma key on after factory reset\r\n");
}
