// A numbered row of a settings or output page: its number and name at the
// left, its control (the row's children) at the right. isSel marks the row
// the zoom keys change.
import QtQuick 2.15
import "../CONTROLS/Controls"

FlatRectangle {
    id: row

    property int rowNumber: 1
    property string txtName: ""
    property bool isSel: false
    property bool showNumber: true
    default property alias content: slot.data

    signal rowClicked()

    function f_keyActivate() { rowClicked() }

    width: 728
    height: 110
    radius: 10
    color: isSel ? "#FF3A4246" : "#FF23292B"

    MouseArea { anchors.fill: parent; onClicked: row.rowClicked() }
    FlatText {
        x: 24
        width: parent.width - slot.width - 72
        anchors.verticalCenter: parent.verticalCenter
        text: (row.showNumber ? row.rowNumber + "  " : "") + row.txtName
    }
    Item {
        id: slot
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
