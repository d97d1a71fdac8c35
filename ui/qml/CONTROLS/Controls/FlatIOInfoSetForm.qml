// The base of the value pages: a titled list of numbered rows in the menu
// loader, one row selected (`selRow`), its value stepped by the zoom keys.
import QtQuick 2.15

FlatPageForm {
    id: ioForm

    property string titleText: ""
    property int selRow: 0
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
    Column {
        id: rowColumn
        x: 0
        anchors.top: title.bottom
        anchors.topMargin: 20
        width: parent.width
        spacing: 12
    }
}
