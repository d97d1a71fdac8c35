// Files and paths of the stand-in device.
#include "uiprocpublic.h"

#include "devicemodel.h"
#include "uiprocenum.h"

#include <QFileInfo>

// Works on path text and on values of the device model. A material kind selects a fixed folder, in
// the device's store for cpoyFiletoLocalPath or below the model's USB root for materialFolder, and
// the file name or root is joined to it. The name and path splitters take their parts from the
// text alone.
void UiprocPublic::initPath(bool udiskPresent) {
    logCall("initPath", {udiskPresent});
}

bool UiprocPublic::isUpdateFileExits(const QString &version) {
    // Whole entries are compared, so a version that is only part of a listed one is not found.
    const bool there = devmodel::getList("updateFiles").contains(version);
    return logReturn("isUpdateFileExits", {version}, there);
}

int UiprocPublic::getSafeSigleBgIndex() {
    return logReturn("getSafeSigleBgIndex", {}, devmodel::getInt("safeSingleBgIndex"));
}

QString UiprocPublic::cpoyFiletoLocalPath(int type, const QString &name, const QString &path) {
    // Tested before the join, because a separator or ".." in the name would lead the result out of
    // the store folder. `path` is only logged and has no part in the result.
    if (!qmlbackIsPlainFileName(name)) {
        logCall(QStringLiteral("cpoyFiletoLocalPath(%1, %2, %3) refused: not a plain file name")
                    .arg(type)
                    .arg(qmlbackFormat(name), qmlbackFormat(path)));
        return QString();
    }
    // E_METERIAL_LOGO with "a.png" gives "/usr/sddata/LOGO/a.png"; a kind not named here, video
    // included, lands in "media".
    const char *store = type == UiprocEnum::E_METERIAL_AUDIOEffECT ? "audio/effect"
                        : type == UiprocEnum::E_METERIAL_AUDIO     ? "audio/song"
                        : type == UiprocEnum::E_METERIAL_BG        ? "Background"
                        : type == UiprocEnum::E_METERIAL_LOGO      ? "LOGO"
                        : type == UiprocEnum::E_METERIAL_STILL     ? "Still"
                                                                   : "media";
    return logReturn("cpoyFiletoLocalPath", {type, name, path},
                     QStringLiteral("/usr/sddata/%1/%2").arg(QLatin1String(store), name));
}

QString UiprocPublic::materialFolder(int kind, int orientation) {
    // The orientation counts only once the kind is known to be video, and any value but
    // E_METERIAL_ORI_V means horizontal.
    const char *sub = kind == UiprocEnum::E_METERIAL_BG             ? "image/background"
                      : kind == UiprocEnum::E_METERIAL_LOGO         ? "image/logo"
                      : kind == UiprocEnum::E_METERIAL_STILL        ? "image/overlay"
                      : kind == UiprocEnum::E_METERIAL_AUDIOEffECT  ? "audio/clip"
                      : kind == UiprocEnum::E_METERIAL_AUDIO        ? "audio"
                      : kind != UiprocEnum::E_METERIAL_VIDEO        ? nullptr
                      : orientation == UiprocEnum::E_METERIAL_ORI_V ? "video/vertical"
                                                                    : "video/horizontal";
    // Without this exit an unknown kind would get the bare disk root as its folder.
    if (!sub) return QString();
    return devmodel::getString("udiskRoot") + QLatin1Char('/') + QLatin1String(sub);
}

QString UiprocPublic::getMaterialFilePathForSdcard(int kind, int orientation) {
    return logReturn("getMaterialFilePathForSdcard", {kind, orientation},
                     materialFolder(kind, orientation));
}

// ---- media pages ----

void UiprocPublic::initUdiskPath() {
    logCall("initUdiskPath", {});
}

QVariantMap UiprocPublic::getFileName(const QString &file) {
    // completeBaseName drops just the last extension: "/a/clip.v2.mp4" gives "clip.v2" with path
    // "/a".
    const QFileInfo fi(file);
    return logReturn("getFileName", {file},
                     QVariantMap{{"fileName", fi.completeBaseName()}, {"path", fi.path()}});
}

QVariantMap UiprocPublic::getFileInfoByAllPath(const QString &path) {
    const QFileInfo fi(path);
    return logReturn("getFileInfoByAllPath", {path},
                     QVariantMap{{"fileName", fi.fileName()}, {"path", fi.path()}});
}

QString UiprocPublic::getSecondStr(int seconds, const QString &format) {
    const int s = qMax(0, seconds);
    // Hours are padded to two digits but not wrapped: 3725 gives "01:02:05" and 360000 gives
    // "100:00:00". Negative input was raised to 0 above.
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(s / 3600, 2, 10, QLatin1Char('0'))
                             .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(s % 60, 2, 10, QLatin1Char('0'));
    Q_UNUSED(format);
    return text;
}
