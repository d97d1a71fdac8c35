// The file browser of the media pages: tabs of material kinds and the list
// of files the USB disk holds for the shown kind, with a tip line.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0

FlatPageForm {
    id: material

    // Tabs: [name, material kind]; "NDI INPUT" only on devices with NDI.
    readonly property var tabs: {
        var t = [[qsTr("BACKGROUND"), UiprocEnum.E_METERIAL_BG], [qsTr("LOGO"), UiprocEnum.E_METERIAL_LOGO],
                 [qsTr("OVERLAY"), UiprocEnum.E_METERIAL_STILL], [qsTr("SONG"), UiprocEnum.E_METERIAL_AUDIO],
                 [qsTr("VIDEO"), UiprocEnum.E_METERIAL_VIDEO]]
        if (mainWindow.gIsVersionOstra)
            t.push([qsTr("NDI INPUT"), UiprocEnum.E_METERIAL_NDI])
        return t
    }
    property int currentKind: UiprocEnum.E_METERIAL_BG
    property var fileList: []
    property string tipText: ""

    signal tabClicked(int kind)
    signal fileClicked(int index, string file)

    // The file entries made so far, for a knob focus list.
    function f_fileItems() {
        var a = []
        for (var i = 0; i < fileView.count; ++i) {
            var it = fileView.itemAtIndex(i)
            if (it)
                a.push(it)
        }
        return a
    }

    isPopup: true
    width: 900
    height: 860
    radius: 10
    color: "#FF23292B"

    Row {
        id: tabRow
        x: 10
        y: 10
        spacing: 8
        Repeater {
            model: material.tabs
            FlatButton {
                width: (material.width - 20 - 8 * (material.tabs.length - 1)) / material.tabs.length
                height: 70
                butTextSize: 22
                butText: modelData[0] + mainWindow.trFlag
                backColor: material.currentKind === modelData[1] ? "#00B578" : "#FF303437"
                onClick: {
                    material.currentKind = modelData[1]
                    material.tabClicked(modelData[1])
                }
            }
        }
    }
    FlatText {
        id: tip
        x: 16
        anchors.top: tabRow.bottom
        anchors.topMargin: 12
        width: parent.width - 32
        font.pixelSize: 22
        color: "#FFBEBEBE"
        text: material.tipText
    }
    ListView {
        id: fileView
        x: 10
        anchors.top: tip.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width - 20
        clip: true
        spacing: 6
        model: material.fileList
        delegate: FlatButton {
            width: ListView.view.width
            height: 70
            showModel: 0
            butTextSize: 24
            butText: modelData
            onClick: material.fileClicked(index, modelData)
        }
    }
}
