// Display: the screen and key-light brightness, 0..100, by slider, by the
// - and + buttons and by the zoom keys (timed repeat on the selected row).
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"

FlatIOInfoSetForm {
    id: displayForm

    titleText: qsTr("Display") + mainWindow.trFlag

    function f_setScreen(v) {
        var n = Math.max(0, Math.min(100, Math.round(v)))
        mainWindow.screenBright = n
        vexauiproc.uiprocSys.setDisplayBrightness(n)
    }
    function f_setKeys(v) {
        var n = Math.max(0, Math.min(100, Math.round(v)))
        mainWindow.keyBright = n
        vexauiproc.uiprocDealKeyBoard.setButtonBrightness(n)
        vexauiproc.uiprocSys.setKeyBrightness(n)
    }
    function f_step(delta) {
        if (selRow === 0)
            f_setScreen(mainWindow.screenBright + delta)
        else
            f_setKeys(mainWindow.keyBright + delta)
    }
    function f_zoom(dir, type) {
        if (type === 1)
            f_repeatPress(dir, f_step, null)
        else if (type === 2)
            f_repeatRelease()
    }
    function f_btnZOOM_IN_Clicked(key, type) { f_zoom(1, type) }
    function f_btnZOOM_OUT_Clicked(key, type) { f_zoom(-1, type) }
    function f_btnF_Clicked(key, type) {
        if (type === 1 && key - UiprocEnum.E_KEY_F1 < 2)
            selRow = key - UiprocEnum.E_KEY_F1
    }

    FlatSliderBox {
        rowNumber: 1
        txtName: qsTr("Screen Brightness") + mainWindow.trFlag
        isSel: displayForm.selRow === 0
        mValue: mainWindow.screenBright
        onRowClicked: displayForm.selRow = 0
        onReduceClicked: displayForm.f_setScreen(mainWindow.screenBright - 1)
        onAddClicked: displayForm.f_setScreen(mainWindow.screenBright + 1)
        onSliderMoved: displayForm.f_setScreen(value)
    }
    FlatSliderBox {
        rowNumber: 2
        txtName: qsTr("Keyboard Brightness") + mainWindow.trFlag
        isSel: displayForm.selRow === 1
        mValue: mainWindow.keyBright
        onRowClicked: displayForm.selRow = 1
        onReduceClicked: displayForm.f_setKeys(mainWindow.keyBright - 1)
        onAddClicked: displayForm.f_setKeys(mainWindow.keyBright + 1)
        onSliderMoved: displayForm.f_setKeys(value)
    }
}
