// Shown while the output format changes.
import QtQuick 2.15

PublicHint {
    titleText: qsTr("Output resolution is setting ....") + mainWindow.trFlag
    noteText: qsTr("Keep your device powered on!") + mainWindow.trFlag
}
