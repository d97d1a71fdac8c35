// The layout page: eight numbered tiles that act on the selected layer.
// For window A or B: the four corners and the centre of the output, full
// size and back (tile 6), the scale page and the crop page; for a logo or
// still the five positions and the scale page; for the background nothing.
// On the second model tiles 1-6 of a window are the device's layout modes.
// The F keys change the selected layer's source as on the main screen.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public/SwitchRules.js" as SwitchRules
import "Public/ShellRules.js" as ShellRules

FlatMenuForm {
    id: pipForm

    readonly property string target: SwitchRules.layoutTarget(mainWindow.layerList)
    readonly property var names: ["", "", "", "", "", "", QT_TR_NOOP("SCALE"), QT_TR_NOOP("CROP")]
    // Second model: the tile of the device's layout mode (0 none).
    property int markedTile: 0

    function f_tileEnabled(tile) { return SwitchRules.layoutTileEnabled(target, tile) }
    function f_tileClick(tile) {
        if (!f_tileEnabled(tile))
            return
        var w = mainWindow
        if (tile >= 7) {
            w.gPipSettingType = tile === 8 && target === "window" ? 1 : 0
            w.f_loadMenu("qrc:/MenuForm_PIP_Setting.qml")
        } else if (target === "picture") {
            f_placePicture(tile)
        } else if (w.gIsTavi) {
            vexauiproc.uiprocSwitch.setPIPmodel(SwitchRules.layoutModeOfTile(tile))
        } else if (tile === 6) {
            f_toggleFull()
        } else {
            f_placeWindow(tile)
        }
    }
    function f_windowIndex() { return layerBar.f_selectedWindow() === ShellRules.layerA ? 0 : 1 }
    function f_placeWindow(tile) {
        var w = mainWindow
        var i = f_windowIndex()
        var rec = SwitchRules.copy(mLayerInfo.layerPstArr[i] || {})
        var p = SwitchRules.cornerPosition(tile, w.resolution_W, w.resolution_H, rec.scaleW || 0, rec.scaleH || 0)
        rec.scaleX = p.x
        rec.scaleY = p.y
        layerBar.f_setWindowRecord(i === 0, rec)
    }
    function f_placePicture(tile) {
        var w = mainWindow
        var layer = layerBar.f_selectedPicture()
        var rec = layerBar.f_pictureRecord(layer)
        var p = SwitchRules.cornerPosition(tile, w.resolution_W, w.resolution_H, rec.scaleW || 0, rec.scaleH || 0)
        layerBar.f_setMaterialPos(layer, p.x, p.y)
    }
    // Full output from the corner, and back to the rectangle the window had.
    function f_toggleFull() {
        var w = mainWindow
        var i = f_windowIndex()
        var rec = SwitchRules.copy(mLayerInfo.layerPstArr[i] || {})
        var kept = w.gPipFullBackup.slice()
        if (SwitchRules.isFullOutput(rec, w.resolution_W, w.resolution_H)) {
            if (!kept[i])
                return
            rec.scaleX = kept[i].scaleX
            rec.scaleY = kept[i].scaleY
            rec.scaleW = kept[i].scaleW
            rec.scaleH = kept[i].scaleH
            kept[i] = null
        } else {
            kept[i] = { scaleX: rec.scaleX, scaleY: rec.scaleY, scaleW: rec.scaleW, scaleH: rec.scaleH }
            rec.scaleX = 0
            rec.scaleY = 0
            rec.scaleW = w.resolution_W
            rec.scaleH = w.resolution_H
        }
        w.gPipFullBackup = kept
        layerBar.f_setWindowRecord(i === 0, rec)
    }
    function f_updateLayerInfo(layerType, info) { layerBar.f_updateFrame() }

    function f_btnF_Clicked(key, type) {
        var w = mainWindow
        if (type !== 1 || w.lockFlag || !w.key_TBar_Moving || w.gIsFactoryTest)
            return
        layerBar.f_changeLayerSource(key - UiprocEnum.E_KEY_F1)
    }

    Component.onCompleted: {
        if (!mainWindow.gIsTavi)
            return
        vexauiproc.uiprocSwitch.getPIPmodel()
        var a = []
        for (var i = 0; i < tiles.count; ++i)
            a.push(tiles.itemAt(i))
        keyItemArray = a
        f_setKeyItemIndex(0)
    }

    // Second model: the tile of the layout mode, read again after the
    // layers change.
    Connections {
        target: vexauiproc.uiprocSwitch
        enabled: mainWindow.gIsTavi
        function onUpdatePIPModel(mode) { pipForm.markedTile = SwitchRules.tileOfLayoutMode(mode) }
    }
    Connections {
        target: vexauiproc.uiprocScene
        enabled: mainWindow.gIsTavi
        function onUpdateLayerInfo(record, window) { modeReread.restart() }
    }
    Timer {
        id: modeReread
        interval: 200
        onTriggered: vexauiproc.uiprocSwitch.getPIPmodel()
    }

    Grid {
        columns: 2
        columnSpacing: 22
        rowSpacing: 15
        Repeater {
            id: tiles
            model: 8
            FlatRectangle {
                id: tile
                readonly property int number: index + 1
                objectName: "tile" + number
                readonly property bool active: pipForm.f_tileEnabled(number)
                function f_keyActivate() { pipForm.f_tileClick(number) }
                width: 364
                height: 204
                radius: 10
                color: mouse.pressed && active ? "#FF3A4246" : "#FF23292B"
                borderNormalWidth: pipForm.markedTile === number ? 6 : 0
                borderNormalColor: "#00B578"
                FlatText {
                    x: 18
                    y: 12
                    text: tile.number
                    font.pixelSize: 30
                    color: tile.active ? "#FFBEBEBE" : "#FF5C6873"
                }
                Image {
                    objectName: "tilePicture"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 36
                    width: 208
                    height: 130
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/pic/pic/" + SwitchRules.layoutPicture(tile.number, mainWindow.gIsTavi)
                            + (tile.active ? "" : "_dis") + ".png"
                }
                FlatText {
                    visible: text !== ""
                    y: 166
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 26
                    color: tile.active ? "white" : "#FF5C6873"
                    text: pipForm.names[index] === "" ? "" : qsTr(pipForm.names[index]) + mainWindow.trFlag
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    onClicked: pipForm.f_tileClick(tile.number)
                }
            }
        }
    }
}
