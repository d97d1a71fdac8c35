/*
 * The persisted records: byte images that are written to the data directory
 * unchanged and read back unchanged, with no version field and no
 * conversion. Their layouts are therefore fixed for good: every struct here
 * is packed, little-endian, and pinned by static_asserts on its size and on
 * the offsets other modules and stored files rely on.
 *
 * Names ending in an offset (spare1017, unread1036, ...) are bytes that
 * nothing acts on but that stored files carry; they keep their values
 * across a factory reset unless the defaults name them.
 */
#pragma once

#include <cstddef>
#include <cstdint>

/* A static_assert, unlike an #if, also stops the build when the compiler does not define these
   macros, instead of comparing zero with zero. */
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are little-endian images");

/* Packing removes padding but also lowers each struct's alignment to 1, so a record may start at
   any address. Reach wide fields through the struct; a plain uint32_t pointer to one may be
   misaligned. */
#define RECORD_PACKED __attribute__((packed))

/* The fixed uint32_t type lets these values be compared with the marker and identifier fields
   without a sign change. In a file the low byte comes first: 0x202410dd is stored as dd 10 24 20. */
enum : uint32_t {
    USER_SETTING_HEAD_MARKER = 0x202410dd,
    USER_SETTING_TAIL_MARKER = 0x123456,
    VIEW_SETTING_MARKER = 0x12345678,
    USER_PREF_ID = 0x06247638,
    DEV_INFO_ID = 0x4bcd365c,
    /* This is hexadecimal: the value is 16534, not 4096. */
    DEV_INFO_CHECK = 0x4096,
    /* Both key-LED markers have the same values as the user-setting pair, so the markers alone
       cannot tell the two images apart; their sizes, 344 and 3016 bytes, can. */
    KEY_LED_HEAD_MARKER = 0x202410dd,
    KEY_LED_TAIL_MARKER = 0x123456,
};

/* Several of these counts are array dimensions inside stored records, so changing one moves the
   fields behind it. An INPUT_COUNT of 6 would add 36 + 24 + 12 = 72 bytes to UserSetting and trip
   the asserts. VIEW_COUNT sizes no struct in this header. */
enum {
    INPUT_COUNT = 5,
    WINDOW_COUNT = 6,
    VIEW_COUNT = 36,
    AUDIO_CHANNEL_RECORDS = 12,
    AUDIO_BUS_COUNT = 3,
    AUDIO_SOURCE_COUNT = 9,
    TITLE_COUNT = 20,
    TITLE_TEXT_LEN = 20,
    KEY_LED_MAX = 83,
};

/* Format and timing of an input or an output. */
struct RECORD_PACKED VideoFormatRecord {
    uint8_t format;    /* video format index */
    uint8_t syncFlags; /* bit 0 h sync negative, bit 1 v sync negative */
    /* The totals include blanking, so start plus active size must fit within them, and what
       remains is the front porch. For standard 1920x1080 at 60 Hz: total 2200, start 44 + 148 =
       192, width 1920, which leaves 88. */
    uint16_t hTotal;
    uint16_t vTotal;
    uint16_t hStart; /* sync + back porch */
    uint16_t vStart;
    uint16_t width;  /* active */
    uint16_t height; /* active (lines per field for an interlaced input) */
    uint16_t hSyncWidth;
    uint16_t vSyncWidth;
    uint8_t host[2]; /* set only by the host */
    /* One byte of whole Hz, so 59.94 and 60 cannot both be told apart here. */
    uint8_t rate;    /* vertical rate in Hz */
    uint8_t spare21;
};
/* The size assert catches added or lost bytes but not two fields of equal size changing places;
   the offset asserts are there for that. A new field needs to take its bytes from a spare one. */
static_assert(sizeof(VideoFormatRecord) == 22, "");
static_assert(offsetof(VideoFormatRecord, hTotal) == 2, "");
static_assert(offsetof(VideoFormatRecord, hStart) == 6, "");
static_assert(offsetof(VideoFormatRecord, width) == 10, "");
static_assert(offsetof(VideoFormatRecord, height) == 12, "");
static_assert(offsetof(VideoFormatRecord, hSyncWidth) == 14, "");
static_assert(offsetof(VideoFormatRecord, host) == 18, "");
static_assert(offsetof(VideoFormatRecord, rate) == 20, "");

