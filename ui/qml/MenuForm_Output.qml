// The output menu: what the two outputs show, the resolution, streaming,
// recording, the second USB port, the cloud binding and, on devices that
// stream NDI, the NDI output. Tiles as on the main menu: a press (touch or
// F1..F8) highlights, the release opens.
//
// The cloud tile asks whether the cloud service answers; if it does, the
// device's verification code is shown (or, for a bound device, its account
// with the offer to bind again). While a code question is open, every new
// code replaces the one in its title.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"

FlatMenuForm {
    id: outputMenu

    readonly property var allItems: [
        { name: QT_TR_NOOP("Multi-View"), page: "qrc:/MenuForm_Output_Source.qml", source: 1, image: "qrc:/pic/pic/output_multiview.png" },
        { name: QT_TR_NOOP("Program"), page: "qrc:/MenuForm_Output_Source.qml", source: 0, image: "qrc:/pic/pic/output_program.png" },
        { name: QT_TR_NOOP("Resolution"), page: "qrc:/MenuForm_Output_Resolution.qml", image: "qrc:/pic/pic/output_resolution.png" },
        { name: QT_TR_NOOP("Stream"), page: "qrc:/MenuForm_Output_Stream.qml", image: "qrc:/pic/pic/output_stream.png" },
        { name: QT_TR_NOOP("Record"), page: "qrc:/MenuForm_Output_Record.qml", image: "qrc:/pic/pic/output_record.png" },
        { name: QT_TR_NOOP("Usb2 Mode"), page: "qrc:/MenuForm_Setting_Usb2Mode.qml", image: "qrc:/pic/pic/output_usb2.png" },
        { name: QT_TR_NOOP("SAVO Cloud"), page: "", image: "qrc:/pic/pic/output_cloud.png" },
        { name: QT_TR_NOOP("NDI"), page: "qrc:/MenuForm_Output_NDI.qml", image: "qrc:/pic/pic/output_ndi.png" }
    ]
    readonly property var items: mainWindow.gIsVersionOstra ? allItems : allItems.slice(0, 7)
    property int pressedItem: -1
    // The cloud tile waits for the service's answer, then for a code.
    property bool netPending: false
    property bool codePending: false
    // The code asked for is to bind again: shown even to a bound device.
    property bool rebindPending: false
    property alias tileRepeater: tiles

    function f_openItem(i) {
        pressedItem = -1
        if (i < 0 || i >= items.length)
            return false
        publicForm.menuFormSecondSelIndex = i
        var it = items[i]
        if (it.page === "") {
            f_cloud()
            return true
        }
        if (it.source !== undefined)
            mainWindow.gOutputSourceType = it.source
        mainWindow.f_loadMenu(it.page)
        return true
    }
    function f_btnF_Clicked(key, type) {
        var i = key - UiprocEnum.E_KEY_F1
        if (type === 1)
            pressedItem = i < items.length ? i : -1
        else if (type === 2)
            f_openItem(i)
    }

    // ---- cloud binding ----

    readonly property string deviceName: mainWindow.gIsTavi ? "vexa-lirn" : "vexa-kvr"
    function f_cloud() {
        netPending = true
        vexauiproc.uiprocSys.getNetStatus(mainWindow.gSavo1ServerUrl)
    }
    function f_netStatus(up) {
        if (!netPending)
            return
        netPending = false
        mainWindow.gIsConnectSAVOServer = up
        if (!up) {
            messageBox.f_messageOkText(qsTr("Waring"), qsTr("Can not connect to ") + mainWindow.gSavo1ServerUrl)
            return
        }
        f_askCode()
    }
    // Set before asking: the answer may come within the call.
    function f_askCode(rebind) {
        codePending = true
        rebindPending = rebind === true
        vexauiproc.uiprocAnswerWeb.getBindVerifyCode()
    }
    function f_codeTitle(code) { return qsTr("Verification Code") + ":" + code }
    function f_showCode(code) {
        messageBox.f_messageNext(messageBox.no_bind_waitPlatform, f_codeTitle(code),
                                 deviceName + " " + qsTr("is not bond to SAVO Cloud yet") + "\n" + qsTr("Login") + " "
                                 + mainWindow.gSavo1ServerUrl + " " + qsTr("to bind with code"))
    }
    function f_codeShown() {
        var i = messageBox.index
        return messageBox.visible && (i === messageBox.no_bind_waitPlatform || i === messageBox.no_bind_getVerifyCode)
    }
    function f_bindCode(info) {
        var code = info && info.code !== undefined ? String(info.code) : ""
        if (f_codeShown()) {
            messageBox.f_updateVersionCode(f_codeTitle(code))
            return
        }
        if (!codePending)
            return
        var rebind = rebindPending
        codePending = false
        rebindPending = false
        var user = info && info.userid !== undefined ? String(info.userid) : "0"
        if (rebind || user === "0" || user === "") {
            f_showCode(code)
            return
        }
        messageBox.f_messageNext(messageBox.no_bind_reBind, qsTr("Device Bound"),
                                 qsTr("SAVO Cloud account number") + ":" + user)
    }

    Component.onCompleted: {
        if (mainWindow.gIsTavi && vexauiproc.uiprocOutput.getStreamBindUrl() === "")
            vexauiproc.uiprocAnswerWeb.getBindStreamUrl()
        if (!mainWindow.gIsTavi)
            return
        var a = []
        for (var i = 0; i < items.length; ++i)
            a.push(tiles.itemAt(i))
        keyItemArray = a
        f_setKeyItemIndex(Math.min(publicForm.menuFormSecondSelIndex, items.length - 1))
    }

    Grid {
        columns: 2
        columnSpacing: 22
        rowSpacing: 15
        Repeater {
            id: tiles
            model: outputMenu.items.length
            FlatRectangle {
                function f_keyActivate() { outputMenu.f_openItem(index) }
                width: 364
                height: 204
                radius: 10
                color: outputMenu.pressedItem === index || mouse.pressed ? "#FF3A4246" : "#FF23292B"
                FlatText {
                    x: 18
                    y: 12
                    text: index + 1
                    font.pixelSize: 30
                    color: "#FFBEBEBE"
                }
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 30
                    width: 110
                    height: 110
                    source: outputMenu.items[index].image
                }
                FlatText {
                    y: 150
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 30
                    text: qsTr(outputMenu.items[index].name) + mainWindow.trFlag
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    onPressed: outputMenu.pressedItem = index
                    onReleased: if (containsMouse) outputMenu.f_openItem(index); else outputMenu.pressedItem = -1
                }
            }
        }
    }
    Connections {
        target: vexauiproc.uiprocSys
        function onSigNetStatus(up) { outputMenu.f_netStatus(up) }
    }
    Connections {
        target: vexauiproc.uiprocAnswerWeb
        function onSigShowBindVerifyCode(info) { outputMenu.f_bindCode(info) }
    }
    Connections {
        target: messageBox
        function onMessageYes(index) {
            if (index !== messageBox.no_bind_reBind)
                return
            outputMenu.f_askCode(true)
        }
    }
}
