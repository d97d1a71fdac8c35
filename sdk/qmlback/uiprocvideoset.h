// UiprocVideoSet: the video files of the media input (uiprocVideo).
#pragma once

#include "qmlbackobject.h"

class UiprocVideoSet : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;
    enum LoopType { E_LOOP_ALL, E_LOOP_ONE, E_LOOP_NO };
    Q_ENUM(LoopType)

    // The USB disk's MP4 files of an orientation (E_METERIAL_ORI_*): the
    // count, -1 without the folder; the files follow as sigFileInfo.
    Q_INVOKABLE int getVideoFileList(int orientation);
    // Duration in ms of a file (the model's "mediaDurations", else 60 s).
    Q_INVOKABLE int getVideoFileDuration(const QString &name);
    Q_INVOKABLE int getPlayLoopType();
    Q_INVOKABLE void setPlayLoopType(int type);
    Q_INVOKABLE void setIsLoading(bool on);
    // Answers sigVideoPlayStart(1), or 0 for a name that is not a plain file.
    Q_INVOKABLE void startPlay(const QString &path, int duration);

  signals:
    void sigFileInfo(const QString &file);
    void sigFileInfoFinish(int count);
    void sigVideoPlayStart(int ret);
    void sigVideoPlayPos(int pos);
    void sigUpdatePlayFile(const QString &name, int duration, int index);
    void sigPlayFinished();
    void sigVideoStopFinish();
};
