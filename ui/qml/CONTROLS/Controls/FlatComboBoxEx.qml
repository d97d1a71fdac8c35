// A combo box (the camera addresses): the current text and a list that
// opens under it.
import QtQuick 2.15

Rectangle {
    id: combo

    property var cusmodel: []
    property int cuscurrentIndex: 0
    readonly property string currentText: cuscurrentIndex >= 0 && cuscurrentIndex < cusmodel.length
                                          ? String(cusmodel[cuscurrentIndex]) : ""
    property bool opened: false

    signal activated(int index)

    width: 300
    height: 56
    radius: 6
    color: "#FF303437"
    z: opened ? 10 : 0

    FlatText {
        x: 12
        width: parent.width - 50
        anchors.verticalCenter: parent.verticalCenter
        text: combo.currentText
    }
    FlatText {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: combo.opened ? "\u25B2" : "\u25BC"
        font.pixelSize: 20
    }
    MouseArea { anchors.fill: parent; onClicked: combo.opened = !combo.opened }
    Column {
        visible: combo.opened
        y: combo.height
        Repeater {
            model: combo.cusmodel
            Rectangle {
                width: combo.width
                height: 56
                color: index === combo.cuscurrentIndex ? "#00B578" : "#FF23292B"
                FlatText { x: 12; anchors.verticalCenter: parent.verticalCenter; text: modelData }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        combo.cuscurrentIndex = index
                        combo.opened = false
                        combo.activated(index)
                    }
                }
            }
        }
    }
}
