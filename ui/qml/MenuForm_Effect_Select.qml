// Transition effects: fifteen numbered tiles in two columns, eight on the
// first tile page and seven on the second. Releasing a tile (or pressing
// F1..F8) sets its effect, a long press opens the transition mode and time;
// the tile of the device's effect is marked. DOWN flips the tile pages, UP
// goes back to the first page and from there leaves.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public/SwitchRules.js" as SwitchRules

FlatMenuForm {
    id: effectSelect

    // The device's current effect.
    property int currentEffect: -1

    function f_sendEffect(tile) {
        if (tile < 0 || tile >= SwitchRules.effects.length)
            return
        vexauiproc.uiprocTrans.setEffectMode(SwitchRules.effects[tile].effect)
    }
    function f_openModeAndTime() { mainWindow.f_loadMenu("qrc:/MenuForm_Effect.qml") }
    function changePage(direction) {
        if (direction === 1)
            currentPageIndex = 1 - currentPageIndex
        else if (currentPageIndex === 1)
            currentPageIndex = 0
        else
            mainWindow.f_back()
    }
    function f_btnF_Clicked(key, type) {
        if (type === 1)
            f_sendEffect(SwitchRules.tileOfKey(key - UiprocEnum.E_KEY_F1, currentPageIndex))
    }

    // The menu knob flips the two tile pages; on the second model it walks
    // the fifteen tiles and the page follows the focus.
    maxPageCount: 2
    onKeyItemIndexChanged: if (mainWindow.gIsTavi) currentPageIndex = Math.floor(keyItemIndex / SwitchRules.tilesPerPage)

    Component.onCompleted: {
        vexauiproc.uiprocTrans.getEffectMode()
        if (!mainWindow.gIsTavi)
            return
        var a = []
        for (var i = 0; i < tiles.count; ++i)
            a.push(tiles.itemAt(i))
        keyItemArray = a
        f_setKeyItemIndex(Math.max(0, SwitchRules.effectTile(currentEffect)))
    }

    Connections {
        target: vexauiproc.uiprocTrans
        function onUpdateEffectMode(effect) { effectSelect.currentEffect = effect }
    }

    Grid {
        columns: 2
        columnSpacing: 22
        rowSpacing: 15
        Repeater {
            id: tiles
            model: SwitchRules.effects.length
            FlatRectangle {
                id: tile
                readonly property bool isCurrent: SwitchRules.effects[index].effect === effectSelect.currentEffect
                function f_keyActivate() { effectSelect.f_sendEffect(index) }
                visible: Math.floor(index / SwitchRules.tilesPerPage) === effectSelect.currentPageIndex
                width: 364
                height: 204
                radius: 10
                color: mouse.pressed ? "#FF3A4246" : "#FF23292B"
                // The current effect: a green frame, on the second model
                // (where the frame is the knob's) a mark.
                borderNormalWidth: isCurrent && !mainWindow.gIsTavi ? 6 : 0
                borderNormalColor: isCurrent ? "#00B578" : "#1E2126"
                FlatText {
                    x: 18
                    y: 12
                    text: index + 1
                    font.pixelSize: 30
                    color: "#FFBEBEBE"
                }
                Image {
                    visible: tile.isCurrent && mainWindow.gIsTavi
                    x: parent.width - width - 14
                    y: 12
                    width: 48
                    height: 48
                    source: "qrc:/pic/pic/menu_general_current.png"
                }
                Image {
                    anchors.centerIn: parent
                    width: 240
                    height: 144
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/pic/pic/" + SwitchRules.effects[index].pic + ".png"
                }
                MouseArea {
                    id: mouse
                    property bool longDone: false
                    anchors.fill: parent
                    onPressed: longDone = false
                    onPressAndHold: {
                        longDone = true
                        effectSelect.f_openModeAndTime()
                    }
                    onReleased: if (!longDone && containsMouse) effectSelect.f_sendEffect(index)
                }
            }
        }
    }
}
