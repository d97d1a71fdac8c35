// Start-up language choice.
#include "language.h"

#include "cglobal_ulm_desktop.h"
#include "uiprocmain.h"

#include <QDebug>

void setLanguage() {
    qDebug(" start qt -setLanguage");
    bool loaded;
    if (UiprocMain::getLanguage() == QLatin1String("ZH")) {
        loaded = CGlobal_ULM_Desktop::qtTranslator.load(QStringLiteral(":/translations/cn.qm"));
        UiprocMain::languageType = 1;
    } else {
        loaded = CGlobal_ULM_Desktop::qtTranslator.load(QStringLiteral(":/translations/en.qm"));
        UiprocMain::languageType = 0;
    }
    // A missing translation leaves the source texts; nothing to report.
    Q_UNUSED(loaded);
}
