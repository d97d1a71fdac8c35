// The view, camera and video-follows-audio pages: the camera search's wait
// and choices, the speed cycle, the camera calls going to the shown address,
// the source rows sent together 500 ms after the last change, and views
// loaded and saved from their tiles.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

MainScreenCase {
    name: "Views"

    SignalSpy { id: loopSpy; signalName: "triggered" }

    function openPtz() {
        shell.f_loadMenu("qrc:/MenuForm_PTZ.qml")
        settle()
        var page = item("loaderBackground").item
        verify(page !== null && page.searchTimer !== undefined, "the camera page is made full screen")
        clearCalls()
        return page
    }

    // Nothing found: the search waits 3 s from its start. Found: 1 s from the
    // last new address (a repeat does not extend it). The choices put the
    // camera's own address first when the search missed it.
    function test_cameraSearch_data() {
        return [
            { tag: "nothing found", found: [], wait: 3000, choices: ["192.168.0.1"] },
            { tag: "two found, one twice", found: ["192.168.1.20", "192.168.1.21", "192.168.1.20"], wait: 1000,
              choices: ["192.168.0.1", "192.168.1.20", "192.168.1.21"] },
            { tag: "own address found", found: ["192.168.1.30", "192.168.0.1"], wait: 1000,
              choices: ["192.168.1.30", "192.168.0.1"] },
        ]
    }
    function test_cameraSearch(data) {
        started()
        var page = openPtz()
        page.f_startSearch()
        verify(page.searching)
        compare(page.searchTimer.interval, 3000)
        verify(page.searchTimer.running)
        var restarts = 0
        for (var i = 0; i < data.found.length; ++i) {
            raise("CUiprocCommunication", "updateIPList", [data.found[i]])
            verify(page.searchTimer.running)
        }
        compare(page.searchTimer.interval, data.wait)
        compare(callsOf("CUiprocCommunication::setBroadSearchFlag").length, 0, "still searching")
        // The wait ends the search of its own accord.
        tryVerify(function () { return !page.searching }, data.wait + 2000, "the search ends")
        compare(callsOf("CUiprocCommunication::setBroadSearchFlag"), ["CUiprocCommunication::setBroadSearchFlag(false)"])
        compare(page.searchList, data.choices)
        verify(item("cmbListView").visible, "the choices are offered")
        // An address after the end changes nothing.
        raise("CUiprocCommunication", "updateIPList", ["192.168.1.99"])
        verify(!page.searchTimer.running)
    }

    // Each press lowers the speed by 3; from 1 it starts again at 17. The
    // zoom speed follows it on the lens scale.
    function test_speedCycle() {
        started()
        var page = openPtz()
        compare(page.speed, 17)
        var seen = []
        for (var i = 0; i < 7; ++i) {
            page.f_nextSpeed()
            seen.push(page.speed)
        }
        compare(seen, [14, 11, 8, 5, 2, 1, 17])
        compare(callsOf("CUiSystemSet_ULM_Desktop::setPTZSpeedByIndex").length, 7)
        compare(QmlBackSim.model("ptzSpeed")[0], 17)
        page.f_nextSpeed()
        clearCalls()
        page.f_zoom(2)
        compare(callsOf("CUiprocCommunication::setCameraZoom"), ["CUiprocCommunication::setCameraZoom(0, 2, 5, \"192.168.0.1\")"])
    }

    // A new address is stored for the selected camera and marks it VISCA;
    // a bad one is refused and the shown address stays.
    function test_cameraAddress_data() {
        return [{ tag: "good", text: "10.0.0.7", stored: "10.0.0.7" },
                { tag: "a part above 255", text: "10.0.0.300", stored: "192.168.0.2" },
                { tag: "three parts", text: "10.0.7", stored: "192.168.0.2" }]
    }
    function test_cameraAddress(data) {
        started()
        var page = openPtz()
        page.f_chooseCamera(1)
        clearCalls()
        page.f_setAddress(data.text)
        compare(page.address, data.stored)
        var good = data.text === data.stored
        compare(callsOf("CUiprocCommunication::setConnectType").length, good ? 1 : 0)
        compare(callsOf("CUiprocCommunication::initCameraTimes"), good ? ["CUiprocCommunication::initCameraTimes(\"10.0.0.7\", 2)"] : [])
        page.f_stop()
        compare(callsOf("CUiprocCommunication::setCameraSite"),
                ["CUiprocCommunication::setCameraSite(1, 10, 17, \"" + data.stored + "\")",
                 "CUiprocCommunication::setCameraSite(1, 10, 17, \"" + data.stored + "\")"], "the stop goes twice")
    }

    // Changes to the source rows go out together, once, 500 ms after the
    // last of them, with all nine rows.
    function test_vfaRowsSentLate() {
        started()
        shell.f_loadMenu("qrc:/MenuForm_Setting_VFA.qml")
        settle()
        item("loaderMenu").item.f_openAdvanced()
        settle()
        var page = item("loaderBackground").item
        compare(page.items.length, 9)
        clearCalls()
        page.f_editDone(2, 7, 40, 3)
        wait(300)
        page.f_setEnable(4, true)
        wait(300)
        compare(callsOf("UiprocScene::setVFASceneItemInfo").length, 0, "nothing before 500 ms of quiet")
        tryVerify(function () { return callsOf("UiprocScene::setVFASceneItemInfo").length > 0 }, 3000)
        wait(600)
        compare(callsOf("UiprocScene::setVFASceneItemInfo").length, 1, "one send for both changes")
        var rows = QmlBackSim.model("vfaItems")
        compare(rows.length, 9)
        compare(rows[0].audioInputIndex, 7)
        compare(rows[0].audioAvalidLevel, 40)
        compare(rows[0].viewIndex, 3)
        compare(rows[2].itemEnable, 1)
        // The two case rows go at once, each on its own.
        clearCalls()
        page.f_setEnable(0, true)
        page.f_editDone(1, 0, 0, 5)
        compare(callsOf("UiprocScene::setVFASceneBaseInfo"),
                ["UiprocScene::setVFASceneBaseInfo({silenceViewEnable: 1})", "UiprocScene::setVFASceneBaseInfo({commonView: 5})"])
    }

    // A stored view tapped after an edit asks to save first; loading a view
    // while the loop runs restarts the loop's period.
    function test_viewTiles() {
        QmlBackSim.setModel("sceneImages", ["/usr/sddata/view0.jpg", "/usr/sddata/view1.jpg", "", "", "", "", "", "",
                                            "", "", "", "", "", "", "", ""])
        started()
        shell.f_loadMenu("qrc:/MenuForm_Scene.qml")
        settle()
        var page = item("loaderMenu").item
        var b = item("messageBox")
        shell.isEdited = true
        clearCalls()
        page.f_tap(1)
        verify(b.visible)
        compare(b.index, b.no_save_current_view)
        compare(callsOf("CUiprocCommunication::setCurrSceneIndex").length, 0, "not loaded before the answer")
        b.f_no(b.index)
        verify(!shell.isEdited)
        shell.sceneLoopTime = 2
        shell.sceneLoopFlag = true
        var loop = item("sceneLoopTimer")
        verify(loop.running)
        loopSpy.target = loop
        loopSpy.clear()
        wait(1200)
        clearCalls()
        page.f_tap(1)
        compare(callsOf("CUiprocCommunication::setCurrSceneIndex"), ["CUiprocCommunication::setCurrSceneIndex(1)"])
        compare(shell.loadViewIndex, 1)
        // Past the old period's end, not yet past the new one's.
        wait(1200)
        compare(loopSpy.count, 0, "the load started the period again")
        verify(loop.running, "the loop runs on from the load")
    }
}