/* Per-input picture adjustment. */
struct RECORD_PACKED InputPictureRecord {
    uint8_t mode;
    uint8_t byte1, byte2, byte3;
    /* Unsigned, while cropX and cropY of LayerSetting are signed. A negative crop origin copied
       here changes its meaning: -2 is kept as 65534. */
    uint16_t crop[4];  /* remembered crop x, y, width, height */
    uint16_t rect2[4]; /* second rectangle x, y, width, height */
    uint8_t byte20;
    uint8_t byte21;
    uint8_t brightness;
    uint8_t contrast;
    uint8_t colour4; /* the fourth colour value */
    uint8_t saturation;
    uint8_t gain[3]; /* red, green, blue */
    uint8_t spare29[3];
    uint8_t byte32;
    uint8_t adjustOn;
    uint8_t spare34;
    uint8_t byte35;
};
static_assert(sizeof(InputPictureRecord) == 36, "");
static_assert(offsetof(InputPictureRecord, crop) == 4, "");
static_assert(offsetof(InputPictureRecord, rect2) == 12, "");
static_assert(offsetof(InputPictureRecord, byte20) == 20, "");
static_assert(offsetof(InputPictureRecord, brightness) == 22, "");
static_assert(offsetof(InputPictureRecord, gain) == 26, "");
static_assert(offsetof(InputPictureRecord, byte32) == 32, "");
static_assert(offsetof(InputPictureRecord, adjustOn) == 33, "");
static_assert(offsetof(InputPictureRecord, byte35) == 35, "");

/* Per-input bytes only the long write and read reach. */
struct RECORD_PACKED InputExtraRecord {
    uint8_t spare0;
    uint8_t byte1, byte2, byte3, byte4;
    uint8_t spare5;
    uint16_t word6, word8, word10, word12, word14, word16;
    uint8_t spare18[6];
};
static_assert(sizeof(InputExtraRecord) == 24, "");
static_assert(offsetof(InputExtraRecord, byte1) == 1, "");
static_assert(offsetof(InputExtraRecord, word6) == 6, "");
static_assert(offsetof(InputExtraRecord, word16) == 16, "");

/* A window of a bus. */
struct RECORD_PACKED LayerSetting {
    uint8_t source; /* input 0..4 */
    uint8_t spare1[3];
    int16_t cropX, cropY;
    uint16_t cropWidth, cropHeight;
    /* Signed, so a stored window can begin to the left of the output or above it; width and height
       cannot be negative. */
    int16_t posX, posY;
    uint16_t width, height; /* on the output */
    uint8_t on;
    /* These bytes bring the record to 21 + 9 = 30, the step from one window to the next. Window 5
       of a ViewSetting thus starts at 16 + 5 * 30 = 166. Copy the whole struct to keep them with
       their window. */
    uint8_t extra[9]; /* bytes 21..29 kept with the window */
};
static_assert(sizeof(LayerSetting) == 30, "");
static_assert(offsetof(LayerSetting, cropX) == 4, "");
static_assert(offsetof(LayerSetting, cropWidth) == 8, "");
static_assert(offsetof(LayerSetting, posX) == 12, "");
static_assert(offsetof(LayerSetting, width) == 16, "");
static_assert(offsetof(LayerSetting, on) == 20, "");
static_assert(offsetof(LayerSetting, extra) == 21, "");

/* A media plane of a bus: logo, still, background or text. */
struct RECORD_PACKED MediaPlaneSetting {
    uint8_t picture;
    uint8_t on;
    int16_t x, y;
};
static_assert(sizeof(MediaPlaneSetting) == 6, "");

/* These values are positions in the stored plane array, so their order is part of the file format.
   Text, for example, lies at 12 + 3 * 6 = 30 in MixSetting. Renumbering would make an old file's
   logo load as another plane. */
enum { PLANE_LOGO = 0, PLANE_STILL = 1, PLANE_BACKGROUND = 2, PLANE_TEXT = 3, PLANE_COUNT = 4 };

