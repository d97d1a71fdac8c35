// Shows every image provider that the launcher adds, each tile at its natural
// size, and the screen count in the title, for a screenshot to check.
import QtQuick 2.15
import QtQuick.Window 2.15

Window {
    visible: true
    width: 1920
    height: 1080
    color: "black"
    title: "providers screens=" + CodeImage.getScreenCount()
    flags: Qt.Window | Qt.FramelessWindowHint

    Grid {
        x: 0
        y: 0
        columns: 4
        Repeater {
            model: ["MyAllMainCodeImg", "MyMainCodeImg", "MySubCodeImg", "MySub1CodeImg",
                "MySub2CodeImg", "MySub3CodeImg", "MySub4CodeImg", "MySub5CodeImg", "MySub6CodeImg"]
            Image {
                width: 400
                height: 240
                sourceSize: Qt.size(400, 240)
                cache: false
                source: "image://" + modelData + "/" + Math.random()
            }
        }
    }
    Image {
        x: 1400
        y: 600
        width: 400
        height: 400
        sourceSize: Qt.size(400, 400)
        source: "image://QRCodeMaker/rtmp://192.0.2.1/live/show 42"
    }
}
