// The output resolution. A choice is sent at once and the canvas follows it;
// the output hint covers the screen until the device says the new timing
// runs (the shell ends it after a time-out if that never comes).
import QtQuick 2.15
import "CONTROLS/Controls"
import "Public"
import "Public/OutputRules.js" as OutputRules

FlatIOInfoSetForm {
    id: resolutionPage

    property string current: ""

    function f_choose(text) {
        vexauiproc.uiprocOutput.setOutputFormat(text)
        current = text
        mainWindow.f_setOutFormat(text)
        mainWindow.f_startOutputSetting()
    }

    titleText: qsTr("Resolution") + mainWindow.trFlag
    Component.onCompleted: vexauiproc.uiprocOutput.getOutputFormat()

    Grid {
        columns: 2
        spacing: 12
        Repeater {
            model: OutputRules.formats
            FlatRectangle {
                function f_keyActivate() { resolutionPage.f_choose(modelData) }
                width: 358
                height: 120
                radius: 10
                color: modelData === resolutionPage.current ? "#FF3A4246" : "#FF23292B"
                FlatText {
                    x: 20
                    y: OutputRules.formatHasNote(index) ? 20 : 40
                    text: (index + 1) + "  " + modelData
                }
                FlatText {
                    x: 20
                    y: 70
                    visible: OutputRules.formatHasNote(index)
                    font.pixelSize: 18
                    color: "#FFBEBEBE"
                    text: qsTr("(UVC-OUT/STREAM/RECORD Disable)") + mainWindow.trFlag
                }
                Image {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    visible: modelData === resolutionPage.current
                    source: "qrc:/pic/pic/menu_general_current.png"
                }
                MouseArea { anchors.fill: parent; onClicked: resolutionPage.f_choose(modelData) }
            }
        }
    }
    Connections {
        target: vexauiproc.uiprocOutput
        function onUpdateOutFormat(text, fromDevice) {
            resolutionPage.current = text
            mainWindow.f_setOutFormat(text)
        }
    }
}
