// A numbered row of the settings pages: number and name on the left, a
// value text on the right, and room for a control (a switch, a button, a
// combo box) given as its children at the right edge.
import QtQuick 2.15

FlatRectangle {
    id: row

    property int rowNumber: 1
    property string txtName: ""
    property string valueText: ""
    default property alias control: slot.data

    signal rowClicked()
    signal rowLongPressed()

    function f_keyActivate() { rowClicked() }

    width: 728
    height: 96
    radius: 10
    color: mouse.pressed ? "#FF3A4246" : "#FF23292B"

    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: row.rowClicked()
        onPressAndHold: row.rowLongPressed()
    }
    FlatText {
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        text: row.rowNumber + "  " + row.txtName
    }
    FlatText {
        anchors.right: slot.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, row.width / 2)
        horizontalAlignment: Text.AlignRight
        color: "#FFBEBEBE"
        text: row.valueText
    }
    Item {
        id: slot
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
