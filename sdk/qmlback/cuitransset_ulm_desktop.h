// CUiTransSet_ULM_Desktop: transition mode and time (uiprocTrans).
//
// Mode 0 fast, 1 T-bar. The time is kept in tenths of a second and set in
// milliseconds. The effect is the number of a transition picture (0 cut). The stored copies (-1: none) are what the interface restores
// after a scene loop or a full-screen program view.
#pragma once

#include "qmlbackobject.h"

class CUiTransSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;

    Q_INVOKABLE void getWorkModel();
    Q_INVOKABLE void setWorkModel(int mode);
    Q_INVOKABLE void getEffectTime();
    Q_INVOKABLE void setEffectTime(int ms);
    Q_INVOKABLE int getEffectModeConfig();
    Q_INVOKABLE void setEffectModeConfig(int mode);
    Q_INVOKABLE int getEffectTimeConfig();
    Q_INVOKABLE void setEffectTimeConfig(int tenths);
    Q_INVOKABLE void clearEffectMode();
    // The transition effect; both answer updateEffectMode.
    Q_INVOKABLE void setEffectMode(int effect);
    Q_INVOKABLE void getEffectMode();

  signals:
    void updateWorkModel(int mode);
    void updateEffectTime(int time);
    void updateSetWorkModelFinish(int mode);
    void updateEffectMode(int effect);
};
