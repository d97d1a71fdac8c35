// A tile that the knob focus can land on: on the second model the focused
// tile wears a frame.
import QtQuick 2.15

Rectangle {
    id: flatRect

    property int borderSelWidth: 8
    property color borderSelColor: "#45FFD1"
    property int borderNormalWidth: 0
    property color borderNormalColor: "#1E2126"
    readonly property bool isFocusSel: activeFocus && mainWindow.gIsTavi

    activeFocusOnTab: false
    border.width: isFocusSel ? borderSelWidth : borderNormalWidth
    border.color: isFocusSel ? borderSelColor : borderNormalColor
}
