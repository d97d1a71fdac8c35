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
    // Copies file `name` of folder `path` (on the USB disk) to the device's
    // store for material kind `type` and gives the copy's path. The name
    // must be a plain file name: empty names and names with "/", "\\",
    // ".." or control characters are refused with "".
    Q_INVOKABLE QString cpoyFiletoLocalPath(int type, const QString &name, const QString &path);
    // The USB disk's folder of a material kind (E_METERIAL_*; video by
    // orientation).
    Q_INVOKABLE QString getMaterialFilePathForSdcard(int kind, int orientation = 0);
    static QString materialFolder(int kind, int orientation = 0);

    // ---- media pages ----
    Q_INVOKABLE void initUdiskPath();
    // {fileName, path} of a path: the name without its folder and extension.
    Q_INVOKABLE QVariantMap getFileName(const QString &file);
    // {fileName, path} of a path: the name with its extension.
    Q_INVOKABLE QVariantMap getFileInfoByAllPath(const QString &path);
    // Seconds as "hh:mm:ss".
    Q_INVOKABLE QString getSecondStr(int seconds, const QString &format);
    // ---- end media pages ----

  signals:
    void sigShowUdiskInfo();
};
