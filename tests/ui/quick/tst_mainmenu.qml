// The main menu: its tiles, the F keys, and the layout item refused while
// the background layer is selected.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

ShellTestCase {
    name: "MainMenu"

    readonly property var pages: ["qrc:/MenuForm_Effect_Select.qml", "qrc:/MenuForm_PIP.qml", "qrc:/MenuForm_PTZ.qml",
        "qrc:/MenuForm_Scene.qml", "qrc:/MenuForm_Cutout.qml", "qrc:/MenuForm_Audio.qml", "qrc:/MenuForm_Output.qml",
        "qrc:/MenuForm_Setting.qml"]

    function openMenu(layers) {
        createShell()
        shell.f_setLayerList(layers)
        shell.f_loadMenu("qrc:/MenuForm.qml")
        return item("loaderMenu").item
    }

    function test_fKeys_data() {
        var rows = []
        for (var i = 0; i < 8; ++i)
            rows.push({ tag: "F" + (i + 1), index: i })
        return rows
    }
    function test_fKeys(data) {
        var menu = openMenu([0, 0, 0, 1, 2, 0])
        key(UiprocEnum.E_KEY_F1 + data.index, 1)
        compare(menu.pressedItem, data.index, "the press highlights")
        compare(shell.currentMenuForm, "qrc:/MenuForm.qml")
        key(UiprocEnum.E_KEY_F1 + data.index, 2)
        compare(shell.currentMenuForm, pages[data.index], "the release opens")
        compare(item("publicForm").menuFormSelIndex, data.index)
    }

    function test_touch() {
        var menu = openMenu([0, 0, 0, 1, 2, 0])
        // Item 7: first column of the fourth row.
        mouseClick(item("loaderMenu"), 100, 3 * (204 + 15) + 100)
        compare(shell.currentMenuForm, "qrc:/MenuForm_Output.qml")
    }

    function test_layoutRefused_data() {
        return [
            { tag: "background selected", layers: [0, 0, 0, 1, 1, 2], refused: true },
            { tag: "window A selected", layers: [0, 0, 0, 1, 2, 1], refused: false },
            { tag: "logo selected", layers: [0, 0, 2, 1, 1, 1], refused: false },
        ]
    }
    function test_layoutRefused(data) {
        var menu = openMenu(data.layers)
        var b = item("messageBox")
        key(UiprocEnum.E_KEY_F2, 1)
        key(UiprocEnum.E_KEY_F2, 2)
        if (data.refused) {
            compare(shell.currentMenuForm, "qrc:/MenuForm.qml")
            verify(b.visible)
            compare(b.messageText, "Backgound layer can't layout!")
            compare(b.mode, "auto")
            compare(menu.pressedItem, -1, "the highlight goes")
            // Touch is refused too.
            b.f_close()
            verify(!menu.f_openItem(1))
        } else {
            compare(shell.currentMenuForm, "qrc:/MenuForm_PIP.qml")
            verify(!b.visible)
        }
    }

    function test_names() {
        var menu = openMenu([0, 0, 0, 1, 2, 0])
        shell.shellItems.uiProc.setLanguage(0)
        shell.languageType = 0
        compare(menu.items.map(function (i) { return qsTranslate("MenuForm", i.name) }),
                ["TRANSIT EFFECTS", "LAYOUT", "PTZ", "VIEWS", "CHROMA KEY", "AUDIO", "OUTPUT", "SETTINGS"])
    }
}
