// CUiMCUSet_ULM_Desktop: the panel controller and its versions (uiprocMcu).
#pragma once

#include "qmlbackobject.h"

class CUiMCUSet_ULM_Desktop : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;
    // The panel controller's link has its own names.
    Q_INVOKABLE void connectBIZ();
    Q_INVOKABLE void disconnectBIZ();
    Q_INVOKABLE bool isBizConnected() const { return m_connected; }
    // Answers sendMCUVersion and sendFPGAVersion.
    Q_INVOKABLE void f_getSNToolVerSion();
    // Answers uiprocSys.updateDeviceInfo with the serial number.
    Q_INVOKABLE void getVexaSn();

  signals:
    void sendMCUVersion(const QString &version);
    void sendFPGAVersion(const QString &version);
    void sendUpdateFailed();

  private:
    bool m_connected = false;
};
