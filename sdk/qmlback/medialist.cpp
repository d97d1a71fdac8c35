// Media file lists of the stand-in USB disk.
#include "medialist.h"

#include "devicemodel.h"
#include "qmlbacksim.h"
#include "uiprocenum.h"
#include "uiprocpublic.h"

namespace medialist {
namespace {

// Maps a material kind to its model list and queues the disk's files on one object: a path signal
// for each name, then a finish signal with the count. The caller gets that count at once, before
// the queued signals arrive.
const char *listKey(int kind) {
    switch (kind) {
    case UiprocEnum::E_METERIAL_BG: return "udiskBackgroundFiles";
    case UiprocEnum::E_METERIAL_LOGO: return "udiskLogoFiles";
    case UiprocEnum::E_METERIAL_STILL: return "udiskOverlayFiles";
    case UiprocEnum::E_METERIAL_AUDIO: return "udiskSongFiles";
    case UiprocEnum::E_METERIAL_AUDIOEffECT: return "udiskEffectFiles";
    case UiprocEnum::E_METERIAL_VIDEO: return "udiskVideoFiles";
    default: return nullptr;
    }
}

} // namespace

int deliver(QmlBackObject *obj, int kind) {
    const char *key = listKey(kind);
    // An unknown kind has a null key and ends here too, with no signal queued. An empty list goes
    // on and still sends the finish signal, with 0.
    if (!devmodel::get("udiskExist").toBool() || !key) return -1;
    const QVariantList names = devmodel::getList(key);
    const QString dir = UiprocPublic::materialFolder(kind);
    for (const QVariant &n : names)
        QmlBackSim::raiseOn(obj, QStringLiteral("sigFileInfo"), {dir + "/" + n.toString()});
    QmlBackSim::raiseOn(obj, QStringLiteral("sigFileInfoFinish"), {names.size()});
    return names.size();
}

} // namespace medialist
