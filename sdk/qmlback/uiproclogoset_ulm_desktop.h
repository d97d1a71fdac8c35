// UiprocLogoSet_ULM_Desktop: logo, still and background pictures
// (uiprocLogo). On and off states land in the layer records of uiprocScene.
#pragma once

#include "qmlbackobject.h"

class UiprocLogoSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;

    Q_INVOKABLE void initDefultBG();
    Q_INVOKABLE void logoPngToBin(int kind, int index, const QString &path);
    Q_INVOKABLE void setStillPosX(int bus, int x);
    Q_INVOKABLE void setStillPosY(int bus, int y);
    Q_INVOKABLE void setStillStyle(int bus, int index, bool fast);
    Q_INVOKABLE void setStillOnoff(int bus, bool on);
    Q_INVOKABLE void setLogoOnoff(int bus, bool on);
    Q_INVOKABLE void setBackGroundOnoff(int bus, bool on);

  signals:
    void sigMsgBgUrlEmpty();

  private:
    void setLayerOn(int layer, bool on);
};
