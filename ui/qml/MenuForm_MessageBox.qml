// The modal message box. The index tells the question; the answers come back
// as messageYes(index), messageNo(index), messageOK(index) and
// messageAutoHide(index). A tap on the dimmed area around the box answers
// messageNo(-1); the panel MENU key answers "NO" (f_menuNo).
import QtQuick 2.15
import "CONTROLS/Controls"

FlatPageForm {
    id: messageBox

    readonly property int no_save_view: 0
    readonly property int no_take_view: 1
    readonly property int no_save_current_view: 2
    readonly property int no_delete_current_view: 3
    readonly property int no_save_view_shortcut: 4
    readonly property int no_auto_overwrite_view_shortcut: 5
    readonly property int no_auto_pvw_save_view: 7
    readonly property int no_auto_save_view: 8
    readonly property int no_auto_overwrite_view: 9
    readonly property int no_tbar_calibration_success: 20
    readonly property int no_tbar_calibration_failed: 21
    readonly property int no_start_record: 100
    readonly property int no_stop_record: 101
    readonly property int no_start_stream: 110
    readonly property int no_stop_stream: 111
    readonly property int no_bind_getVerifyCode: 120
    readonly property int no_bind_waitPlatform: 121
    readonly property int no_bind_reBind: 122
    readonly property int no_update_: 130
    readonly property int no_dev_state_standby: 140
    readonly property int no_ptz_save_view: 141
    readonly property int no_ptz_take_view: 142
    readonly property int no_ptz_add_view: 143
    readonly property int no_ptz_del_view: 144
    readonly property int no_chose_file: 1000
    readonly property int no_show_material: 1001
    readonly property int no_close_material: 1002

    // "ok" one button, "auto" none, "yesno" two, "next" two with its own
    // right-hand text.
    property string mode: "yesno"
    property int index: -1
    property int okIndex: 0
    property string titleText: ""
    property string messageText: ""
    property bool showTitleIcon: false
    property string leftKind: "NO"
    property string rightKind: "YES"
    readonly property string leftText: (leftKind === "Cancel" ? qsTr("Cancel") : qsTr("NO")) + mainWindow.trFlag
    readonly property string rightText: (rightKind === "Done" ? qsTr("Done")
                                         : rightKind === "ReBind" ? qsTr("ReBind") : qsTr("YES")) + mainWindow.trFlag
    property int countDown: 0

    signal messageYes(int index)
    signal messageNo(int index)
    signal messageOK(int index)
    signal messageAutoHide(int index)

    function f_open(m, i, title, text) {
        autoHide.stop()
        countTimer.stop()
        mode = m
        index = i
        titleText = title
        messageText = text
        showTitleIcon = false
        leftKind = "NO"
        rightKind = "YES"
        var wasVisible = visible
        visible = true
        mainWindow.isShowSubForm = true
        keyItemArray = mode === "ok" ? [rightButton] : mode === "auto" ? [] : [leftButton, rightButton]
        if (mainWindow.gIsTavi) {
            if (keyItemArray.length > 0)
                f_setKeyItemIndex(keyItemArray.length - 1)
            if (!wasVisible)
                mainWindow.f_formChanged()
        }
    }
    function f_close() {
        autoHide.stop()
        countTimer.stop()
        if (!visible)
            return
        visible = false
        mainWindow.isShowSubForm = false
        if (mainWindow.gIsTavi)
            mainWindow.f_formChanged()
    }

    function f_messageOkText(title, text) { f_open("ok", okIndex, title, text) }
    function f_messageAutoCancelText(title, text) { f_messageAutoCancelTextWithID(-1, title, text) }
    function f_messageAutoCancelTextWithID(id, title, text) {
        f_open("auto", id, title, text)
        autoHide.restart()
    }
    function f_messageText(i, title, text) { f_open("yesno", i, title, text) }
    function f_messageNext(i, title, text) {
        f_open("next", i, title, text)
        leftKind = "Cancel"
        if (i === no_bind_getVerifyCode || i === no_bind_waitPlatform) {
            rightKind = "Done"
            countDown = 0
            countTimer.restart()
        } else if (i === no_bind_reBind) {
            rightKind = "ReBind"
            showTitleIcon = true
        }
    }
    function f_updateVersionCode(text) { titleText = text }

    function f_yes() {
        var i = index
        f_close()
        if (mode === "ok")
            messageOK(i)
        else
            messageYes(i)
    }
    function f_no(i) {
        f_close()
        messageNo(i)
    }
    // The panel MENU key: "NO" for a question, plain hide for the others.
    function f_menuNo() {
        if (!visible)
            return false
        if (mode === "yesno" || mode === "next")
            f_no(index)
        else
            f_close()
        return true
    }

    isPopup: true
    visible: false
    anchors.fill: parent
    color: "#99000000"

    MouseArea {
        anchors.fill: parent
        onClicked: messageBox.f_no(-1)
    }
    Rectangle {
        id: box
        width: 860
        height: 460
        anchors.centerIn: parent
        radius: 14
        color: "#FF23292B"
        border.width: 2
        border.color: "#FF3A4246"
        MouseArea { anchors.fill: parent }
        Row {
            id: titleRow
            y: 30
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16
            Image {
                visible: messageBox.showTitleIcon
                source: "qrc:/pic/pic/public/msg_bound.png"
                width: 48
                height: 48
            }
            FlatText {
                text: messageBox.titleText
                font.pixelSize: 40
                font.bold: true
            }
        }
        FlatText {
            id: textItem
            x: 40
            y: 110
            width: parent.width - 80
            height: 200
            text: messageBox.messageText
            wrapMode: Text.WordWrap
            elide: Text.ElideNone
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 32
        }
        FlatButton {
            id: leftButton
            visible: messageBox.mode === "yesno" || messageBox.mode === "next"
            x: 60
            y: box.height - height - 36
            width: 340
            height: 90
            butText: messageBox.leftText
            onClick: messageBox.f_no(messageBox.index)
        }
        FlatButton {
            id: rightButton
            visible: messageBox.mode !== "auto"
            x: messageBox.mode === "ok" ? (box.width - width) / 2 : box.width - width - 60
            y: box.height - height - 36
            width: 340
            height: 90
            backColor: "#00B578"
            butText: messageBox.rightText
            onClick: messageBox.f_yes()
        }
    }
    Timer {
        id: autoHide
        interval: 1300
        onTriggered: {
            var i = messageBox.index
            messageBox.f_close()
            messageBox.messageAutoHide(i)
        }
    }
    // Refreshes the verification code: a new one after 90 seconds.
    Timer {
        id: countTimer
        interval: 1000
        repeat: true
        onTriggered: {
            messageBox.countDown += 1
            if (messageBox.countDown > 90) {
                messageBox.countDown = 0
                vexauiproc.uiprocAnswerWeb.getBindVerifyCode()
            }
        }
    }
}
