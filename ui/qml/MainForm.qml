// The main screen's source grid: eight numbered tiles in two columns. The
// four HDMI inputs and the media input show their live pictures; the still,
// background and logo tiles show their picture files. A tile feeds the
// selected window (inputs) or opens the media pages; the F keys change the
// selected layer's source. The preview and program views of the shell send
// their taps here (f_clickPreviewArea).
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"

FlatMenuForm {
    id: mainForm

    readonly property var names: ["HDMI1", "HDMI2", "HDMI3", "HDMI4", "VIDEO1",
                                  QT_TR_NOOP("OVERLAY"), QT_TR_NOOP("BackGround"), QT_TR_NOOP("LOGO")]
    // Files of tiles 6-8 (still, background, logo); "" shows the add picture.
    property var pictureFiles: ["", "", ""]
    // Whether the grid is in view: no full-screen page over it.
    readonly property bool gridVisible: mainWindow.currentBgForm === ""
    // Preview (0) or program (1) view tapped once, waiting for a second tap.
    property int pendingArea: -1

    function f_initUI(update) {
        f_updateTiles()
        if (!update)
            vexauiproc.uiprocDealKeyBoard.setButtonColor(255, 255, 255, 255, true)
    }
    function f_updateTiles() {
        var input = vexauiproc.uiprocInput
        pictureFiles = [f_fileUrl(input.getSignalSource(UiprocEnum.E_SIGNAL_STILL).cpation),
                        f_fileUrl(input.getSignalSource(UiprocEnum.E_SIGNAL_BACKGROUND).background),
                        f_fileUrl(input.getSignalSource(UiprocEnum.E_SIGNAL_LOGO).logo)]
    }
    function f_updateLayerInfo(layerType, info) {
        f_updateTiles()
        layerBar.f_updateFrame()
    }
    // A picture file as a URL, each path part encoded, so no character of
    // its name changes what the URL means; "" for no file.
    function f_fileUrl(path) {
        var p = path === undefined || path === null ? "" : String(path)
        if (p.length <= 4)
            return ""
        var parts = p.replace(/^\/+/, "").split("/")
        return "file:///" + parts.map(function (s) { return encodeURIComponent(s) }).join("/")
    }

    // Tile i (0-based): a click, double click and long press do the same.
    function f_tileClick(i) {
        var w = mainWindow
        if (i < 4) {
            layerBar.f_changeWindowSource(i)
        } else if (i === 4) {
            if (!w.gIsTavi)
                w.f_openMediaSource()
        } else {
            var layers = [UiprocEnum.E_LAYER_STILL, UiprocEnum.E_LAYER_BG, UiprocEnum.E_LAYER_LOGO]
            var kinds = [UiprocEnum.E_SIGNAL_STILL, UiprocEnum.E_SIGNAL_BACKGROUND, UiprocEnum.E_SIGNAL_LOGO]
            layerBar.f_updateSelLayer(layers[i - 5])
            publicForm.f_loadMaterialForm(kinds[i - 5])
        }
    }

    // Taps on the preview (0) and program (1) views: a second tap within
    // 500 ms shows that picture full screen on the overlay; one tap on the
    // program view opens the view-save page.
    function f_clickPreviewArea(area) {
        if (pendingArea === area && tapTimer.running) {
            tapTimer.stop()
            pendingArea = -1
            vexauiproc.uiprocOutput.setPVWShowModel(1, area === 0 ? 5 : 6)
            mainWindow.f_showOverlayFull(area === 0 ? 1 : 2)
            return
        }
        pendingArea = area
        tapTimer.restart()
    }

    function f_btnF_Clicked(key, type) {
        var w = mainWindow
        if (type !== 1 || w.lockFlag || !w.key_TBar_Moving || w.gIsFactoryTest)
            return
        layerBar.f_changeLayerSource(key - UiprocEnum.E_KEY_F1)
    }
    // Second model: the knob acts only while the grid is in view.
    function f_knobMenuLeftClicked(value) {
        if (gridVisible && !mainWindow.isShowAllPreview)
            f_knobMove(-value)
    }
    function f_knobMenuRightClicked(value) {
        if (gridVisible && !mainWindow.isShowAllPreview)
            f_knobMove(value)
    }
    function f_btnEnter_Tavi_Clicked(type) {
        if (type !== 2 || !mainWindow.gIsTavi || mainWindow.gIsFormChanging || !gridVisible
                || mainWindow.isShowAllPreview)
            return
        f_activateFocused()
    }

    Component.onCompleted: {
        if (!mainWindow.gIsTavi)
            return
        var a = []
        for (var i = 0; i < 8; ++i)
            a.push(tiles.itemAt(i))
        a.push(homeButton, sourceButton, settingButton)
        keyItemArray = a
        f_setKeyItemIndex(0)
    }

    Timer {
        id: tapTimer
        interval: 500
        onTriggered: {
            if (mainForm.pendingArea === 1)
                mainWindow.f_openSceneSave(2, 0)
            mainForm.pendingArea = -1
        }
    }

    Grid {
        columns: 2
        columnSpacing: 22
        rowSpacing: 15
        Repeater {
            id: tiles
            model: 8
            FlatRectangle {
                id: tile
                function f_keyActivate() { mainForm.f_tileClick(index) }
                width: 364
                height: 204
                radius: 10
                color: mouse.pressed ? "#FF3A4246" : "#FF23292B"
                clip: true
                Image {
                    id: live
                    visible: index < 5
                    anchors.fill: parent
                    anchors.margins: 6
                    cache: false
                    fillMode: Image.Stretch
                    property string provider: "MySub" + (index + 1) + "CodeImg"
                    function f_refresh() {
                        if (mainForm.gridVisible)
                            source = "image://" + provider + "/" + Math.random()
                    }
                }
                Image {
                    visible: index >= 5
                    anchors.fill: parent
                    anchors.margins: 6
                    fillMode: Image.PreserveAspectFit
                    source: index < 5 ? "" : (mainForm.pictureFiles[index - 5] !== "" ? mainForm.pictureFiles[index - 5]
                                                                                      : "qrc:/pic/pic/menu_view_add.png")
                }
                Rectangle {
                    width: 56
                    height: 44
                    radius: 8
                    x: 10
                    y: 10
                    color: "#99000000"
                    FlatText {
                        anchors.centerIn: parent
                        text: index + 1
                        font.pixelSize: 28
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 44
                    color: "#99000000"
                    FlatText {
                        anchors.centerIn: parent
                        font.pixelSize: 28
                        text: (index < 5 ? mainForm.names[index] : qsTr(mainForm.names[index])) + mainWindow.trFlag
                    }
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    onClicked: mainForm.f_tileClick(index)
                    // The first click of a double click has acted already.
                    onDoubleClicked: {}
                    onPressAndHold: mainForm.f_tileClick(index)
                }
                Connections {
                    target: CodeImage
                    function onCallRefreshSub1Img() { if (index === 0) live.f_refresh() }
                    function onCallRefreshSub2Img() { if (index === 1) live.f_refresh() }
                    function onCallRefreshSub3Img() { if (index === 2) live.f_refresh() }
                    function onCallRefreshSub4Img() { if (index === 3) live.f_refresh() }
                    function onCallRefreshSub5Img() { if (index === 4) live.f_refresh() }
                }
            }
        }
    }
}
