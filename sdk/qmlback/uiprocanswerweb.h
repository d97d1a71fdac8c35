// UiprocAnswerWeb: the cloud service (uiprocAnswerWeb).
#pragma once

#include "qmlbackobject.h"

#include <QVariantMap>

class UiprocAnswerWeb : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;

    Q_INVOKABLE void saveSystemVersion(const QString &ui, const QString &mcu, const QString &fpga);
    Q_INVOKABLE void setmDeviceUUID(const QString &uuid);
    // Answers sigShowBindVerifyCode({code, userid}); userid ("cloudUserId")
    // 0: not bound.
    Q_INVOKABLE void getBindVerifyCode();
    Q_INVOKABLE void getBindStreamUrl();

    // ---- update and factory pages ----
    // Answers sigShowOnlineUpdateVersion({version}) with the model's
    // "onlineVersion"; nothing when it is empty.
    Q_INVOKABLE void getOnlineUpdateVersion();
    Q_INVOKABLE void setStartDownloadPackage();
    // Answers sigShowDownloadProgress({currentSize, totalSize, isOver}); each
    // call counts a quarter of the package.
    Q_INVOKABLE void getDownloadProgress();
    Q_INVOKABLE void unBindDev();
    // ---- end update and factory pages ----

  signals:
    void sigSetStreamAndRecord(bool on, int type);
    void sigUpdateSysVersion(const QString &version);
    void sigUpdateStreamList(const QVariantList &list);
    void sigShowStreamRecordUrl(const QVariantMap &info);
    void sigShowBindStreamUrl(const QVariantMap &info);
    void sigSetDevStandby(bool on);
    void sigShowBindVerifyCode(const QVariantMap &info);
    void sigShowOnlineUpdateVersion(const QVariantMap &info);
    void sigShowDownloadProgress(const QVariantMap &info);

  private:
    int m_codes = 0;
    int m_downloaded = 0;
};
