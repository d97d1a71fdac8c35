// The application window of deskui. The screens it holds come in their own
// files; this is the frame every one of them is laid out in.
import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15

ApplicationWindow {
    id: mainWindow

    readonly property bool isLinux: Qt.platform.os === "linux"

    visible: true
    title: "deskui"
    width: isLinux ? 1920 : 1900
    height: Screen.height === 1152 ? 1152 : 1080
    minimumWidth: isLinux ? 1920 : 1900
    minimumHeight: 1080
    color: "#FF0F0F0F"
    flags: isLinux ? (Qt.Window | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint) : Qt.Window
}
