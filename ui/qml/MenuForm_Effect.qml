// Transition mode and time: this page is built by its own change; until then it shows its name
// and answers the shell's calls.
import QtQuick 2.15
import "CONTROLS/Controls"

FlatMenuForm {
    FlatText {
        anchors.centerIn: parent
        text: "Transition mode and time"
        color: "#FF5C6873"
    }
}
