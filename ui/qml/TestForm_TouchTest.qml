// Factory test page 4: the touch screen, its four corners and its centre in
// turn, each confirmed where it was touched.
import QtQuick 2.15
import "CONTROLS/Controls"

TestBaseForm {
    id: touchPage

    readonly property var steps: [
        [QT_TR_NOOP("First"), QT_TR_NOOP("Please touch the upper left corner of the screen"), 0, 0],
        [QT_TR_NOOP("Second"), QT_TR_NOOP("Please touch the upper right corner of the screen"), 1, 0],
        [QT_TR_NOOP("Third"), QT_TR_NOOP("Please touch the lower left corner of the screen"), 0, 1],
        [QT_TR_NOOP("Fourth"), QT_TR_NOOP("Please touch the lower right corner of the screen"), 1, 1],
        [QT_TR_NOOP("Fifth"), QT_TR_NOOP("Please touch the center of the screen"), 0.5, 0.5]
    ]
    property int step: 0
    // The share of the window around a target that counts as a hit.
    readonly property real reach: 0.15

    pageName: qsTr("Touch Screen") + mainWindow.trFlag
    isLast: true
    completed: step >= steps.length

    // A touch at (x, y) of the window; true when it confirms the step.
    function f_touch(x, y) {
        if (step >= steps.length)
            return false
        var s = steps[step]
        var w = mainWindow.width, h = mainWindow.height
        if (Math.abs(x / w - s[2]) > reach || Math.abs(y / h - s[3]) > reach)
            return false
        step += 1
        return true
    }

    Column {
        spacing: 20
        Repeater {
            model: touchPage.steps.length
            Row {
                spacing: 20
                FlatText {
                    color: index === touchPage.step ? "white" : "#FFBEBEBE"
                    text: qsTr(touchPage.steps[index][0]) + ":" + " " + qsTr(touchPage.steps[index][1]) + mainWindow.trFlag
                }
                FlatText { visible: index < touchPage.step; color: "#00B578"; text: qsTr("Success") + mainWindow.trFlag }
            }
        }
    }
    MouseArea {
        parent: touchPage
        anchors.fill: parent
        z: -1
        onClicked: touchPage.f_touch(mouse.x, mouse.y)
    }
}
