// The frame of a factory-test page: "<" + "Test" + its name, and "Next"
// ("Complete" on the last page). A page says when its test is complete.
import QtQuick 2.15
import "CONTROLS/Controls"

Rectangle {
    id: testBase

    property string pageName: ""
    property bool isLast: false
    property bool completed: true
    default property alias content: body.data

    signal nextClicked()
    signal closeClicked()
    // The saved key colours go to the panel again.
    signal sendColours()

    anchors.fill: parent
    color: "#FF0F0F0F"

    FlatText {
        x: 40
        y: 30
        font.pixelSize: 40
        text: "<" + qsTr("Test") + mainWindow.trFlag + " " + testBase.pageName
        MouseArea { anchors.fill: parent; onClicked: testBase.closeClicked() }
    }
    FlatButton {
        anchors.right: parent.right
        anchors.rightMargin: 40
        y: 20
        width: 240
        height: 80
        butText: (testBase.isLast ? qsTr("Complete") : qsTr("Next")) + mainWindow.trFlag
        onClick: testBase.nextClicked()
    }
    Item {
        id: body
        x: 40
        y: 130
        width: parent.width - 80
        height: parent.height - 170
    }
}
