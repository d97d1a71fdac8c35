// The base of the value pages: a titled list of numbered rows in the menu
// loader, one row selected (`selRow`), its value stepped by the zoom keys.
// A page whose rows do not fit sets scrollRows; the others stay unclipped,
// so that their drop-down lists may hang below the last row.
import QtQuick 2.15

FlatPageForm {
    id: ioForm

    property string titleText: ""
    property int selRow: 0
    property bool scrollRows: false
    default property alias rows: rowColumn.data

    width: 748
    height: 860

    FlatText {
        id: title
        x: 20
        y: 10
        text: ioForm.titleText
        font.pixelSize: 34
    }
    // Second model: a page that names no knob focus list of its own gets
    // its shown rows, top to bottom; the focused row is scrolled into view.
    function f_buildRowFocus() {
        if (!mainWindow.gIsTavi || keyItemArray.length > 0)
            return
        var a = []
        for (var i = 0; i < rowColumn.children.length; ++i) {
            var c = rowColumn.children[i]
            if (!c.visible)
                continue
            if (typeof c.f_entryItems === "function")
                a = a.concat(c.f_entryItems())
            else if (typeof c.f_keyActivate === "function")
                a.push(c)
        }
        keyItemArray = a
        f_setKeyItemIndex(0)
    }
    onKeyItemObjChanged: if (keyItemObj && keyItemObj.parent === rowColumn) f_showItem(keyItemObj)
    Component.onCompleted: Qt.callLater(f_buildRowFocus)

    // Scrolls the list so that row item r is wholly in view.
    function f_showItem(r) {
        if (!r)
            return
        var top = r.y, bottom = r.y + r.height
        if (top < rowFlick.contentY)
            rowFlick.contentY = top
        else if (bottom > rowFlick.contentY + rowFlick.height)
            rowFlick.contentY = bottom - rowFlick.height
    }

    Flickable {
        id: rowFlick
        objectName: "rowFlick"
        anchors.top: title.bottom
        anchors.topMargin: 20
        anchors.bottom: parent.bottom
        width: parent.width
        clip: ioForm.scrollRows
        contentWidth: width
        contentHeight: rowColumn.height
        interactive: ioForm.scrollRows && contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: rowColumn
            width: rowFlick.width
            spacing: 12
        }
    }
}
