// A slider on the slider element, with optional - and + ends and scale
// labels (lmScale) spread under the groove.
import QtQuick 2.15
import "../../Element/Element"

Item {
    id: flatSlider

    property int size: 400
    property alias value: element.value
    property alias minimumValue: element.minimumValue
    property alias maximumValue: element.maximumValue
    property alias stepSize: element.stepSize
    property alias pressed: element.pressed
    property alias grooveBeforeColor: element.grooveBeforeColor
    property alias grooveAfterColor: element.grooveAfterColor
    property alias handleColor: element.handleColor
    property var lmScale: []
    property bool showButtons: false

    signal reducePress()
    signal addPress()
    signal sliderKnobPress()
    signal moved(real value)
    signal released(real value)

    width: size
    height: lmScale.length > 0 ? 80 : 50

    FlatText {
        id: minus
        visible: flatSlider.showButtons
        text: "-"
        font.pixelSize: 40
        width: visible ? 40 : 0
        horizontalAlignment: Text.AlignHCenter
        MouseArea { anchors.fill: parent; onPressed: flatSlider.reducePress() }
    }
    ElementSlider {
        id: element
        x: minus.width
        width: flatSlider.width - minus.width - plus.width
        height: 50
        updateValueWhileDragging: true
        onValueChanged: if (pressed) flatSlider.moved(value)
        onPressedChanged: {
            if (pressed)
                flatSlider.sliderKnobPress()
            else
                flatSlider.released(value)
        }
    }
    FlatText {
        id: plus
        visible: flatSlider.showButtons
        anchors.right: parent.right
        text: "+"
        font.pixelSize: 40
        width: visible ? 40 : 0
        horizontalAlignment: Text.AlignHCenter
        MouseArea { anchors.fill: parent; onPressed: flatSlider.addPress() }
    }
    Repeater {
        model: flatSlider.lmScale
        FlatText {
            y: 52
            font.pixelSize: 20
            color: "#FFBEBEBE"
            text: modelData
            x: element.x + (flatSlider.lmScale.length > 1
                            ? index * (element.width - width) / (flatSlider.lmScale.length - 1) : 0)
        }
    }
}
