// The base of the full-screen pages (the shell's full-screen loader): the
// whole window, opaque.
import QtQuick 2.15

FlatPageForm {
    isBgForm: true
    width: mainWindow.width
    height: mainWindow.height
    color: "#FF0F0F0F"
}
