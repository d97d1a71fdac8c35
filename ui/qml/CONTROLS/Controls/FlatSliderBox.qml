// A numbered value row: number, name, slider, - and + buttons and the value
// with its unit. isSel marks the row the keys change.
import QtQuick 2.15

FlatRectangle {
    id: sliderBox

    property int rowNumber: 1
    property string txtName: ""
    property real mValue: 0
    property real mMin: 0
    property real mMax: 100
    property real mStep: 1
    property string strValue: String(mValue)
    property string unitTxt: ""
    property bool isSel: false

    signal reduceClicked()
    signal addClicked()
    // Press and release of - (dir -1) and + (dir 1), for held repeats.
    signal stepPressed(int dir)
    signal stepReleased()
    signal sliderMoved(real value)
    signal sliderReleased(real value)
    signal rowClicked()

    // The knob's ENTER selects the row.
    function f_keyActivate() { rowClicked() }

    width: 728
    height: 110
    radius: 10
    color: isSel ? "#FF3A4246" : "#FF23292B"

    MouseArea { anchors.fill: parent; onClicked: sliderBox.rowClicked() }
    FlatText {
        x: 16
        y: 8
        text: sliderBox.rowNumber + "  " + sliderBox.txtName
    }
    FlatText {
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 8
        text: sliderBox.strValue + sliderBox.unitTxt
    }
    FlatButton {
        id: reduce
        objectName: "reduceButton"
        x: 16
        y: 52
        width: 50
        height: 50
        butText: "-"
        onClick: sliderBox.reduceClicked()
        onPress: sliderBox.stepPressed(-1)
        onRelease: sliderBox.stepReleased()
    }
    FlatSlider {
        id: slider
        x: reduce.x + reduce.width + 10
        y: 52
        size: sliderBox.width - 2 * (reduce.width + 36)
        minimumValue: sliderBox.mMin
        maximumValue: sliderBox.mMax
        stepSize: sliderBox.mStep
        value: sliderBox.mValue
        onMoved: sliderBox.sliderMoved(value)
        onReleased: sliderBox.sliderReleased(value)
    }
    FlatButton {
        x: slider.x + slider.width + 10
        y: 52
        width: 50
        height: 50
        objectName: "addButton"
        butText: "+"
        onClick: sliderBox.addClicked()
        onPress: sliderBox.stepPressed(1)
        onRelease: sliderBox.stepReleased()
    }
}