/* Media planes, feathered split, PIP, layout and keys of a bus. */
struct RECORD_PACKED MixSetting {
    uint8_t spare0[12];
    MediaPlaneSetting plane[PLANE_COUNT];
    uint16_t textAttr;
    uint8_t splitOn;
    uint8_t spare39;
    uint8_t splitDirection;
    uint8_t spare41;
    uint16_t splitWidth;
    uint16_t splitPos[2]; /* written together */
    uint8_t pipOn;
    uint8_t pipMode; /* 16 A only, 17 B only, 18 both, 19 none, or a preset */
    uint8_t layout[2];
    uint8_t layoutExtra[10];
    uint8_t keyRecord;
    uint8_t chromaOn;
    uint8_t chromaBytes[3];
    uint8_t spare67;
    uint16_t chromaParam[6];
    uint16_t keyColor[3]; /* red, green, blue */
    uint8_t lumaOn;
    uint8_t spare87;
    /* The upper bound comes first, at offset 88, then the lower at 90 and the centre at 92; code
       that fills the array in ascending order would swap the bounds. */
    uint16_t lumaKey[3]; /* upper bound, lower bound, centre */
};
/* The size is not a multiple of four, so a holder has to make up the difference before its next
   32-bit field: pgmMix ends at 1958 and two spare bytes lead to 1960. */
static_assert(sizeof(MixSetting) == 94, "");
static_assert(offsetof(MixSetting, plane) == 12, "");
static_assert(offsetof(MixSetting, plane[PLANE_TEXT]) == 30, "");
static_assert(offsetof(MixSetting, textAttr) == 36, "");
static_assert(offsetof(MixSetting, splitOn) == 38, "");
static_assert(offsetof(MixSetting, splitDirection) == 40, "");
static_assert(offsetof(MixSetting, splitWidth) == 42, "");
static_assert(offsetof(MixSetting, splitPos) == 44, "");
static_assert(offsetof(MixSetting, pipOn) == 48, "");
static_assert(offsetof(MixSetting, layout) == 50, "");
static_assert(offsetof(MixSetting, layoutExtra) == 52, "");
static_assert(offsetof(MixSetting, keyRecord) == 62, "");
static_assert(offsetof(MixSetting, chromaOn) == 63, "");
static_assert(offsetof(MixSetting, chromaBytes) == 64, "");
static_assert(offsetof(MixSetting, chromaParam) == 68, "");
static_assert(offsetof(MixSetting, keyColor) == 80, "");
static_assert(offsetof(MixSetting, lumaOn) == 86, "");
static_assert(offsetof(MixSetting, lumaKey) == 88, "");
static_assert(offsetof(MixSetting, plane[PLANE_STILL]) == 18, "");
static_assert(offsetof(MixSetting, plane[PLANE_BACKGROUND]) == 24, "");

/* Crop of an input remembered with a view. */
struct RECORD_PACKED InputCropMemory {
    uint16_t cropX, cropY, cropWidth, cropHeight;
    /* The input's size is kept beside the crop, so a reader can compare it with the present input
       before using the rectangle. */
    uint16_t inputWidth, inputHeight;
};
static_assert(sizeof(InputCropMemory) == 12, "");
static_assert(offsetof(InputCropMemory, inputWidth) == 8, "");

/* One of the twelve channel records of an AudioBlock. The index has a second meaning for the first
   two records, whose delay and echo belong to delay ports rather than to the channel of that
   number. */
struct RECORD_PACKED AudioChannel {
    uint8_t on;
    uint8_t volume;
    uint8_t follow;
    uint8_t spare3;
    uint32_t delayMs; /* records 0, 1: the delay ports */
    uint32_t echoMs;  /* records 0, 1: the delay ports */
    /* Has to stay within 0..4, since it indexes gain. A value of 5 would point at offset 36, which
       is already the next channel's record, or the first bus after the last channel. */
    uint8_t gainPreset;
    uint8_t spare13[3];
    uint32_t gain[5]; /* the active one is gain[gainPreset] */
};
static_assert(sizeof(AudioChannel) == 36, "");
static_assert(offsetof(AudioChannel, delayMs) == 4, "");
static_assert(offsetof(AudioChannel, echoMs) == 8, "");
static_assert(offsetof(AudioChannel, gainPreset) == 12, "");
static_assert(offsetof(AudioChannel, gain) == 16, "");

