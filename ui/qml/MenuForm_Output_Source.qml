// What one output shows: the multiview output (type 1) or the program output
// (type 0), chosen by the output menu's tile. The last row switches that
// output between HDMI and DVI; the device numbers that switch the other way
// round (1 - type).
import QtQuick 2.15
import "CONTROLS/Controls"
import "Public"
import "Public/OutputRules.js" as OutputRules

FlatIOInfoSetForm {
    id: sourcePage

    readonly property int type: mainWindow.gOutputSourceType
    readonly property var sources: OutputRules.sources(type)
    property int channel: -1
    property alias hdmiSwitch: hdmiSwitch

    function f_choose(ch) {
        vexauiproc.uiprocOutput.setOutputLayer(type, ch)
    }

    titleText: (type === 1 ? qsTr("Multi-View") : qsTr("Program")) + mainWindow.trFlag
    Component.onCompleted: {
        vexauiproc.uiprocOutput.getDeOuptType(1 - type)
        vexauiproc.uiprocOutput.getOutputLayer()
    }

    Repeater {
        model: sourcePage.sources.length - 1
        SettingRow {
            readonly property int ch: sourcePage.sources[index][1]
            rowNumber: index + 1
            height: 90
            txtName: qsTr(sourcePage.sources[index][0]) + mainWindow.trFlag
            isSel: ch === sourcePage.channel
            onRowClicked: sourcePage.f_choose(ch)
            Image {
                visible: parent.parent.isSel
                source: "qrc:/pic/pic/menu_general_current.png"
            }
        }
    }
    SettingRow {
        rowNumber: sourcePage.sources.length
        height: 90
        txtName: "DVI/HDMI"
        onRowClicked: hdmiSwitch.f_keyActivate()
        FlatSwitch {
            id: hdmiSwitch
            oNstr: "HDMI"
            oFFstr: "DVI"
            onToggled: if (isPressed) vexauiproc.uiprocOutput.setDeOuptType(1 - sourcePage.type, checked ? 1 : 0)
        }
    }
    Connections {
        target: vexauiproc.uiprocOutput
        function onUpdateOutputLayer(t, ch) { if (t === sourcePage.type) sourcePage.channel = ch }
        function onUpdateDeOuptType(t, value) { if (t === 1 - sourcePage.type) hdmiSwitch.checked = value !== 0 }
    }
}
