// A page for the tests: records the handlers the page base calls, offers
// changePage when asked, and holds a text field, an address field and the
// number keyboard.
import QtQuick 2.15
import "qrc:/CONTROLS/Controls"

FlatPageForm {
    id: page

    property var got: []
    property bool offerChangePage: false
    property alias field: field
    property alias ipField: ipField
    property alias keyboard: keyboard
    property alias dateTime: dateTime

    function note(what) { got = got.concat([what]) }
    function f_btnF_Clicked(key, type) { note("F " + key + " " + type) }
    function f_btnLayerClicked(key, type) { note("layer " + key + " " + type) }
    function f_btnViewClicked(key, type) { note("view " + key + " " + type) }
    function f_btnZOOM_OUT_Clicked(key, type) { note("zoomout " + key + " " + type) }
    function f_btnMenulicked(key, type) { note("menu " + key + " " + type) }
    function f_btnCustomClicked(key, type) { note("custom " + key + " " + type) }
    function f_btnTbarClicked(value) { note("tbar " + value) }
    function f_KnobAudioClicked(key, value) { note("bar " + key + " " + value) }
    function f_btn_Bar_XY_Clicked(type, x, y) { note("xy " + type + " " + x + " " + y) }
    function f_knobFocusRightClicked(value) { note("focus right " + value) }
    property var changePage: offerChangePage ? function (direction) { note("changePage " + direction) } : undefined

    width: 748
    height: 860

    FlatTextField {
        id: field
        y: 10
        validator: IntValidator { bottom: 0; top: 1920 }
    }
    FlatTextFieldIpAddress {
        id: ipField
        y: 100
    }
    KeyboardNumber {
        id: keyboard
        y: 200
    }
    FlatDateTime {
        id: dateTime
        y: 200
    }
}
