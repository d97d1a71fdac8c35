// The wait screen of a stand-by change, held by the hint loader: "Please
// waiting ..." on black for 5 s. Entering stand-by the black stays (and
// blocks the screen) after the text goes; leaving, the screen clears.
import QtQuick 2.15
import "../CONTROLS/Controls"

Item {
    id: standbyHint

    property alias wait: wait

    function f_start(entering) {
        wait.f_showDialog(5000, "black", qsTranslate("main", "Please waiting ..."), entering)
    }

    width: mainWindow.width
    height: mainWindow.height

    FlatWaitDialog {
        id: wait
        onFinished: if (!hold) mainWindow.f_standbyWaitDone()
    }
}