struct RECORD_PACKED AudioBus {
    uint8_t on;
    uint8_t spare1;
    uint16_t volume;
    /* With ten bits in use the highest mask is 0x3ff; the top six bits of the field lie outside
       it. */
    uint16_t mixMask; /* 10 bits */
};
static_assert(sizeof(AudioBus) == 6, "");
static_assert(offsetof(AudioBus, volume) == 2, "");
static_assert(offsetof(AudioBus, mixMask) == 4, "");

/* The parts add up without padding: 12 * 36 = 432 for the channels, 3 * 6 = 18 for the buses, then
   3 + 2 + 1 single bytes, 456 in all. Preview and program use the same type, so one struct
   assignment can carry a bus's whole audio state. */
struct RECORD_PACKED AudioBlock {
    AudioChannel channel[AUDIO_CHANNEL_RECORDS];
    AudioBus bus[AUDIO_BUS_COUNT];
    uint8_t busHdmiAudio[AUDIO_BUS_COUNT];
    /* The delay time is not looked up under the source channel. If port 1 takes channel 7, the
       time is in channel[1].delayMs, not in channel[7]. */
    uint8_t delaySource[2]; /* source channels of delay ports 0 and 1 */
    uint8_t spare455;
};
static_assert(sizeof(AudioBlock) == 456, "");
static_assert(offsetof(AudioBlock, bus) == 432, "");
static_assert(offsetof(AudioBlock, busHdmiAudio) == 450, "");
static_assert(offsetof(AudioBlock, delaySource) == 453, "");

/* A bus as a view: the working preview, a view file, the stored userView. */
struct RECORD_PACKED ViewSetting {
    uint8_t spare0[16];
    /* Six windows of 30 bytes end exactly at 196, where pvwMix begins. The program's windows have
       the same type but live in UserSetting. */
    LayerSetting pvwLayer[WINDOW_COUNT];
    MixSetting pvwMix;
    InputCropMemory inputCrop[INPUT_COUNT];
    uint8_t spare350[2];
    AudioBlock audio;
    uint8_t selectedLayer;
    uint8_t spare809[3];
    /* As the last word, the marker is missing from an image that was cut short. The copy embedded
       in UserSetting as userView has its own, at 1048 + 812 = 1860 in save0.sav. */
    uint32_t marker;
};
static_assert(sizeof(ViewSetting) == 816, "");
static_assert(offsetof(ViewSetting, pvwLayer) == 16, "");
static_assert(offsetof(ViewSetting, pvwMix) == 196, "");
static_assert(offsetof(ViewSetting, inputCrop) == 290, "");
static_assert(offsetof(ViewSetting, audio) == 352, "");
static_assert(offsetof(ViewSetting, selectedLayer) == 808, "");
static_assert(offsetof(ViewSetting, marker) == 812, "");

/* An output's format and timing; transitionTime is used in record 0. */
struct RECORD_PACKED OutputSetting {
    VideoFormatRecord timing;
    /* The timing record is 22 bytes long; these two bring the 32-bit transition time to offset 24. */
    uint8_t spare22[2];
    uint32_t transitionTime; /* ms */
};
static_assert(sizeof(OutputSetting) == 28, "");
static_assert(offsetof(OutputSetting, transitionTime) == 24, "");

/* Some field names match VideoFormatRecord, but the layout does not: syncFlags is at 3 instead of
   1 and hStart at 4 instead of 6. Copy between the two field by field, never as raw bytes. */
struct RECORD_PACKED OutputPortSetting {
    uint8_t byte0;
    uint8_t hdmiMode; /* HDMI or DVI */
    uint8_t byte2;
    uint8_t syncFlags;
    uint16_t hStart, vStart, width, fieldHeight;
    uint8_t byte12, byte13;
    uint8_t spare14[2];
};
static_assert(sizeof(OutputPortSetting) == 16, "");
static_assert(offsetof(OutputPortSetting, hdmiMode) == 1, "");
static_assert(offsetof(OutputPortSetting, syncFlags) == 3, "");
static_assert(offsetof(OutputPortSetting, hStart) == 4, "");
static_assert(offsetof(OutputPortSetting, fieldHeight) == 10, "");
static_assert(offsetof(OutputPortSetting, byte12) == 12, "");

