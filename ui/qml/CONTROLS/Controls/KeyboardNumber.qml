// The number keyboard: digits, ".", delete, "Save" (or "Close") and "Add".
// Each key types into the shell's current text field.
import QtQuick 2.15

FlatPageForm {
    id: keyboard

    // "Save" when true, else "Close".
    property bool isSaveMode: true
    property bool showAdd: true

    signal clickSaved()
    signal clickClosed()
    signal clickAdded()

    function f_key(text) {
        if (text === "del")
            mainWindow.f_deleteCurrentField()
        else
            mainWindow.f_typeToCurrentField(text)
    }

    isPopup: true
    width: 4 * 110 + 3 * 10 + 20
    height: 4 * 90 + 3 * 10 + 20
    radius: 10
    color: "#FF23292B"
    onVisibleChanged: if (mainWindow.gIsTavi) mainWindow.f_formChanged()

    Grid {
        x: 10
        y: 10
        columns: 4
        spacing: 10
        Repeater {
            model: ["7", "8", "9", "del", "4", "5", "6", "save", "1", "2", "3", "add", "0", ".", "", ""]
            FlatButton {
                width: 110
                height: 90
                visible: modelData !== "" && (modelData !== "add" || keyboard.showAdd)
                butText: modelData === "del" ? "\u232B"
                         : modelData === "save" ? (keyboard.isSaveMode ? qsTr("Save") : qsTr("Close")) + mainWindow.trFlag
                         : modelData === "add" ? qsTr("Add") + mainWindow.trFlag
                         : modelData
                backColor: modelData === "save" ? "#00B578" : "#FF303437"
                onClick: {
                    if (modelData === "save") {
                        if (keyboard.isSaveMode)
                            keyboard.clickSaved()
                        else
                            keyboard.clickClosed()
                    } else if (modelData === "add") {
                        keyboard.clickAdded()
                    } else {
                        keyboard.f_key(modelData)
                    }
                }
            }
        }
    }
}
