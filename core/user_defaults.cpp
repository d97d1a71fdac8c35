/*
 * The factory defaults of UserSetting (see user_defaults.h).
 *
 * The steps run in a fixed order because later ones read what earlier ones
 * wrote: a window takes its crop size from its input's format and its size
 * from output 0, the stored view copies the program windows, mix and audio.
 * The inputs default to 4096x2160 at 60 Hz, the outputs to 1920x1080 at
 * 60 Hz.
 */
#include "core/user_defaults.h"

#include "core/settings.h"
#include "core/sys.h"
#include "core/gain_presets.h"
#include "core/format.h"

#include <cstdio>
#include <cstring>

// Writes factory values straight into the one UserSetting record that GetUserSetting returns.
// SetDefaultUserSetting drives a full reset: a pass per input for formats, outputs, windows and
// pictures, then audio, ports, keys and mix, and at the end the views and titles. The steps hand
// results to each other through that shared record, not through return values. A step called alone
// therefore works from whatever formats, windows or mix the record holds at that moment.
enum : uint8_t { FORMAT_4096x2160x60 = 82, FORMAT_1920x1080x60 = 10 };

static UserSetting &us() {
    return *GetUserSetting();
}

// Horizontal polarity lands in bit 0 and vertical in bit 1, as the shift binds tighter than the
// OR: horizontal 0 and vertical 1 give 2, both 1 give 3.
static uint8_t syncFlagsOf(uint8_t f) {
    return uint8_t(Format_GetHSyncPolarity(f) | Format_GetVSyncPolarity(f) << 1);
}

// The height is assigned after Format_FillTiming, so the field height stands whatever that call
// left there. SetDefaultLayerSetting and SetDefaultInputPicture read this record's width and
// height, so it must be filled before they run.
void SetDefaultInputFormat(int input, uint8_t f) {
    if (input < 0 || input >= INPUT_COUNT) return;
    VideoFormatRecord &r = us().inputFormat[input];
    r.host[0] = 0;
    r.host[1] = 0;
    r.format = f;
    Format_FillTiming(&r, f);
    r.syncFlags = syncFlagsOf(f);
    r.height = Format_GetFieldHeight(f);
    r.rate = Format_GetRate(f);
}

void SetDefaultOutputSetting(int k, uint8_t f) {
    if (k < 0 || k >= 5) return;
    OutputSetting &o = us().output[k];
    VideoFormatRecord &r = o.timing;
    r.format = f;
    Format_FillTiming(&r, f);
    r.syncFlags = syncFlagsOf(f);
    // The full height, where an input record takes the height of one field.
    r.height = Format_GetHeight(f);
    r.host[0] = 0;
    /* The rate byte is filled when the output format is applied. */
    o.transitionTime = 1000;
}

void SetDefaultLayerSetting(int window, uint8_t source) {
    if (window < 0 || window >= WINDOW_COUNT || source >= 16) return;
    LayerSetting &w = us().pgmLayer[window];
    const VideoFormatRecord &in = us().inputFormat[source];
    w.source = source;
    w.cropX = 0;
    w.cropY = 0;
    // The crop spans the whole input and the window the whole output, so by default a 4096x2160
    // crop is shown in a 1920x1080 window.
    w.cropWidth = in.width;
    w.cropHeight = in.height;
    w.posX = 0;
    w.posY = 0;
    w.width = GetOutputWidth();
    w.height = GetOutputHeight();
    memset(w.spare1, 0, sizeof w.spare1);
    w.on = 1;
    w.extra[1] = 5;                               /* byte 22 */
    for (int b = 2; b <= 6; b++) w.extra[b] = 50; /* bytes 23..27 */
}

// Can run alone to restore the colour values: the crop, mode and flags of the same record stay as
// they are.
void SetDefaultInputColor(int input) {
    if (input < 0 || input >= INPUT_COUNT) return;
    InputPictureRecord &p = us().inputPicture[input];
    p.brightness = 50;
    p.contrast = 50;
    p.colour4 = 50;
    p.saturation = 50;
    for (int c = 0; c < 3; c++) p.gain[c] = 128;
    p.byte32 = 50;
}

