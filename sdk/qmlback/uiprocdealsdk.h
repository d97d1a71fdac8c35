// UiprocDealSdk: the live SDK's recording, streaming, USB disk and pop-up
// modes (uiprocDealSdk).
#pragma once

#include "qmlbackobject.h"

class UiprocDealSdk : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;

    Q_INVOKABLE void setRecordEnable(bool on, int width, int height);
    Q_INVOKABLE bool getRecordEnable();
    Q_INVOKABLE void setRtmpParams(int a, int b, int bitRate, int width, int height, int fps,
                                   int gop, int rotation, int c);
    Q_INVOKABLE bool getStreamEnable();
    Q_INVOKABLE void setStreamEnable(bool on);
    Q_INVOKABLE bool td_getUdiskExist();
    Q_INVOKABLE bool getUdiskEnough();
    // Answers sigGetUdiskExist.
    Q_INVOKABLE void getUdiskExist();
    Q_INVOKABLE void setZentarcPopMode(int mode);
    Q_INVOKABLE QString getSDKVersion();
    // Answers sigRtmpAverageBps with the model's upload rate.
    Q_INVOKABLE void getRtmpAverageBpsBySecond();
    // Sound effects: a file played once at a volume, stopped at once; the
    // length of a file in ms (model "audioFileDuration").
    Q_INVOKABLE void playAudioEffect(const QString &file, int volume);
    Q_INVOKABLE void stopPlayAudioEffect();
    Q_INVOKABLE int getAudioFileDuration(const QString &file);

    // ---- media pages: NDI, the players and replay ----
    // Answers sigNDIInputList(source) per source of the model's "ndiSources",
    // then sigNDIInputListFinish(count).
    Q_INVOKABLE void searchNDIInput();
    // Answers sigNDISetSourceResult(1), 0 for a name the search did not find.
    Q_INVOKABLE void connectNDIInputSource(const QString &name);
    Q_INVOKABLE void disconnectNDIInputSource();
    // Answers sigVideoStopFinish on uiprocVideo.
    Q_INVOKABLE void stopSignalVideoSourcePlay();
    Q_INVOKABLE bool getSignalAudioIsPlaying();
    Q_INVOKABLE int getAudioFileVolume();
    Q_INVOKABLE void setAudioFileVolume(int value);
    Q_INVOKABLE int getMediaFileVolume();
    Q_INVOKABLE void setMediaFileVolume(int value);
    // `pause` true pauses; answers sigAudioPlayState / sigVideoPlayState.
    Q_INVOKABLE void setSignalAudioPlayOrPause(bool pause);
    Q_INVOKABLE void setSignalAudioPlayPos(int seconds);
    Q_INVOKABLE void setSignalVideoPlayOrPause(bool pause);
    Q_INVOKABLE void setSignalVideoPlayPos(int seconds);
    Q_INVOKABLE bool getPlayBackEnable();
    Q_INVOKABLE void setPlayBackEnable(bool on);
    Q_INVOKABLE bool getPlayBackStarting();
    Q_INVOKABLE void setPlayBackStarting(bool on);
    Q_INVOKABLE int getPlayBackTime();
    Q_INVOKABLE void setPlayBackTime(int seconds);
    Q_INVOKABLE int getPlayBackSpeed();
    Q_INVOKABLE void setPlayBackSpeed(int speed);
    // ---- end media pages ----
    // ---- views, cameras, outputs ----
    // NDI output: name, gop, bps, isH265.
    Q_INVOKABLE void startNDIStreamPush(const QVariantMap &param);
    Q_INVOKABLE void stopNDIStreamPush();
    // Orientation of the USB2 camera output: 1 horizontal, 0 vertical; both
    // answer sigGetUsb2UvcOri.
    Q_INVOKABLE void setUsb2UvcOri(int orientation);
    Q_INVOKABLE void getUsb2UvcOri();
    // ---- end views, cameras, outputs ----

  signals:
    void sigGetUdiskExist(bool present);
    // Upload rate in kbyte/s and its text.
    void sigRtmpAverageBps(int bps, const QString &text);
    // Media pages.
    void sigNDIInputList(const QVariantMap &source);
    void sigNDIInputListFinish(int count);
    void sigNDISetSourceResult(int result);
    void sigAudioPlayState(int state);
    void sigVideoPlayState(int state);
    void sigPlayBackTime(int seconds);
    void sigPlayBackSpeed(int speed);
    void sigPlayBackEnable(bool on);
    void sigPlayBackStarting(bool on);
    // ---- views, cameras, outputs ----
    // The stream's bit rate (kbit/s) and rotation, after setRtmpParams.
    void sigRtmpParams(int bps, int rotation);
    void sigGetUsb2UvcOri(int orientation);
    // ---- end views, cameras, outputs ----
};
