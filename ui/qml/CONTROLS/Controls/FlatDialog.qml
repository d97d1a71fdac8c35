// A message frame shown in the shell's hint loader (the QR dialog uses it):
// a title, a text and one button whose OK clears the hint loader.
import QtQuick 2.15

FlatPageForm {
    id: dialog

    property int dialogIndex: 0
    property string titleText: ""
    property string tipText: ""
    property string okText: qsTr("YES") + mainWindow.trFlag
    default property alias content: body.data

    signal messageOK(int index)

    function f_ok() {
        messageOK(dialogIndex)
        mainWindow.f_clearMaskHint()
    }
    function f_btnEnter_Tavi_Clicked(type) {
        if (type === 2 && !mainWindow.gIsFormChanging)
            f_ok()
    }

    isPopup: true
    width: 800
    height: 700
    radius: 12
    color: "#FF23292B"

    FlatText {
        id: title
        y: 24
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 36
        text: dialog.titleText
    }
    Item {
        id: body
        anchors.top: title.bottom
        anchors.topMargin: 20
        anchors.bottom: tip.top
        width: parent.width
    }
    FlatText {
        id: tip
        anchors.bottom: okButton.top
        anchors.bottomMargin: 20
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: dialog.tipText
    }
    FlatButton {
        id: okButton
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        width: 300
        height: 80
        backColor: "#00B578"
        butText: dialog.okText
        onClick: dialog.f_ok()
    }
}
