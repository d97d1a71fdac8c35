// UiprocAudioPlay: the song player of the media input (uiprocAudioPlay).
#pragma once

#include "qmlbackobject.h"

class UiprocAudioPlay : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;
    enum PlayState { E_STATE_STOP, E_STATE_PLAYING, E_STATE_PAUSE };
    Q_ENUM(PlayState)
    enum LoopType { E_LOOP_ALL, E_LOOP_ONE, E_LOOP_NO };
    Q_ENUM(LoopType)

    Q_INVOKABLE void setPlayLoopType(int type);
    // Answers sigAudioPlayStart(1), or 0 for a name that is not a plain file.
    Q_INVOKABLE void startPlay(const QString &path, int duration);
    Q_INVOKABLE void setPlayState(int state);
    Q_INVOKABLE void startUpdatePos();

  signals:
    void sigAudioPlayStart(int ret);
    void sigAudioPlayState(int state);
    void sigAudioPlayPos(int pos);
    void sigAudioPlayPosChangeFinish();
    void sigUpdatePlayFile(const QString &name, int duration, int index);
    void sigPlayFinished();
};
