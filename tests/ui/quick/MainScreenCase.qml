// Shell cases on the main screen: the shell past the start-up ticks that
// allow layer clicks, the overlay hidden, and helpers to read the calls of
// one object and the LED calls.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0

ShellTestCase {
    function started(props) {
        createShell(props)
        tick(3)
        // The first T-bar reading (an end) has the layers read again 250 ms
        // later: that read happens now, before the case begins.
        var reread = item("tbarRereadTimer")
        if (reread.running) {
            reread.stop()
            reread.triggered()
        }
        // The device's answers to it end with the window state.
        tryVerify(function () { return !shell.isFirstReadLayer }, 3000)
        settle()
        shell.isShowAllPreview = false
        settle()
        clearCalls()
        return item("layerBar")
    }
    // Calls whose text starts with one of the prefixes.
    function callsOf(prefixes) {
        var p = [].concat(prefixes)
        return calls().filter(function (c) {
            for (var i = 0; i < p.length; ++i)
                if (c.indexOf(p[i]) === 0)
                    return true
            return false
        })
    }
    function ledCalls() { return callsOf("UiprocDealKeyBoard::setButton") }
    // The LED colours the panel shows, by key number.
    function ledColour(key) { return QmlBackSim.model("buttonColors")[String(key)] }
    function ledType(key) { return QmlBackSim.model("buttonTypes")[String(key)] }
    function setLayers(list) {
        shell.f_setLayerList(list)
        settle()
        clearCalls()
    }
}
