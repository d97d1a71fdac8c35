// Video follows audio: the switch, the least time a source must speak before
// it counts and the least time a view stays on program (0..10 s each), and,
// while it is on, the advanced page with the source table.
import QtQuick 2.15
import "CONTROLS/Controls"
import "Public"
import "Public/ViewRules.js" as ViewRules

FlatIOInfoSetForm {
    id: vfaPage

    readonly property string advancedUrl: "qrc:/MenuForm_VFA.qml"
    property bool vfaOn: false
    property int stableSeconds: 0
    property int maintainSeconds: 0
    property alias vfaSwitch: vfaSwitch

    function f_send(info) { vexauiproc.uiprocScene.setVFASceneBaseInfo(info) }
    function f_setOn(on) {
        vfaOn = on
        f_send({ vfaOnoff: on ? 1 : 0 })
    }
    function f_clamp(s) { return Math.max(0, Math.min(10, s)) }
    function f_stepRow(row, delta) {
        if (row === 1)
            stableSeconds = f_clamp(stableSeconds + delta)
        else if (row === 2)
            maintainSeconds = f_clamp(maintainSeconds + delta)
    }
    function f_sendRow(row) {
        if (row === 1)
            f_send({ stableTime: stableSeconds * 1000 })
        else if (row === 2)
            f_send({ maintainTime: maintainSeconds * 1000 })
    }
    function f_zoomKey(dir, type) {
        var row = selRow
        if (row !== 1 && row !== 2)
            return
        if (type === 1)
            f_repeatPress(dir, function (d) { f_stepRow(row, d) }, function () { f_sendRow(row) })
        else if (type === 2)
            f_repeatRelease()
    }
    function f_btnZOOM_OUT_Clicked(key, type) { f_zoomKey(1, type) }
    function f_btnZOOM_IN_Clicked(key, type) { f_zoomKey(-1, type) }
    function f_openAdvanced() {
        loaderBackground.source = advancedUrl
        loaderBackground.visible = true
    }

    titleText: qsTr("VFA") + mainWindow.trFlag
    selRow: 1
    Component.onCompleted: {
        vexauiproc.uiprocScene.getVFASceneInfo()
        if (mainWindow.gIsTavi) {
            keyItemArray = [vfaSwitch, stableRow, maintainRow, advancedRow]
            f_setKeyItemIndex(0)
        }
    }

    SettingRow {
        rowNumber: 1
        txtName: qsTr("VFA(Video Follow Audio)") + mainWindow.trFlag
        isSel: vfaPage.selRow === 0
        onRowClicked: vfaSwitch.f_keyActivate()
        FlatSwitch {
            id: vfaSwitch
            checked: vfaPage.vfaOn
            onToggled: if (isPressed) vfaPage.f_setOn(checked)
        }
    }
    FlatSliderBox {
        id: stableRow
        rowNumber: 2
        txtName: qsTr("Min Detection Time(sec)") + mainWindow.trFlag
        mMin: 0
        mMax: 10
        mValue: vfaPage.stableSeconds
        isSel: vfaPage.selRow === 1
        function f_keyActivate() { vfaPage.selRow = 1 }
        onRowClicked: vfaPage.selRow = 1
        onReduceClicked: { vfaPage.selRow = 1; vfaPage.f_stepRow(1, -1); vfaPage.f_sendRow(1) }
        onAddClicked: { vfaPage.selRow = 1; vfaPage.f_stepRow(1, 1); vfaPage.f_sendRow(1) }
        onSliderMoved: vfaPage.stableSeconds = Math.round(value)
        onSliderReleased: vfaPage.f_sendRow(1)
    }
    FlatSliderBox {
        id: maintainRow
        rowNumber: 3
        txtName: qsTr("Min Live/pgm Time(sec)") + mainWindow.trFlag
        mMin: 0
        mMax: 10
        mValue: vfaPage.maintainSeconds
        isSel: vfaPage.selRow === 2
        function f_keyActivate() { vfaPage.selRow = 2 }
        onRowClicked: vfaPage.selRow = 2
        onReduceClicked: { vfaPage.selRow = 2; vfaPage.f_stepRow(2, -1); vfaPage.f_sendRow(2) }
        onAddClicked: { vfaPage.selRow = 2; vfaPage.f_stepRow(2, 1); vfaPage.f_sendRow(2) }
        onSliderMoved: vfaPage.maintainSeconds = Math.round(value)
        onSliderReleased: vfaPage.f_sendRow(2)
    }
    SettingRow {
        id: advancedRow
        visible: vfaPage.vfaOn
        rowNumber: 4
        txtName: qsTr("Advanced Settings") + mainWindow.trFlag
        onRowClicked: vfaPage.f_openAdvanced()
        FlatText { text: "\u276F"; font.pixelSize: 36 }
    }
    Connections {
        target: vexauiproc.uiprocScene
        function onUpdateVFABaseInfo(info) {
            if (info.vfaOnoff !== undefined)
                vfaPage.vfaOn = Number(info.vfaOnoff) === 1
            if (info.stableTime !== undefined)
                vfaPage.stableSeconds = ViewRules.vfaSeconds(info.stableTime)
            if (info.maintainTime !== undefined)
                vfaPage.maintainSeconds = ViewRules.vfaSeconds(info.maintainTime)
        }
    }
}