struct RECORD_PACKED TitleSetting {
    uint8_t customOn;
    uint8_t spare1;
    /* A terminated title has at most 19 characters. A stored text that fills all 20 bytes has no
       zero, and an unbounded string read would run on into the following record, so readers must
       limit themselves to TITLE_TEXT_LEN. */
    char text[TITLE_TEXT_LEN]; /* zero-terminated when well formed */
};
static_assert(sizeof(TitleSetting) == 22, "");
static_assert(offsetof(TitleSetting, text) == 2, "");

/* Five single bytes, so entry n of vfaInput starts at 2960 + 5 * n. The nine entries end at 3005,
   and three spare bytes lead on to keyEffect at 3008. */
struct RECORD_PACKED VfaInputSetting {
    uint8_t enable;
    uint8_t levelSource; /* audio source index */
    uint8_t threshold;
    uint8_t view; /* to recall */
    uint8_t spare4;
};
static_assert(sizeof(VfaInputSetting) == 5, "");
static_assert(offsetof(VfaInputSetting, threshold) == 2, "");
static_assert(offsetof(VfaInputSetting, view) == 3, "");

/* The whole persisted device state: save0.sav. */
struct RECORD_PACKED UserSetting {
    uint32_t headMarker;
    /* Masking with 15 turns any index into 0..15, for example 20 into 4, so all sixteen records
       must exist. With an array of five, a masked index of 5 or more would land in inputPicture. */
    VideoFormatRecord inputFormat[16]; /* 0..4 used; the input command reaches index & 15 */
    InputPictureRecord inputPicture[INPUT_COUNT];
    InputExtraRecord inputExtra[INPUT_COUNT];
    /* The program's counterpart of a ViewSetting is spread over this record: windows here at 656,
       the selected window at 1011, the mix at 1864 and the audio at 1972. A view must therefore be
       moved to the program part by part; its image copied here as a whole would overwrite output,
       outputPort and the fields behind them. */
    LayerSetting pgmLayer[WINDOW_COUNT];
    /* The unused records still hold their place: 5 * 28 = 140 bytes carry the offset from 836 to
       outputPort at 976. */
    OutputSetting output[5]; /* only record 0 is used */
    OutputPortSetting outputPort[2];
    uint8_t previewMode;
    uint8_t multiviewLayout;
    uint8_t applyBeforeTake;
    uint8_t pgmSelectedLayer;
    uint8_t firstChromaAfterReset;
    uint8_t currentView;
    uint8_t otherView;
    uint8_t host1015;
    uint8_t host1016;
    uint8_t spare1017[3];
    uint32_t customWidth;
    uint32_t customHeight;
    uint32_t customRate;
    uint32_t customKind; /* 1 the 2160 class, 2 the wide 1080 class */
    uint8_t unread1036;
    uint8_t unread1037;
    uint8_t pingPong;
    uint8_t effectMode;
    /* Packed as a << 22 | b << 12 | c << 2, with the lowest two bits left over. Three components
       of 1023 give 0xfffffffc. Shift unsigned values, because 1023 << 22 does not fit a signed
       32-bit int. */
    uint32_t dipColor; /* 10-bit components at bits 22, 12 and 2 */
    uint16_t softBorder;
    uint8_t spare1046[2];
    ViewSetting userView;
    MixSetting pgmMix;
    uint8_t spare1958[2];
    uint32_t unread1960;
    uint8_t unread1964;
    uint8_t MonitorSelect;
    uint8_t audioChannelsOn;
    uint8_t unread1967;
    uint8_t audioBusHost[3];
    uint8_t spare1971;
    AudioBlock pgmAudio;
    uint8_t btEnable;
    /* Used as a C string, the name has room for 31 characters and its zero. */
    char btName[32];
    uint8_t spare2461[3];
    uint8_t viewCycleOn;
    uint8_t spare2465[3];
    /* Seconds, whereas transitionTime and the vfa times are milliseconds. Multiplying by 1000 in
       32 bits wraps for periods above 4294967 s. */
    uint32_t viewCyclePeriod; /* s */
    uint8_t unread2472;
    uint8_t out0SourceMode;
    uint8_t out1SourceMode;
    uint8_t out2Source;
    uint8_t out3Source;
    uint8_t outColorMode[2];
    uint8_t spare2479;
    uint32_t outColor[2];
    uint8_t multiviewFrameLines;
    uint8_t unread2489;
    uint8_t inputOption;
    uint8_t fanFixedOn;
    uint8_t fanFixedPercent;
    /* Twenty records of 22 bytes take 440, from the odd offset 2493 to 2933; the three spare bytes
       after them bring vfaOn to 2936. */
    TitleSetting titles[TITLE_COUNT]; /* 0..4 inputs, 5 preview, 6 program */
    uint8_t spare2933[3];
    uint8_t vfaOn;
    uint8_t vfaHost2937;
    uint8_t vfaSilenceViewOn;
    uint8_t vfaSilenceView;
    uint8_t vfaCommonViewOn;
    uint8_t vfaCommonView;
    uint8_t spare2942[2];
    uint32_t vfaDetectMs;
    uint32_t vfaHoldMs;
    uint32_t unread2952;
    uint32_t vfaHost2956;
    VfaInputSetting vfaInput[AUDIO_SOURCE_COUNT];
    uint8_t spare3005[3];
    uint8_t keyEffect[4];
    /* A file cut short may still begin with a correct head marker; this one, in the last four
       bytes, shows that the image reaches its end. */
    uint32_t tailMarker;
};
/* Existing save files have this length, so the total must not change even when a new setting is
   added. */
