// Fan: four levels and automatic; the mark follows changes made elsewhere
// (the temperature monitor, custom keys).
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"

FlatIOInfoSetForm {
    id: fanForm

    readonly property alias markedIndex: fanList.currentSel

    titleText: qsTr("Fan") + mainWindow.trFlag

    function f_choose(index) {
        if (index < 0 || index > 4)
            return
        vexauiproc.uiprocSys.setFan(index)
        mainWindow.gFanIndex = index
    }
    function f_btnF_Clicked(key, type) {
        if (type === 2)
            f_choose(key - UiprocEnum.E_KEY_F1)
    }

    Connections {
        target: mainWindow
        function onGFanIndexChanged() { fanList.currentSel = mainWindow.gFanIndex }
    }
    FlatMenuFormList {
        id: fanList
        x: 10
        listModel: [qsTr("Level 1") + mainWindow.trFlag, qsTr("Level 2") + mainWindow.trFlag,
                    qsTr("Level 3") + mainWindow.trFlag, qsTr("Level 4") + mainWindow.trFlag,
                    qsTr("Auto") + mainWindow.trFlag]
        currentSel: mainWindow.gFanIndex
        onCurSelIndexChanged: fanForm.f_choose(index)
    }
}
