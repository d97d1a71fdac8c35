// Files and paths of the stand-in device.
#include "uiprocpublic.h"

#include "devicemodel.h"

void UiprocPublic::initPath(bool udiskPresent) {
    logCall("initPath", {udiskPresent});
}

bool UiprocPublic::isUpdateFileExits(const QString &version) {
    const bool there = devmodel::getList("updateFiles").contains(version);
    return logReturn("isUpdateFileExits", {version}, there);
}

int UiprocPublic::getSafeSigleBgIndex() {
    return logReturn("getSafeSigleBgIndex", {}, devmodel::getInt("safeSingleBgIndex"));
}
