// Text in the interface's font, white.
import QtQuick 2.15

Text {
    font.family: mainWindow.glfontFamily
    font.pixelSize: 28
    color: "white"
    elide: Text.ElideRight
}
