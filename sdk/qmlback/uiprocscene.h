// UiprocScene: layer parameter records and the scene loop (uiprocScene).
//
// A record is a map: cropX, cropY, cropW, cropH, scaleX, scaleY, scaleW,
// scaleH (output pixels), onOff, selIndex and, for windows, inPort. Windows
// answer with updateLayerInfo(record, window), the picture layers with
// sigLayerInfo(layer index, record).
#pragma once

#include "qmlbackobject.h"

#include <QVariantMap>

class UiprocScene : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;

    // updateLayerInfo for window A (0) and B (1).
    Q_INVOKABLE void getAllPstLayerParam();
    // sigLayerInfo for background, logo and still.
    Q_INVOKABLE void getAllMediaLayerParam();
    Q_INVOKABLE void getLayerParam(int layer);
    Q_INVOKABLE QVariantMap getLayerParamFromModel(int layer);
    Q_INVOKABLE void setLayerParam(int layer, const QVariantMap &record);
    Q_INVOKABLE void getSceneControlTime();
    Q_INVOKABLE void setSceneControlTime(int seconds);
    Q_INVOKABLE void getSceneControlOnOff();
    Q_INVOKABLE void setSceneControlOnOff(bool on);

    // ---- views, cameras, outputs ----
    // Video follows audio. The base record: vfaOnoff, stableTime and
    // maintainTime (ms), silenceView, silenceViewEnable, commonView,
    // commonViewEnable; a set changes the fields it names and answers
    // updateVFABaseInfo with the whole record, as the two gets do.
    Q_INVOKABLE void setVFASceneBaseInfo(const QVariantMap &info);
    Q_INVOKABLE void getVFASceneInfo();
    Q_INVOKABLE void getVFASceneBaseInfoFromMd();
    // itemInfo: the nine source rows (audioInputIndex, audioAvalidLevel,
    // viewIndex, itemEnable); the get answers updateVFAItemInfo for each.
    Q_INVOKABLE void setVFASceneItemInfo(const QVariantMap &info);
    Q_INVOKABLE void getVFASceneItemInfoFromMd();
    // ---- end views, cameras, outputs ----

  signals:
    void sigLayerInfo(int layerType, const QVariantMap &info);
    void updateLayerInfo(const QVariantMap &record, int window);
    void updateSetParaFinish();
    void updateSceneControlOnOff(bool on);
    void updateSceneControlTime(int seconds);
    // ---- views, cameras, outputs ----
    void updateVFABaseInfo(const QVariantMap &info);
    void updateVFAItemInfo(const QVariantMap &row);
    // ---- end views, cameras, outputs ----

  private:
    void answerLayer(int layer);
};
