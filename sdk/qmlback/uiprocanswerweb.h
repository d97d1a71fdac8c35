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

  signals:
    void sigSetStreamAndRecord(bool on, int type);
    void sigUpdateSysVersion(const QString &version);
    void sigUpdateStreamList(const QVariantList &list);
    void sigShowStreamRecordUrl(const QVariantMap &info);
    void sigShowBindStreamUrl(const QVariantMap &info);
    void sigSetDevStandby(bool on);
    void sigShowBindVerifyCode(const QVariantMap &info);

  private:
    int m_codes = 0;
};