static_assert(sizeof(UserSetting) == 3016, "");
static_assert(offsetof(UserSetting, inputFormat) == 4, "");
static_assert(offsetof(UserSetting, inputPicture) == 356, "");
static_assert(offsetof(UserSetting, inputExtra) == 536, "");
static_assert(offsetof(UserSetting, pgmLayer) == 656, "");
static_assert(offsetof(UserSetting, output) == 836, "");
static_assert(offsetof(UserSetting, output[0].timing.width) == 846, "");
static_assert(offsetof(UserSetting, output[0].timing.height) == 848, "");
static_assert(offsetof(UserSetting, output[0].transitionTime) == 860, "");
static_assert(offsetof(UserSetting, outputPort) == 976, "");
static_assert(offsetof(UserSetting, previewMode) == 1008, "");
static_assert(offsetof(UserSetting, multiviewLayout) == 1009, "");
static_assert(offsetof(UserSetting, applyBeforeTake) == 1010, "");
static_assert(offsetof(UserSetting, pgmSelectedLayer) == 1011, "");
static_assert(offsetof(UserSetting, firstChromaAfterReset) == 1012, "");
static_assert(offsetof(UserSetting, currentView) == 1013, "");
static_assert(offsetof(UserSetting, otherView) == 1014, "");
static_assert(offsetof(UserSetting, host1015) == 1015, "");
static_assert(offsetof(UserSetting, host1016) == 1016, "");
static_assert(offsetof(UserSetting, spare1017) == 1017, "");
static_assert(offsetof(UserSetting, customWidth) == 1020, "");
static_assert(offsetof(UserSetting, customHeight) == 1024, "");
static_assert(offsetof(UserSetting, customRate) == 1028, "");
static_assert(offsetof(UserSetting, customKind) == 1032, "");
static_assert(offsetof(UserSetting, unread1036) == 1036, "");
static_assert(offsetof(UserSetting, unread1037) == 1037, "");
static_assert(offsetof(UserSetting, pingPong) == 1038, "");
static_assert(offsetof(UserSetting, effectMode) == 1039, "");
static_assert(offsetof(UserSetting, dipColor) == 1040, "");
static_assert(offsetof(UserSetting, softBorder) == 1044, "");
static_assert(offsetof(UserSetting, spare1046) == 1046, "");
static_assert(offsetof(UserSetting, userView) == 1048, "");
static_assert(offsetof(UserSetting, pgmMix) == 1864, "");
static_assert(offsetof(UserSetting, spare1958) == 1958, "");
static_assert(offsetof(UserSetting, unread1960) == 1960, "");
static_assert(offsetof(UserSetting, unread1964) == 1964, "");
static_assert(offsetof(UserSetting, MonitorSelect) == 1965, "");
static_assert(offsetof(UserSetting, audioChannelsOn) == 1966, "");
static_assert(offsetof(UserSetting, unread1967) == 1967, "");
static_assert(offsetof(UserSetting, audioBusHost) == 1968, "");
static_assert(offsetof(UserSetting, spare1971) == 1971, "");
static_assert(offsetof(UserSetting, pgmAudio) == 1972, "");
static_assert(offsetof(UserSetting, btEnable) == 2428, "");
static_assert(offsetof(UserSetting, btName) == 2429, "");
static_assert(offsetof(UserSetting, spare2461) == 2461, "");
static_assert(offsetof(UserSetting, viewCycleOn) == 2464, "");
static_assert(offsetof(UserSetting, spare2465) == 2465, "");
static_assert(offsetof(UserSetting, viewCyclePeriod) == 2468, "");
static_assert(offsetof(UserSetting, unread2472) == 2472, "");
static_assert(offsetof(UserSetting, out0SourceMode) == 2473, "");
static_assert(offsetof(UserSetting, out1SourceMode) == 2474, "");
static_assert(offsetof(UserSetting, out2Source) == 2475, "");
static_assert(offsetof(UserSetting, out3Source) == 2476, "");
static_assert(offsetof(UserSetting, outColorMode) == 2477, "");
static_assert(offsetof(UserSetting, spare2479) == 2479, "");
static_assert(offsetof(UserSetting, outColor) == 2480, "");
static_assert(offsetof(UserSetting, multiviewFrameLines) == 2488, "");
static_assert(offsetof(UserSetting, unread2489) == 2489, "");
static_assert(offsetof(UserSetting, inputOption) == 2490, "");
static_assert(offsetof(UserSetting, fanFixedOn) == 2491, "");
static_assert(offsetof(UserSetting, fanFixedPercent) == 2492, "");
static_assert(offsetof(UserSetting, titles) == 2493, "");
static_assert(offsetof(UserSetting, spare2933) == 2933, "");
static_assert(offsetof(UserSetting, vfaOn) == 2936, "");
static_assert(offsetof(UserSetting, vfaHost2937) == 2937, "");
static_assert(offsetof(UserSetting, vfaSilenceViewOn) == 2938, "");
static_assert(offsetof(UserSetting, vfaSilenceView) == 2939, "");
static_assert(offsetof(UserSetting, vfaCommonViewOn) == 2940, "");
static_assert(offsetof(UserSetting, vfaCommonView) == 2941, "");
static_assert(offsetof(UserSetting, spare2942) == 2942, "");
static_assert(offsetof(UserSetting, vfaDetectMs) == 2944, "");
static_assert(offsetof(UserSetting, vfaHoldMs) == 2948, "");
static_assert(offsetof(UserSetting, unread2952) == 2952, "");
static_assert(offsetof(UserSetting, vfaHost2956) == 2956, "");
static_assert(offsetof(UserSetting, vfaInput) == 2960, "");
static_assert(offsetof(UserSetting, spare3005) == 3005, "");
static_assert(offsetof(UserSetting, keyEffect) == 3008, "");
static_assert(offsetof(UserSetting, tailMarker) == 3012, "");

