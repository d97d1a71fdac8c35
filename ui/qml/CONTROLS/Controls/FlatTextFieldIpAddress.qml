// An IPv4 address field: four parts of 0..255 (default 192.168.0.1), typed
// with the number keyboard; "." moves to the next part. strIP is the whole
// address.
import QtQuick 2.15

FlatPageForm {
    id: ipField

    property var defaultParts: [192, 168, 0, 1]
    readonly property string strIP: p0.text + "." + p1.text + "." + p2.text + "." + p3.text
    readonly property var parts: [p0, p1, p2, p3]
    property int partWidth: 90

    signal sigEnterClicked()
    signal sigShowKeyboard()

    // "a.b.c.d" into the four parts; false (nothing changed) when the text
    // is no IPv4 address.
    function f_setIP(text) {
        var f = String(text).split(".")
        if (f.length !== 4)
            return false
        for (var i = 0; i < 4; ++i) {
            if (!/^[0-9]{1,3}$/.test(f[i]) || parseInt(f[i], 10) > 255)
                return false
        }
        for (var j = 0; j < 4; ++j)
            parts[j].text = String(parseInt(f[j], 10))
        return true
    }
    function f_nextPart() {
        for (var i = 0; i < 3; ++i) {
            if (parts[i].activeFocus) {
                parts[i + 1].forceActiveFocus()
                parts[i + 1].selectAll()
                return true
            }
        }
        return false
    }
    function f_keyActivate() {
        p0.forceActiveFocus()
        sigEnterClicked()
    }

    isPopup: true
    width: 4 * partWidth + 3 * 20
    height: 56

    Row {
        FlatTextField {
            id: p0
            width: ipField.partWidth
            isIPSet: true
            ipOwner: ipField
            isSelectAll: true
            isShowKeyboardNumber: true
            horizontalAlignment: TextInput.AlignHCenter
            validator: IntValidator { bottom: 0; top: 255 }
            text: String(ipField.defaultParts[0])
            onSigShowKeyboard: ipField.sigShowKeyboard()
            onAccepted: ipField.sigEnterClicked()
        }
        FlatText { width: 20; height: 56; text: "."; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignBottom }
        FlatTextField {
            id: p1
            width: ipField.partWidth
            isIPSet: true
            ipOwner: ipField
            isSelectAll: true
            isShowKeyboardNumber: true
            horizontalAlignment: TextInput.AlignHCenter
            validator: IntValidator { bottom: 0; top: 255 }
            text: String(ipField.defaultParts[1])
            onSigShowKeyboard: ipField.sigShowKeyboard()
            onAccepted: ipField.sigEnterClicked()
        }
        FlatText { width: 20; height: 56; text: "."; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignBottom }
        FlatTextField {
            id: p2
            width: ipField.partWidth
            isIPSet: true
            ipOwner: ipField
            isSelectAll: true
            isShowKeyboardNumber: true
            horizontalAlignment: TextInput.AlignHCenter
            validator: IntValidator { bottom: 0; top: 255 }
            text: String(ipField.defaultParts[2])
            onSigShowKeyboard: ipField.sigShowKeyboard()
            onAccepted: ipField.sigEnterClicked()
        }
        FlatText { width: 20; height: 56; text: "."; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignBottom }
        FlatTextField {
            id: p3
            width: ipField.partWidth
            isIPSet: true
            ipOwner: ipField
            isSelectAll: true
            isShowKeyboardNumber: true
            horizontalAlignment: TextInput.AlignHCenter
            validator: IntValidator { bottom: 0; top: 255 }
            text: String(ipField.defaultParts[3])
            onSigShowKeyboard: ipField.sigShowKeyboard()
            onAccepted: ipField.sigEnterClicked()
        }
    }
}
