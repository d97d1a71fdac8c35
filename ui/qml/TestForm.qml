// The factory test: four test pages in order over the whole window. While
// it is shown the shell and every page leave the panel alone; the key
// colours, fan, levels and mixes in force before it opened come back when
// it closes.
import QtQuick 2.15
import "CONTROLS/Controls"

Rectangle {
    id: testForm

    readonly property var pages: ["qrc:/TestForm_Key.qml", "qrc:/TestForm_Audio.qml",
                                  "qrc:/TestForm_Interface.qml", "qrc:/TestForm_TouchTest.qml"]
    property int pageIndex: 0
    property var savedColours: []
    property int savedFan: 0
    property var savedLevels: []
    property var savedMix0: []
    property var savedMix1: []
    readonly property alias page: loader.item
    readonly property alias warningShown: warning.visible

    function f_show() {
        if (visible)
            return
        var w = mainWindow
        savedColours = vexauiproc.uiprocDealKeyBoard.getButtonColorByStringList()
        savedFan = w.gFanIndex
        savedLevels = w.volumeNumArr.slice()
        savedMix0 = w.valuesCheck0.slice()
        savedMix1 = w.valuesCheck1.slice()
        w.gIsFactoryTest = true
        pageIndex = 0
        loader.source = pages[0]
        visible = true
    }
    // The saved key colours; on the second model also in blocks of 20 keys.
    function f_sendColours() {
        var kb = vexauiproc.uiprocDealKeyBoard
        kb.setButtonColorByStringList(savedColours, true)
        if (!mainWindow.gIsTavi)
            return
        var count = Math.floor((savedColours.length - 5) / 4)
        for (var first = 0; first < count; first += 20)
            kb.setButtonColorByList(first, Math.min(count, first + 20) - 1, true)
    }
    function f_hide() {
        if (!visible)
            return
        var w = mainWindow
        var v = vexauiproc
        visible = false
        loader.source = ""
        w.gIsFactoryTest = false
        v.uiprocDealKeyBoard.stopTestButtonOnOff()
        f_sendColours()
        v.uiprocSys.setFan(savedFan)
        w.gFanIndex = savedFan
        for (var c = 0; c < savedLevels.length; ++c)
            v.uiprocAudio.setAudioVolumn(c, savedLevels[c])
        w.volumeNumArr = savedLevels.slice()
        var mixes = [savedMix0, savedMix1]
        for (var b = 0; b < 2; ++b) {
            var m = mixes[b], mask = 0
            for (var i = 0; i < 8; ++i)
                if (m[i])
                    mask |= 1 << i
            v.uiprocAudio.setAudioMixChannel(b, mask, m[8] ? 1 : 0)
        }
        w.valuesCheck0 = savedMix0.slice()
        w.valuesCheck1 = savedMix1.slice()
        v.uiprocAudio.setAudioOnOff(9, savedMix0[9] === true)
        v.uiprocAudio.setAudioOnOff(10, savedMix0[10] === true)
    }
    // Next: the following page, or the end after the last; a page left
    // unfinished shows the warning.
    function f_next() {
        if (loader.item && !loader.item.completed)
            warning.f_show()
        if (pageIndex + 1 >= pages.length) {
            f_hide()
            return
        }
        pageIndex += 1
        loader.source = pages[pageIndex]
    }

    visible: false
    anchors.fill: parent
    color: "#FF0F0F0F"
    MouseArea { anchors.fill: parent }

    Loader {
        id: loader
        anchors.fill: parent
    }
    Connections {
        target: loader.item
        ignoreUnknownSignals: true
        function onNextClicked() { testForm.f_next() }
        function onCloseClicked() { testForm.f_hide() }
        function onSendColours() { testForm.f_sendColours() }
    }
    Rectangle {
        id: warning
        function f_show() {
            visible = true
            warningTimer.restart()
        }
        visible: false
        anchors.centerIn: parent
        width: 900
        height: 200
        radius: 10
        color: "#FF23292B"
        z: 5
        Row {
            anchors.centerIn: parent
            spacing: 20
            Image { width: 80; height: 80; source: "qrc:/pic/pic/temp_red.png" }
            FlatText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Attention! There are keys not completed the test!") + mainWindow.trFlag
            }
        }
        Timer {
            id: warningTimer
            interval: 1800
            onTriggered: warning.visible = false
        }
    }
}
