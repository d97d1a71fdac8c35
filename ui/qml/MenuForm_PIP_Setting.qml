// Scale and crop of the selected window, or the position of the selected
// logo or still: numbered rows of a name, a text field and a slider, and
// for windows a last row with "Reset". The scale limits follow the output
// format, the crop limits the window's input format. Every change sends
// the whole window record (or the picture position).
//
// Keys: F1 the scale list, F2 the crop list, F3..F8 select rows 1..6; the
// zoom keys step the selected row (hold events) and the value goes out
// 300 ms after the release; the joystick scrolls the list.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public/SwitchRules.js" as SwitchRules
import "Public/ShellRules.js" as ShellRules

FlatMenuForm {
    id: settingForm

    // 0 scale, 1 crop (windows only).
    property int listType: mainWindow.gPipSettingType
    readonly property int windowLayer: layerBar.f_selectedWindow()
    readonly property int pictureLayer: windowLayer >= 0 ? -1 : layerBar.f_selectedPicture()
    readonly property bool isWindow: windowLayer >= 0
    readonly property int windowIndex: windowLayer === ShellRules.layerA ? 0 : 1
    readonly property int windowInput: windowLayer === ShellRules.layerA ? mainWindow.layerPstA : mainWindow.layerPstB
    // The output and input sizes the limits follow.
    property int outW: mainWindow.resolution_W
    property int outH: mainWindow.resolution_H
    property int inW: 1920
    property int inH: 1080
    // The record shown: the window's, or the picture's.
    property var rec: ({})
    property int selRow: 0

    readonly property var rows: {
        if (!isWindow)
            return [{ name: QT_TR_NOOP("H Pos"), field: "scaleX" }, { name: QT_TR_NOOP("V Pos"), field: "scaleY" }]
        if (listType === 1)
            return [{ name: QT_TR_NOOP("Width"), field: "cropW" }, { name: QT_TR_NOOP("Height"), field: "cropH" },
                    { name: QT_TR_NOOP("H Pos"), field: "cropX" }, { name: QT_TR_NOOP("V Pos"), field: "cropY" },
                    { name: "", field: "reset" }]
        return [{ name: QT_TR_NOOP("Width"), field: "scaleW" }, { name: QT_TR_NOOP("Height"), field: "scaleH" },
                { name: QT_TR_NOOP("H Pos"), field: "scaleX" }, { name: QT_TR_NOOP("V Pos"), field: "scaleY" },
                { name: QT_TR_NOOP("Zoom"), field: "zoom" }, { name: "", field: "reset" }]
    }

    function f_value(r, field) {
        var v = r[field === "zoom" ? "scaleH" : field]
        return v === undefined ? 0 : Number(v)
    }
    function f_range(field) {
        if (!isWindow)
            return SwitchRules.pictureRange(field, mainWindow.resolution_W, mainWindow.resolution_H, rec)
        if (listType === 1)
            return SwitchRules.cropRange(field, inW, inH)
        return SwitchRules.scaleRange(field, outW, outH)
    }
    // `field` of the working record set to `value` by the page's rules.
    function f_withValue(r, field, value) {
        if (!isWindow) {
            var lim = SwitchRules.pictureRange(field, mainWindow.resolution_W, mainWindow.resolution_H, r)
            var out = SwitchRules.copy(r)
            out[field] = SwitchRules.clamp(Math.round(value), lim[0], lim[1])
            return out
        }
        if (listType === 1)
            return SwitchRules.setCrop(r, field, value, inW, inH)
        return SwitchRules.setScale(r, field, value, outW, outH)
    }
    function f_send(r) {
        rec = r
        if (isWindow)
            layerBar.f_setWindowRecord(windowIndex === 0, r)
        else if (pictureLayer >= 0)
            layerBar.f_setMaterialPos(pictureLayer, r.scaleX || 0, r.scaleY || 0)
    }
    function f_setValue(field, value) { f_send(f_withValue(rec, field, value)) }
    function f_reset() {
        if (!isWindow)
            return
        var r = SwitchRules.copy(rec)
        if (listType === 1) {
            r.cropX = 0
            r.cropY = 0
            r.cropW = inW
            r.cropH = inH
        } else {
            r.scaleX = 0
            r.scaleY = 0
            r.scaleW = outW
            r.scaleH = outH
        }
        f_send(r)
    }
    function f_showList(type) {
        if (!isWindow || type === listType)
            return
        listType = type
        selRow = 0
    }
    function f_read() {
        var v = vexauiproc
        if (isWindow) {
            v.uiprocInput.getInputFormat(windowInput)
            v.uiprocScene.getLayerParam(windowIndex === 0 ? UiprocEnum.E_LAYER_LAYERA : UiprocEnum.E_LAYER_LAYERB)
        } else if (pictureLayer >= 0) {
            v.uiprocScene.getLayerParam(pictureLayer)
        }
    }
    function f_updateLayerInfo(layerType, info) {
        if (layerType === pictureLayer)
            rec = info
        layerBar.f_updateFrame()
    }

    // UP leaves the page; DOWN has nothing to show.
    function changePage(direction) {
        if (direction === 0)
            mainWindow.f_back()
    }
    function f_btnF_Clicked(key, type) {
        if (type !== 1)
            return
        var n = key - UiprocEnum.E_KEY_F1
        if (n === 0)
            f_showList(0)
        else if (n === 1)
            f_showList(1)
        else
            selRow = Math.min(n - 2, rows.length - 1)
    }
    function f_btnZOOM_OUT_Clicked(key, type) { f_zoomKey(1, type) }
    function f_btnZOOM_IN_Clicked(key, type) { f_zoomKey(-1, type) }
    function f_zoomKey(dir, type) {
        var field = rows[selRow] ? rows[selRow].field : "reset"
        if (field === "reset")
            return
        if (type === 1)
            f_holdPress(dir, function (d) { rec = f_withValue(rec, field, f_value(rec, field) + d) },
                        function () { f_send(rec) })
        else if (type === 2)
            f_holdRelease()
        else
            f_holdEvent(type)
    }
    function f_btn_Bar_XY_Clicked(type, x, y) {
        if (mainWindow.gIsTavi || y === 0)
            return
        var up = type === 0x10 || type === 0x11
        var top = Math.max(0, list.contentHeight - list.height)
        list.contentY = Math.max(0, Math.min(top, list.contentY + (up ? -60 : 60)))
    }

    Component.onCompleted: {
        var v = vexauiproc
        if (isWindow)
            rec = SwitchRules.copy(mLayerInfo.layerPstArr[windowIndex] || {})
        else if (pictureLayer >= 0)
            rec = SwitchRules.copy(layerBar.f_pictureRecord(pictureLayer))
        v.uiprocInput.getInputCardInfo()
        v.uiprocOutput.getOutputFormat()
        if (isWindow)
            v.uiprocInput.getInputFormat(windowInput)
        v.uiprocScene.getLayerParam(isWindow ? (windowIndex === 0 ? UiprocEnum.E_LAYER_LAYERA : UiprocEnum.E_LAYER_LAYERB)
                                             : pictureLayer)
        v.uiprocSwitch.getPIPLayer()
    }

    Connections {
        target: vexauiproc.uiprocScene
        function onUpdateLayerInfo(record, window) {
            if (settingForm.isWindow && window === settingForm.windowIndex)
                settingForm.rec = record
        }
        function onUpdateSetParaFinish() { settingForm.f_read() }
    }
    Connections {
        target: vexauiproc.uiprocSwitch
        function onUpdateSetPIPModelFinish(mode) { settingForm.f_read() }
    }
    Connections {
        target: vexauiproc.uiprocOutput
        function onUpdateOutFormat(format, fromDevice) {
            var s = ShellRules.parseOutFormat(format)
            if (!s) {
                console.warn("output format not understood, scale limits kept: " + format)
                return
            }
            settingForm.outW = s.w
            settingForm.outH = s.h
        }
    }
    Connections {
        target: vexauiproc.uiprocInput
        function onUpdateInputFormat(format, port) {
            if (!settingForm.isWindow || port !== settingForm.windowInput)
                return
            var s = ShellRules.parseOutFormat(format)
            if (!s) {
                console.warn("input format not understood, crop limits kept: " + format)
                return
            }
            settingForm.inW = s.w
            settingForm.inH = s.h
        }
    }

    Row {
        id: tabs
        visible: settingForm.isWindow
        x: 10
        y: 10
        spacing: 18
        Repeater {
            model: [QT_TR_NOOP("SCALE"), QT_TR_NOOP("CROP")]
            FlatButton {
                width: 355
                height: 80
                butText: "F" + (index + 1) + "  " + qsTr(modelData) + mainWindow.trFlag
                backColor: settingForm.listType === index ? "#00B578" : "#FF303437"
                onClick: settingForm.f_showList(index)
            }
        }
    }
    Flickable {
        id: list
        x: 10
        y: settingForm.isWindow ? 104 : 10
        width: 728
        height: settingForm.height - y
        clip: true
        contentHeight: rowColumn.height
        Column {
            id: rowColumn
            spacing: 10
            Repeater {
                model: settingForm.rows
                FlatRectangle {
                    id: row
                    readonly property string field: modelData.field
                    readonly property var range: field === "reset" ? [0, 0] : settingForm.f_range(field)
                    readonly property int value: field === "reset" ? 0 : settingForm.f_value(settingForm.rec, field)
                    width: 728
                    height: field === "reset" ? 100 : 120
                    radius: 10
                    color: settingForm.selRow === index ? "#FF3A4246" : "#FF23292B"
                    MouseArea { anchors.fill: parent; onClicked: settingForm.selRow = index }
                    FlatText {
                        x: 16
                        y: 12
                        text: (index + 1) + "  " + (modelData.name === "" ? "" : qsTr(modelData.name)) + mainWindow.trFlag
                    }
                    FlatTextField {
                        visible: row.field !== "reset"
                        x: parent.width - width - 16
                        y: 6
                        width: 160
                        text: String(row.value)
                        validator: IntValidator { bottom: 0; top: row.range[1] }
                        onEditingFinished: {
                            if (text !== String(row.value))
                                settingForm.f_setValue(row.field, parseInt(text, 10))
                            // The field shows the value the rules let through.
                            text = Qt.binding(function () { return String(row.value) })
                        }
                    }
                    FlatSlider {
                        visible: row.field !== "reset"
                        x: 16
                        y: 66
                        size: 696
                        minimumValue: row.range[0]
                        maximumValue: Math.max(row.range[0] + 1, row.range[1])
                        stepSize: 1
                        value: row.value
                        onMoved: if (Math.round(value) !== row.value) settingForm.f_setValue(row.field, value)
                    }
                    FlatButton {
                        visible: row.field === "reset"
                        anchors.centerIn: parent
                        width: 300
                        height: 76
                        butText: qsTr("Reset") + mainWindow.trFlag
                        onClick: settingForm.f_reset()
                    }
                }
            }
        }
    }
}
