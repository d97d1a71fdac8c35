// The advanced page of video follows audio (full screen): one row for the
// case that no source speaks, one for several at once, then one per audio
// source, each with its threshold, the view to take and its switch. A row
// opens its edit dialog. The first two rows go to the device at once; the
// source rows go together, 500 ms after the last change.
import QtQuick 2.15
import "CONTROLS/Controls"
import "Public"
import "Public/ViewRules.js" as ViewRules

FlatBgForm {
    id: advPage

    // The first two rows: view and switch.
    property int silenceView: 0
    property bool silenceEnable: false
    property int commonView: 0
    property bool commonEnable: false
    // The source rows as the device gave them (at most nine).
    property var items: []
    property alias sendTimer: sendTimer
    property alias editDialog: editDialog

    // Row r of the table (0, 1 the cases, 2.. the sources).
    function f_row(r) {
        if (r === 0)
            return { name: qsTr("UNREACHED"), level: 0, view: silenceView, enable: silenceEnable }
        if (r === 1)
            return { name: qsTr("CONCURRENT"), level: 0, view: commonView, enable: commonEnable }
        var it = items[r - 2]
        return { name: ViewRules.vfaSourceName(it.audioInputIndex), channel: it.audioInputIndex,
                 level: it.audioAvalidLevel, view: it.viewIndex, enable: it.itemEnable === 1 }
    }
    function f_edit(r) {
        var row = f_row(r)
        editDialog.f_show(r, row.channel === undefined ? 6 : row.channel, row.level, row.view)
    }
    function f_setItem(i, changes) {
        var a = items.slice()
        var it = ViewRules.vfaRow(a[i])
        for (var k in changes)
            it[k] = changes[k]
        a[i] = it
        items = a
        sendTimer.restart()
    }
    function f_editDone(r, channel, threshold, view) {
        var scene = vexauiproc.uiprocScene
        if (r === 0) {
            silenceView = view
            scene.setVFASceneBaseInfo({ silenceView: view })
        } else if (r === 1) {
            commonView = view
            scene.setVFASceneBaseInfo({ commonView: view })
        } else {
            f_setItem(r - 2, { audioInputIndex: channel, audioAvalidLevel: threshold, viewIndex: view })
        }
    }
    function f_setEnable(r, on) {
        var scene = vexauiproc.uiprocScene
        if (r === 0) {
            silenceEnable = on
            scene.setVFASceneBaseInfo({ silenceViewEnable: on ? 1 : 0 })
        } else if (r === 1) {
            commonEnable = on
            scene.setVFASceneBaseInfo({ commonViewEnable: on ? 1 : 0 })
        } else {
            f_setItem(r - 2, { itemEnable: on ? 1 : 0 })
        }
    }
    function f_close() {
        loaderBackground.source = ""
        loaderBackground.visible = false
    }
    function changePage(direction) {
        if (direction === 0)
            f_close()
    }

    Component.onCompleted: {
        vexauiproc.uiprocScene.getVFASceneBaseInfoFromMd()
        vexauiproc.uiprocScene.getVFASceneItemInfoFromMd()
    }

    FlatButton {
        id: backButton
        x: 40
        y: 30
        width: 420
        height: 90
        showModel: 3
        imagePath: "qrc:/pic/pic/imgBack_big.png"
        butText: qsTr("Advanced Settings") + mainWindow.trFlag
        onClick: advPage.f_close()
    }
    // The table: header, then eleven rows.
    Column {
        id: table
        x: 160
        y: 150
        spacing: 6
        readonly property var widths: [420, 360, 420, 400]
        Row {
            FlatText { width: table.widths[0]; height: 70; text: qsTr("Audio Source") + mainWindow.trFlag; color: "#FFBEBEBE" }
            FlatText { width: table.widths[1]; height: 70; text: qsTr("Threshold") + mainWindow.trFlag + "(dB)"; color: "#FFBEBEBE" }
            FlatText { width: table.widths[2]; height: 70; text: qsTr("Action to Take") + mainWindow.trFlag; color: "#FFBEBEBE" }
            FlatText { width: table.widths[3]; height: 70; text: qsTr("Enable") + mainWindow.trFlag; color: "#FFBEBEBE" }
        }
        Repeater {
            id: rows
            model: 2 + advPage.items.length
            FlatRectangle {
                id: rowItem
                readonly property var row: advPage.f_row(index)
                function f_keyActivate() { advPage.f_edit(index) }
                width: table.widths[0] + table.widths[1] + table.widths[2] + table.widths[3]
                height: 66
                radius: 8
                color: index % 2 === 0 ? "#FF23292B" : "#FF1E2126"
                MouseArea { anchors.fill: parent; onClicked: advPage.f_edit(index) }
                Row {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    FlatText { width: table.widths[0] - 16; text: rowItem.row.name }
                    FlatText { width: table.widths[1]; text: ViewRules.thresholdText(index, rowItem.row.level) }
                    FlatText { width: table.widths[2]; text: "VIEW" + (rowItem.row.view + 1) }
                    FlatSwitch {
                        objectName: "enable" + index
                        checked: rowItem.row.enable
                        onToggled: if (isPressed) advPage.f_setEnable(index, checked)
                    }
                }
            }
        }
    }
    FlatVFAItem {
        id: editDialog
        z: 5
        anchors.centerIn: parent
        onSigYesClicked: advPage.f_editDone(row, channel, threshold, view)
    }
    // The source rows go out together, once the changes have stopped.
    Timer {
        id: sendTimer
        interval: 500
        onTriggered: vexauiproc.uiprocScene.setVFASceneItemInfo(ViewRules.vfaItemInfo(advPage.items))
    }
    Connections {
        target: vexauiproc.uiprocScene
        function onUpdateVFABaseInfo(info) {
            if (info.silenceView !== undefined)
                advPage.silenceView = Number(info.silenceView)
            if (info.silenceViewEnable !== undefined)
                advPage.silenceEnable = Number(info.silenceViewEnable) === 1
            if (info.commonView !== undefined)
                advPage.commonView = Number(info.commonView)
            if (info.commonViewEnable !== undefined)
                advPage.commonEnable = Number(info.commonViewEnable) === 1
        }
        function onUpdateVFAItemInfo(row) {
            if (advPage.items.length < 9)
                advPage.items = advPage.items.concat([ViewRules.vfaRow(row)])
        }
    }
}
