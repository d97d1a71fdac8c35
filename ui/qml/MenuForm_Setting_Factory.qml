// Factory reset: starts at once. The device is told first and unbound from
// the cloud; 4 seconds later the stored settings go back to a fresh
// device's, and 10 seconds after the start the device is told it is done.
import QtQuick 2.15
import "CONTROLS/Controls"

FlatIOInfoSetForm {
    id: factoryForm

    titleText: qsTr("Factory Reset") + mainWindow.trFlag

    function f_reset() {
        if (mainWindow.isFactoring)
            return
        vexauiproc.uiprocSys.setFactory()
        mainWindow.isFactoring = true
        vexauiproc.uiprocGetImageShareData.stopShareImageData()
        vexauiproc.uiprocAnswerWeb.unBindDev()
        clearTimer.restart()
        doneTimer.restart()
    }
    function f_clear() {
        var v = vexauiproc
        var sys = v.uiprocSys
        sys.clearConfigFile()
        v.uiprocDealSdk.setRtmpParams(0, 0, 4096, 1920, 1080, 60, 30, 0, 0)
        v.uiprocOutput.setSteamParam({ birate: 4096, rotation: 0 })
        v.uiprocAudio.deleteAllAudioEffects()
        v.uiprocInput.deleteAllSignalSource()
        sys.setFan(4)
        mainWindow.gFanIndex = 4
        sys.setSDKInitTime(12)
        v.uiprocTrans.clearEffectMode()
        v.uiprocScene.setSceneControlTime(5)
        v.uiprocScene.setSceneControlOnOff(false)
        mainWindow.sceneLoopTime = 5
        mainWindow.sceneLoopFlag = false
        sys.setWaitTime(15)
        mainWindow.waitTime = 15
        sys.clearSceneImage()
        v.uiprocCommu.clearSceneImage()
        sys.setNetSwitch(true, false)
        sys.setNetWork("192.168.5.98", "255.255.255.0", "192.168.5.1", false)
    }
    Timer {
        id: clearTimer
        interval: 4000
        onTriggered: factoryForm.f_clear()
    }
    Timer {
        id: doneTimer
        interval: 10000
        onTriggered: vexauiproc.uiprocSys.setFactoryUpdate()
    }

    FlatSettingRow {
        rowNumber: 1
        txtName: qsTr("Version:") + mainWindow.trFlag
        valueText: mainWindow.ulmVersion + "_" + mainWindow.mcuVersion + "_" + mainWindow.fpgaVersion
    }
    FlatButton {
        x: 20
        width: 300
        height: 80
        butText: qsTr("Reset") + mainWindow.trFlag
        onClick: factoryForm.f_reset()
    }
}
