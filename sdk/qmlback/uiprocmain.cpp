// Language state of the interface and small panel helpers.
#include "uiprocmain.h"

#include "cglobal_ulm_desktop.h"
#include "qmlbacksim.h"
#include "storelayer.h"
#include "unitkit.h"

// The interface language lives in two places: the settings store holds the code "EN" or "ZH", and
// this static number is what getLanguageType returns. setLanguage writes both and reloads the
// shared translator, while getLanguage reads the store and the environment and leaves the number
// alone.
int UiprocMain::languageType = 0;

QString UiprocMain::getLanguage() {
    std::string code = storelayer::getString("Language", "EN");
    code = unitkit::envString("DESKUI_SIM_LANGUAGE", code);
    const QString r = QString::fromStdString(code);
    qmlbackLog(QStringLiteral("UiprocMain::getLanguage() -> \"%1\"").arg(r));
    return r;
}

int UiprocMain::getLanguageType() {
    logCall(QStringLiteral("getLanguageType() -> %1").arg(languageType));
    return languageType;
}

void UiprocMain::setLanguage(int type) {
    const bool zh = type == 1;
    storelayer::setString("Language", zh ? "ZH" : "EN");
    languageType = zh ? 1 : 0;
    const bool loaded = CGlobal_ULM_Desktop::qtTranslator.load(
        zh ? QStringLiteral(":/translations/cn.qm") : QStringLiteral(":/translations/en.qm"));
    logCall(QStringLiteral("setLanguage(%1) loaded=%2").arg(type).arg(loaded ? "true" : "false"));
    // Emitted last, so a directly connected slot finds the store and the number already changed;
    // it also fires when the load failed.
    emit sigLanguageChanged(languageType);
}

void UiprocMain::initLedConnect(int versionType) {
    storelayer::setInt("LedVersionType", versionType);
    logCall(QStringLiteral("initLedConnect(%1)").arg(versionType));
}

int UiprocMain::combineTwoByte(int high, int low) {
    // Both arguments are cut to their low byte, so 0x12 and 0x134 give 0x1234 and the result stays
    // within 0..65535.
    const int r = ((high & 0xFF) << 8) | (low & 0xFF);
    logCall(QStringLiteral("combineTwoByte(%1, %2) -> %3").arg(high).arg(low).arg(r));
    return r;
}
