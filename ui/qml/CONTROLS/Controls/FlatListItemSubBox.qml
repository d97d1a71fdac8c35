// The small menu of a stored item: "Take", "Replace", "Delete" and close.
import QtQuick 2.15

FlatPageForm {
    id: subBox

    readonly property int btn_close: 0
    readonly property int btn_take: 1
    readonly property int btn_save: 2
    readonly property int btn_del: 3
    property bool showTake: true

    signal sigBtnClicked(int index)

    function f_show() {
        visible = true
        keyItemArray = showTake ? [takeBtn, saveBtn, delBtn, closeBtn] : [saveBtn, delBtn, closeBtn]
        if (mainWindow.gIsTavi) {
            f_setKeyItemIndex(0)
            mainWindow.f_formChanged()
        }
    }
    function f_hide(index) {
        visible = false
        if (mainWindow.gIsTavi)
            mainWindow.f_formChanged()
        sigBtnClicked(index)
    }

    isPopup: true
    visible: false
    width: 260
    height: column.height + 20
    radius: 10
    color: "#FF23292B"

    Column {
        id: column
        x: 10
        y: 10
        spacing: 10
        FlatButton { id: takeBtn; visible: subBox.showTake; width: 240; height: 70; butText: qsTr("Take") + mainWindow.trFlag; onClick: subBox.f_hide(subBox.btn_take) }
        FlatButton { id: saveBtn; width: 240; height: 70; butText: qsTr("Replace") + mainWindow.trFlag; onClick: subBox.f_hide(subBox.btn_save) }
        FlatButton { id: delBtn; width: 240; height: 70; butText: qsTr("Delete") + mainWindow.trFlag; onClick: subBox.f_hide(subBox.btn_del) }
        FlatButton { id: closeBtn; width: 240; height: 70; butText: "\u2715"; onClick: subBox.f_hide(subBox.btn_close) }
    }
}
