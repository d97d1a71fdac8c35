// The scene loop: on, the views with a stored picture are loaded one after
// another, every "Loop spacing" seconds (5..60). Switching it on stores the
// transition mode and time and cuts instead; switching it off brings them
// back (the shell's rule, applied here so the shell's answer to the
// device's echo changes nothing).
import QtQuick 2.15
import "CONTROLS/Controls"
import "Public"
import "Public/ViewRules.js" as ViewRules

FlatIOInfoSetForm {
    id: loopPage

    property int spacing: ViewRules.loopSpacing(mainWindow.sceneLoopTime)
    property alias loopSwitch: loopSwitch
    property alias spacingField: spacingField

    function f_setLoop(on) {
        var w = mainWindow
        vexauiproc.uiprocScene.setSceneControlOnOff(on)
        if (on === w.sceneLoopFlag)
            return
        w.sceneLoopFlag = on
        if (on)
            w.f_storeAndZeroEffect()
        else
            w.f_restoreEffect()
    }
    function f_step(delta) { spacing = ViewRules.loopSpacing(spacing + delta) }
    function f_sendSpacing() {
        vexauiproc.uiprocScene.setSceneControlTime(spacing)
        mainWindow.sceneLoopTime = spacing
    }
    function f_btnZOOM_OUT_Clicked(key, type) { f_zoomKey(1, type) }
    function f_btnZOOM_IN_Clicked(key, type) { f_zoomKey(-1, type) }
    function f_zoomKey(dir, type) {
        if (type === 1)
            f_repeatPress(dir, f_step, f_sendSpacing)
        else if (type === 2)
            f_repeatRelease()
    }

    titleText: qsTr("Scene Loop") + mainWindow.trFlag
    selRow: 1
    Component.onCompleted: {
        loopSwitch.checked = mainWindow.sceneLoopFlag
        if (mainWindow.gIsTavi) {
            keyItemArray = [loopSwitch, spacingField]
            f_setKeyItemIndex(0)
        }
    }

    SettingRow {
        rowNumber: 1
        txtName: qsTr("Scene Loop") + mainWindow.trFlag
        isSel: loopPage.selRow === 0
        onRowClicked: loopSwitch.f_keyActivate()
        FlatSwitch {
            id: loopSwitch
            onToggled: if (isPressed) loopPage.f_setLoop(checked)
        }
    }
    SettingRow {
        rowNumber: 2
        txtName: qsTr("Loop spacing") + mainWindow.trFlag
        height: 170
        isSel: loopPage.selRow === 1
        onRowClicked: loopPage.selRow = 1
        Column {
            spacing: 8
            Row {
                spacing: 12
                anchors.right: parent.right
                FlatTextField {
                    id: spacingField
                    width: 120
                    isSelectAll: true
                    horizontalAlignment: TextInput.AlignHCenter
                    validator: IntValidator { bottom: 0; top: 60 }
                    text: String(loopPage.spacing)
                    onEditingFinished: {
                        loopPage.spacing = ViewRules.loopSpacing(parseInt(text, 10))
                        text = String(loopPage.spacing)
                        loopPage.f_sendSpacing()
                    }
                }
                FlatText { height: 56; verticalAlignment: Text.AlignVCenter; text: "s" }
            }
            FlatSlider {
                id: spacingSlider
                size: 420
                minimumValue: ViewRules.loopMin
                maximumValue: ViewRules.loopMax
                stepSize: 1
                value: loopPage.spacing
                onMoved: loopPage.spacing = Math.round(value)
                onReleased: loopPage.f_sendSpacing()
            }
        }
    }
}