void SetDefaultInputPicture(int input) {
    if (input < 0 || input >= INPUT_COUNT) return;
    SetDefaultInputColor(input);
    InputPictureRecord &p = us().inputPicture[input];
    const VideoFormatRecord &in = us().inputFormat[input];
    p.byte20 = 128;
    // The input's size is taken at the time of the call; after another format is set, this step
    // has to run again for both rectangles to match it.
    const uint16_t rect[4] = {0, 0, in.width, in.height};
    memcpy(p.crop, rect, sizeof rect);
    memcpy(p.rect2, rect, sizeof rect);
    p.byte1 = 0;
    p.byte21 = 1;
    p.byte3 = 0;
    p.byte2 = 0;
    p.mode = 5;
    p.byte35 = 2;
    p.adjustOn = 0;
}

void SetDefaultInputExtra(int input) {
    if (input < 0 || input >= INPUT_COUNT) return;
    InputExtraRecord &x = us().inputExtra[input];
    x.byte1 = 0;
    x.word8 = 208;
    x.byte4 = 0;
    x.word10 = 208;
    x.word6 = 208;
    x.byte2 = 1;
    x.byte3 = 0;
}

// There is one slot: installing another hook replaces the first.
static DefaultAudioHook s_audio_hook;

void SetDefaultAudioHook(DefaultAudioHook fn) {
    s_audio_hook = fn;
}

// The channel records fall into two groups, sources from 0 and the records from 9 up, which start
// with different values. The name and the hook come last.
void SetDefaultAudioSetting() {
    UserSetting &u = us();
    AudioBlock &a = u.pgmAudio;
    for (int ch = 0; ch < AUDIO_SOURCE_COUNT; ch++) {
        AudioChannel &c = a.channel[ch];
        c.volume = 50;
        c.on = 1;
        c.follow = 0;
        c.delayMs = 0;
        c.echoMs = 0;
        c.gainPreset = 0;
        memset(c.gain, 0, sizeof c.gain);
    }
    static const uint8_t kAnalogPreset[3] = {2, 1, 3};
    // Must follow the loop above, which clears the preset and gains of these channels too.
    // Channels 6, 7 and 8 end with presets 2, 1 and 3.
    for (int i = 0; i < 3; i++) {
        AudioChannel &c = a.channel[6 + i];
        c.gainPreset = kAnalogPreset[i];
        /* The factory gains are the preset table of this audio board. */
        const uint8_t *preset = Audio_GainPresetTable(GetAudioBoardVersion(), 6 + i);
        for (int g = 0; g < AUDIO_GAIN_PRESETS; g++) c.gain[g] = preset[g];
    }
    for (int b = 0; b < AUDIO_BUS_COUNT; b++) {
        a.bus[b].volume = 50;
        a.bus[b].on = 1;
        // 1023 sets bits 0 to 9.
        a.bus[b].mixMask = 1023;
        a.busHdmiAudio[b] = 1;
    }
    // These records start at volume 0 with follow set, and their echo and gain fields are not
    // written. Record 9 pairs with audioBusHost[0], record 10 with audioBusHost[1].
    for (int ch = 9; ch < AUDIO_CHANNEL_RECORDS; ch++) {
        AudioChannel &c = a.channel[ch];
        c.volume = 0;
        c.on = 1;
        c.follow = 1;
        c.delayMs = 0;
        u.audioBusHost[ch - 9] = 0;
    }
    a.delaySource[0] = 6;
    a.delaySource[1] = 7;
    u.MonitorSelect = 0;
    u.unread1960 = 0;
    u.unread1964 = 0;
    u.audioChannelsOn = 1;
    u.unread1967 = 0;
    u.btEnable = 1;
    // The longer name takes 10 bytes with its terminator, which btName must hold.
    strcpy(u.btName, GetMainBoardVersion() == 1 ? "vexa-orlo" : "vexa-kvr");
    // Runs after the name is stored, so the hook finds the default one. In a full reset the mix
    // and view defaults are not written yet at this point.
    if (s_audio_hook) s_audio_hook();
}

