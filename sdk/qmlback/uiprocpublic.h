// UiprocPublic: files and paths of the interface (uiprocPublic).
#pragma once

#include "qmlbackobject.h"

class UiprocPublic : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;

    Q_INVOKABLE void initPath(bool udiskPresent);
    // True when an update file of that version is on the device (the model's
    // "updateFiles" list).
    Q_INVOKABLE bool isUpdateFileExits(const QString &version);
    // Index of the backup background picture, -1 when none is stored.
    Q_INVOKABLE int getSafeSigleBgIndex();
};
