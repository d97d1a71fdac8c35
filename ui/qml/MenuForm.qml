// The main menu: eight numbered tiles in two columns. A press (touch or
// F1..F8) highlights a tile, its release opens the tile's page and records
// it as the menu focus. The layout page is refused while the background
// layer is selected.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"

FlatMenuForm {
    id: menuForm

    readonly property var items: [
        { name: QT_TR_NOOP("TRANSIT EFFECTS"), page: "qrc:/MenuForm_Effect_Select.qml", image: "qrc:/pic/pic/menu_effect.png" },
        { name: QT_TR_NOOP("PIP"), page: "qrc:/MenuForm_PIP.qml", image: "qrc:/pic/pic/menu_pip.png" },
        { name: QT_TR_NOOP("PTZ"), page: "qrc:/MenuForm_PTZ.qml", image: "qrc:/pic/pic/menu_ptz.png" },
        { name: QT_TR_NOOP("SCENE"), page: "qrc:/MenuForm_Scene.qml", image: "qrc:/pic/pic/menu_scene.png" },
        { name: QT_TR_NOOP("CHROMA KEY"), page: "qrc:/MenuForm_Cutout.qml", image: "qrc:/pic/pic/menu_chroma.png" },
        { name: QT_TR_NOOP("AUDIO"), page: "qrc:/MenuForm_Audio.qml", image: "qrc:/pic/pic/menu_audio.png" },
        { name: QT_TR_NOOP("OUTPUT"), page: "qrc:/MenuForm_Output.qml", image: "qrc:/pic/pic/menu_output.png" },
        { name: QT_TR_NOOP("SETTING"), page: "qrc:/MenuForm_Setting.qml", image: "qrc:/pic/pic/menu_setting.png" }
    ]
    property int pressedItem: -1

    // Opens item i (0-based); false when it is refused.
    function f_openItem(i) {
        pressedItem = -1
        if (i < 0 || i >= items.length)
            return false
        if (i === 1 && mainWindow.layerList[UiprocEnum.E_LAYER_BG] === 2) {
            messageBox.f_messageAutoCancelText(qsTr("Tips"), qsTr("Backgound layer can't layout!"))
            return false
        }
        publicForm.menuFormSelIndex = i
        mainWindow.f_loadMenu(items[i].page)
        return true
    }
    function f_btnF_Clicked(key, type) {
        var i = key - UiprocEnum.E_KEY_F1
        if (type === 1)
            pressedItem = i
        else if (type === 2)
            f_openItem(i)
    }

    // Second model: the knob walks the tiles and the three navigation
    // buttons.
    Component.onCompleted: {
        if (!mainWindow.gIsTavi)
            return
        var a = []
        for (var i = 0; i < items.length; ++i)
            a.push(tiles.itemAt(i))
        a.push(homeButton, sourceButton, settingButton)
        keyItemArray = a
        f_setKeyItemIndex(publicForm.menuFormSelIndex)
    }

    Grid {
        columns: 2
        columnSpacing: 22
        rowSpacing: 15
        Repeater {
            id: tiles
            model: menuForm.items.length
            FlatRectangle {
                id: tile
                property int itemIndex: index
                function f_keyActivate() { menuForm.f_openItem(index) }
                width: 364
                height: 204
                radius: 10
                color: menuForm.pressedItem === index || mouse.pressed ? "#FF3A4246" : "#FF23292B"
                FlatText {
                    x: 18
                    y: 12
                    text: index + 1
                    font.pixelSize: 30
                    color: "#FFBEBEBE"
                }
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 30
                    width: 110
                    height: 110
                    source: menuForm.items[index].image
                }
                FlatText {
                    y: 150
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 30
                    text: qsTr(menuForm.items[index].name) + mainWindow.trFlag
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    onPressed: menuForm.pressedItem = index
                    onReleased: if (containsMouse) menuForm.f_openItem(index); else menuForm.pressedItem = -1
                }
            }
        }
    }
}
