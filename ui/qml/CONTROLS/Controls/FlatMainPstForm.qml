// The preview view (744 x 420): the live preview picture and the frame of
// the selected layer (5 px blue), which touch cannot move.
import QtQuick 2.15

Rectangle {
    id: pstForm

    property string providerName: "MyMainCodeImg"
    property string defaultSource: "qrc:/pic/pic/mainform/main_pst_default.png"
    property bool hasPicture: false
    property alias picLayer: picLayer

    // Reloads the live picture; a new random id defeats the image cache.
    function f_refresh() {
        hasPicture = true
        picture.source = "image://" + providerName + "/" + Math.random()
    }
    function f_setFrame(x, y, w, h) { picLayer.f_setFrame(x, y, w, h) }
    function f_hideFrame() { picLayer.frameVisible = false }

    width: 744
    height: 420
    color: "black"

    Image {
        id: picture
        anchors.fill: parent
        cache: false
        source: pstForm.defaultSource
    }
    FlatPicLayer {
        id: picLayer
        anchors.fill: parent
    }
}
