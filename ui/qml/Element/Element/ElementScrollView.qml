// The scroll view element: Qt Quick Controls 1's scroll view with its style,
// 14-pixel bars with arrows at both ends.
import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4

ScrollView {
    id: scrollView

    property int barWidth: 14
    property color barColor: "#FF5C6873"
    property color handleColor: "#FFBEBEBE"

    style: ScrollViewStyle {
        transientScrollBars: false
        handle: Rectangle {
            implicitWidth: scrollView.barWidth
            implicitHeight: scrollView.barWidth
            radius: 7
            color: scrollView.handleColor
        }
        scrollBarBackground: Rectangle {
            implicitWidth: scrollView.barWidth
            implicitHeight: scrollView.barWidth
            color: scrollView.barColor
        }
        incrementControl: Canvas {
            implicitWidth: scrollView.barWidth
            implicitHeight: scrollView.barWidth
            onPaint: {
                var c = getContext("2d")
                c.fillStyle = "#FFBEBEBE"
                c.beginPath()
                c.moveTo(2, 3); c.lineTo(width - 2, 3); c.lineTo(width / 2, height - 3)
                c.closePath(); c.fill()
            }
        }
        decrementControl: Canvas {
            implicitWidth: scrollView.barWidth
            implicitHeight: scrollView.barWidth
            onPaint: {
                var c = getContext("2d")
                c.fillStyle = "#FFBEBEBE"
                c.beginPath()
                c.moveTo(2, height - 3); c.lineTo(width - 2, height - 3); c.lineTo(width / 2, 3)
                c.closePath(); c.fill()
            }
        }
    }
}
