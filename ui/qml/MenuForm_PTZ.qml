// The camera page (full screen): the cameras on HDMI inputs 1..4. For the
// selected camera it shows the live picture of its input, its address (typed
// with the number keyboard, chosen from the four addresses or from a camera
// search) and port, a direction pad, zoom and focus, the speed, and four
// presets with their pictures. The panel's joystick, zoom keys, ENTER and
// focus knob drive the camera too, and its HDMI keys choose the camera.
//
// Every camera call names the camera first (setCameraIndex) and goes to the
// address the page shows.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public"
import "Public/ViewRules.js" as ViewRules
import "Public/LayerRules.js" as LayerRules

FlatBgForm {
    id: ptzPage

    readonly property int searchListId: 10801
    readonly property int addressListId: 10802
    // The selected camera, 0..3, and what the page shows of it.
    property int camera: 0
    property bool ptzReady: false
    readonly property string address: ViewRules.cameraAddress(mainWindow.ptzIpList, camera)
    property int port: 1259
    property int speed: 17
    property int ptzType: 0
    readonly property bool focusAuto: mainWindow.ptzFocusList.length > camera && mainWindow.ptzFocusList[camera] === 1
    property var presetImages: ["", "", "", ""]
    property int presetRevision: 0
    property int askedPreset: -1
    // The camera search.
    property bool searching: false
    property var found: []
    property var searchList: []
    // The direction the joystick sent last, and that of the focus knob.
    property int joystickSite: -1
    property int knobAction: 0
    // The field the number keyboard types into.
    property var keyboardField: null
    property alias liveView: liveView
    property alias searchTimer: searchTimer
    property alias joystickStopTimer: joystickStopTimer
    property alias focusStopTimer: focusStopTimer
    property alias ipField: ipField
    property alias portField: portField

    function f_open() {
        var sys = vexauiproc.uiprocSys
        var cfg = sys.getPTZConfig()
        var sel = cfg.length > 0 ? Number(cfg[0]) : 1
        mainWindow.ptzIpList = cfg.slice(1)
        camera = sel >= 1 && sel <= 4 ? sel - 1 : 0
        f_readCamera()
        ptzReady = true
        var kb = vexauiproc.uiprocDealKeyBoard
        if (kb.getShortCutGroupMode() === UiprocEnum.E_KEY_SC_NUMBER)
            kb.setShortcutColorMode(false)
    }
    // Port, speed, type, focus mode and presets of the selected camera.
    function f_readCamera() {
        var sys = vexauiproc.uiprocSys
        port = sys.getPTZPortByIndex(camera)
        speed = sys.getPTZSpeedByIndex(camera)
        ptzType = sys.getPTZTypeByIndex(camera)
        var focus = mainWindow.ptzFocusList.slice()
        while (focus.length < 4)
            focus.push(0)
        focus[camera] = sys.getPTZFocusByIndex(camera)
        mainWindow.ptzFocusList = focus
        ipField.f_setIP(address)
        portField.text = String(port)
        vexauiproc.uiprocCommu.setCameraIndex(camera)
        f_reloadPresets()
        liveView.f_refresh()
    }
    // The list stored with the selected camera's number, then read back.
    function f_storeConfig(list) {
        var sys = vexauiproc.uiprocSys
        sys.setPTZConfig(camera + 1, list)
        mainWindow.ptzIpList = sys.getPTZConfig().slice(1)
    }
    function f_chooseCamera(c) {
        if (c < 0 || c > 3 || c === camera)
            return
        camera = c
        f_storeConfig(ViewRules.addresses(mainWindow.ptzIpList))
        f_readCamera()
    }
    function f_setAddress(a) {
        if (!ViewRules.isIPv4(a)) {
            ipField.f_setIP(address)
            return
        }
        if (a === address)
            return
        f_storeConfig(ViewRules.withAddress(mainWindow.ptzIpList, camera, a))
        f_readCamera()
        var commu = vexauiproc.uiprocCommu
        commu.setConnectType(0)
        ptzType = 0
        commu.initCameraTimes(address, camera + 1)
    }
    function f_setPort(text) {
        var p = ViewRules.parsePort(text)
        if (p < 0 || p === port) {
            portField.text = String(port)
            return
        }
        port = p
        var commu = vexauiproc.uiprocCommu
        commu.setPtzPort(p)
        vexauiproc.uiprocSys.setPTZPortByIndex(camera, p)
        commu.initCameraTimes(address, camera + 1)
        commu.setCameraIndex(camera)
    }

    // ---- movement ----

    function f_site(site) {
        if (!ptzReady)
            return
        var commu = vexauiproc.uiprocCommu
        commu.setCameraIndex(camera)
        commu.setCameraSite(camera, site, speed, address)
    }
    // The stop always goes twice.
    function f_stop() {
        if (!ptzReady)
            return
        var commu = vexauiproc.uiprocCommu
        commu.setCameraIndex(camera)
        commu.setCameraSite(camera, 10, speed, address)
        commu.setCameraSite(camera, 10, speed, address)
    }
    function f_zoom(action) {
        if (!ptzReady)
            return
        vexauiproc.uiprocCommu.setCameraIndex(camera)
        vexauiproc.uiprocCommu.setCameraZoom(camera, action, ViewRules.lensSpeed(speed), address)
    }
    function f_focus(action) {
        if (!ptzReady)
            return
        vexauiproc.uiprocCommu.setCameraIndex(camera)
        vexauiproc.uiprocCommu.setCameraFocus(camera, action, ViewRules.lensSpeed(speed), address)
    }
    // Auto focus on or off, stored and sent.
    function f_setAutoFocus(on) {
        if (!ptzReady)
            return
        vexauiproc.uiprocSys.setPTZFocusByIndex(camera, on ? 1 : 0)
        var focus = mainWindow.ptzFocusList.slice()
        while (focus.length < 4)
            focus.push(0)
        focus[camera] = on ? 1 : 0
        mainWindow.ptzFocusList = focus
        vexauiproc.uiprocCommu.setCameraIndex(camera)
        vexauiproc.uiprocCommu.setCameraFocus(camera, on ? 2 : 3, 0, address)
    }
    function f_nextSpeed() {
        speed = ViewRules.nextSpeed(speed)
        vexauiproc.uiprocSys.setPTZSpeedByIndex(camera, speed)
    }

    // ---- presets ----

    function f_reloadPresets() {
        var a = []
        for (var n = 0; n < 4; ++n)
            a.push(vexauiproc.uiprocCommu.getSceneImage(address, camera + 1, n))
        presetImages = a
        presetRevision += 1
    }
    function f_presetTap(n) {
        askedPreset = n
        if (presetImages[n] === "") {
            messageBox.f_messageText(messageBox.no_ptz_add_view, qsTr("Add"), qsTr("Add the preset") + " " + (n + 1))
            return
        }
        var tile = presetRow.itemAt(n)
        var p = tile.mapToItem(ptzPage, 0, 0)
        subBox.x = Math.min(ptzPage.width - subBox.width, p.x + (tile.width - subBox.width) / 2)
        subBox.y = Math.max(0, p.y - subBox.height - 10)
        subBox.f_show()
    }
    // The camera's position and the live picture as preset n.
    function f_storePreset(n) {
        var commu = vexauiproc.uiprocCommu
        commu.setCameraIndex(camera)
        commu.setCameraView(n, address)
        commu.setSceneImage(address, camera + 1, n, liveView)
    }
    function f_answerYes(index) {
        var n = askedPreset
        askedPreset = -1
        if (n < 0)
            return
        var mb = messageBox
        var commu = vexauiproc.uiprocCommu
        if (index === mb.no_ptz_add_view) {
            f_storePreset(n)
            f_reloadPresets()
        } else if (index === mb.no_ptz_save_view) {
            f_storePreset(n)
            presetReloadTimer.restart()
        } else if (index === mb.no_ptz_del_view) {
            commu.setCameraIndex(camera)
            commu.clearCameraView(n, address)
            commu.clearSceneImage(camera + 1, n)
            f_reloadPresets()
        }
    }

    // ---- camera search ----

    function f_startSearch() {
        if (searching)
            return
        searching = true
        found = []
        vexauiproc.uiprocCommu.searchCameraList()
        searchTimer.interval = ViewRules.searchWait(0)
        searchTimer.restart()
    }
    function f_addressFound(a) {
        if (!searching)
            return
        var next = ViewRules.addFound(found, a)
        if (next === found)
            return
        found = next
        searchTimer.interval = ViewRules.searchWait(found.length)
        searchTimer.restart()
    }
    function f_endSearch() {
        searching = false
        vexauiproc.uiprocCommu.setBroadSearchFlag(false)
        searchList = ViewRules.searchChoices(found, address)
        cmbListView.f_init(searchListId, qsTr("IP Search"), searchList, searchList.indexOf(address))
    }
    function f_openAddressList() {
        cmbListView.f_init(addressListId, qsTr("IP"), ViewRules.addresses(mainWindow.ptzIpList), camera)
    }

    // ---- panel ----

    function f_btnHDMIClicked(key, type) {
        if (type === 1)
            f_chooseCamera(key - UiprocEnum.E_KEY_HDMI_1)
    }
    function f_btn_Bar_XY_Clicked(type, x, y) {
        var site = LayerRules.cameraSite(type, x, y)
        if (site < 0 || !ptzReady)
            return
        // A repeat in the same direction only extends the movement.
        if (site !== joystickSite || !joystickStopTimer.running)
            f_site(site)
        joystickSite = site
        joystickStopTimer.restart()
    }
    function f_btnEnterClicked(key, type) {
        if (type === 1)
            f_site(4)
    }
    function f_lensKey(action, type) {
        if (type === 1) {
            f_zoom(action)
            f_setAutoFocus(focusAuto)
        } else if (type === 2) {
            f_zoom(0)
        }
    }
    function f_btnZOOM_OUT_Clicked(key, type) { f_lensKey(2, type) }
    function f_btnZOOM_IN_Clicked(key, type) { f_lensKey(3, type) }
    function f_knobFocus(action) {
        if (!ptzReady)
            return
        if (focusAuto)
            f_setAutoFocus(false)
        if (action !== knobAction || !focusStopTimer.running)
            f_focus(action)
        knobAction = action
        focusStopTimer.restart()
    }
    function f_knobFocusRightClicked(value) { f_knobFocus(2) }
    function f_knobFocusLeftClicked(value) { f_knobFocus(3) }
    function f_btnEnter_FocusClicked(key, type) {
        if (type === 2)
            f_setAutoFocus(true)
    }
    // Second model, custom keys in the number mode: digits into the field.
    function f_btnCustomClicked(key, type) {
        if (type !== 2 || !mainWindow.gIsTavi)
            return
        if (vexauiproc.uiprocDealKeyBoard.getShortCutGroupMode() !== UiprocEnum.E_KEY_SC_NUMBER)
            return
        var n = key - UiprocEnum.E_KEY_CUSTOM_1 + 1
        mainWindow.f_typeToCurrentField(String(n % 10))
    }

    Component.onCompleted: {
        f_open()
        if (mainWindow.gIsTavi) {
            keyItemArray = [cam0, cam1, cam2, cam3, ipField, addressButton, searchButton, portField, autoButton,
                            speedButton, presetRow.itemAt(0), presetRow.itemAt(1), presetRow.itemAt(2),
                            presetRow.itemAt(3)]
            f_setKeyItemIndex(camera)
        }
    }

    // ---- the page ----

    FlatText {
        x: 40
        y: 36
        text: qsTr("PTZ") + mainWindow.trFlag
        font.pixelSize: 44
        font.bold: true
    }
    Row {
        x: 300
        y: 24
        spacing: 20
        FlatButton { id: cam0; width: 200; height: 80; butText: "HDMI1"; backColor: ptzPage.camera === 0 ? "#0000FF" : "#FF303437"; onClick: ptzPage.f_chooseCamera(0) }
        FlatButton { id: cam1; width: 200; height: 80; butText: "HDMI2"; backColor: ptzPage.camera === 1 ? "#0000FF" : "#FF303437"; onClick: ptzPage.f_chooseCamera(1) }
        FlatButton { id: cam2; width: 200; height: 80; butText: "HDMI3"; backColor: ptzPage.camera === 2 ? "#0000FF" : "#FF303437"; onClick: ptzPage.f_chooseCamera(2) }
        FlatButton { id: cam3; width: 200; height: 80; butText: "HDMI4"; backColor: ptzPage.camera === 3 ? "#0000FF" : "#FF303437"; onClick: ptzPage.f_chooseCamera(3) }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 40
        y: 4
        spacing: 30
        FlatButton { width: 120; height: 120; showModel: 1; enabled: !mainWindow.gIsTavi; imagePath: "qrc:/pic/pic/imgBack_big.png"; backColor: "transparent"; onClick: mainWindow.f_menuClick(0) }
        FlatButton { width: 120; height: 120; showModel: 1; imagePath: "qrc:/pic/pic/img_MenuBtn.png"; backColor: "transparent"; onClick: mainWindow.f_homeClick() }
    }

    // The live picture of the camera's input.
    Image {
        id: liveView
        function f_refresh() { source = "image://MySub" + (ptzPage.camera + 1) + "CodeImg/" + Math.random() }
        x: 40
        y: 140
        width: 1024
        height: 576
        cache: false
        source: "qrc:/pic/pic/mainform/main_pst_default.png"
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.width: 2
            border.color: "#FF3A4246"
        }
    }
    Connections {
        target: CodeImage
        function onCallRefreshSub1Img() { if (ptzPage.camera === 0) liveView.f_refresh() }
        function onCallRefreshSub2Img() { if (ptzPage.camera === 1) liveView.f_refresh() }
        function onCallRefreshSub3Img() { if (ptzPage.camera === 2) liveView.f_refresh() }
        function onCallRefreshSub4Img() { if (ptzPage.camera === 3) liveView.f_refresh() }
    }

    // Settings: address, search, port.
    Column {
        x: 1110
        y: 140
        spacing: 20
        Row {
            spacing: 16
            FlatText { width: 80; height: 56; text: qsTr("IP") + mainWindow.trFlag; verticalAlignment: Text.AlignVCenter }
            FlatTextFieldIpAddress {
                id: ipField
                partWidth: 92
                onSigShowKeyboard: ptzPage.f_showKeyboard(ipField)
                onSigEnterClicked: ptzPage.f_setAddress(ipField.strIP)
            }
            FlatButton { id: addressButton; width: 70; height: 56; butText: "\u25BC"; butTextSize: 22; onClick: ptzPage.f_openAddressList() }
        }
        Row {
            spacing: 16
            FlatButton {
                id: searchButton
                width: 260
                height: 70
                butText: qsTr("IP Search") + mainWindow.trFlag
                onClick: ptzPage.f_startSearch()
            }
            FlatText { width: 90; height: 70; text: qsTr("Port") + mainWindow.trFlag; verticalAlignment: Text.AlignVCenter; horizontalAlignment: Text.AlignRight }
            FlatTextField {
                id: portField
                width: 200
                height: 70
                enabled: ptzPage.ptzType !== 3
                isSelectAll: true
                isShowKeyboardNumber: true
                validator: IntValidator { bottom: 1; top: 65535 }
                text: "1259"
                onSigShowKeyboard: ptzPage.f_showKeyboard(portField)
                onAccepted: ptzPage.f_setPort(text)
            }
        }
    }

    // Direction pad: up-left 0 .. down-right 8, home in the centre.
    Grid {
        x: 1110
        y: 330
        columns: 3
        spacing: 10
        Repeater {
            model: 9
            FlatButton {
                objectName: "pad" + index
                width: 120
                height: 110
                butText: ["\u2196", "\u2191", "\u2197", "\u2190", "\u2302", "\u2192", "\u2199", "\u2193", "\u2198"][index]
                butTextSize: 40
                MouseArea {
                    anchors.fill: parent
                    onPressed: ptzPage.f_site(index)
                    onReleased: if (index !== 4) ptzPage.f_stop()
                    onCanceled: if (index !== 4) ptzPage.f_stop()
                }
            }
        }
    }
    // Zoom, focus and speed.
    Grid {
        x: 1520
        y: 330
        columns: 2
        rowSpacing: 10
        columnSpacing: 10
        FlatText { width: 170; height: 40; text: qsTr("Zoom") + mainWindow.trFlag; horizontalAlignment: Text.AlignHCenter }
        FlatText { width: 170; height: 40; text: qsTr("Focus") + mainWindow.trFlag; horizontalAlignment: Text.AlignHCenter }
        FlatButton {
            width: 170; height: 90; butText: "+"; butTextSize: 44
            MouseArea { anchors.fill: parent; onPressed: ptzPage.f_zoom(2); onReleased: ptzPage.f_zoom(0); onCanceled: ptzPage.f_zoom(0) }
        }
        FlatButton {
            width: 170; height: 90; butText: "+"; butTextSize: 44
            MouseArea { anchors.fill: parent; onPressed: ptzPage.f_focus(2); onReleased: ptzPage.f_focus(0); onCanceled: ptzPage.f_focus(0) }
        }
        FlatButton {
            width: 170; height: 90; butText: "-"; butTextSize: 44
            MouseArea { anchors.fill: parent; onPressed: ptzPage.f_zoom(3); onReleased: ptzPage.f_zoom(0); onCanceled: ptzPage.f_zoom(0) }
        }
        FlatButton {
            width: 170; height: 90; butText: "-"; butTextSize: 44
            MouseArea { anchors.fill: parent; onPressed: ptzPage.f_focus(3); onReleased: ptzPage.f_focus(0); onCanceled: ptzPage.f_focus(0) }
        }
        FlatButton {
            id: speedButton
            width: 170
            height: 90
            butText: qsTr("Speed") + mainWindow.trFlag + " " + ptzPage.speed
            butTextSize: 26
            onClick: ptzPage.f_nextSpeed()
        }
        FlatButton {
            id: autoButton
            width: 170
            height: 90
            backColor: ptzPage.focusAuto ? "#00B578" : "#FF303437"
            butText: qsTr("Auto") + mainWindow.trFlag
            onClick: ptzPage.f_setAutoFocus(!ptzPage.focusAuto)
        }
    }

    // The four presets with their pictures.
    Row {
        x: 40
        y: 760
        spacing: 36
        Repeater {
            id: presetRow
            model: 4
            FlatRectangle {
                id: presetTile
                readonly property bool stored: ptzPage.presetImages[index] !== ""
                function f_keyActivate() { ptzPage.f_presetTap(index) }
                width: 420
                height: 280
                radius: 10
                color: "#FF23292B"
                Image {
                    x: 8
                    y: 8
                    width: parent.width - 16
                    height: 220
                    cache: false
                    asynchronous: true
                    fillMode: presetTile.stored ? Image.PreserveAspectFit : Image.Stretch
                    source: presetTile.stored ? ViewRules.fileUrl(ptzPage.presetImages[index]) + "?r=" + ptzPage.presetRevision
                                              : "qrc:/pic/pic/menu_view_add.png"
                }
                FlatText {
                    y: 236
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Preview") + mainWindow.trFlag + " " + (index + 1)
                }
                MouseArea { anchors.fill: parent; onClicked: ptzPage.f_presetTap(index) }
            }
        }
    }

    // The number keyboard for the address and the port.
    function f_showKeyboard(field) {
        keyboardField = field
        keyboard.visible = true
    }
    function f_closeKeyboard(apply) {
        keyboard.visible = false
        if (apply) {
            if (keyboardField === portField)
                f_setPort(portField.text)
            else
                f_setAddress(ipField.strIP)
        }
        keyboardField = null
    }
    KeyboardNumber {
        id: keyboard
        x: 1110
        y: 300
        z: 5
        visible: false
        showAdd: false
        onClickSaved: ptzPage.f_closeKeyboard(true)
        onClickClosed: ptzPage.f_closeKeyboard(false)
    }
    FlatListItemSubBox {
        id: subBox
        z: 6
        onSigBtnClicked: {
            var n = ptzPage.askedPreset
            if (n < 0)
                return
            var commu = vexauiproc.uiprocCommu
            if (index === btn_take) {
                ptzPage.askedPreset = -1
                commu.setCameraIndex(ptzPage.camera)
                commu.takeCameraView(n, ptzPage.address)
            } else if (index === btn_save) {
                messageBox.f_messageText(messageBox.no_ptz_save_view, qsTr("Replace"),
                                         qsTr("Replace the preset") + " " + (n + 1))
            } else if (index === btn_del) {
                messageBox.f_messageText(messageBox.no_ptz_del_view, qsTr("Delete"),
                                         qsTr("Delete the preset") + " " + (n + 1))
            } else {
                ptzPage.askedPreset = -1
            }
        }
    }
    // The search under way.
    Rectangle {
        id: searchMask
        visible: ptzPage.searching
        anchors.fill: parent
        z: 7
        color: "#99000000"
        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors.centerIn: parent
            width: 520
            height: 300
            radius: 14
            color: "#FF23292B"
            FlatText { y: 24; width: parent.width; horizontalAlignment: Text.AlignHCenter; text: qsTr("IP Search") + mainWindow.trFlag; font.pixelSize: 36 }
            Image {
                id: busy
                property int frame: 1
                anchors.horizontalCenter: parent.horizontalCenter
                y: 90
                width: 120
                height: 120
                source: "qrc:/pic/pic/indeterminate" + frame + ".png"
                Timer {
                    interval: 150
                    repeat: true
                    running: ptzPage.searching
                    onTriggered: busy.frame = busy.frame % 6 + 1
                }
            }
            FlatText { y: 230; width: parent.width; horizontalAlignment: Text.AlignHCenter; text: qsTr("Searching...") + mainWindow.trFlag }
        }
    }

    Timer {
        id: searchTimer
        interval: 3000
        onTriggered: ptzPage.f_endSearch()
    }
    // The joystick's movement stops 200 ms after its last step.
    Timer {
        id: joystickStopTimer
        interval: 200
        onTriggered: {
            ptzPage.joystickSite = -1
            ptzPage.f_stop()
        }
    }
    // The focus knob's focusing stops 250 ms after its last step.
    Timer {
        id: focusStopTimer
        interval: 250
        onTriggered: {
            ptzPage.knobAction = 0
            ptzPage.f_focus(0)
        }
    }
    Timer {
        id: presetReloadTimer
        interval: 150
        onTriggered: ptzPage.f_reloadPresets()
    }
    Connections {
        target: vexauiproc.uiprocCommu
        function onUpdateIPList(a) { ptzPage.f_addressFound(a) }
    }
    Connections {
        target: cmbListView
        function onCurSelIndexChanged(id, index) {
            if (id === ptzPage.searchListId && index >= 0 && index < ptzPage.searchList.length)
                ptzPage.f_setAddress(ptzPage.searchList[index])
            else if (id === ptzPage.addressListId && index >= 0 && index < 4)
                ptzPage.f_setAddress(ViewRules.cameraAddress(mainWindow.ptzIpList, index))
        }
    }
    Connections {
        target: messageBox
        function onMessageYes(index) { ptzPage.f_answerYes(index) }
        function onMessageNo(index) { ptzPage.askedPreset = -1 }
    }
}
