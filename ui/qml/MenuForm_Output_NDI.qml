// NDI output (devices that have it): on or off, bit rate, GOP and
// compression. Every change stores the whole parameter set; switching on
// starts the push under the device's name and address.
import QtQuick 2.15
import "CONTROLS/Controls"
import "Public"
import "Public/OutputRules.js" as OutputRules

FlatIOInfoSetForm {
    id: ndiPage

    property bool ndiOn: false
    property int rateIndex: 3
    property int gopIndex: 1
    property bool isH265: false
    property alias ndiSwitch: ndiSwitch

    function f_params() {
        return { state: ndiOn, gop: OutputRules.gops[gopIndex], bps: OutputRules.bitRates[rateIndex][0], isH265: isH265 }
    }
    function f_store() { vexauiproc.uiprocOutput.setNDIPushStreamParams(f_params()) }
    function f_setOn(on) {
        ndiOn = on
        var sdk = vexauiproc.uiprocDealSdk
        if (on) {
            var p = f_params()
            sdk.startNDIStreamPush({ name: OutputRules.ndiName(mainWindow.gIsTavi, mainWindow.devIP), gop: p.gop,
                                     bps: p.bps, isH265: p.isH265 })
        } else {
            sdk.stopNDIStreamPush()
        }
        f_store()
    }

    titleText: qsTr("NDI") + mainWindow.trFlag
    Component.onCompleted: {
        var p = vexauiproc.uiprocOutput.getNDIPushStreamParams()
        ndiOn = p.state === true || Number(p.state) === 1
        rateIndex = OutputRules.bitRateIndex(p.bps)
        var g = OutputRules.gops.indexOf(Number(p.gop))
        gopIndex = g >= 0 ? g : 1
        isH265 = p.isH265 === true || Number(p.isH265) === 1
        ndiSwitch.checked = ndiOn
    }

    SettingRow {
        rowNumber: 1
        height: 90
        txtName: qsTr("NDI") + mainWindow.trFlag
        onRowClicked: ndiSwitch.f_keyActivate()
        FlatSwitch {
            id: ndiSwitch
            onToggled: if (isPressed) ndiPage.f_setOn(checked)
        }
    }
    SettingRow {
        rowNumber: 2
        height: 90
        z: 3
        txtName: qsTr("Bit Rate") + mainWindow.trFlag
        FlatComboBoxEx {
            cusmodel: OutputRules.bitRates.map(function (r) { return r[1] })
            cuscurrentIndex: ndiPage.rateIndex
            onActivated: { ndiPage.rateIndex = index; ndiPage.f_store() }
        }
    }
    SettingRow {
        rowNumber: 3
        height: 90
        z: 2
        txtName: qsTr("GOP") + mainWindow.trFlag
        FlatComboBoxEx {
            cusmodel: OutputRules.gops.map(String)
            cuscurrentIndex: ndiPage.gopIndex
            onActivated: { ndiPage.gopIndex = index; ndiPage.f_store() }
        }
    }
    SettingRow {
        rowNumber: 4
        height: 90
        z: 1
        txtName: qsTr("Compression Format") + mainWindow.trFlag
        FlatComboBoxEx {
            cusmodel: ["H264", "H265"]
            cuscurrentIndex: ndiPage.isH265 ? 1 : 0
            onActivated: { ndiPage.isH265 = index === 1; ndiPage.f_store() }
        }
    }
    SettingRow {
        rowNumber: 5
        height: 90
        txtName: qsTr("Main Stream") + " / " + qsTr("Sub Stream") + mainWindow.trFlag
    }
}
