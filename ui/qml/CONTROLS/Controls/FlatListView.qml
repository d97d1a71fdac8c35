// The shell's modal drop-down list (cmbListView). f_init(id, title, model,
// selected) shows it; choosing an entry emits curSelIndexChanged(id, index),
// by which pages tell their lists apart; a tap outside closes it.
import QtQuick 2.15

FlatPageForm {
    id: listView

    property int listId: -1
    property string titleTxt: ""
    property var listModel: []
    property int selIndex: -1

    signal curSelIndexChanged(int id, int index)

    function f_init(id, title, model, selected) {
        listId = id
        titleTxt = title
        listModel = model
        selIndex = selected
        list.currentIndex = selected
        visible = true
        mainWindow.isShowSubForm = true
        if (mainWindow.gIsTavi)
            mainWindow.f_formChanged()
    }
    function f_close() {
        if (!visible)
            return
        visible = false
        mainWindow.isShowSubForm = false
        if (mainWindow.gIsTavi)
            mainWindow.f_formChanged()
    }
    function f_choose(i) {
        selIndex = i
        f_close()
        curSelIndexChanged(listId, i)
    }
    function f_knobMove(delta) {
        list.currentIndex = Math.max(0, Math.min(listModel.length - 1, list.currentIndex + delta))
    }
    function f_btnEnter_Tavi_Clicked(type) {
        if (type === 2 && !mainWindow.gIsFormChanging && list.currentIndex >= 0)
            f_choose(list.currentIndex)
    }

    isPopup: true
    visible: false
    anchors.fill: parent
    color: "#99000000"

    MouseArea { anchors.fill: parent; onClicked: listView.f_close() }
    Rectangle {
        id: panel
        width: 600
        height: Math.min(820, 90 + listView.listModel.length * 80)
        anchors.centerIn: parent
        radius: 10
        color: "#FF23292B"
        MouseArea { anchors.fill: parent }
        FlatText {
            x: 20
            y: 20
            text: listView.titleTxt
            font.pixelSize: 32
        }
        ListView {
            id: list
            x: 10
            y: 80
            width: parent.width - 20
            height: parent.height - 90
            clip: true
            model: listView.listModel
            delegate: FlatRectangle {
                width: list.width
                height: 76
                radius: 6
                color: index === listView.selIndex ? "#00B578"
                       : (index === list.currentIndex && mainWindow.gIsTavi ? "#FF3A4246" : "#FF303437")
                FlatText {
                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData
                }
                MouseArea { anchors.fill: parent; onClicked: listView.f_choose(index) }
            }
        }
    }
}
