// Shown while the factory reset runs.
import QtQuick 2.15

PublicHint {
    titleText: qsTr("Factory reset in progress ....") + mainWindow.trFlag
    noteText: qsTr("Keep your device powered on!") + mainWindow.trFlag
}
