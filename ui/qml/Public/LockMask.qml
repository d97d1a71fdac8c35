// The lock mask: while the panel is locked or the T-bar rests between its
// ends it covers the screen and refuses touches; a touch shows the hints,
// as a refused key does.
import QtQuick 2.15
import "../CONTROLS/Controls"

MouseArea {
    id: lockMask

    visible: mainWindow.lockFlag || !mainWindow.key_TBar_Moving
    onPressed: panelKeys.f_showLockHints()

    Column {
        anchors.centerIn: parent
        spacing: 30
        Repeater {
            model: [
                { shown: mainWindow.lockFlagHint,
                  text: qsTranslate("main", "Currently the device is in lock status,\n please long press the MENU key to unlock it!") },
                { shown: mainWindow.lockTbarHint, text: qsTranslate("main", "Please move T-Bar to both ends !") },
            ]
            Rectangle {
                visible: modelData.shown
                anchors.horizontalCenter: parent.horizontalCenter
                width: hintText.implicitWidth + 120
                height: hintText.implicitHeight + 80
                radius: 14
                color: "#E623292B"
                FlatText {
                    id: hintText
                    anchors.centerIn: parent
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 40
                    text: modelData.text + mainWindow.trFlag
                }
            }
        }
    }
}
