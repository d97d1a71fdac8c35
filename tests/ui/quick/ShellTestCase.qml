// A test case that runs the real shell (qrc:/main.qml) on the stand-in back
// end: a fresh device and call log for every test, the start-up ticks
// stepped by the test itself.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0

TestCase {
    id: shellCase

    property var shell: null
    when: windowShown

    function createShell(props) {
        var c = Qt.createComponent("qrc:/main.qml")
        if (c.status !== Component.Ready)
            fail("main.qml: " + c.errorString())
        var p = props || {}
        p.startupAuto = false
        shell = c.createObject(null, p)
        verify(shell !== null, "the shell is made")
        waitForRendering(shell.contentItem)
        // Focus needs the active window.
        shell.requestActivate()
        tryVerify(function () { return shell.active }, 3000, "the shell's window is active")
        return shell
    }
    function item(name) { return shell.shellItems[name] }
    function sys() { return item("vexauiproc") }
    // Calls logged since the last clear, without their answers (" -> ...").
    function calls() {
        return QmlBackSim.callLog().map(function (l) {
            var i = l.indexOf(" -> ")
            return i < 0 ? l : l.substring(0, i)
        })
    }
    function clearCalls() { QmlBackSim.clearCallLog() }
    // Lets the queued answers of the back end arrive.
    function settle() { wait(30) }
    function tick(n) {
        for (var i = 0; i < n; ++i) {
            shell.f_startupTick()
            settle()
        }
    }
    function raise(cls, signal, args) {
        var n = QmlBackSim.raise(cls, signal, args || [])
        verify(n > 0, cls + "." + signal + " raised")
        settle()
    }
    function key(k, type) { raise("UiprocDealKeyBoard", "updateButtonClick", [k, type]) }
    function init() {
        QmlBackSim.resetModel()
        QmlBackSim.clearCallLog()
    }
    function cleanup() {
        if (shell) {
            shell.destroy()
            shell = null
            wait(20)
        }
    }
}
