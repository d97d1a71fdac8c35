// The view page: sixteen view tiles in two pages of eight. A tap loads a
// stored view (after asking to save edits first) or offers to save an empty
// one; a long press deletes a view; F1..F8 load the views of the page on
// show. UP on the first page leaves, otherwise UP and DOWN flip the page.
// On the second model the knob walks the tiles and ENTER opens the small
// menu of a stored view.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public"

FlatMenuForm {
    id: scenePage

    // The view the open question is about.
    property int askedView: -1
    property alias tiles: tiles

    function f_title(text) { return qsTr(text) + mainWindow.trFlag }
    function f_tap(v) {
        askedView = v
        if (!tiles.f_isStored(v)) {
            messageBox.f_messageText(messageBox.no_save_view, qsTr("Save"), qsTr("Save the view") + " " + (v + 1))
        } else if (mainWindow.isEdited) {
            messageBox.f_messageText(messageBox.no_save_current_view, qsTr("Save"), qsTr("Save the edited content ?"))
        } else {
            tiles.f_loadView(v)
        }
    }
    function f_longPress(v) {
        askedView = v
        messageBox.f_messageText(messageBox.no_delete_current_view, qsTr("Delete"),
                                 qsTr("Delete the view") + " " + (v + 1) + "?")
    }
    // Second model: ENTER on a tile.
    function f_enterTile(v) {
        askedView = v
        if (!tiles.f_isStored(v)) {
            messageBox.f_messageText(messageBox.no_save_view, qsTr("Add"), qsTr("Add the preset") + " " + (v + 1))
            return
        }
        subBox.x = (width - subBox.width) / 2
        subBox.y = (height - subBox.height) / 2
        subBox.f_show()
    }
    function f_save(v, overwrite) {
        tiles.f_saveView(v)
        if (!overwrite)
            return
        messageBox.f_messageAutoCancelText(qsTr("Save"), qsTr("Save successful"))
        if (!mainWindow.gIsTavi)
            mainWindow.f_returnToMainAfterSave(false)
    }
    function f_answerYes(index) {
        var v = askedView
        if (v < 0)
            return
        var mb = messageBox
        if (index === mb.no_save_view) {
            f_save(v, false)
        } else if (index === mb.no_auto_overwrite_view) {
            f_save(v, true)
        } else if (index === mb.no_save_current_view) {
            mainWindow.gSceneSaveTakeView = v
            mainWindow.f_openSceneSave(1, 3)
        } else if (index === mb.no_delete_current_view) {
            vexauiproc.uiprocSys.clearSceneImage(v)
            tiles.f_reload(v)
        }
    }
    function f_buildKeyItems() {
        if (!mainWindow.gIsTavi)
            return
        var a = []
        for (var n = 0; n < 8; ++n)
            a.push(tiles.f_tile(n))
        keyItemArray = a
        f_setKeyItemIndex(0)
    }

    function changePage(direction) {
        if (direction === 0 && tiles.currentPage === 0) {
            mainWindow.f_back()
            return
        }
        tiles.currentPage = 1 - tiles.currentPage
        tiles.f_fKeys(mainWindow.loadViewIndex)
        f_buildKeyItems()
    }
    function f_btnF_Clicked(key, type) {
        if (type === 1)
            tiles.f_loadView(key - UiprocEnum.E_KEY_F1 + 8 * tiles.currentPage)
    }
    function f_btnEnter_Tavi_Clicked(type) {
        if (type !== 2 || !mainWindow.gIsTavi || mainWindow.gIsFormChanging || !keyItemObj)
            return
        f_enterTile(keyItemObj.view)
    }

    Component.onCompleted: {
        mainWindow.ptzIpList = vexauiproc.uiprocSys.getPTZConfig().slice(1)
        vexauiproc.uiprocCommu.getCurrSceneIndex()
        tiles.f_showPageOf(mainWindow.loadViewIndex)
        f_buildKeyItems()
    }

    SceneTiles {
        id: tiles
        onTileClicked: scenePage.f_tap(view)
        onTileLongPressed: scenePage.f_longPress(view)
    }
    FlatListItemSubBox {
        id: subBox
        z: 5
        onSigBtnClicked: {
            var v = scenePage.askedView
            if (index === btn_take) {
                tiles.f_loadView(v)
            } else if (index === btn_save) {
                messageBox.f_messageText(messageBox.no_auto_overwrite_view, qsTr("Replace"),
                                         qsTr("Replace the preset") + " " + (v + 1))
            } else if (index === btn_del) {
                messageBox.f_messageText(messageBox.no_delete_current_view, qsTr("Delete"),
                                         qsTr("Delete the preset") + " " + (v + 1))
            }
        }
    }
    Connections {
        target: messageBox
        function onMessageYes(index) { scenePage.f_answerYes(index) }
        function onMessageNo(index) {
            if (index === messageBox.no_save_current_view)
                mainWindow.isEdited = false
        }
    }
}