void SetDefaultVfaSetting() {
    UserSetting &u = us();
    // A reordering of 0 to 8 in which each number appears once: entry 0 listens to 6, entry 3 to 5
    // and entry 4 to 0.
    static const uint8_t kLevelSource[AUDIO_SOURCE_COUNT] = {6, 7, 8, 5, 0, 1, 2, 3, 4};
    for (int s = 0; s < AUDIO_SOURCE_COUNT; s++) {
        VfaInputSetting &v = u.vfaInput[s];
        v.enable = 0;
        v.levelSource = kLevelSource[s];
        v.threshold = 20;
        v.view = 0;
        v.spare4 = 0;
    }
    u.vfaDetectMs = 300;
    u.vfaHoldMs = 2000;
    u.unread2952 = 6000;
    u.vfaHost2956 = 6000;
    u.vfaCommonView = 0;
    u.vfaSilenceView = 0;
    u.vfaSilenceViewOn = 0;
    u.vfaCommonViewOn = 0;
    u.vfaHost2937 = 0;
    u.vfaOn = 0;
}

// The planes, both keys, the split and the picture-in-picture all start off, but their parameters
// are filled in, so switching one on finds defined values.
static void setDefaultPgmMix(MixSetting &m) {
    m.spare0[1] = 0;
    m.spare0[2] = 3;
    for (int b = 4; b < 12; b++) m.spare0[b] = 0;
    for (int k = 0; k < PLANE_COUNT; k++) {
        m.plane[k].picture = 1;
        m.plane[k].on = 0;
        m.plane[k].x = 0;
        m.plane[k].y = 0;
    }
    m.textAttr = 0;
    m.spare0[0] = 0;
    m.chromaOn = 0;
    m.chromaBytes[2] = 0;
    m.chromaBytes[0] = 3;
    m.chromaBytes[1] = 255;
    m.keyRecord = 0;
    static const uint16_t kChroma[6] = {0, 48, 200, 1232, 560, 200};
    memcpy(m.chromaParam, kChroma, sizeof kChroma);
    m.keyColor[0] = 0;
    m.keyColor[1] = 255;
    m.keyColor[2] = 0;
    // Elements 0 and 1 lie 100 to either side of element 2: 612 and 412 around 512.
    m.lumaKey[2] = 512;
    m.lumaKey[0] = 512 + 100;
    m.lumaKey[1] = 512 - 100;
    m.lumaOn = 0;
    m.splitOn = 0;
    m.splitWidth = 700;
    m.splitDirection = 0;
    m.splitPos[0] = 30;
    m.splitPos[1] = 30;
    m.pipMode = 16; /* window A only */
    m.pipOn = 0;
    m.layout[0] = 9;
    m.layout[1] = 9;
    // memset fills bytes, so each element becomes 9 only while the elements are one byte wide.
    memset(m.layoutExtra, 9, sizeof m.layoutExtra);
}

// Copies the program side as it is now: called outside a full reset, it stores the running
// windows, mix and audio, not factory ones.
void SetDefaultUserView() {
    UserSetting &u = us();
    ViewSetting &v = u.userView;
    for (int i = 0; i < WINDOW_COUNT; i++) v.pvwLayer[i] = u.pgmLayer[i];
    v.marker = VIEW_SETTING_MARKER;
    v.spare0[0] = 0;
    v.audio = u.pgmAudio;
    v.pvwMix = u.pgmMix;
    v.selectedLayer = u.pgmSelectedLayer;
    // Must follow the copy loop, which would overwrite it. After a full reset the program's window
    // 0 shows source 0, while its stored preview shows source 1.
    v.pvwLayer[0].source = 1;
    v.pvwLayer[1].source = 1;
}

