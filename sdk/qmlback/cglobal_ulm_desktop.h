// CGlobal_ULM_Desktop: what the back end shares with the whole program.
#pragma once

#include <QTranslator>

class CGlobal_ULM_Desktop {
  public:
    // The one translator of the interface; the launcher installs it, the
    // language page reloads it.
    static QTranslator qtTranslator;

    // Registers every QML type the screens import, each under the module
    // "ulm_desktop.<Name> 1.0" (Name: the class name less "_ULM_Desktop" or
    // "_Desktop"), with the class name as the QML type name.
    static void initRegisterType_ULM_Desktop();
};
