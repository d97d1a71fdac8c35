// Media file lists of the stand-in USB disk.
#include "medialist.h"

#include "devicemodel.h"
#include "qmlbacksim.h"
#include "uiprocenum.h"

namespace medialist {
namespace {
const char *kRoot = "/media/udisk/vexa-kvr/";

QString listName(int kind) {
    switch (kind) {
    case UiprocEnum::E_METERIAL_BG: return QStringLiteral("background");
    case UiprocEnum::E_METERIAL_LOGO: return QStringLiteral("logo");
    case UiprocEnum::E_METERIAL_STILL: return QStringLiteral("overlay");
    case UiprocEnum::E_METERIAL_AUDIO: return QStringLiteral("song");
    case UiprocEnum::E_METERIAL_AUDIOEffECT: return QStringLiteral("clip");
    case UiprocEnum::E_METERIAL_VIDEO: return QStringLiteral("video");
    default: return QString();
    }
}
} // namespace

QString folder(int kind) {
    switch (kind) {
    case UiprocEnum::E_METERIAL_BG: return kRoot + QStringLiteral("image/background");
    case UiprocEnum::E_METERIAL_LOGO: return kRoot + QStringLiteral("image/logo");
    case UiprocEnum::E_METERIAL_STILL: return kRoot + QStringLiteral("image/overlay");
    case UiprocEnum::E_METERIAL_AUDIO: return kRoot + QStringLiteral("audio");
    case UiprocEnum::E_METERIAL_AUDIOEffECT: return kRoot + QStringLiteral("audio/clip");
    case UiprocEnum::E_METERIAL_VIDEO: return kRoot + QStringLiteral("video/horizontal");
    default: return QString();
    }
}

int deliver(QmlBackObject *obj, int kind) {
    if (!devmodel::get("udiskExist").toBool() || listName(kind).isEmpty()) return -1;
    const QVariantList names = devmodel::getMap("udiskFiles").value(listName(kind)).toList();
    const QString dir = folder(kind);
    for (const QVariant &n : names)
        QmlBackSim::raiseOn(obj, QStringLiteral("sigFileInfo"), {dir + "/" + n.toString()});
    QmlBackSim::raiseOn(obj, QStringLiteral("sigFileInfoFinish"), {names.size()});
    return names.size();
}

} // namespace medialist
