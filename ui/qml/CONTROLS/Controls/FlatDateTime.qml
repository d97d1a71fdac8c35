// The date or time picker: three wheels ("Year", "Month", "Day" or "Hour",
// "Minute", "Second") with "NO" and "YES". Years run from 25 before to 24
// after the current one; the days follow the month and year.
import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../Public/ControlRules.js" as ControlRules

FlatPageForm {
    id: dateTime

    readonly property int modeDate: 1
    readonly property int modeTime: 2
    property int mode: modeDate
    property int currentYear: new Date().getFullYear()
    readonly property var years: ControlRules.yearList(currentYear)
    readonly property int dayCount: ControlRules.daysInMonth(years[wheel1.currentIndex] || currentYear,
                                                             wheel2.currentIndex + 1)
    readonly property int value1: mode === modeDate ? years[wheel1.currentIndex] : wheel1.currentIndex
    readonly property int value2: mode === modeDate ? wheel2.currentIndex + 1 : wheel2.currentIndex
    readonly property int value3: mode === modeDate ? wheel3.currentIndex + 1 : wheel3.currentIndex

    signal lefeBtnClick(int mode)
    signal rightBtnClick(int mode, int value1, int value2, int value3)

    // Shows the picker at the given values (year, month, day or hour,
    // minute, second).
    function f_show(m, v1, v2, v3) {
        mode = m
        if (m === modeDate) {
            wheel1.currentIndex = Math.max(0, years.indexOf(v1))
            wheel2.currentIndex = Math.max(0, Math.min(11, v2 - 1))
            wheel3.currentIndex = Math.max(0, Math.min(dayCount - 1, v3 - 1))
        } else {
            wheel1.currentIndex = Math.max(0, Math.min(23, v1))
            wheel2.currentIndex = Math.max(0, Math.min(59, v2))
            wheel3.currentIndex = Math.max(0, Math.min(59, v3))
        }
        visible = true
        keyItemArray = [wheel1, wheel2, wheel3, noBtn, yesBtn]
        if (mainWindow.gIsTavi) {
            f_setKeyItemIndex(0)
            mainWindow.f_formChanged()
        }
    }
    function f_hide() {
        visible = false
        if (mainWindow.gIsTavi)
            mainWindow.f_formChanged()
    }
    function f_knobFocusLeftClicked(value) { f_turn(-value) }
    function f_knobFocusRightClicked(value) { f_turn(value) }
    function f_turn(delta) {
        var w = keyItemObj
        if (w && w.count !== undefined)
            w.currentIndex = ControlRules.wrap(w.currentIndex, delta, w.count)
    }

    isPopup: true
    visible: false
    width: 720
    height: 520
    radius: 10
    color: "#FF23292B"

    Row {
        x: 30
        y: 20
        spacing: 30
        Repeater {
            model: dateTime.mode === dateTime.modeDate ? [qsTr("Year"), qsTr("Month"), qsTr("Day")]
                                                       : [qsTr("Hour"), qsTr("Minute"), qsTr("Second")]
            FlatText { width: 200; horizontalAlignment: Text.AlignHCenter; text: modelData + mainWindow.trFlag }
        }
    }
    Row {
        x: 30
        y: 70
        spacing: 30
        Tumbler {
            id: wheel1
            width: 200
            height: 320
            model: dateTime.mode === dateTime.modeDate ? dateTime.years : 24
            delegate: FlatText { text: modelData; opacity: 1 - Math.abs(Tumbler.displacement) / 3; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        }
        Tumbler {
            id: wheel2
            width: 200
            height: 320
            model: dateTime.mode === dateTime.modeDate ? 12 : 60
            delegate: FlatText { text: dateTime.mode === dateTime.modeDate ? modelData + 1 : modelData; opacity: 1 - Math.abs(Tumbler.displacement) / 3; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        }
        Tumbler {
            id: wheel3
            width: 200
            height: 320
            model: dateTime.mode === dateTime.modeDate ? dateTime.dayCount : 60
            delegate: FlatText { text: dateTime.mode === dateTime.modeDate ? modelData + 1 : modelData; opacity: 1 - Math.abs(Tumbler.displacement) / 3; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        }
    }
    FlatButton {
        id: noBtn
        x: 30
        y: 420
        width: 300
        height: 80
        butText: qsTr("NO") + mainWindow.trFlag
        onClick: {
            dateTime.f_hide()
            dateTime.lefeBtnClick(dateTime.mode)
        }
    }
    FlatButton {
        id: yesBtn
        x: 390
        y: 420
        width: 300
        height: 80
        backColor: "#00B578"
        butText: qsTr("YES") + mainWindow.trFlag
        onClick: {
            dateTime.f_hide()
            dateTime.rightBtnClick(dateTime.mode, dateTime.value1, dateTime.value2, dateTime.value3)
        }
    }
}
