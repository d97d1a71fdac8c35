// The media manager: eight slots of a kind (background, logo, overlay, NDI
// input) beside the USB disk's files of that kind. A file tapped goes into
// the selected slot (copied to the device, stored, converted); a filled slot
// tapped becomes the layer's picture; a long press asks to empty it. The
// disk is looked at every 3 seconds; without one the slots stay usable.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public/MediaRules.js" as MediaRules

FlatBgForm {
    id: materialForm

    property int kind: UiprocEnum.E_METERIAL_BG
    property var slotList: []
    property int selSlot: 0
    property var files: []
    property string tipText: ""
    property bool diskPresent: false
    property bool isChanging: false
    property int posX: 0
    property int posY: 0
    // The NDI search's sources.
    property var ndiSources: []

    readonly property bool isNdi: kind === UiprocEnum.E_METERIAL_NDI
    readonly property bool hasPosition: kind === UiprocEnum.E_METERIAL_LOGO || kind === UiprocEnum.E_METERIAL_STILL
    readonly property int mediaLayer: kind === UiprocEnum.E_METERIAL_LOGO ? UiprocEnum.E_LAYER_LOGO
                                 : kind === UiprocEnum.E_METERIAL_STILL ? UiprocEnum.E_LAYER_STILL : UiprocEnum.E_LAYER_BG
    readonly property int signalKind: kind === UiprocEnum.E_METERIAL_LOGO ? UiprocEnum.E_SIGNAL_LOGO
                                      : kind === UiprocEnum.E_METERIAL_STILL ? UiprocEnum.E_SIGNAL_STILL
                                      : kind === UiprocEnum.E_METERIAL_NDI ? UiprocEnum.E_SIGNAL_NDI : UiprocEnum.E_SIGNAL_BACKGROUND
    readonly property string kindName: kind === UiprocEnum.E_METERIAL_LOGO ? qsTr("LOGO")
                                       : kind === UiprocEnum.E_METERIAL_STILL ? qsTr("OVERLAY") : qsTr("Background")

    function f_slotFilled(s) {
        return s >= 0 && s < slotList.length && slotList[s] && String(slotList[s].filePath || "") !== ""
    }

    // ---- opening a kind ----
    function f_init(k) {
        kind = k
        selSlot = 0
        mainWindow.gMaterialOpenedLayer = -1
        f_readSlots()
        f_refreshFiles()
        f_readLayer()
        openedTimer.restart()
    }
    function f_readSlots() {
        var i = vexauiproc.uiprocInput
        var list = kind === UiprocEnum.E_METERIAL_LOGO ? i.getAllSignalLogo()
                   : kind === UiprocEnum.E_METERIAL_STILL ? i.getAllSignalStill()
                   : kind === UiprocEnum.E_METERIAL_NDI ? i.getAllSignalNDIInput() : i.getAllSignalBackGround()
        slotList = list ? list : []
    }
    function f_readLayer() {
        var l = vexauiproc.uiprocLogo
        if (kind === UiprocEnum.E_METERIAL_BG) {
            l.getBackGroundOnoff(0)
            selSlot = Math.max(0, l.getBackGroundStyle(0) - 1)
        } else if (kind === UiprocEnum.E_METERIAL_LOGO) {
            l.getLogoOnoff(0)
            selSlot = Math.max(0, l.getLogoStyle(0) - 1)
            posX = l.getLogoPosX(0)
            posY = l.getLogoPosY(1)
            l.isLogoExist()
        } else if (kind === UiprocEnum.E_METERIAL_STILL) {
            l.getStillOnoff(0)
            selSlot = Math.max(0, l.getStillStyle(0) - 1)
            posX = l.getStillPosX(0)
            posY = l.getStillPosY(1)
        } else {
            return
        }
        vexauiproc.uiprocScene.getLayerParam(mediaLayer)
    }

    // ---- the USB disk's files ----
    function f_refreshFiles() {
        files = []
        if (isNdi) {
            tipText = ""
            return
        }
        diskPresent = vexauiproc.uiprocDealSdk.td_getUdiskExist()
        var i = vexauiproc.uiprocInput
        var count = kind === UiprocEnum.E_METERIAL_LOGO ? i.getLogoFileList()
                    : kind === UiprocEnum.E_METERIAL_STILL ? i.getStillFileList() : i.getBackgroundFileList()
        if (count === -1)
            vexauiproc.uiprocPublic.initUdiskPath()
        f_setTip(count)
    }
    function f_setTip(count) {
        var state = !diskPresent ? "nodisk" : count <= 0 ? "empty" : "list"
        var folder = vexauiproc.uiprocPublic.getMaterialFilePathForSdcard(kind)
        tipText = qsTranslate("FlatMaterial", MediaRules.tipSource(kind, state))
        tipText = (state === "nodisk" ? tipText : tipText.arg(folder)) + mainWindow.trFlag
    }

    // ---- slots ----
    // A file of the disk into the selected slot.
    function f_loadFile(path) {
        var s = selSlot
        // The name as it stands in the kind's folder: the back end refuses
        // one that holds a path.
        var folder = vexauiproc.uiprocPublic.getMaterialFilePathForSdcard(kind)
        var p = String(path)
        var name = p.indexOf(folder + "/") === 0 ? p.substring(folder.length + 1) : ""
        var local = name === "" ? "" : vexauiproc.uiprocPublic.cpoyFiletoLocalPath(kind, name, folder)
        if (local === "") {
            messageBox.f_messageAutoCancelText(qsTr("Tips"), qsTr("This file name can't be used"))
            return false
        }
        var i = vexauiproc.uiprocInput, l = vexauiproc.uiprocLogo
        if (kind === UiprocEnum.E_METERIAL_BG) {
            i.setSignalBackground(s + 1, local)
            l.backgroundPicToBin(kind, s + 1, local)
        } else if (kind === UiprocEnum.E_METERIAL_LOGO) {
            i.setSignalLOGO(s + 1, local)
            l.logoPngToBin(kind, s + 1, local)
        } else {
            i.setSignalStill(s + 1, local)
            l.logoPngToBin(kind, s + 1, local)
        }
        waitDialog.f_showDialog(10000, "", "", false)
        pendingSlot = s
        f_readSlots()
        return true
    }
    property int pendingSlot: -1
    function f_onBinCreated(status) {
        waitDialog.f_hideDialog()
        var s = pendingSlot
        pendingSlot = -1
        if (s >= 0 && status > 0)
            f_chooseSlot(s, false)
    }
    // Slot s as the layer's picture; `fast` when it was chosen from the
    // device rather than just loaded from the disk. False when refused.
    function f_chooseSlot(s, fast) {
        if (!f_slotFilled(s) || isChanging)
            return false
        selSlot = s
        var i = vexauiproc.uiprocInput, l = vexauiproc.uiprocLogo
        if (isNdi) {
            i.setSignalSource(UiprocEnum.E_SIGNAL_NDI, s + 1)
            vexauiproc.uiprocDealSdk.stopSignalVideoSourcePlay()
            vexauiproc.uiprocDealSdk.connectNDIInputSource(slotList[s].name)
            return true
        }
        isChanging = true
        i.setSignalSource(signalKind, s + 1)
        if (kind === UiprocEnum.E_METERIAL_BG) {
            l.setBackGroundStyle(0, s + 1, fast)
        } else if (kind === UiprocEnum.E_METERIAL_LOGO) {
            l.setLogoStyle(0, s + 1, fast)
            l.setLogoPosX(0, posX)
            l.setLogoPosY(1, posY)
        } else {
            l.setStillStyle(0, s + 1, fast)
            l.setStillPosX(0, posX)
            l.setStillPosY(1, posY)
        }
        vexauiproc.uiprocScene.getLayerParam(mediaLayer)
        return true
    }
    function f_onStyleFinish(type, style) {
        isChanging = false
        var l = vexauiproc.uiprocLogo
        if (type === UiprocEnum.E_METERIAL_BG)
            l.setBackGroundOnoff(0, true)
        else if (type === UiprocEnum.E_METERIAL_LOGO)
            l.setLogoOnoff(0, true)
        else if (type === UiprocEnum.E_METERIAL_STILL)
            l.setStillOnoff(0, true)
    }
    function f_slotClicked(s) {
        selSlot = s
        if (f_slotFilled(s))
            f_chooseSlot(s, true)
    }
    function f_askDelete(s) {
        selSlot = s
        var text = isNdi ? qsTr("Delete the ") + qsTr("NDI") + " " + (s + 1) + "?" : qsTr("Delete the ") + kindName
        messageBox.f_messageText(messageBox.no_close_material, qsTr("Tips"), text)
    }
    // Yes on an empty slot changes nothing.
    function f_deleteSlot(s) {
        if (!f_slotFilled(s))
            return false
        var i = vexauiproc.uiprocInput
        if (isNdi) {
            i.delSignalNDIInput(s)
        } else {
            if (kind === UiprocEnum.E_METERIAL_BG)
                i.setSignalBackground(s + 1, "")
            else if (kind === UiprocEnum.E_METERIAL_LOGO)
                i.setSignalLOGO(s + 1, "")
            else
                i.setSignalStill(s + 1, "")
            vexauiproc.uiprocLogo.deletePicBin(kind, s + 1)
        }
        f_readSlots()
        return true
    }
    function f_setPos(x, y) {
        posX = Math.max(0, Math.min(mainWindow.resolution_W, Math.round(x)))
        posY = Math.max(0, Math.min(mainWindow.resolution_H, Math.round(y)))
        var l = vexauiproc.uiprocLogo
        if (kind === UiprocEnum.E_METERIAL_LOGO) {
            l.setLogoPosX(0, posX)
            l.setLogoPosY(1, posY)
        } else if (kind === UiprocEnum.E_METERIAL_STILL) {
            l.setStillPosX(0, posX)
            l.setStillPosY(1, posY)
        }
    }
    function f_close() {
        mainWindow.gMaterialOpenedLayer = -1
        loaderBackground.source = ""
        loaderBackground.visible = false
        mainWindow.f_loadMenu(mainWindow.mainFormUrl)
    }

    // ---- panel keys ----
    function f_btnF_Clicked(key, type) {
        if (type === 1 && !mainWindow.isLayerLongClick)
            f_chooseSlot(key - UiprocEnum.E_KEY_F1, true)
    }
    function f_btnLayerClicked(key, type) {
        if (type !== 1 || mainWindow.isLayerLongClick)
            return
        var n = key - UiprocEnum.E_KEY_LAYER_1
        if (n === 0)
            f_init(UiprocEnum.E_METERIAL_BG)
        else if (n === 3)
            f_init(UiprocEnum.E_METERIAL_LOGO)
        else if (n === 4)
            f_init(UiprocEnum.E_METERIAL_STILL)
    }
    function f_btnTbarClicked(value) {
        if (value === mainWindow.tbarTop || value === mainWindow.tbarBottom)
            rereadTimer.restart()
    }
    function f_btnMenulicked(key, type) {
        if (type === 2)
            f_close()
    }

    Timer {
        id: openedTimer
        interval: 200
        onTriggered: if (!materialForm.isNdi) mainWindow.gMaterialOpenedLayer = materialForm.mediaLayer
    }
    Timer {
        id: rereadTimer
        interval: 200
        onTriggered: materialForm.f_readLayer()
    }
    Timer {
        interval: 3000
        repeat: true
        running: !materialForm.isNdi
        onTriggered: {
            if (vexauiproc.uiprocDealSdk.td_getUdiskExist() !== materialForm.diskPresent)
                materialForm.f_refreshFiles()
        }
    }
    Connections {
        target: vexauiproc.uiprocInput
        function onSigFileInfo(file) { materialForm.files = materialForm.files.concat([file]) }
        function onSigFileInfoFinish(count) { materialForm.f_setTip(count) }
    }
    Connections {
        target: vexauiproc.uiprocPublic
        function onSigShowUdiskInfo() { materialForm.f_refreshFiles() }
    }
    Connections {
        target: vexauiproc.uiprocLogo
        function onUiCreateBinForPic(status) { materialForm.f_onBinCreated(status) }
        function onUiSetStyleFinish(type, style) { materialForm.f_onStyleFinish(type, style) }
    }
    Connections {
        target: vexauiproc.uiprocDealSdk
        function onSigNDIInputList(source) { materialForm.ndiSources = materialForm.ndiSources.concat([source]) }
        function onSigNDIInputListFinish(count) { searchButton.butText = qsTr("search NDI") + mainWindow.trFlag }
        function onSigNDISetSourceResult(result) {
            if (result !== 0 || !materialForm.isNdi || !materialForm.f_slotFilled(materialForm.selSlot))
                return
            var list = materialForm.slotList.slice()
            var s = {}
            for (var k in list[materialForm.selSlot])
                s[k] = list[materialForm.selSlot][k]
            s.isDisconnect = true
            list[materialForm.selSlot] = s
            materialForm.slotList = list
        }
    }
    Connections {
        target: messageBox
        function onMessageYes(index) {
            if (index === messageBox.no_close_material)
                materialForm.f_deleteSlot(materialForm.selSlot)
        }
    }

    FlatButton {
        x: 40
        y: 30
        width: 120
        height: 70
        butText: "<"
        onClick: materialForm.f_close()
    }
    FlatMaterial {
        id: browser
        x: 40
        y: 120
        height: 900
        currentKind: materialForm.kind
        tipText: materialForm.tipText
        fileList: materialForm.isNdi ? materialForm.ndiSources.map(function (s) { return s.name })
                                     : materialForm.files.map(function (f) {
                                           return vexauiproc.uiprocPublic.getFileName(f).fileName })
        onTabClicked: {
            if (kind === UiprocEnum.E_METERIAL_AUDIO)
                publicForm.f_loadMaterialForm(UiprocEnum.E_SIGNAL_AUDIO)
            else if (kind === UiprocEnum.E_METERIAL_VIDEO)
                publicForm.f_loadMaterialForm(UiprocEnum.E_SIGNAL_VIDEO1)
            else
                materialForm.f_init(kind)
        }
        onFileClicked: {
            if (materialForm.isNdi)
                vexauiproc.uiprocInput.setSignalNDIInput(materialForm.selSlot, materialForm.ndiSources[index])
            else
                materialForm.f_loadFile(materialForm.files[index])
            materialForm.f_readSlots()
        }
    }
    FlatButton {
        id: searchButton
        visible: materialForm.isNdi
        x: 980
        y: 30
        width: 260
        height: 70
        butText: qsTr("search NDI") + mainWindow.trFlag
        onClick: {
            materialForm.ndiSources = []
            butText = qsTr("Searching ...") + mainWindow.trFlag
            vexauiproc.uiprocDealSdk.searchNDIInput()
        }
    }
    Grid {
        id: slotGrid
        x: 980
        y: 120
        columns: 2
        spacing: 20
        Repeater {
            model: 8
            FlatButton {
                readonly property var slotData: index < materialForm.slotList.length ? materialForm.slotList[index] : null
                width: 430
                height: 150
                butTextSize: 24
                backColor: materialForm.selSlot === index ? "#FF3A4246" : "#FF23292B"
                border.width: materialForm.selSlot === index ? 4 : 0
                border.color: "#00B578"
                butText: (index + 1) + "  " + (materialForm.f_slotFilled(index)
                         ? String(slotData.name) + (slotData.isDisconnect ? "\n" + qsTr("Disconnected") : "")
                         : qsTr("Empty")) + mainWindow.trFlag
                onClick: materialForm.f_slotClicked(index)
                onPressLong: materialForm.f_askDelete(index)
            }
        }
    }
    Column {
        visible: materialForm.hasPosition
        x: 980
        y: slotGrid.y + slotGrid.height + 30
        spacing: 12
        FlatSliderBox {
            width: 880
            rowNumber: 1
            txtName: qsTr("X") + mainWindow.trFlag
            mMax: mainWindow.resolution_W
            mValue: materialForm.posX
            onReduceClicked: materialForm.f_setPos(materialForm.posX - 1, materialForm.posY)
            onAddClicked: materialForm.f_setPos(materialForm.posX + 1, materialForm.posY)
            onSliderReleased: materialForm.f_setPos(value, materialForm.posY)
        }
        FlatSliderBox {
            width: 880
            rowNumber: 2
            txtName: qsTr("Y") + mainWindow.trFlag
            mMax: mainWindow.resolution_H
            mValue: materialForm.posY
            onReduceClicked: materialForm.f_setPos(materialForm.posX, materialForm.posY - 1)
            onAddClicked: materialForm.f_setPos(materialForm.posX, materialForm.posY + 1)
            onSliderReleased: materialForm.f_setPos(materialForm.posX, value)
        }
    }
    FlatWaitDialog {
        id: waitDialog
    }
}