void SetDefaultTitles() {
    UserSetting &u = us();
    for (int j = 0; j < TITLE_COUNT; j++) {
        u.titles[j].customOn = 0;
        u.titles[j].spare1 = 0;
        // The 4 includes the terminator.
        memcpy(u.titles[j].text, "N/A", 4);
    }
    // Replaces the placeholder for the inputs, so title 2 reads "HDMI 2"; an entry that is not
    // named from here on keeps "N/A".
    for (int j = 0; j < INPUT_COUNT; j++)
        snprintf(u.titles[j].text, TITLE_TEXT_LEN, "%s %d", "HDMI", j);
    snprintf(u.titles[5].text, TITLE_TEXT_LEN, "PREVIEW");
    snprintf(u.titles[6].text, TITLE_TEXT_LEN, "PROGRAM");
}

void SetDefaultUserSetting() {
    UserSetting &u = us();
    u.headMarker = USER_SETTING_HEAD_MARKER;
    u.tailMarker = USER_SETTING_TAIL_MARKER;

    u.firstChromaAfterReset = 1;
    u.unread1037 = 10;
    u.unread1036 = 1;
    u.out1SourceMode = 0;
    u.out0SourceMode = 1;
    u.out2Source = 1;
    u.out3Source = 0;
    u.unread2489 = 1;
    u.viewCycleOn = 0;
    u.viewCyclePeriod = 5;
    u.fanFixedOn = 0;
    u.fanFixedPercent = 40;

    // One index serves as input, output and window number, so window i shows input i. Output 0 is
    // set in the first pass before window 0 is sized, so each window finds its size ready.
    for (int i = 0; i < INPUT_COUNT; i++) {
        SetDefaultInputFormat(i, FORMAT_4096x2160x60);
        SetDefaultOutputSetting(i, FORMAT_1920x1080x60);
        SetDefaultLayerSetting(i, uint8_t(i));
        SetDefaultInputPicture(i);
        SetDefaultInputExtra(i);
    }

    SetDefaultAudioSetting();
    SetDefaultVfaSetting();

    u.unread1960 = 0;
    u.previewMode = 1;
    u.multiviewLayout = 0;
    u.pgmSelectedLayer = 0;

    // These records repeat the timing of the format given to the outputs above, so a change of the
    // default output format has to reach both places.
    for (int o = 0; o < 2; o++) {
        OutputPortSetting &p = u.outputPort[o];
        p.byte0 = 0;
        p.hdmiMode = 1;
        p.byte2 = 0;
        p.byte12 = 0;
        p.byte13 = 0;
        p.syncFlags = Format_GetSyncFlags(FORMAT_1920x1080x60);
        p.hStart = Format_GetHStart(FORMAT_1920x1080x60);
        p.vStart = Format_GetVStart(FORMAT_1920x1080x60);
        p.width = Format_GetWidth(FORMAT_1920x1080x60);
        p.fieldHeight = Format_GetFieldHeight(FORMAT_1920x1080x60);
    }

    u.applyBeforeTake = 1;
    u.customRate = 60;
    u.customWidth = 1024;
    u.customHeight = 768;

    u.currentView = 0;
    u.host1015 = 0;
    u.host1016 = 0;
    u.otherView = u.currentView;
    u.pingPong = 0;
    u.effectMode = 5;
    static const uint8_t kKeyEffect[4] = {5, 2, 19, 17};
    memcpy(u.keyEffect, kKeyEffect, sizeof kKeyEffect);
    u.dipColor = 0x000FF3FC;
    u.softBorder = 300;
    u.inputOption = 1;

    setDefaultPgmMix(u.pgmMix);

    u.unread2472 = 0;
    u.multiviewFrameLines = 1;

    // Run any earlier, this would store the previous mix or selected layer in the view.
    SetDefaultUserView();
    ResetViewSetting();
    SetDefaultTitles();
}
