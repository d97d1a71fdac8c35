// The frame of a layer: it can be moved, resized and rotated by touch and
// carries lock, unit-maximise, maximise and close buttons. Each ability has
// its switch; the preview view leaves them all off.
import QtQuick 2.15

Item {
    id: operRect

    property color frameColor: "#0000FF"
    property int frameWidth: 5
    property bool moveEnable: false
    property bool resizeEnable: false
    property bool rotateEnable: false
    property bool buttonsEnable: false
    property bool locked: false

    signal moved(real x, real y)
    signal resized(real w, real h)
    signal lockClicked()
    signal unitMaxClicked()
    signal maxClicked()
    signal closeClicked()

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: operRect.frameWidth
        border.color: operRect.frameColor
    }
    MouseArea {
        anchors.fill: parent
        enabled: operRect.moveEnable && !operRect.locked
        drag.target: operRect
        onReleased: operRect.moved(operRect.x, operRect.y)
    }
    Rectangle {
        id: sizeHandle
        visible: operRect.resizeEnable
        width: 24
        height: 24
        color: operRect.frameColor
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        MouseArea {
            anchors.fill: parent
            enabled: operRect.resizeEnable && !operRect.locked
            property point start
            onPressed: start = Qt.point(mouse.x, mouse.y)
            onPositionChanged: {
                operRect.width = Math.max(20, operRect.width + mouse.x - start.x)
                operRect.height = Math.max(20, operRect.height + mouse.y - start.y)
            }
            onReleased: operRect.resized(operRect.width, operRect.height)
        }
    }
    Rectangle {
        visible: operRect.rotateEnable
        width: 24
        height: 24
        radius: 12
        color: operRect.frameColor
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.top
        MouseArea {
            anchors.fill: parent
            enabled: operRect.rotateEnable && !operRect.locked
            onPositionChanged: operRect.rotation = (operRect.rotation + mouse.x) % 360
        }
    }
    Row {
        visible: operRect.buttonsEnable
        anchors.right: parent.right
        anchors.bottom: parent.top
        spacing: 4
        Repeater {
            model: ["\uD83D\uDD12", "\u25A3", "\u25A1", "\u2715"]
            Rectangle {
                width: 32
                height: 32
                color: operRect.frameColor
                FlatText { anchors.centerIn: parent; text: modelData; font.pixelSize: 18 }
                MouseArea {
                    anchors.fill: parent
                    enabled: operRect.buttonsEnable
                    onClicked: {
                        if (index === 0) {
                            operRect.locked = !operRect.locked
                            operRect.lockClicked()
                        } else if (index === 1) {
                            operRect.unitMaxClicked()
                        } else if (index === 2) {
                            operRect.maxClicked()
                        } else {
                            operRect.closeClicked()
                        }
                    }
                }
            }
        }
    }
}
