// Colour adjustment of an HDMI input: item 1 chooses the input, item 2
// switches the adjustment on or off, items 3..8 are brightness,
// saturation and contrast (0..100) and red, green and blue (0..255), sent
// all six together; "Reset" brings back the middle values.
//
// Keys: F1 opens the input list, F2 works the switch, F3..F8 select a row;
// the zoom keys step the selected row (hold events), sent 300 ms after the
// release.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"

FlatMenuForm {
    id: propertyForm

    readonly property int listId: 1041
    property int input: 0
    property bool colorOn: false
    property var values: [50, 50, 50, 128, 128, 128]
    property int selRow: 0
    readonly property var rows: [{ name: QT_TR_NOOP("Brightness"), key: "brightness", top: 100 },
                                 { name: QT_TR_NOOP("Saturation"), key: "saturation", top: 100 },
                                 { name: QT_TR_NOOP("Contrast"), key: "contrast", top: 100 },
                                 { name: QT_TR_NOOP("Red"), key: "r", top: 255 },
                                 { name: QT_TR_NOOP("Green"), key: "g", top: 255 },
                                 { name: QT_TR_NOOP("Blue"), key: "b", top: 255 }]
    readonly property var inputNames: ["HDMI1", "HDMI2", "HDMI3", "HDMI4"]

    function f_openInputs() {
        cmbListView.f_init(listId, qsTr("Input") + mainWindow.trFlag, inputNames, input)
    }
    function f_chooseInput(i) {
        input = i
        vexauiproc.uiprocInput.getInPropertyForDev(i)
    }
    function f_switch(on) {
        colorOn = on
        vexauiproc.uiprocInput.setInPropetyInfo(input, { colorOnOff: on ? 1 : 0 })
    }
    function f_setRow(row, v) {
        var a = values.slice()
        a[row] = Math.max(0, Math.min(rows[row].top, Math.round(v)))
        values = a
    }
    function f_send() {
        var v = values
        vexauiproc.uiprocInput.setInPropetyInfo(input, v[0], v[1], v[2], v[3], v[4], v[5])
    }
    function f_reset() {
        values = [50, 50, 50, 128, 128, 128]
        f_send()
    }

    function f_btnF_Clicked(key, type) {
        if (type !== 1)
            return
        var n = key - UiprocEnum.E_KEY_F1
        if (n === 0)
            f_openInputs()
        else if (n === 1)
            f_switch(!colorOn)
        else
            selRow = n - 2
    }
    function f_btnZOOM_OUT_Clicked(key, type) { f_zoomKey(1, type) }
    function f_btnZOOM_IN_Clicked(key, type) { f_zoomKey(-1, type) }
    function f_zoomKey(dir, type) {
        var row = selRow
        if (type === 1)
            f_holdPress(dir, function (d) { f_setRow(row, values[row] + d) }, f_send)
        else if (type === 2)
            f_holdRelease()
        else
            f_holdEvent(type)
    }

    Component.onCompleted: {
        vexauiproc.uiprocInput.getInPropertyForDev(input)
        if (!mainWindow.gIsTavi)
            return
        var a = [inputItem, colorSwitch]
        for (var i = 0; i < rowRepeater.count; ++i)
            a.push(rowRepeater.itemAt(i))
        a.push(resetButton)
        keyItemArray = a
        f_setKeyItemIndex(0)
    }

    Connections {
        target: vexauiproc.uiprocInput
        function onSigInputProperty(input, v) {
            if (input !== propertyForm.input)
                return
            var rows = propertyForm.rows
            var a = []
            for (var i = 0; i < rows.length; ++i)
                a.push(v[rows[i].key] === undefined ? propertyForm.values[i] : Number(v[rows[i].key]))
            propertyForm.values = a
            if (v.colorOnOff !== undefined)
                propertyForm.colorOn = Number(v.colorOnOff) === 1
        }
    }
    Connections {
        target: cmbListView
        function onCurSelIndexChanged(id, index) {
            if (id === propertyForm.listId)
                propertyForm.f_chooseInput(index)
        }
    }

    Row {
        id: topRow
        x: 10
        y: 6
        spacing: 16
        FlatButton {
            id: inputItem
            width: 356
            height: 80
            showModel: 0
            butText: "1  " + qsTr("Input") + mainWindow.trFlag + ":  " + propertyForm.inputNames[propertyForm.input]
            onClick: propertyForm.f_openInputs()
        }
        FlatRectangle {
            width: 356
            height: 80
            radius: 8
            color: "#FF303437"
            FlatText {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                text: "2  " + qsTr("Switch") + mainWindow.trFlag
            }
            FlatSwitch {
                id: colorSwitch
                x: parent.width - width - 12
                anchors.verticalCenter: parent.verticalCenter
                checked: propertyForm.colorOn
                onToggled: if (isPressed) propertyForm.f_switch(checked)
            }
        }
    }
    Column {
        x: 10
        y: topRow.y + topRow.height + 10
        spacing: 4
        Repeater {
            id: rowRepeater
            model: propertyForm.rows
            FlatSliderBox {
                rowNumber: index + 3
                txtName: qsTr(modelData.name) + mainWindow.trFlag
                mMin: 0
                mMax: modelData.top
                mValue: propertyForm.values[index]
                strValue: String(propertyForm.values[index])
                isSel: propertyForm.selRow === index
                onRowClicked: propertyForm.selRow = index
                onSliderMoved: propertyForm.f_setRow(index, value)
                onSliderReleased: propertyForm.f_send()
                onReduceClicked: {
                    propertyForm.f_setRow(index, propertyForm.values[index] - 1)
                    propertyForm.f_send()
                }
                onAddClicked: {
                    propertyForm.f_setRow(index, propertyForm.values[index] + 1)
                    propertyForm.f_send()
                }
            }
        }
    }
    FlatButton {
        id: resetButton
        x: 10
        y: parent.height - height - 6
        width: 728
        height: 70
        butText: qsTr("Reset") + mainWindow.trFlag
        onClick: propertyForm.f_reset()
    }
}
