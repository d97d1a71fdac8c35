// Main screen (source grid): this page is built by its own change; until
// then it shows its name and answers the shell's calls.
import QtQuick 2.15
import "CONTROLS/Controls"

FlatMenuForm {
    function f_initUI(update) {}
    function f_updateLayerInfo(layerType, info) {}

    FlatText {
        anchors.centerIn: parent
        text: "Sources"
        color: "#FF5C6873"
    }
}
