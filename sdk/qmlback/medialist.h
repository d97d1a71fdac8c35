// The USB disk's media files as the stand-in device sees them: the model's
// "udiskFiles" lists (by folder name: background, logo, overlay, song, clip,
// video), each file as folder path + "/" + name. Nothing reads the PC's
// disks.
#pragma once

#include "qmlbackobject.h"

#include <QStringList>

namespace medialist {

// The folder of a material kind on the disk, "" for a kind without one.
QString folder(int kind);
// -1 without a disk; else the count, and every path through
// sigFileInfo(path) then sigFileInfoFinish(count) on `obj`, queued.
int deliver(QmlBackObject *obj, int kind);

} // namespace medialist
