// The slider element: Qt Quick Controls 1's slider with its style, a groove
// in two colours and a round handle.
import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4

Slider {
    id: slider

    property color grooveBeforeColor: "#FF5C6873"
    property color grooveAfterColor: "#00B578"
    property color handleColor: "white"
    property int grooveHeight: 10
    property int handleSize: 36

    style: SliderStyle {
        groove: Rectangle {
            implicitWidth: 300
            implicitHeight: slider.grooveHeight
            radius: height / 2
            color: slider.grooveBeforeColor
            Rectangle {
                width: styleData.handlePosition
                height: parent.height
                radius: parent.radius
                color: slider.grooveAfterColor
            }
        }
        handle: Rectangle {
            implicitWidth: slider.handleSize
            implicitHeight: slider.handleSize
            radius: width / 2
            color: slider.handleColor
        }
    }
}
