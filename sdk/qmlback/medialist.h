// The USB disk's media files as the stand-in device sees them: the model's
// lists by kind ("udiskBackgroundFiles", "udiskLogoFiles",
// "udiskOverlayFiles", "udiskSongFiles", "udiskEffectFiles",
// "udiskVideoFiles"), each file as its kind's folder + "/" + name. Nothing
// reads the PC's disks.
#pragma once

#include "qmlbackobject.h"

namespace medialist {

// -1 without a disk; else the count, and every path through
// sigFileInfo(path) then sigFileInfoFinish(count) on `obj`, queued.
int deliver(QmlBackObject *obj, int kind);

} // namespace medialist
