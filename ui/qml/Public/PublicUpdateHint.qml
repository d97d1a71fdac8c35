// Shown while an update runs; after a reported failure, its error text.
import QtQuick 2.15

PublicHint {
    titleText: (mainWindow.updateCode === 1 ? qsTr("Bin update error, Please restart")
                : mainWindow.updateCode === 2 ? qsTr("Upadate file broken")
                : qsTr("Update in progress ....")) + mainWindow.trFlag
    noteText: qsTr("Keep your device powered on!") + mainWindow.trFlag
}
