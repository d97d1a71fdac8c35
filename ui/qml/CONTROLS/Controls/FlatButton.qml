// A button: picture and text in one of four layouts (showModel 0 text only,
// 1 picture only, 2 picture above text, 3 picture left of text). A long
// press emits pressLong() and no click.
import QtQuick 2.15

FlatRectangle {
    id: flatButton

    property string imagePath: ""
    property string butText: ""
    property int showModel: 0
    property color butColor: enabled ? "white" : "#FF5C6873"
    property color backColor: enabled ? "#FF303437" : "#25282B"
    property color pressColor: "#FF4A5056"
    property int butRadius: 8
    property int butTextSize: 28
    property bool hoverEnable: false
    property bool isPressed: mouse.pressed
    property int imageSize: Math.min(width, height) * (showModel === 2 ? 0.55 : 0.7)

    signal click()
    signal press()
    signal pressLong()
    // The end of any press, click or not (held-button repeats stop on it).
    signal release()

    function f_keyActivate() { click() }

    width: 200
    height: 80
    radius: butRadius
    color: mouse.pressed ? pressColor : (hoverEnable && mouse.containsMouse ? Qt.lighter(backColor, 1.2) : backColor)

    Image {
        id: picture
        visible: flatButton.showModel !== 0 && flatButton.imagePath !== ""
        source: flatButton.imagePath
        width: flatButton.showModel === 1 ? flatButton.width : flatButton.imageSize
        height: flatButton.showModel === 1 ? flatButton.height : flatButton.imageSize
        fillMode: Image.PreserveAspectFit
        x: flatButton.showModel === 3 ? 12 : (flatButton.width - width) / 2
        y: flatButton.showModel === 2 ? flatButton.height * 0.1 : (flatButton.height - height) / 2
        opacity: flatButton.enabled ? 1 : 0.5
    }
    FlatText {
        visible: flatButton.showModel !== 1 && flatButton.butText !== ""
        text: flatButton.butText
        color: flatButton.butColor
        font.pixelSize: flatButton.butTextSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        x: flatButton.showModel === 3 ? picture.x + picture.width + 12 : 4
        width: flatButton.showModel === 3 ? flatButton.width - x - 8 : flatButton.width - 8
        y: flatButton.showModel === 2 ? picture.y + picture.height + 4 : 0
        height: flatButton.showModel === 2 ? flatButton.height - y : flatButton.height
    }
    MouseArea {
        id: mouse
        property bool longDone: false
        anchors.fill: parent
        hoverEnabled: flatButton.hoverEnable
        onPressed: {
            longDone = false
            flatButton.press()
        }
        onPressAndHold: {
            longDone = true
            flatButton.pressLong()
        }
        onReleased: {
            if (!longDone && containsMouse)
                flatButton.click()
            flatButton.release()
        }
        onCanceled: flatButton.release()
    }
}
