// The two translation files: "en.qm" keeps the English texts and changes the
// ones listed here, "cn.qm" gives Chinese; both looked up by page and text.
import QtQuick 2.15
import QtTest 1.15
import ulm_desktop.UiprocMain 1.0

TestCase {
    name: "Translations"

    UiprocMain { id: uiProc }

    function test_englishOverrides_data() {
        var t = [
            ["MenuForm", "PIP", "LAYOUT"], ["MenuForm", "SCENE", "VIEWS"], ["MenuForm", "SETTING", "SETTINGS"],
            ["MenuForm_Effect_Select", "SCENE", "VIEWS"], ["MenuForm_Effect_Select", "SETTING", "SETTINGS"],
            ["MenuForm_Effect", "Fast", "AUTO"], ["MenuForm_Effect", "T-Bar", "WIPE"],
            ["MainForm", "BackGround", "BACKGROUND"], ["MainFormLayerBar", "BACKGROUND", "BG"],
            ["MenuForm_Material", "Background", "BACKGROUND"], ["FlatMaterial", "SONG", "AUDIO"],
            ["MenuForm_MessageBox", "NO", "Cancel"], ["MenuForm_MessageBox", "YES", "Confirm"],
            ["MenuForm_MessageBox", "ReBind", "Rebind"], ["DialogShowQRCode", "YES", "Confirm"],
            ["FlatIPAddress", "NO", "Cancel"], ["FlatIPAddress", "YES", "Confirm"],
            ["FlatVFAItem", "NO", "Cancel"], ["FlatVFAItem", "YES", "Confirm"],
            ["MenuForm_Output_Record", "NO", "Cancel"], ["MenuForm_Output_Record", "YES", "Confirm"],
            ["MenuForm_Output", "Login", "Log in"],
            ["MenuForm_Output", "SAVO Cloud account number", "SAVO cloud account number"],
            ["MenuForm_Output", "Usb2 Mode", "USB2 Mode"],
            ["MenuForm_Output_Record", "Flv", "flv"], ["MenuForm_Output_Record", "Medium", "Middle"],
            ["MenuForm_Output_Record", "Mp4", "mp4"],
            ["MenuForm_PIP_Setting", "H Pos", "H Position"], ["MenuForm_PIP_Setting", "V Pos", "V Position"],
            ["TestForm_Touch", "H Pos", "H Position"], ["TestForm_Touch", "V Pos", "V Position"],
            ["MenuForm_PTZ", "Add the preset", "Add the view"], ["MenuForm_PTZ", "Replace the preset", "Replace the view"],
            ["MenuForm_Scene", "Add the preset", "Add the view"], ["MenuForm_Scene", "Replace the preset", "Replace the view"],
            ["main", "Add the preset", "Add the view"], ["main", "Replace the preset", "Replace the view"],
            ["MenuForm_PTZ", "Delete the preset", "Delete the view"], ["MenuForm_Scene", "Delete the preset", "Delete the view"],
            ["MenuForm_Scene", "Save", "SAVE"], ["MenuForm_SceneSave", "Save", "SAVE"],
            ["MenuForm_Setting_LED", "Save", "SAVE"], ["main", "Save", "SAVE"],
            ["MenuForm_Setting", "Bluetooth", "BlueTooth"], ["MenuForm_Setting", "Input Property", "Color Management"],
            ["MenuForm_Setting_LED", "Cabinet Col", "Horizontal Cabinet QTY"],
            ["MenuForm_Setting_LED", "Cabinet Row", "Vertical Cabinet QTY"],
            ["MenuForm_Setting_LED", "ConnectType", "Connect Type"], ["MenuForm_Setting_LED", "Send Card Type", "Ctrl MFRS"],
            ["MenuForm_Setting_LED", "X Offset", "X POS"], ["MenuForm_Setting_LED", "Y Offset", "Y POS"],
            ["MenuForm_Setting_LED", "linsm TS", "linsn"], ["MenuForm_Setting_LED", "novastar MSD", "novastar"],
            ["MenuForm_Setting_Language", "Chinese", "中文"], ["MenuForm_Update_Online", "DownLoad", "Download"],
        ]
        return t.map(function (r) { return { tag: r[0] + ": " + r[1], context: r[0], source: r[1], shown: r[2] } })
    }
    function test_englishOverrides(data) {
        uiProc.setLanguage(0)
        compare(qsTranslate(data.context, data.source), data.shown)
    }

    function test_englishKeepsTheRest() {
        uiProc.setLanguage(0)
        compare(qsTranslate("MenuForm", "AUDIO"), "AUDIO")
        compare(qsTranslate("MenuForm_Effect", "SCENE"), "SCENE", "an override holds only in its page")
        compare(qsTranslate("MenuForm_MessageBox", "Cancel"), "Cancel")
    }

    function test_chinese_data() {
        return [
            { tag: "menu", context: "MenuForm", source: "PIP", shown: "画中画" },
            { tag: "menu refusal", context: "MenuForm", source: "Backgound layer can't layout!", shown: "背景图层不能布局！" },
            { tag: "message box", context: "MenuForm_MessageBox", source: "YES", shown: "是" },
            { tag: "shell", context: "main", source: "Waring", shown: "警告" },
            { tag: "update hint", context: "PublicUpdateHint", source: "Update in progress ....", shown: "正在升级 ...." },
            { tag: "language page", context: "MenuForm_Setting_Language", source: "Chinese", shown: "中文" },
        ]
    }
    function test_chinese(data) {
        uiProc.setLanguage(1)
        compare(uiProc.getLanguageType(), 1)
        compare(qsTranslate(data.context, data.source), data.shown)
    }

    function cleanupTestCase() { uiProc.setLanguage(0) }
}
