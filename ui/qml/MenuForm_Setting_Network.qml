// Network: cable or mobile, DHCP, and the static address, mask and gateway
// typed with the number keyboard. Changes are sent only in cable mode; the
// address is read back a few seconds later, when the device has applied it.
import QtQuick 2.15
import "CONTROLS/Controls"

FlatIOInfoSetForm {
    id: netForm

    property bool cable: true
    property bool dhcp: false
    property string ip: ""
    property string mask: ""
    property string gateway: ""
    // The field being edited and its text before, restored when the
    // keyboard closes without saving.
    property var editField: null
    property string editOld: ""

    titleText: qsTr("Network") + mainWindow.trFlag

    function f_readBack(ms) {
        readTimer.interval = ms
        readTimer.restart()
    }
    function f_setMode(isCable) {
        cable = isCable
        vexauiproc.uiprocSys.setNetSwitch(isCable, !isCable)
        f_readBack(8000)
    }
    function f_setDhcp(on) {
        dhcp = on
        if (!cable)
            return
        vexauiproc.uiprocSys.setDhcpChanged(on)
        f_readBack(6000)
    }
    function f_sendAddress() {
        if (!cable)
            return
        vexauiproc.uiprocSys.setNetWork(ipField.strIP, maskField.strIP, gatewayField.strIP, dhcp)
        vexauiproc.uiprocSys.setDeviceBaseInfoByKey("EthernetIP", ipField.strIP)
        mainWindow.devIP = ipField.strIP
        f_readBack(6000)
    }
    function f_edit(field) {
        editField = field
        editOld = field.strIP
        keyboard.visible = true
    }

    Component.onCompleted: {
        var s = vexauiproc.uiprocSys
        cable = s.getNetSwitch()
        s.getNetWorkDhcp()
        s.getDeviceIp(cable, !cable)
    }
    Timer {
        id: readTimer
        onTriggered: vexauiproc.uiprocSys.getDeviceIp(netForm.cable, !netForm.cable)
    }
    Connections {
        target: vexauiproc.uiprocSys
        function onShowDhcp(on) { netForm.dhcp = on }
        function onShowIpAddress(ip, mask, gateway, type) {
            ipField.f_setIP(ip)
            maskField.f_setIP(mask)
            gatewayField.f_setIP(gateway)
        }
        function onShowMacAddress(mac) { macRow.valueText = mac }
    }

    FlatSettingRow {
        z: 2
        rowNumber: 1
        txtName: qsTr("Network Mode") + mainWindow.trFlag
        valueText: "- " + modeCombo.currentText
        FlatComboBoxEx {
            id: modeCombo
            width: 220
            cusmodel: [qsTr("Cable") + mainWindow.trFlag, qsTr("Mobile") + mainWindow.trFlag]
            cuscurrentIndex: netForm.cable ? 0 : 1
            onActivated: netForm.f_setMode(index === 0)
        }
    }
    FlatSettingRow {
        rowNumber: 2
        txtName: qsTr("DHCP") + mainWindow.trFlag
        FlatSwitch {
            checked: netForm.dhcp
            onToggled: netForm.f_setDhcp(checked)
        }
    }
    FlatSettingRow {
        rowNumber: 3
        txtName: qsTr("IP") + mainWindow.trFlag
        enabled: !netForm.dhcp && netForm.cable
        FlatTextFieldIpAddress { id: ipField; onSigShowKeyboard: netForm.f_edit(ipField) }
    }
    FlatSettingRow {
        rowNumber: 4
        txtName: qsTr("Mask") + mainWindow.trFlag
        enabled: !netForm.dhcp && netForm.cable
        FlatTextFieldIpAddress { id: maskField; defaultParts: [255, 255, 255, 0]; onSigShowKeyboard: netForm.f_edit(maskField) }
    }
    FlatSettingRow {
        rowNumber: 5
        txtName: qsTr("GateWay") + mainWindow.trFlag
        enabled: !netForm.dhcp && netForm.cable
        FlatTextFieldIpAddress { id: gatewayField; onSigShowKeyboard: netForm.f_edit(gatewayField) }
    }
    FlatSettingRow {
        id: macRow
        rowNumber: 6
        txtName: qsTr("MAC") + mainWindow.trFlag
        valueText: mainWindow.devMac
    }
    KeyboardNumber {
        id: keyboard
        visible: false
        showAdd: false
        onClickSaved: {
            visible = false
            netForm.editField = null
            netForm.f_sendAddress()
        }
        onClickClosed: {
            visible = false
            if (netForm.editField)
                netForm.editField.f_setIP(netForm.editOld)
            netForm.editField = null
        }
    }
}
