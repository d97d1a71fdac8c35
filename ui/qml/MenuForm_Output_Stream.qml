// Streaming: on air, bit rate and orientation, and the addresses to stream
// to (at most four of them). The addresses are the one the cloud service
// bound, then those of the stream configuration on the USB disk; their keys
// are shown masked. While streaming, each chosen address shows whether it
// is connected.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public"
import "Public/OutputRules.js" as OutputRules

FlatIOInfoSetForm {
    id: streamPage

    property var addresses: []
    property var selected: []
    property var states: [0, 0, 0, 0]
    property int rateIndex: 0
    property int rotation: 0
    property alias airSwitch: airSwitch
    property alias rateBox: rateBox
    property alias modeBox: modeBox
    property alias urlRows: urlRows

    function f_read() {
        var v = vexauiproc
        addresses = OutputRules.streamAddresses(v.uiprocOutput.getStreamBindUrl(), v.uiprocSys.getStreamConfig())
        selected = v.uiprocSys.getUseStreamConfig(true)
        var p = v.uiprocOutput.getSteamParam()
        rateIndex = OutputRules.bitRateIndex(p.birate)
        rotation = Number(p.rotation) === 1 ? 1 : 0
        airSwitch.checked = v.uiprocDealSdk.getStreamEnable()
        v.uiprocDealStream.getAllStreamStates()
    }
    function f_sendParams() {
        var bps = OutputRules.bitRates[rateIndex][0]
        vexauiproc.uiprocDealSdk.setRtmpParams(0, 0, bps, 1920, 1080, 60, 30, rotation, 0)
        vexauiproc.uiprocOutput.setSteamParam({ birate: bps, rotation: rotation })
    }
    // Returns false when the address could not be chosen (four already are).
    function f_toggle(address) {
        var r = OutputRules.toggleStream(selected, address)
        if (r.refused)
            return false
        selected = r.list
        vexauiproc.uiprocSys.setStreamUseConfig(selected)
        vexauiproc.uiprocDealStream.setStreamUrlList(selected)
        return true
    }
    function f_stateOf(address) {
        var i = selected.indexOf(address)
        return i >= 0 && i < states.length ? states[i] : 0
    }
    function f_setAir(on) {
        mainWindow.f_StremBtnClick(on)
        airSwitch.checked = mainWindow.streamCheck
    }
    function f_btnOnairClicked(key, type) {
        if (type === 1)
            f_setAir(!mainWindow.streamCheck)
    }
    // On one model a long ENTER on the bound address shows its play address
    // as a QR code.
    function f_btnEnterClicked(key, type) {
        if (type !== 8 || !mainWindow.gIsTavi || keyItemObj === null || keyItemObj.boundRow !== true)
            return
        var url = vexauiproc.uiprocOutput.getStreamBindInfo().play_url
        mainWindow.f_setMaskHint("qrc:/Public/DialogShowQRCode.qml")
        if (loaderMaskHint.item)
            loaderMaskHint.item.f_setUrl(url === undefined ? "" : String(url))
    }

    titleText: qsTr("Stream") + mainWindow.trFlag
    Component.onCompleted: {
        f_read()
        if (mainWindow.gIsTavi) {
            var a = [airSwitch, rateBox, modeBox]
            for (var i = 0; i < urlRows.count; ++i)
                a.push(urlRows.itemAt(i))
            keyItemArray = a
            f_setKeyItemIndex(0)
        }
    }

    SettingRow {
        rowNumber: 1
        height: 90
        txtName: qsTr("ON AIR") + mainWindow.trFlag
        onRowClicked: airSwitch.f_keyActivate()
        FlatSwitch {
            id: airSwitch
            onToggled: if (isPressed) streamPage.f_setAir(checked)
        }
    }
    SettingRow {
        rowNumber: 2
        height: 90
        z: rateBox.opened ? 2 : 0
        txtName: qsTr("Bit Rate") + mainWindow.trFlag
        FlatComboBoxEx {
            id: rateBox
            cusmodel: OutputRules.bitRates.map(function (r) { return r[1] })
            cuscurrentIndex: streamPage.rateIndex
            onActivated: {
                streamPage.rateIndex = index
                streamPage.f_sendParams()
            }
        }
    }
    SettingRow {
        rowNumber: 3
        height: 90
        z: modeBox.opened ? 2 : 0
        txtName: qsTr("Mode") + mainWindow.trFlag
        FlatComboBoxEx {
            id: modeBox
            cusmodel: [qsTr("Landscape") + mainWindow.trFlag, qsTr("Portrait") + mainWindow.trFlag]
            cuscurrentIndex: streamPage.rotation
            onActivated: {
                streamPage.rotation = index
                streamPage.f_sendParams()
            }
        }
    }
    Repeater {
        id: urlRows
        model: streamPage.addresses
        SettingRow {
            id: urlRow
            readonly property bool boundRow: index === 0 && vexauiproc.uiprocOutput.getStreamBindUrl() !== ""
            readonly property bool chosen: streamPage.selected.indexOf(modelData) >= 0
            readonly property bool live: mainWindow.streamCheck && chosen
            rowNumber: index + 4
            height: 90
            txtName: OutputRules.maskStreamUrl(modelData)
            onRowClicked: streamPage.f_toggle(modelData)
            Row {
                spacing: 10
                Image {
                    visible: urlRow.live
                    anchors.verticalCenter: parent.verticalCenter
                    source: streamPage.f_stateOf(modelData) === 2 ? "qrc:/pic/pic/stream_green.png"
                                                                  : "qrc:/pic/pic/stream_red.png"
                }
                FlatText {
                    visible: urlRow.live
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 22
                    text: (streamPage.f_stateOf(modelData) === 2 ? qsTr("Success") : qsTr("Streaming....")) + mainWindow.trFlag
                }
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    source: urlRow.chosen ? "qrc:/pic/pic/stream_check_on.png" : "qrc:/pic/pic/stream_check_off.png"
                }
            }
        }
    }
    Connections {
        target: vexauiproc.uiprocDealSdk
        function onSigRtmpParams(bps, rot) {
            streamPage.rateIndex = OutputRules.bitRateIndex(bps)
            streamPage.rotation = rot === 1 ? 1 : 0
            mainWindow.gStreamBirate = bps
        }
    }
    Connections {
        target: vexauiproc.uiprocDealStream
        function onSigUpdateStreamStates(count, s1, s2, s3, s4) {
            var all = [s1, s2, s3, s4]
            streamPage.states = all.map(function (s, i) { return i < count ? s : 0 })
        }
    }
}
