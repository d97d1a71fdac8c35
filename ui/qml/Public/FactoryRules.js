// The factory test's names of the panel's keys and event types.
.pragma library

// [first key, last key, name prefix, numbered]: n counts from 1 in a group.
// `K` is UiprocEnum, whose key numbers the panel's table fixes.
function groups(K) {
    return [
        [K.E_KEY_LAYER_1, K.E_KEY_LAYER_6, "Key_Layer", true],
        [K.E_KEY_AUDIO_MUTE_1, K.E_KEY_AUDIO_MUTE_6, "Key_Audio_mute", true],
        [K.E_KEY_AUDIO_MONITOR_1, K.E_KEY_AUDIO_MONITOR_6, "Key_Audio_monitor", true],
        [K.E_KEY_F1, K.E_KEY_F8, "E_KEY_F", true],
        [K.E_KEY_UP, K.E_KEY_UP, "Key_Up", false], [K.E_KEY_DOWN, K.E_KEY_DOWN, "Key_Down", false],
        [K.E_KEY_MENU, K.E_KEY_MENU, "Key_Menu", false], [K.E_KEY_ONAIR, K.E_KEY_ONAIR, "Key_OnAir", false],
        [K.E_KEY_ENTER, K.E_KEY_ENTER, "Key_Enter", false],
        [K.E_KEY_ZOOM_IN, K.E_KEY_ZOOM_IN, "Key_Zoom +", false], [K.E_KEY_ZOOM_OUT, K.E_KEY_ZOOM_OUT, "Key_Zoom -", false],
        [K.E_KEY_AFV_1, K.E_KEY_AFV_4, "Key_AFV", true], [K.E_KEY_CUSTOM_1, K.E_KEY_CUSTOM_10, "Key_Num", true],
        [K.E_KEY_PIP_1, K.E_KEY_PIP_7, "Key_PIP", true], [K.E_KEY_CHROMA, K.E_KEY_CHROMA, "Key_Chroma", false],
        [K.E_KEY_A, K.E_KEY_A, "Key_Layer_A", false], [K.E_KEY_B, K.E_KEY_B, "Key_Layer_B", false],
        [K.E_KEY_VIEW_1, K.E_KEY_VIEW_SET, "Key_View", true],
        [K.E_KEY_PGM_1, K.E_KEY_PGM_5, "Key_PGM", true], [K.E_KEY_PGM_BG, K.E_KEY_PGM_BG, "Key_PGM_BG", false],
        [K.E_KEY_PGM_STILL, K.E_KEY_PGM_STILL, "Key_PGM_Still", false],
        [K.E_KEY_PGM_LOGO, K.E_KEY_PGM_LOGO, "Key_PGM_Logo", false],
        [K.E_KEY_PGM_FTB, K.E_KEY_PGM_FTB, "Key_PGM_Ftb", false], [K.E_KEY_CUT, K.E_KEY_CUT, "Key_PGM_Cut", false],
        [K.E_KEY_PST_1, K.E_KEY_PST_5, "Key_PST", true], [K.E_KEY_PST_BG, K.E_KEY_PST_BG, "Key_PST_BG", false],
        [K.E_KEY_PST_STILL, K.E_KEY_PST_STILL, "Key_PST_Still", false],
        [K.E_KEY_PST_LOGO, K.E_KEY_PST_LOGO, "Key_PST_Logo", false],
        [K.E_KEY_PST_FTB, K.E_KEY_PST_FTB, "Key_PST_Ftb", false], [K.E_KEY_TAKE, K.E_KEY_TAKE, "Key_PST_Take", false],
        [K.E_KEY_DURATION_1, K.E_KEY_DURATION_4, "Key_Duration", true],
        [K.E_KEY_EFFECT_1, K.E_KEY_EFFECT_4, "Key_Effect", true],
        [K.E_KEY_RECORD, K.E_KEY_RECORD, "Key_Record", false],
        [K.E_KEY_ENTER_FOCUS, K.E_KEY_ENTER_FOCUS, "Key_Focus", false],
        [K.E_KEY_HDMIBAR_1, K.E_KEY_HDMIBAR_4, "Key_HDMI_Bar", true],
        [K.E_KEY_AUDIOBAR_1, K.E_KEY_AUDIOBAR_6, "Key_Audio_Bar", true]
    ]
}

function keyName(key, K) {
    var g = groups(K)
    for (var i = 0; i < g.length; ++i) {
        if (key >= g[i][0] && key <= g[i][1])
            return g[i][3] ? g[i][2] + (key - g[i][0] + 1) : g[i][2]
    }
    return "Key " + key
}

// The keys with a name that are pressed, not moved (faders excluded).
function testKeys(K) {
    var g = groups(K)
    var out = []
    for (var i = 0; i < g.length; ++i) {
        if (g[i][2] === "Key_HDMI_Bar" || g[i][2] === "Key_Audio_Bar")
            continue
        for (var k = g[i][0]; k <= g[i][1]; ++k)
            out.push(k)
    }
    return out
}

function typeName(type) {
    return type === 1 ? "pressed" : type === 2 ? "released" : "Long Press"
}
