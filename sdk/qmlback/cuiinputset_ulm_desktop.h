// CUiInputSet_ULM_Desktop: inputs and picture sources (uiprocInput).
#pragma once

#include "qmlbackobject.h"

#include <QVariantMap>

class CUiInputSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;

    // Notes the selected picture (1-based) of a signal kind, and its file.
    Q_INVOKABLE void setSignalSource(int kind, int index, const QString &path = QString());
    // Fields: mediaIndex, cpation (still file), background, logo, audio, video1.
    Q_INVOKABLE QVariantMap getSignalSource(int kind);
    Q_INVOKABLE void setSignalStill(int index, const QString &path);
    // The F-key light states of a picture layer's eight pictures: state1..state8.
    Q_INVOKABLE QVariantMap getSignalLightStateByLayerType(int layer);
    // Whether picture `index` (1-based) of the layer may be chosen: it has a file.
    Q_INVOKABLE bool isSignalChangeEnable(int layer, int index);
    // Switches the program to a backup signal (E_KEY_FUNC_BS_*).
    Q_INVOKABLE void setBackupSignal(int function, bool first = false);
    // One step of an input adjustment (E_KEY_FUNC_IN*_*).
    Q_INVOKABLE void setInPropetyInfoByKey(int function);
    // The input cards; the device answers nothing.
    Q_INVOKABLE void getInputCardInfo();
    // Answers updateInputFormat with the input's format text.
    Q_INVOKABLE void getInputFormat(int input);
    // Colour adjustment of HDMI input 0..3: answers sigInputProperty.
    Q_INVOKABLE void getInPropertyForDev(int input);
    // Sets the fields given (colorOnOff, brightness, ...).
    Q_INVOKABLE void setInPropetyInfo(int input, const QVariantMap &values);
    Q_INVOKABLE void setInPropetyInfo(int input, int brightness, int saturation, int contrast,
                                      int r, int g, int b);
    // The factory reset: every stored picture and stream slot emptied.
    Q_INVOKABLE void deleteAllSignalSource();

    // ---- media pages ----
    // The USB disk's pictures of a kind: the count, -1 without the folder;
    // the files follow as sigFileInfo and sigFileInfoFinish.
    Q_INVOKABLE int getBackgroundFileList();
    Q_INVOKABLE int getLogoFileList();
    Q_INVOKABLE int getStillFileList();
    // The eight slots of a kind: {name, filePath} each (NDI: name, address,
    // xres, yres, fps, filePath, channels, isDisconnect).
    Q_INVOKABLE QVariantList getAllSignalBackGround();
    Q_INVOKABLE QVariantList getAllSignalLogo();
    Q_INVOKABLE QVariantList getAllSignalStill();
    Q_INVOKABLE QVariantList getAllSignalNDIInput();
    // Slot `index` 1..8; an empty path empties it.
    Q_INVOKABLE void setSignalBackground(int index, const QString &path);
    Q_INVOKABLE void setSignalLOGO(int index, const QString &path);
    // Slot `index` 0..7.
    Q_INVOKABLE void setSignalNDIInput(int index, const QVariantMap &source);
    Q_INVOKABLE void delSignalNDIInput(int index);
    // ---- end media pages ----

  signals:
    // The format of an input as "<w>x<h>@<rate>" (model "inputFormats").
    void updateInputFormat(const QString &format, int port);
    // Fields brightness, saturation, contrast (0..100), r, g, b (0..255),
    // colorOnOff (1 on).
    void sigInputProperty(int input, const QVariantMap &values);
    void sigMsgBgUrlEmpty();
    // The panel selected a layer (second model).
    void sigUpdateSelectLayerIndex(int layer);
    // Media pages.
    void sigFileInfo(const QString &file);
    void sigFileInfoFinish(int count);

  private:
    static void setSlot(const char *kind, int slot, const QString &path);
    static QVariantList slotsOf(const char *kind);
};