/* Network, autosave and fan preferences: UserPref.sav. */
struct RECORD_PACKED UserPref {
    uint32_t identifier;
    uint8_t hostOption;
    uint8_t spareOption;
    /* Sixteen bits limit the period to 65535 ms, a little over a minute. */
    uint16_t autosavePeriod; /* ms between checks, 0 off */
    uint8_t spare8;
    uint8_t dhcp;
    /* The addresses are four separate bytes each, and this one starts at offset 10, so do not read
       them through a uint32_t pointer. */
    uint8_t ip[4];
    uint8_t gateway[4];
    uint8_t netmask[4];
    uint8_t dns1[4];
    uint8_t dns2[4];
    uint8_t mac[6];
    uint8_t spare36, spare37;
    uint8_t spare38;
    uint8_t flag39, value40;
    uint8_t spare41;
    uint8_t sequence[8];
    uint8_t fanAuto;
    uint8_t fanLevel; /* 0..4 */
    /* Fills the record from 52 to 112; a new preference can take bytes from here without moving
       the others. */
    uint8_t spare52[60];
};
static_assert(sizeof(UserPref) == 112, "");
static_assert(offsetof(UserPref, hostOption) == 4, "");
static_assert(offsetof(UserPref, spareOption) == 5, "");
static_assert(offsetof(UserPref, autosavePeriod) == 6, "");
static_assert(offsetof(UserPref, spare8) == 8, "");
static_assert(offsetof(UserPref, dhcp) == 9, "");
static_assert(offsetof(UserPref, ip) == 10, "");
static_assert(offsetof(UserPref, gateway) == 14, "");
static_assert(offsetof(UserPref, netmask) == 18, "");
static_assert(offsetof(UserPref, dns1) == 22, "");
static_assert(offsetof(UserPref, dns2) == 26, "");
static_assert(offsetof(UserPref, mac) == 30, "");
static_assert(offsetof(UserPref, spare36) == 36, "");
static_assert(offsetof(UserPref, spare38) == 38, "");
static_assert(offsetof(UserPref, flag39) == 39, "");
static_assert(offsetof(UserPref, spare41) == 41, "");
static_assert(offsetof(UserPref, sequence) == 42, "");
static_assert(offsetof(UserPref, fanAuto) == 50, "");
static_assert(offsetof(UserPref, fanLevel) == 51, "");
static_assert(offsetof(UserPref, spare52) == 52, "");

