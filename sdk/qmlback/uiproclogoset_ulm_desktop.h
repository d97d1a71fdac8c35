// UiprocLogoSet_ULM_Desktop: logo, still and background pictures
// (uiprocLogo). On and off states, the chosen picture and the position land
// in the layer records of uiprocScene; switching a layer answers with its
// on/off signal, as the device reports every change.
#pragma once

#include "qmlbackobject.h"

class UiprocLogoSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;

    Q_INVOKABLE void initDefultBG();
    Q_INVOKABLE void logoPngToBin(int kind, int index, const QString &path);
    // Positions in output pixels.
    Q_INVOKABLE void setStillPosX(int bus, int x);
    Q_INVOKABLE void setStillPosY(int bus, int y);
    Q_INVOKABLE void setLogoPosX(int bus, int x);
    Q_INVOKABLE void setLogoPosY(int bus, int y);
    // The logo's or still's position by layer index (E_LAYER_LOGO, E_LAYER_STILL).
    Q_INVOKABLE void setMaterialPosX(int layer, int x);
    Q_INVOKABLE void setMaterialPosY(int layer, int y);
    // Picture `index` (1-based) of the layer.
    Q_INVOKABLE void setStillStyle(int bus, int index, bool fast);
    Q_INVOKABLE void setLogoStyle(int bus, int index, bool fast);
    Q_INVOKABLE void setBackGroundStyle(int bus, int index, bool fast);
    // The background picture after `index` (0-based, 8 wrap to 0); returns it.
    Q_INVOKABLE int setNextBackGround(int index);
    Q_INVOKABLE void setStillOnoff(int bus, bool on);
    Q_INVOKABLE void setLogoOnoff(int bus, bool on);
    Q_INVOKABLE void setBackGroundOnoff(int bus, bool on);
    // Answer with the on/off signals.
    Q_INVOKABLE void getStillOnoff(int bus);
    Q_INVOKABLE void getLogoOnoff(int bus);
    Q_INVOKABLE void getBackGroundOnoff(int bus);

    // ---- media pages ----
    // Converts a background picture of slot `index` (1..8); answers
    // uiCreateBinForPic(1).
    Q_INVOKABLE void backgroundPicToBin(int kind, int index, const QString &path);
    Q_INVOKABLE void deletePicBin(int kind, int index);
    // The chosen picture (1-based, 0 none) and the position of a layer.
    Q_INVOKABLE int getBackGroundStyle(int bus);
    Q_INVOKABLE int getLogoStyle(int bus);
    Q_INVOKABLE int getStillStyle(int bus);
    Q_INVOKABLE int getLogoPosX(int bus);
    Q_INVOKABLE int getLogoPosY(int bus);
    Q_INVOKABLE int getStillPosX(int bus);
    Q_INVOKABLE int getStillPosY(int bus);
    Q_INVOKABLE bool isLogoExist();
    // {width, height} of a picture (the model's "imageSizes", else 320 x 180).
    Q_INVOKABLE QVariantMap getImageWH(const QString &path);
    // ---- end media pages ----

  signals:
    void sigMsgBgUrlEmpty();
    void updateStillOnOff(int bus, bool on);
    void updateLogoOnOff(int bus, bool on);
    void updateBackGroundOnOff(int bus, bool on);
    // Media pages.
    void uiCreateBinForPic(int status);
    void uiSetStyleFinish(int type, int style);

  private:
    void setLayerOn(int layer, bool on);
    void answerOn(int layer);
    static void setField(int layer, const char *field, const QVariant &value);
    static int layerField(int layer, const char *field);
};
