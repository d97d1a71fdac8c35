// A full-window wait screen: f_showDialog(timeout, colour, text, hold) shows
// the text (default "Loading ...") on the colour; after the time-out the
// text goes (hold) or the whole screen does, and finished() follows.
import QtQuick 2.15

Rectangle {
    id: waitDialog

    property string waitText: qsTr("Loading ...")
    property bool hold: false

    signal finished()

    function f_showDialog(timeout, colour, text, holdAfter) {
        color = colour === undefined || colour === "" ? "#CC000000" : colour
        waitText = text === undefined || text === "" ? qsTr("Loading ...") : text
        hold = holdAfter === true
        label.visible = true
        visible = true
        timer.interval = timeout > 0 ? timeout : 3000
        timer.restart()
    }
    function f_hideDialog() {
        timer.stop()
        visible = false
    }

    visible: false
    anchors.fill: parent
    color: "#CC000000"

    MouseArea { anchors.fill: parent }
    FlatText {
        id: label
        anchors.centerIn: parent
        font.pixelSize: 40
        text: waitDialog.waitText
    }
    Timer {
        id: timer
        onTriggered: {
            if (waitDialog.hold)
                label.visible = false
            else
                waitDialog.visible = false
            waitDialog.finished()
        }
    }
}
