// The view-save page: the sixteen view tiles; the selected one carries a
// take button (save mode 0), a save button (1) or both (2). How a save goes
// depends on the automatic mode the page was opened with: in modes 1 and 2
// an empty view is saved at once and the main screen returns (mode 2 in
// full-screen preview), an occupied one is overwritten after a question;
// otherwise the page asks first, and in mode 3 then loads the view the view
// page had tapped. A tap on an empty tile asks to save into it.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public"

FlatMenuForm {
    id: savePage

    readonly property int saveMode: mainWindow.gSceneSaveMode
    property int autoMode: 0
    property int takeView: -1
    property int askedView: -1
    property alias tiles: tiles

    function f_tap(v) {
        if (!tiles.f_isStored(v)) {
            tiles.selectedView = v
            f_askSave(v)
            return
        }
        tiles.selectedView = v
    }
    function f_askSave(v) {
        askedView = v
        messageBox.f_messageText(messageBox.no_save_view, qsTr("Save"), qsTr("Save the view") + " " + (v + 1))
    }
    function f_save(v) {
        if (autoMode === 1 || autoMode === 2) {
            if (tiles.f_isStored(v)) {
                askedView = v
                messageBox.f_messageText(messageBox.no_auto_overwrite_view, qsTr("Save"),
                                         qsTr("Overwrite the view") + " " + (v + 1) + "?")
            } else {
                f_saveAndReturn(v)
            }
            return
        }
        f_askSave(v)
    }
    function f_saveAndReturn(v) {
        tiles.f_saveView(v)
        messageBox.f_messageAutoCancelText(qsTr("Save"), qsTr("Save successful"))
        mainWindow.f_returnToMainAfterSave(autoMode === 2)
    }
    function f_answerYes(index) {
        var v = askedView
        askedView = -1
        if (v < 0)
            return
        if (index === messageBox.no_auto_overwrite_view) {
            f_saveAndReturn(v)
        } else if (index === messageBox.no_save_view) {
            tiles.f_saveView(v)
            if (autoMode === 3 && takeView >= 0)
                tiles.f_loadView(takeView)
        }
    }

    function f_btnF_Clicked(key, type) {
        if (type === 1)
            tiles.selectedView = key - UiprocEnum.E_KEY_F1 + 8 * tiles.currentPage
    }
    // Second model: ENTER selects a tile; on the selected one it saves, or
    // takes when the page offers no save.
    function f_btnEnter_Tavi_Clicked(type) {
        if (type !== 2 || !mainWindow.gIsTavi || mainWindow.gIsFormChanging || !keyItemObj)
            return
        var v = keyItemObj.view
        if (tiles.selectedView !== v || !tiles.f_isStored(v))
            f_tap(v)
        else if (saveMode === 0)
            tiles.f_loadView(v)
        else
            f_save(v)
    }
    function changePage(direction) {
        if (direction === 0 && tiles.currentPage === 0) {
            mainWindow.f_back()
            return
        }
        tiles.currentPage = 1 - tiles.currentPage
        tiles.f_fKeys(mainWindow.loadViewIndex)
    }

    Component.onCompleted: {
        autoMode = mainWindow.gSceneSaveAutoMode
        takeView = autoMode === 3 ? mainWindow.gSceneSaveTakeView : -1
        mainWindow.gSceneSaveTakeView = -1
        mainWindow.ptzIpList = vexauiproc.uiprocSys.getPTZConfig().slice(1)
        tiles.selectedView = mainWindow.loadViewIndex
        tiles.f_showPageOf(tiles.selectedView)
        if (mainWindow.gIsTavi) {
            var a = []
            for (var n = 0; n < 8; ++n)
                a.push(tiles.f_tile(n))
            keyItemArray = a
            f_setKeyItemIndex(tiles.selectedView % 8)
        }
    }

    SceneTiles {
        id: tiles
        saveMode: savePage.saveMode
        onTileClicked: savePage.f_tap(view)
        onTakeClicked: tiles.f_loadView(view)
        onSaveClicked: savePage.f_save(view)
    }
    Connections {
        target: messageBox
        function onMessageYes(index) { savePage.f_answerYes(index) }
        function onMessageNo(index) { savePage.askedView = -1 }
    }
}
