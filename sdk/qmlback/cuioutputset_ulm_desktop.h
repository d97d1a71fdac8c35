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
    // as the device does once the new timing runs ("outputFormatFinishMs":
    // that delay; negative, the finish never comes).
    Q_INVOKABLE void setOutputFormat(const QString &format);
    Q_INVOKABLE void setPVWShowModel(int model, int area);
    // Test-pattern mode of output 0 or 1 (0 normal, 2 a colour) and its colour.
    Q_INVOKABLE void setOuptTPMode(int output, int mode);
    Q_INVOKABLE void setOuptTPColor(int r, int g, int b);
    // Source channel of output 0 (program) or 1 (multiview); answers
    // updateOutputLayer.
    Q_INVOKABLE void setOutputLayer(int output, int layer);
    // Fields birate (kbit/s), rotation.
    Q_INVOKABLE QVariantMap getSteamParam();
    Q_INVOKABLE void setSteamParam(const QVariantMap &param);
    Q_INVOKABLE void setStreamBindUrl(const QVariantMap &info);
    Q_INVOKABLE void setStreamBindInfo(const QVariantMap &info);

    // ---- views, cameras, outputs ----
    // updateOutputLayer for both outputs.
    Q_INVOKABLE void getOutputLayer();
    // The HDMI (1) / DVI (0) switch of output type 0 or 1; both answer
    // updateDeOuptType.
    Q_INVOKABLE void getDeOuptType(int type);
    Q_INVOKABLE void setDeOuptType(int type, int value);
    // The address the cloud service bound, empty when none.
    Q_INVOKABLE QString getStreamBindUrl();
    // What the cloud service bound (play_url, ...).
    Q_INVOKABLE QVariantMap getStreamBindInfo();
    // Fields state, gop, bps, isH265.
    Q_INVOKABLE QVariantMap getNDIPushStreamParams();
    Q_INVOKABLE void setNDIPushStreamParams(const QVariantMap &param);
    // ---- end views, cameras, outputs ----

  signals:
    void updateOutFormat(const QString &format, bool fromDevice);
    void updateOutputFormatFinish();
    // ---- views, cameras, outputs ----
    void updateOutputLayer(int type, int channel);
    void updateDeOuptType(int type, int value);
    // ---- end views, cameras, outputs ----
};
