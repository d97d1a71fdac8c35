// Auto return: this page is built by its own change; until then it shows its name
// and answers the shell's calls.
import QtQuick 2.15
import "CONTROLS/Controls"

FlatMenuForm {
    FlatText {
        anchors.centerIn: parent
        text: "Auto return"
        color: "#FF5C6873"
    }
}
