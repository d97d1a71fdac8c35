// Shown while a recording is saved: 19 steps of 450 ms, then it clears the
// mask itself (unless an update has taken it).
import QtQuick 2.15

PublicHint {
    titleText: qsTr("The recording file is saving ....") + mainWindow.trFlag
    noteText: qsTr("Keep the UDisk connected!") + mainWindow.trFlag
    onStepped: if (steps >= 19) mainWindow.f_udiskHintDone()
}
