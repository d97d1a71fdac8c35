// The sixteen view tiles of the view page and the view-save page, in two
// pages of eight, with what both pages do to views: load one, save one,
// reload its picture, light the F keys, and follow the device's view
// signals while a view page is open (the shell leaves them to the pages
// then).
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "../CONTROLS/Controls"
import "ViewRules.js" as ViewRules

Item {
    id: tiles

    property int currentPage: 0
    // The view-save page marks one tile and shows its buttons on it: save
    // mode 0 take, 1 save, 2 both; -1 none.
    property int selectedView: -1
    property int saveMode: -1
    // Stored picture paths by view ("" empty), and a revision per view that
    // makes a tile load its picture again.
    property var images: []
    property var revisions: []

    signal tileClicked(int view)
    signal tileLongPressed(int view)
    signal takeClicked(int view)
    signal saveClicked(int view)

    function f_isStored(v) { return v >= 0 && v < images.length && images[v] !== "" }
    function f_tile(n) { return repeater.itemAt(n) }
    function f_reloadAll() {
        var sys = vexauiproc.uiprocSys
        var a = [], r = []
        for (var v = 0; v < ViewRules.viewCount; ++v) {
            a.push(sys.getSceneImage(v))
            r.push(revisions.length > v ? revisions[v] + 1 : 0)
        }
        images = a
        revisions = r
    }
    function f_reload(v) {
        if (v < 0 || v >= ViewRules.viewCount)
            return
        var a = images.slice(), r = revisions.slice()
        a[v] = vexauiproc.uiprocSys.getSceneImage(v)
        r[v] = (r[v] || 0) + 1
        images = a
        revisions = r
    }
    function f_showPageOf(v) {
        if (v >= 0 && v < ViewRules.viewCount)
            currentPage = ViewRules.viewPage(v)
    }

    // F1..F8 white, the loaded view's key green (when it is on this page),
    // sent.
    function f_fKeys(v) {
        var kb = vexauiproc.uiprocDealKeyBoard
        for (var n = 0; n < ViewRules.viewsPerPage; ++n)
            kb.setButtonColor(UiprocEnum.E_KEY_F1 + n, 255, 255, 255)
        var k = ViewRules.viewFKey(v, currentPage)
        if (k >= 0)
            kb.setButtonColor(UiprocEnum.E_KEY_F1 + k, 0, 255, 0)
        kb.setButtonColor(255, 255, 255, 255, true)
    }
    function f_loadView(v) {
        var w = mainWindow
        vexauiproc.uiprocCommu.setCurrSceneIndex(v)
        w.isEdited = false
        w.loadViewIndex = v
        if (w.sceneLoopFlag)
            sceneLoopTimer.restart()
        f_fKeys(v)
    }
    // The view, its cameras and its picture; the tile shows the new picture
    // once the back end has stored it.
    function f_saveView(v) {
        panelKeys.f_storeView(v)
        pendingReload = v
        reloadTimer.restart()
    }
    property int pendingReload: -1
    function f_freshRead() {
        mainWindow.isFirstReadLayer = true
        vexauiproc.uiprocSwitch.getPIPmodel()
        vexauiproc.uiprocScene.getAllPstLayerParam()
        if (mainWindow.gIsTavi)
            viewLedTimer.restart()
    }

    width: 748
    height: 861
    Component.onCompleted: f_reloadAll()

    Grid {
        columns: 2
        columnSpacing: 22
        rowSpacing: 15
        Repeater {
            id: repeater
            model: ViewRules.viewsPerPage
            FlatRectangle {
                id: tile
                readonly property int view: tiles.currentPage * ViewRules.viewsPerPage + index
                readonly property bool stored: tiles.f_isStored(view)
                readonly property bool selected: tiles.selectedView === view
                function f_keyActivate() { tiles.tileClicked(view) }
                width: 364
                height: 204
                radius: 10
                color: "#FF23292B"
                border.width: isFocusSel ? borderSelWidth : selected ? 5 : 0
                border.color: isFocusSel ? borderSelColor : "#0000FF"
                Image {
                    id: picture
                    x: 6
                    y: 6
                    width: parent.width - 12
                    height: parent.height - 12
                    cache: false
                    asynchronous: true
                    fillMode: tile.stored ? Image.PreserveAspectFit : Image.Stretch
                    source: tile.stored ? ViewRules.fileUrl(tiles.images[tile.view]) + "?r=" + tiles.revisions[tile.view]
                                        : "qrc:/pic/pic/menu_view_add.png"
                }
                FlatText {
                    x: 16
                    y: 10
                    text: tile.view + 1
                    font.pixelSize: 30
                    style: Text.Outline
                    styleColor: "#FF0F0F0F"
                }
                Image {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    y: 12
                    width: 48
                    height: 48
                    visible: tile.stored && mainWindow.loadViewIndex === tile.view
                    source: "qrc:/pic/pic/menu_view_current.png"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: tiles.tileClicked(tile.view)
                    onPressAndHold: tiles.tileLongPressed(tile.view)
                }
                Row {
                    visible: tile.selected && tiles.saveMode >= 0
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 12
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16
                    FlatButton {
                        objectName: "takeButton"
                        visible: (tiles.saveMode === 0 || tiles.saveMode === 2) && tile.stored
                        width: 150
                        height: 64
                        butText: qsTranslate("MenuForm_SceneSave", "Take") + mainWindow.trFlag
                        onClick: tiles.takeClicked(tile.view)
                    }
                    FlatButton {
                        objectName: "saveButton"
                        visible: tiles.saveMode === 1 || tiles.saveMode === 2
                        width: 150
                        height: 64
                        backColor: "#00B578"
                        butText: qsTranslate("MenuForm_SceneSave", "Save") + mainWindow.trFlag
                        onClick: tiles.saveClicked(tile.view)
                    }
                }
            }
        }
    }

    Timer {
        id: reloadTimer
        interval: 120
        onTriggered: {
            tiles.f_reload(tiles.pendingReload)
            tiles.pendingReload = -1
        }
    }
    Timer {
        id: viewLedTimer
        interval: 200
        onTriggered: mainWindow.f_setOrloPresetColor()
    }
    Connections {
        target: vexauiproc.uiprocCommu
        function onUpdateSceneIndex(v) { tiles.f_fKeys(v) }
        function onUpdateSceneIndexUse(v, used) { tiles.f_reload(v) }
        function onUpdateSetSceneFinish(v) { tiles.f_freshRead() }
        function onUpdateLoadSenceFinish(v) {
            mainWindow.isLoadSceneing = true
            tiles.f_freshRead()
            tbarRereadTimer.restart()
        }
    }
}
