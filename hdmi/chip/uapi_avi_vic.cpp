/*
 * The picture aspect ratio of each CTA-861 VIC from 1 to 107, the VICs an
 * AVI InfoFrame's M field and the aspect-ratio field follow. One row per
 * VIC, with its format for the reader.
 */
#include "hdmi/chip/uapi_avi.h"

namespace {

// clang-format off
const uint8_t kVicAspect[AvVicAspectCount] = {
    AvAspectNone,     /*   0 no VIC */
    AvAspect4x3,      /*   1 640x480p60 */
    AvAspect4x3,      /*   2 720x480p60 */
    AvAspect16x9,     /*   3 720x480p60 */
    AvAspect16x9,     /*   4 1280x720p60 */
    AvAspect16x9,     /*   5 1920x1080i60 */
    AvAspect4x3,      /*   6 1440x480i60 */
    AvAspect16x9,     /*   7 1440x480i60 */
    AvAspect4x3,      /*   8 1440x240p60 */
    AvAspect16x9,     /*   9 1440x240p60 */
    AvAspect4x3,      /*  10 2880x480i60 */
    AvAspect16x9,     /*  11 2880x480i60 */
    AvAspect4x3,      /*  12 2880x240p60 */
    AvAspect16x9,     /*  13 2880x240p60 */
    AvAspect4x3,      /*  14 1440x480p60 */
    AvAspect16x9,     /*  15 1440x480p60 */
    AvAspect16x9,     /*  16 1920x1080p60 */
    AvAspect4x3,      /*  17 720x576p50 */
    AvAspect16x9,     /*  18 720x576p50 */
    AvAspect16x9,     /*  19 1280x720p50 */
    AvAspect16x9,     /*  20 1920x1080i50 */
    AvAspect4x3,      /*  21 1440x576i50 */
    AvAspect16x9,     /*  22 1440x576i50 */
    AvAspect4x3,      /*  23 1440x288p50 */
    AvAspect16x9,     /*  24 1440x288p50 */
    AvAspect4x3,      /*  25 2880x576i50 */
    AvAspect16x9,     /*  26 2880x576i50 */
    AvAspect4x3,      /*  27 2880x288p50 */
    AvAspect16x9,     /*  28 2880x288p50 */
    AvAspect4x3,      /*  29 1440x576p50 */
    AvAspect16x9,     /*  30 1440x576p50 */
    AvAspect16x9,     /*  31 1920x1080p50 */
    AvAspect16x9,     /*  32 1920x1080p24 */
    AvAspect16x9,     /*  33 1920x1080p25 */
    AvAspect16x9,     /*  34 1920x1080p30 */
    AvAspect4x3,      /*  35 2880x480p60 */
    AvAspect16x9,     /*  36 2880x480p60 */
    AvAspect4x3,      /*  37 2880x576p50 */
    AvAspect16x9,     /*  38 2880x576p50 */
    AvAspect16x9,     /*  39 1920x1080i50 */
    AvAspect16x9,     /*  40 1920x1080i100 */
    AvAspect16x9,     /*  41 1280x720p100 */
    AvAspect4x3,      /*  42 720x576p100 */
    AvAspect16x9,     /*  43 720x576p100 */
    AvAspect4x3,      /*  44 1440x576i100 */
    AvAspect16x9,     /*  45 1440x576i100 */
    AvAspect16x9,     /*  46 1920x1080i120 */
    AvAspect16x9,     /*  47 1280x720p120 */
    AvAspect4x3,      /*  48 720x480p120 */
    AvAspect16x9,     /*  49 720x480p120 */
    AvAspect4x3,      /*  50 1440x480i120 */
    AvAspect16x9,     /*  51 1440x480i120 */
    AvAspect4x3,      /*  52 720x576p200 */
    AvAspect16x9,     /*  53 720x576p200 */
    AvAspect4x3,      /*  54 1440x576i200 */
    AvAspect16x9,     /*  55 1440x576i200 */
    AvAspect4x3,      /*  56 720x480p240 */
    AvAspect16x9,     /*  57 720x480p240 */
    AvAspect4x3,      /*  58 1440x480i240 */
    AvAspect16x9,     /*  59 1440x480i240 */
    AvAspect16x9,     /*  60 1280x720p24 */
    AvAspect16x9,     /*  61 1280x720p25 */
    AvAspect16x9,     /*  62 1280x720p30 */
    AvAspect16x9,     /*  63 1920x1080p120 */
    AvAspect16x9,     /*  64 1920x1080p100 */
    AvAspect64x27,    /*  65 1280x720p24 */
    AvAspect64x27,    /*  66 1280x720p25 */
    AvAspect64x27,    /*  67 1280x720p30 */
    AvAspect64x27,    /*  68 1280x720p50 */
    AvAspect64x27,    /*  69 1280x720p60 */
    AvAspect64x27,    /*  70 1280x720p100 */
    AvAspect64x27,    /*  71 1280x720p120 */
    AvAspect64x27,    /*  72 1920x1080p24 */
    AvAspect64x27,    /*  73 1920x1080p25 */
    AvAspect64x27,    /*  74 1920x1080p30 */
    AvAspect64x27,    /*  75 1920x1080p50 */
    AvAspect64x27,    /*  76 1920x1080p60 */
    AvAspect64x27,    /*  77 1920x1080p100 */
    AvAspect64x27,    /*  78 1920x1080p120 */
    AvAspect64x27,    /*  79 1680x720p24 */
    AvAspect64x27,    /*  80 1680x720p25 */
    AvAspect64x27,    /*  81 1680x720p30 */
    AvAspect64x27,    /*  82 1680x720p50 */
    AvAspect64x27,    /*  83 1680x720p60 */
    AvAspect64x27,    /*  84 1680x720p100 */
    AvAspect64x27,    /*  85 1680x720p120 */
    AvAspect64x27,    /*  86 2560x1080p24 */
    AvAspect64x27,    /*  87 2560x1080p25 */
    AvAspect64x27,    /*  88 2560x1080p30 */
    AvAspect64x27,    /*  89 2560x1080p50 */
    AvAspect64x27,    /*  90 2560x1080p60 */
    AvAspect64x27,    /*  91 2560x1080p100 */
    AvAspect64x27,    /*  92 2560x1080p120 */
    AvAspect16x9,     /*  93 3840x2160p24 */
    AvAspect16x9,     /*  94 3840x2160p25 */
    AvAspect16x9,     /*  95 3840x2160p30 */
    AvAspect16x9,     /*  96 3840x2160p50 */
    AvAspect16x9,     /*  97 3840x2160p60 */
    AvAspect256x135,  /*  98 4096x2160p24 */
    AvAspect256x135,  /*  99 4096x2160p25 */
    AvAspect256x135,  /* 100 4096x2160p30 */
    AvAspect256x135,  /* 101 4096x2160p50 */
    AvAspect256x135,  /* 102 4096x2160p60 */
    AvAspect64x27,    /* 103 3840x2160p24 */
    AvAspect64x27,    /* 104 3840x2160p25 */
    AvAspect64x27,    /* 105 3840x2160p30 */
    AvAspect64x27,    /* 106 3840x2160p50 */
    AvAspect64x27,    /* 107 3840x2160p60 */
};
// clang-format on

} // namespace

uint8_t AvUapiVicAspect(uint8_t vic) {
    return vic < AvVicAspectCount ? kVicAspect[vic] : uint8_t(AvAspectNone);
}
