// The base of the full-window hints: a title, a note and a busy indicator
// that cycles six pictures every 450 ms. `steps` counts the cycles, so a
// hint can end itself after a number of them.
import QtQuick 2.15
import "../CONTROLS/Controls"

Rectangle {
    id: hint

    property string titleText: ""
    property string noteText: ""
    property int steps: 0
    property int frame: 1

    signal stepped(int steps)

    width: 900
    height: 460
    radius: 14
    color: "#FF23292B"

    Image {
        id: busy
        y: 40
        anchors.horizontalCenter: parent.horizontalCenter
        width: 120
        height: 120
        source: "qrc:/pic/pic/indeterminate" + hint.frame + ".png"
    }
    FlatText {
        y: 200
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 40
        text: hint.titleText
    }
    FlatText {
        y: 290
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 30
        color: "#FFBEBEBE"
        text: hint.noteText
    }
    Timer {
        interval: 450
        repeat: true
        running: true
        onTriggered: {
            hint.frame = hint.frame % 6 + 1
            hint.steps += 1
            hint.stepped(hint.steps)
        }
    }
}
