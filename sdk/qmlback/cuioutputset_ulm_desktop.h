// CUiOutputSet_ULM_Desktop: output format, preview show mode and stream
// parameters (uiprocOutput).
#pragma once

#include "qmlbackobject.h"

#include <QVariantMap>

class CUiOutputSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;

    // Answers updateOutFormat("<w>x<h>@<rate>", true).
    Q_INVOKABLE void getOutputFormat();
    // Answers updateOutFormat, then updateOutputFormatFinish a second later,
    // as the device does once the new timing runs.
    Q_INVOKABLE void setOutputFormat(const QString &format);
    Q_INVOKABLE void setPVWShowModel(int model, int area);
    // Test-pattern mode of output 0 or 1 (0 normal, 2 a colour) and its colour.
    Q_INVOKABLE void setOuptTPMode(int output, int mode);
    Q_INVOKABLE void setOuptTPColor(int r, int g, int b);
    Q_INVOKABLE void setOutputLayer(int output, int layer);
    // Fields birate (kbit/s), rotation.
    Q_INVOKABLE QVariantMap getSteamParam();
    Q_INVOKABLE void setSteamParam(const QVariantMap &param);
    Q_INVOKABLE void setStreamBindUrl(const QVariantMap &info);
    Q_INVOKABLE void setStreamBindInfo(const QVariantMap &info);

  signals:
    void updateOutFormat(const QString &format, bool fromDevice);
    void updateOutputFormatFinish();
};
