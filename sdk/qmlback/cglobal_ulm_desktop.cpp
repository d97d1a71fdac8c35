// The shared translator and the QML type registration.
#include "cglobal_ulm_desktop.h"

#include "cuisystemset_ulm_desktop.h"
#include "qmlbacksim.h"
#include "simcommand.h"
#include "uiobjects.h"
#include "uiprocenum.h"
#include "uiprocmain.h"

#include <QQmlEngine>

// Registers the back-end classes with QML, each under a module of its own named after the class,
// and defines the shared translator. The registration helpers take the class name from Qt's meta
// object, build and store the module URI, and register version 1.0 with it. Registration has to
// run before a screen that imports these modules is loaded.
QTranslator CGlobal_ULM_Desktop::qtTranslator;

namespace {

// "CUiSystemSet_ULM_Desktop" -> "ulm_desktop.CUiSystemSet".
QByteArray moduleUri(const char *typeName) {
    QByteArray name(typeName);
    // The longer suffix is tested first because it also ends in "_Desktop"; the other order would
    // leave "CUiSystemSet_ULM". sizeof counts the closing zero, hence the -1.
    if (name.endsWith("_ULM_Desktop"))
        name.chop(int(sizeof("_ULM_Desktop") - 1));
    else if (name.endsWith("_Desktop"))
        name.chop(int(sizeof("_Desktop") - 1));
    return "ulm_desktop." + name;
}

// The URI strings must outlive the registration; keep them for the process.
QList<QByteArray> &uris() {
    static QList<QByteArray> list;
    return list;
}

template <class T> void registerType() {
    const char *name = T::staticMetaObject.className();
    uris().append(moduleUri(name));
    // The pointer stays good as the list grows: a QByteArray keeps its characters on the heap, and
    // moving the array object does not move them.
    qmlRegisterType<T>(uris().last().constData(), 1, 0, name);
}

template <class T> void registerConstants() {
    const char *name = T::staticMetaObject.className();
    uris().append(moduleUri(name));
    // QML can read the enum values of such a type, but an attempt to create an object fails with
    // this message.
    qmlRegisterUncreatableType<T>(uris().last().constData(), 1, 0, name,
                                  QStringLiteral("%1 holds constants only").arg(name));
}

} // namespace

void CGlobal_ULM_Desktop::initRegisterType_ULM_Desktop() {
    qmlbackLog(QStringLiteral("CGlobal_ULM_Desktop::initRegisterType_ULM_Desktop()"));
    registerType<CUiproGetImageShareData_Desktop>();
    registerType<CUiSystemSet_ULM_Desktop>();
    registerType<CUiMCUSet_ULM_Desktop>();
    registerType<CUiSwitchSet_ULM_Desktop>();
    registerType<CUiAudioSet_ULM_Desktop>();
    registerType<CUiTransSet_ULM_Desktop>();
    registerType<CUiInputSet_ULM_Desktop>();
    registerType<CUiOutputSet_ULM_Desktop>();
    registerType<CUiprocCommunication>();
    registerType<UiprocLogoSet_ULM_Desktop>();
    registerType<UiprocPublic>();
    registerType<UiprocVideoSet>();
    registerType<UiprocScene>();
    registerType<UiprocAnswerWeb>();
    registerType<UiprocDealSdk>();
    registerType<UiprocDealKeyBoard>();
    registerType<UiprocDealStream>();
    registerType<UiprocDealRecord>();
    registerType<UiprocAudioPlay>();
    registerType<UiprocLedSet>();
    registerType<UiprocDealDevContol>();
    registerType<UiprocMain>();
    registerConstants<UiprocEnum>();
    SimCommandServer::startFromEnvironment();
}
