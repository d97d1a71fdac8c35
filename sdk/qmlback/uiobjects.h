// The back-end objects that Vexauiproc.qml creates, one of each type.
//
// Each carries the signals that the shell handles; the screens' calls are
// added with the screens that make them. The audio, video and LED objects
// also carry the constants their pages use.
#pragma once

#include "qmlbackobject.h"

#include <QVariant>

class CUiproGetImageShareData_Desktop : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;
};

class CUiMCUSet_ULM_Desktop : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;
    // The panel controller's link has its own names.
    Q_INVOKABLE void connectBIZ();
    Q_INVOKABLE void disconnectBIZ();
    Q_INVOKABLE bool isBizConnected() const { return m_connected; }
  signals:
    void sendMCUVersion(const QString &version);
    void sendFPGAVersion(const QString &version);
    void sendUpdateFailed();

  private:
    bool m_connected = false;
};

class CUiSwitchSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;
  signals:
    void updatePstOrPgmPort(int pstA, int pstB, int pgmA, int pgmB, int currentPst, int currentPgm,
                            bool pgmAOpen, bool pgmBOpen, int pstPIP, int pgmPIP);
    void updatePIPModel(int mode);
    void updatePIPOnOff(int index, bool on);
    void updateSetPIPModelFinish(int mode);
    void updateSetPstInputInfoFinish(int channel, int index);
    void updateSwitchMode();
    void updateCurrentLayerFull(bool aFull, bool bFull);
};

class CUiAudioSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;
  signals:
    void updateAudioVolumn(int channel, int value);
    void updateAudioMixOnOff(int bus, int mask, int secondMask);
    void updateAudioAFVOnOff(int channel, int on);
    void updateAudioOnOff(int channel, int on);
    void updateAudioBarType(int type);
};

class CUiTransSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;
  signals:
    void updateWorkModel(int mode);
    void updateEffectTime(int time);
    void updateSetWorkModelFinish(int mode);
};

class CUiInputSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;
  signals:
    void updateInputFormat(int format, int port);
    void sigMsgBgUrlEmpty();
};

class CUiOutputSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;
  signals:
    void updateOutFormat(const QString &format, bool fromDevice);
    void updateOutputFormatFinish();
};

class CUiprocCommunication : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;
  signals:
    void updateSetSceneFinish(int index);
    void updateSceneIndex(int index);
    void updateLoadSenceFinish(int index);
};

class UiprocLogoSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;
  signals:
    void sigMsgBgUrlEmpty();
};

class UiprocPublic : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;
};

class UiprocVideoSet : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;
    enum LoopType { E_LOOP_ALL, E_LOOP_ONE, E_LOOP_NO };
    Q_ENUM(LoopType)
};

class UiprocScene : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;
  signals:
    void sigLayerInfo(int layerType, const QVariantMap &info);
    void updateSceneControlOnOff(bool on);
    void updateSceneControlTime(int seconds);
};

class UiprocAnswerWeb : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;
  signals:
    void sigSetStreamAndRecord(bool on, int type);
    void sigUpdateSysVersion(const QString &version);
    void sigUpdateStreamList(const QVariantList &list);
    void sigShowStreamRecordUrl(const QVariantMap &info);
    void sigShowBindStreamUrl(const QVariantMap &info);
    void sigSetDevStandby(bool on);
};

class UiprocDealSdk : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;
  signals:
    void sigGetUdiskExist(bool present);
};

class UiprocDealKeyBoard : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;
};

class UiprocDealStream : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;
};

class UiprocDealRecord : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;
};

class UiprocAudioPlay : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;
    enum PlayState { E_STATE_STOP, E_STATE_PLAYING, E_STATE_PAUSE };
    Q_ENUM(PlayState)
};

class UiprocLedSet : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;
    // Item ids of the LED-wall rows, equal to their row numbers.
    enum LedItem {
        E_LED_MANUFACTURER,
        E_LED_SENDCARDINDEX,
        E_ETHERNET_INDEX,
        E_CONNECT_TYPE,
        E_CABINET_WIDTH,
        E_CABINET_HEIGHT,
        E_CABINET_COLUMN,
        E_CABINET_ROW,
        E_CABINET_XOFFSET,
        E_CABINET_YOFFSET,
        E_LED_BRIGHTNESS,
    };
    Q_ENUM(LedItem)
};

class UiprocDealDevContol : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;
};
