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

    // ---- media pages ----
    // The USB disk's folder of a material kind.
    Q_INVOKABLE QString getMaterialFilePathForSdcard(int kind);
    Q_INVOKABLE void initUdiskPath();
    // {fileName, path} of a path: the name without its folder and extension.
    Q_INVOKABLE QVariantMap getFileName(const QString &file);
    // {fileName, path} of a path: the name with its extension.
    Q_INVOKABLE QVariantMap getFileInfoByAllPath(const QString &path);
    // Copies a file of the USB disk to the device and gives its path there;
    // "" and nothing copied when `name` is not a plain file name.
    Q_INVOKABLE QString cpoyFiletoLocalPath(int type, const QString &name, const QString &path);
    // Seconds as "hh:mm:ss" (or the format's fields).
    Q_INVOKABLE QString getSecondStr(int seconds, const QString &format);
    // ---- end media pages ----

  signals:
    void sigShowUdiskInfo();
};
