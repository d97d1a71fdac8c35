// Factory test page 3: the USB port, the network port and the device's
// identity.
import QtQuick 2.15
import "CONTROLS/Controls"

TestBaseForm {
    id: ifPage

    property bool usbOk: false
    property bool netOk: false

    pageName: qsTr("Interface") + mainWindow.trFlag
    completed: usbOk && netOk

    Connections {
        target: vexauiproc.uiprocSys
        function onSigNetStatus(up) { if (up) ifPage.netOk = true }
    }
    Column {
        spacing: 30
        Row {
            spacing: 30
            FlatText { width: 400; anchors.verticalCenter: parent.verticalCenter; text: "TYPE-C 1" }
            FlatButton {
                width: 200
                height: 80
                butText: qsTr("Test") + mainWindow.trFlag
                onClick: ifPage.usbOk = vexauiproc.uiprocDealSdk.td_getUdiskExist()
            }
            FlatText { anchors.verticalCenter: parent.verticalCenter; visible: ifPage.usbOk; color: "#00B578"; text: qsTr("Success") + mainWindow.trFlag }
        }
        Row {
            visible: false
            FlatText { text: "TYPE-C 2" }
        }
        Row {
            spacing: 30
            FlatText { width: 400; anchors.verticalCenter: parent.verticalCenter; text: qsTr("Net Port") + mainWindow.trFlag }
            FlatButton {
                width: 200
                height: 80
                butText: qsTr("Test") + mainWindow.trFlag
                onClick: vexauiproc.uiprocSys.getNetStatus()
            }
            FlatText { anchors.verticalCenter: parent.verticalCenter; visible: ifPage.netOk; color: "#00B578"; text: qsTr("Success") + mainWindow.trFlag }
        }
        Row {
            spacing: 30
            FlatText { width: 400; text: qsTr("Device Info") + mainWindow.trFlag }
            FlatText { text: mainWindow.serialNumber + " / " + mainWindow.devMac + " / " + mainWindow.ulmVersion }
        }
    }
}
