// Multiview overlay: this page is built by its own change; until then it
// shows the multiview picture, and a tap on its preview quarter hides it.
import QtQuick 2.15
import "CONTROLS/Controls"

FlatBgForm {
    id: overlay

    function f_initLayerParam() {}
    function f_autoPreviewMode() {}
    function f_updateLayerInfo(layerType, info) {}

    Image {
        id: multiview
        anchors.fill: parent
        cache: false
    }
    Connections {
        target: CodeImage
        function onCallRefreshAllMainImg() { multiview.source = "image://MyAllMainCodeImg/" + Math.random() }
    }
    MouseArea {
        width: parent.width / 2
        height: parent.height / 2
        onClicked: mainWindow.isShowAllPreview = false
    }
}
