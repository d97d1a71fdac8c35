// Program camera protection: while it is on, loading a view moves only the
// cameras that feed a preview window and are not on program (the shell
// applies it when a view has loaded).
import QtQuick 2.15
import "CONTROLS/Controls"
import "Public"

FlatIOInfoSetForm {
    id: protectPage

    property alias protectSwitch: protectSwitch

    titleText: qsTr("PGM PTZ Protect") + mainWindow.trFlag
    Component.onCompleted: {
        protectSwitch.checked = vexauiproc.uiprocSys.getPGMPTZProtect() === 1
        if (mainWindow.gIsTavi) {
            keyItemArray = [protectSwitch]
            f_setKeyItemIndex(0)
        }
    }

    SettingRow {
        rowNumber: 1
        txtName: qsTr("PGM PTZ Protect") + mainWindow.trFlag
        onRowClicked: protectSwitch.f_keyActivate()
        FlatSwitch {
            id: protectSwitch
            onToggled: if (isPressed) vexauiproc.uiprocSys.setPGMPTZProtect(checked ? 1 : 0)
        }
    }
}
