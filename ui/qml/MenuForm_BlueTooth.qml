// Bluetooth: the module on or off, and the device's own entry, whose tap
// switches pairing.
import QtQuick 2.15
import "CONTROLS/Controls"

FlatIOInfoSetForm {
    id: btForm

    property bool btOn: false
    property bool paired: false
    property string devName: mainWindow.gIsTavi ? "vexa-orlo" : "vexa-kvr"

    titleText: qsTr("BlueTooth") + mainWindow.trFlag

    function f_togglePairing() {
        paired = !paired
        vexauiproc.uiprocAudio.setBlutToothPairing(paired ? 1 : 0)
    }
    Component.onCompleted: {
        vexauiproc.uiprocAudio.sendBlutToothName(1)
        vexauiproc.uiprocAudio.getBlueToothSwitch()
    }
    Connections {
        target: vexauiproc.uiprocAudio
        function onUpdateBlutToothSwitch(on) { btForm.btOn = on !== 0 }
        function onUpdateBlueToothDevName(name) {
            if (name !== "")
                btForm.devName = name
        }
    }

    FlatSettingRow {
        rowNumber: 1
        txtName: qsTr("BlueTooth") + mainWindow.trFlag
        FlatSwitch {
            checked: btForm.btOn
            onToggled: vexauiproc.uiprocAudio.setBlueToothSwitch(checked ? 1 : 0)
        }
    }
    FlatText {
        x: 20
        text: qsTr("Available devices") + mainWindow.trFlag
        color: "#FFBEBEBE"
    }
    FlatSettingRow {
        id: devRow
        rowNumber: 2
        txtName: btForm.devName
        valueText: btForm.paired ? qsTr("Paired") + mainWindow.trFlag : ""
        onRowClicked: btForm.f_togglePairing()
    }
}
