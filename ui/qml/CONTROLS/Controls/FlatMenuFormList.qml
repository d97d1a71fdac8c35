// A list of entries, one of them marked (the language page).
import QtQuick 2.15

Item {
    id: menuList

    property var listModel: []
    property int currentSel: -1
    property int rowHeight: 96

    signal curSelIndexChanged(int index)

    width: 728
    height: listModel.length * (rowHeight + 12)

    // The entries, for a knob focus list.
    function f_entryItems() {
        var a = []
        for (var i = 0; i < entries.count; ++i)
            a.push(entries.itemAt(i))
        return a
    }

    Column {
        spacing: 12
        Repeater {
            id: entries
            model: menuList.listModel
            FlatRectangle {
                width: menuList.width
                height: menuList.rowHeight
                radius: 10
                color: "#FF23292B"
                function f_keyActivate() { menuList.f_choose(index) }
                FlatText { x: 24; anchors.verticalCenter: parent.verticalCenter; text: (index + 1) + "  " + modelData }
                Image {
                    anchors.right: parent.right
                    anchors.rightMargin: 24
                    anchors.verticalCenter: parent.verticalCenter
                    visible: index === menuList.currentSel
                    source: "qrc:/pic/pic/menu_general_current.png"
                }
                MouseArea { anchors.fill: parent; onClicked: menuList.f_choose(index) }
            }
        }
    }
    function f_choose(i) {
        currentSel = i
        curSelIndexChanged(i)
    }
}
