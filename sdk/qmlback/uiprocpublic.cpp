// Files and paths of the stand-in device.
#include "uiprocpublic.h"

#include "devicemodel.h"
#include "medialist.h"

#include <QFileInfo>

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

// ---- media pages ----

QString UiprocPublic::getMaterialFilePathForSdcard(int kind) {
    return logReturn("getMaterialFilePathForSdcard", {kind}, medialist::folder(kind));
}

void UiprocPublic::initUdiskPath() {
    logCall("initUdiskPath", {});
}

QVariantMap UiprocPublic::getFileName(const QString &file) {
    const QFileInfo fi(file);
    return logReturn("getFileName", {file},
                     QVariantMap{{"fileName", fi.completeBaseName()}, {"path", fi.path()}});
}

QVariantMap UiprocPublic::getFileInfoByAllPath(const QString &path) {
    const QFileInfo fi(path);
    return logReturn("getFileInfoByAllPath", {path},
                     QVariantMap{{"fileName", fi.fileName()}, {"path", fi.path()}});
}

QString UiprocPublic::cpoyFiletoLocalPath(int type, const QString &name, const QString &path) {
    if (!qmlbackIsPlainFileName(name)) {
        logCall(QStringLiteral("cpoyFiletoLocalPath refused: not a plain file name"));
        return QString();
    }
    const QString local = QStringLiteral("/usr/sddata/material/%1/%2").arg(type).arg(name);
    return logReturn("cpoyFiletoLocalPath", {type, name, path}, local);
}

QString UiprocPublic::getSecondStr(int seconds, const QString &format) {
    const int s = qMax(0, seconds);
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(s / 3600, 2, 10, QLatin1Char('0'))
                             .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(s % 60, 2, 10, QLatin1Char('0'));
    Q_UNUSED(format);
    return text;
}