/* DevInfo.sav: validated at start-up, used for nothing else. */
struct RECORD_PACKED DevInfo {
    uint32_t identifier;
    uint32_t value4;
    uint8_t byte8;
    uint8_t spare9[3];
    uint32_t check;
    uint8_t spare16[204];
};
static_assert(sizeof(DevInfo) == 220, "");
static_assert(offsetof(DevInfo, value4) == 4, "");
static_assert(offsetof(DevInfo, byte8) == 8, "");
static_assert(offsetof(DevInfo, check) == 12, "");

/* The key-LED values: the stored copy inside KeyLedSetting and the
 * runtime table of the key LEDs share this layout. */
struct RECORD_PACKED KeyLedTable {
    /* One brightness serves the whole table, while the other values are parallel arrays indexed by
       LED, 0 to 82. In KeyLedSetting, LED 10 has its state at 15, red at 98, green at 181 and blue
       at 264. */
    uint8_t brightness;
    uint8_t state[KEY_LED_MAX];
    uint8_t red[KEY_LED_MAX];
    uint8_t green[KEY_LED_MAX];
    uint8_t blue[KEY_LED_MAX];
};
/* That is 1 + 4 * 83 bytes. One more LED would add four bytes and shift red, green and blue by
   one, two and three, so older files would no longer line up. */
static_assert(sizeof(KeyLedTable) == 333, "");

/* KeyLedSetting.sav. */
struct RECORD_PACKED KeyLedSetting {
    uint32_t headMarker;
    KeyLedTable leds;
    /* The table ends at 4 + 333 = 337; three bytes bring the tail marker to 340. */
    uint8_t spare337[3];
    uint32_t tailMarker;
};
static_assert(sizeof(KeyLedSetting) == 344, "");
static_assert(offsetof(KeyLedSetting, leds) == 4, "");
static_assert(offsetof(KeyLedSetting, leds.state) == 5, "");
static_assert(offsetof(KeyLedSetting, leds.red) == 88, "");
static_assert(offsetof(KeyLedSetting, leds.green) == 171, "");
static_assert(offsetof(KeyLedSetting, leds.blue) == 254, "");
static_assert(offsetof(KeyLedSetting, tailMarker) == 340, "");
