// CUiSystemSet_ULM_Desktop: system settings of the device (uiprocSys).
//
// The launcher makes one for its start-up calls; the QML makes its own. All
// instances share the device model (storelayer, opslayer), so they agree.
//
// Stand-in settings: DESKUI_SIM_SDK_INIT_TIME overrides the stored start-up
// time; DESKUI_SIM_VERSION_TYPE the edition (0 common).
#pragma once

#include "qmlbackobject.h"

#include <QVariant>

class CUiSystemSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    explicit CUiSystemSet_ULM_Desktop(QObject *parent = nullptr);

    // Seconds the SDK needs to come up; the base of the launcher's wait.
    Q_INVOKABLE int getSDKInitTime();
    Q_INVOKABLE void setSDKInitTime(int seconds);
    Q_INVOKABLE void initNetwork(bool dhcp);
    Q_INVOKABLE void setNetSwitch(bool wired, bool wireless);
    // Answer arrives as sigNetStatus.
    Q_INVOKABLE void getNetStatus();
    // Answer arrives as sigVersionType.
    Q_INVOKABLE void getVersionType();
    Q_INVOKABLE bool isDeviceForNDI();

  signals:
    void updateNoSystem(int type);
    void updateDeviceInfo(const QVariant &data);
    void showIpAddress(const QString &ip, const QString &mask, const QString &gateway, int type);
    void showMacAddress(const QString &mac);
    void updateDevTemp(double temperature);
    void sigNetStatus(bool up);
    void sigVersionType(int type);
};
