// Language: Chinese or English, switched at once; every page re-reads its
// texts on the shell's languageType change.
import QtQuick 2.15
import "CONTROLS/Controls"

FlatIOInfoSetForm {
    id: languageForm

    titleText: qsTr("Language") + mainWindow.trFlag

    // Entry 0 Chinese (language 1), entry 1 English (language 0).
    function f_choose(entry) {
        var type = entry === 0 ? 1 : 0
        uiProc.setLanguage(type)
        mainWindow.languageType = type
        list.currentSel = entry
    }
    Component.onCompleted: {
        mainWindow.languageType = uiProc.getLanguageType()
        list.currentSel = mainWindow.languageType === 1 ? 0 : 1
    }

    FlatMenuFormList {
        id: list
        x: 10
        listModel: [qsTr("Chinese") + mainWindow.trFlag, qsTr("English") + mainWindow.trFlag]
        onCurSelIndexChanged: languageForm.f_choose(index)
    }
}
