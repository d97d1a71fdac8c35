// A text field. On focus it becomes the shell's current field, so that the
// number keyboard and the number custom keys type into it (typing rules in
// the shell's f_typeToCurrentField). isIPSet makes it one part of an IPv4
// address (0..255).
import QtQuick 2.15
import QtQuick.Controls 2.15

TextField {
    id: textField

    property bool isSelectAll: false
    property bool isShowKeyboard: false
    property bool isShowKeyboardNumber: false
    property bool isIPSet: false
    // The address field this part belongs to ("." moves to its next part).
    property var ipOwner: null

    signal sigShowKeyboard()

    font.pixelSize: 28
    font.family: mainWindow.glfontFamily
    color: "white"
    selectByMouse: true
    selectionColor: "#FF2F6FD0"
    width: 200
    height: 56
    background: Rectangle {
        radius: 6
        color: "#FF303437"
        border.width: textField.activeFocus ? 3 : 1
        border.color: textField.activeFocus ? "#45FFD1" : "#FF5C6873"
    }
    onActiveFocusChanged: {
        if (!activeFocus)
            return
        mainWindow.f_getCurrentTextField(textField)
        if (isSelectAll)
            selectAll()
        if (isShowKeyboard || isShowKeyboardNumber)
            sigShowKeyboard()
    }
}
