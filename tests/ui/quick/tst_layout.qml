// The layout page and the scale and crop page on the real shell: the tiles
// by selected layer, the corner, centre and full-size tiles for windows and
// pictures, the layout modes of the second model, and the scale and crop
// rows with their limits, keys and reset.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

MainScreenCase {
    name: "Layout"

    readonly property string scene: "UiprocScene::"
    readonly property string logo: "UiprocLogoSet_ULM_Desktop::"

    function openPage(url) {
        shell.f_loadMenu(url)
        settle()
        clearCalls()
        return item("loaderMenu").item
    }
    function tileAt(i) { return { x: (i % 2) * (364 + 22) + 180, y: Math.floor(i / 2) * (204 + 15) + 100 } }
    function clickTile(n) {
        var p = tileAt(n - 1)
        mouseClick(item("loaderMenu"), p.x, p.y)
    }
    function tilePicture(page, n) { return String(findChild(findChild(page, "tile" + n), "tilePicture").source) }
    function windowA(rec) {
        var r = { cropX: 0, cropY: 0, cropW: 1920, cropH: 1080, scaleX: 0, scaleY: 0, scaleW: 1920, scaleH: 1080,
                  onOff: 1, selIndex: 0, inPort: 0 }
        for (var k in rec)
            r[k] = rec[k]
        item("mLayerInfo").layerPstArr = [r, item("mLayerInfo").layerPstArr[1]]
        return r
    }
    function lastRecord(layer) {
        var c = callsOf(scene + "setLayerParam(" + layer + ",")
        return c.length ? c[c.length - 1] : ""
    }

    function test_tilesByLayer_data() {
        return [
            { tag: "window A", list: [0, 0, 0, 1, 2, 0], on: [1, 2, 3, 4, 5, 6, 7, 8] },
            { tag: "window B", list: [0, 0, 0, 2, 1, 0], on: [1, 2, 3, 4, 5, 6, 7, 8] },
            { tag: "logo", list: [0, 0, 2, 1, 1, 0], on: [1, 2, 3, 4, 5, 7] },
            { tag: "still", list: [0, 2, 0, 1, 1, 0], on: [1, 2, 3, 4, 5, 7] },
            { tag: "background", list: [0, 0, 0, 1, 1, 2], on: [] },
        ]
    }
    function test_tilesByLayer(data) {
        started()
        setLayers(data.list)
        var page = openPage("qrc:/MenuForm_PIP.qml")
        var pics = ["pip_left_top", "pip_right_top", "pip_left_bottom", "pip_right_bottom", "pip_center",
                    "pip_replace", "pip_scale", "pip_crop"]
        for (var n = 1; n <= 8; ++n) {
            var on = data.on.indexOf(n) >= 0
            compare(page.f_tileEnabled(n), on, "tile " + n)
            compare(tilePicture(page, n), "qrc:/pic/pic/" + pics[n - 1] + (on ? "" : "_dis") + ".png")
        }
        if (data.on.length === 0) {
            for (n = 1; n <= 8; ++n)
                clickTile(n)
            compare(callsOf([scene + "setLayerParam", logo + "setMaterial"]), [], "disabled tiles do nothing")
            compare(shell.currentMenuForm, "qrc:/MenuForm_PIP.qml")
        }
    }

    // Tiles 1-5 put window A in a corner or the centre of the output, in
    // whole pixels; the rectangle follows on the canvas.
    function test_windowCorners_data() {
        return [
            { tag: "bottom right", tile: 4, x: 960, y: 540 },
            { tag: "top right", tile: 2, x: 960, y: 0 },
            { tag: "centre of an odd size", tile: 5, w: 701, h: 401, x: 610, y: 340 },
            { tag: "centre at 1280 x 720", tile: 5, format: "1280x720@60", w: 640, h: 360, x: 320, y: 180, canvasX: 480 },
        ]
    }
    function test_windowCorners(data) {
        started()
        if (data.format) {
            raise("CUiOutputSet_ULM_Desktop", "updateOutFormat", [data.format, true])
            clearCalls()
        }
        setLayers([0, 0, 0, 1, 2, 0])
        windowA({ scaleX: 100, scaleY: 100, scaleW: data.w || 960, scaleH: data.h || 540 })
        openPage("qrc:/MenuForm_PIP.qml")
        clickTile(data.tile)
        var c = lastRecord(4)
        verify(c.indexOf("scaleX: " + data.x + ",") > 0 && c.indexOf("scaleY: " + data.y + ",") > 0, c)
        verify(c.indexOf("scaleW: " + (data.w || 960) + ",") > 0, c)
        compare(shell.layerAX, data.canvasX !== undefined ? data.canvasX : data.x)
    }

    function test_pictureCorner() {
        started()
        item("mLayerInfo").layerLogo = { selIndex: 1, scaleX: 5, scaleY: 5, scaleW: 201, scaleH: 101, onOff: 1 }
        setLayers([0, 0, 2, 1, 1, 0])
        openPage("qrc:/MenuForm_PIP.qml")
        clickTile(5)
        compare(callsOf(logo + "setMaterial"), [logo + "setMaterialPosX(2, 860)", logo + "setMaterialPosY(2, 490)"])
        compare([item("mLayerInfo").layerLogo.scaleX, item("mLayerInfo").layerLogo.scaleY], [860, 490])
        clickTile(3)
        compare(callsOf(logo + "setMaterial").slice(2), [logo + "setMaterialPosX(2, 0)", logo + "setMaterialPosY(2, 979)"])
    }

    // Tile 6: full output from the corner, then the rectangle it had.
    function test_fullSizeAndBack() {
        started()
        setLayers([0, 0, 0, 1, 2, 0])
        windowA({ scaleX: 100, scaleY: 60, scaleW: 640, scaleH: 360 })
        openPage("qrc:/MenuForm_PIP.qml")
        clickTile(6)
        verify(lastRecord(4).indexOf("scaleH: 1080, scaleW: 1920, scaleX: 0, scaleY: 0,") > 0, lastRecord(4))
        compare([shell.layerAX, shell.layerAW], [0, 1920])
        clickTile(6)
        verify(lastRecord(4).indexOf("scaleH: 360, scaleW: 640, scaleX: 100, scaleY: 60,") > 0, lastRecord(4))
        compare([shell.layerAX, shell.layerAW], [100, 640])
        clearCalls()
        windowA({ scaleX: 0, scaleY: 0, scaleW: 1920, scaleH: 1080 })
        clickTile(6)
        compare(callsOf(scene + "setLayerParam"), [], "full size with nothing to go back to stays")
    }

    function test_secondModelLayoutModes() {
        QmlBackSim.setModel("devVersion", 1)
        started()
        setLayers([0, 0, 0, 1, 2, 0])
        var page = openPage("qrc:/MenuForm_PIP.qml")
        compare(tilePicture(page, 6), "qrc:/pic/pic/pip_double.png")
        clickTile(3)
        compare(callsOf("CUiSwitchSet_ULM_Desktop::setPIPmodel"), ["CUiSwitchSet_ULM_Desktop::setPIPmodel(3, false)"])
        compare(callsOf(scene + "setLayerParam"), [])
        settle()
        compare(page.markedTile, 3, "the device's layout mode marks its tile")
        raise("CUiSwitchSet_ULM_Desktop", "updatePIPModel", [18])
        compare(page.markedTile, 0, "no tile for a mode beyond 6")
        clearCalls()
        raise("UiprocScene", "updateLayerInfo", [item("mLayerInfo").layerPstArr[0], 0])
        tryVerify(function () { return calls().indexOf("CUiSwitchSet_ULM_Desktop::getPIPmodel()") >= 0 }, 1000,
                  "a layer change reads the mode again")
    }

    function test_fKeysChangeTheSource() {
        started()
        openPage("qrc:/MenuForm_PIP.qml")
        key(UiprocEnum.E_KEY_F3, 1)
        compare(callsOf("CUiSwitchSet_ULM_Desktop::setPstInputInfo"), ["CUiSwitchSet_ULM_Desktop::setPstInputInfo(0, 2)"])
    }

    // The crop page of window A, from tile 8.
    function openCrop(format) {
        if (format)
            QmlBackSim.setModel("inputFormats", [format, format, format, format, format])
        setLayers([0, 0, 0, 1, 2, 0])
        windowA({ cropX: 0, cropY: 0, cropW: 1920, cropH: 1080 })
        openPage("qrc:/MenuForm_PIP.qml")
        clickTile(8)
        compare(shell.currentMenuForm, "qrc:/MenuForm_PIP_Setting.qml")
        settle()
        clearCalls()
        return item("loaderMenu").item
    }
    function test_cropOpens() {
        started()
        setLayers([0, 0, 0, 1, 2, 0])
        openPage("qrc:/MenuForm_PIP.qml")
        clickTile(8)
        compare(callsOf(["CUiInputSet_ULM_Desktop::get", "CUiOutputSet_ULM_Desktop::get", scene + "getLayerParam",
                         "CUiSwitchSet_ULM_Desktop::getPIPLayer"]).slice(0, 5),
                ["CUiInputSet_ULM_Desktop::getInputCardInfo()", "CUiOutputSet_ULM_Desktop::getOutputFormat()",
                 "CUiInputSet_ULM_Desktop::getInputFormat(0)", scene + "getLayerParam(4)",
                 "CUiSwitchSet_ULM_Desktop::getPIPLayer()"])
        compare(item("loaderMenu").item.listType, 1)
    }

    // Width 1900 with H Pos 100 on a 1920-wide input gives 1820; a crop
    // size never reaches 0; the limits follow the window's input.
    function test_cropLimits_data() {
        return [
            { tag: "width 1900 at H Pos 100", steps: [["cropW", 1000], ["cropX", 100], ["cropW", 1900]], want: { cropX: 100, cropW: 1820 } },
            { tag: "H Pos to the end keeps 10 wide", steps: [["cropW", 10], ["cropX", 1920]], want: { cropX: 1910, cropW: 10 } },
            { tag: "H Pos with the full width", steps: [["cropX", 300]], want: { cropX: 0, cropW: 1920 } },
            { tag: "a 1280 x 720 input", format: "1280x720@60", steps: [["cropY", 100], ["cropH", 1080]],
              want: { cropY: 0, cropH: 720 } },
        ]
    }
    function test_cropLimits(data) {
        started()
        var page = openCrop(data.format)
        for (var i = 0; i < data.steps.length; ++i)
            page.f_setValue(data.steps[i][0], data.steps[i][1])
        var sent = mLayerA()
        for (var k in data.want)
            compare(sent[k], data.want[k], k)
        var c = lastRecord(4)
        for (k in data.want)
            verify(c.indexOf(k + ": " + data.want[k] + ",") > 0, c)
    }
    function mLayerA() { return item("mLayerInfo").layerPstArr[0] }

    // The text field takes digits; the zoom keys step the row F-key
    // selected and send 300 ms after the release.
    function test_cropByFieldAndKeys() {
        started()
        var page = openCrop()
        var m = item("loaderMenu")
        // Row 3 (H Pos): its field sits at the right of the row.
        var y = 104 + 2 * 130 + 30
        mouseClick(m, 10 + 728 - 16 - 80, y)
        var field = shell.activeFocusItem
        verify(field && field.text !== undefined, "the field has the focus")
        field.selectAll()
        keyClick(Qt.Key_5)
        keyClick(Qt.Key_0)
        keyClick(Qt.Key_Return)
        compare(mLayerA().cropX, 0, "with the full width H Pos stays 0")
        page.f_setValue("cropW", 1000)
        field.selectAll()
        keyClick(Qt.Key_5)
        keyClick(Qt.Key_0)
        keyClick(Qt.Key_Return)
        compare(mLayerA().cropX, 50)
        clearCalls()
        key(UiprocEnum.E_KEY_F5, 1)
        compare(page.selRow, 2)
        key(UiprocEnum.E_KEY_ZOOM_OUT, 1)
        key(UiprocEnum.E_KEY_ZOOM_OUT, 4)
        key(UiprocEnum.E_KEY_ZOOM_OUT, 2)
        compare(page.rec.cropX, 50 + 1 + 6, "a press steps 1, a hold 1 + 5")
        compare(callsOf(scene + "setLayerParam"), [], "nothing before the release has settled")
        tryVerify(function () { return callsOf(scene + "setLayerParam").length === 1 }, 1000)
        compare(mLayerA().cropX, 57)
        key(UiprocEnum.E_KEY_F8, 1)
        compare(page.selRow, 4, "F8 selects the last row when there are fewer")
    }

    function test_scaleRows() {
        started()
        setLayers([0, 0, 0, 1, 2, 0])
        windowA({ scaleX: 100, scaleY: 100, scaleW: 960, scaleH: 540 })
        openPage("qrc:/MenuForm_PIP.qml")
        clickTile(7)
        settle()
        var page = item("loaderMenu").item
        compare([page.listType, page.rows.length], [0, 6])
        page.f_setValue("zoom", 270)
        compare([mLayerA().scaleW, mLayerA().scaleH], [480, 270], "zoom keeps the output's proportion")
        page.f_setValue("scaleW", 0)
        compare(mLayerA().scaleW, 1, "a window is never empty")
        raise("CUiOutputSet_ULM_Desktop", "updateOutFormat", ["1280x720@60", true])
        compare(page.f_range("scaleW"), [1, 1280], "the limits follow the output format")
        raise("CUiOutputSet_ULM_Desktop", "updateOutFormat", ["garbage", true])
        compare(page.f_range("scaleW"), [1, 1280], "an unreadable format keeps them")
        page.f_reset()
        compare([mLayerA().scaleX, mLayerA().scaleY, mLayerA().scaleW, mLayerA().scaleH], [0, 0, 1280, 720])
        key(UiprocEnum.E_KEY_F2, 1)
        compare(page.listType, 1, "F2 shows the crop list")
        key(UiprocEnum.E_KEY_UP, 1)
        compare(shell.currentMenuForm, "qrc:/MenuForm_PIP.qml", "UP leaves")
    }

    // A logo's position stays inside the output.
    function test_pictureScale() {
        started()
        item("mLayerInfo").layerLogo = { selIndex: 1, scaleX: 5, scaleY: 5, scaleW: 200, scaleH: 100, onOff: 1 }
        var params = QmlBackSim.model("layerParams")
        params[2] = item("mLayerInfo").layerLogo
        QmlBackSim.setModel("layerParams", params)
        setLayers([0, 0, 2, 1, 1, 0])
        openPage("qrc:/MenuForm_PIP.qml")
        clickTile(7)
        settle()
        var page = item("loaderMenu").item
        compare(page.rows.map(function (r) { return r.field }), ["scaleX", "scaleY"])
        compare(page.f_range("scaleX"), [0, 1720])
        clearCalls()
        page.f_setValue("scaleX", 1900)
        compare(callsOf(logo + "setMaterial"), [logo + "setMaterialPosX(2, 1720)", logo + "setMaterialPosY(2, 5)"])
    }
}
