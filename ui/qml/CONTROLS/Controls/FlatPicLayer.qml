// The layer frame over a picture view: one frame item placed in view
// pixels, hidden while no layer is shown.
import QtQuick 2.15

Rectangle {
    id: picLayer

    property alias frame: frame
    property bool frameVisible: false

    function f_setFrame(x, y, w, h) {
        frame.x = x
        frame.y = y
        frame.width = w
        frame.height = h
        frameVisible = true
    }

    color: "transparent"
    clip: true

    FlatMutiOperRect {
        id: frame
        visible: picLayer.frameVisible
    }
}
