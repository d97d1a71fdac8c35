// CUiprocCommunication: views (scenes), the keyer text and the cameras
// (uiprocCommu).
#pragma once

#include "qmlbackobject.h"

class CUiprocCommunication : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;

    // Answers updateSceneIndex.
    Q_INVOKABLE void getCurrSceneIndex();
    // Loads view `index`: answers updateSceneIndex and updateLoadSenceFinish.
    Q_INVOKABLE void setCurrSceneIndex(int index);
    Q_INVOKABLE void saveScene(int index);
    // Answers updateDskInfo with the ten keyer numbers joined by "-".
    Q_INVOKABLE void getDskPara();
    Q_INVOKABLE void setCameraIndex(int camera);
    Q_INVOKABLE void initCameraTimes(const QString &address, int cameraNumber);
    Q_INVOKABLE void takeCameraView(int preset, const QString &address);

  signals:
    void updateSetSceneFinish(int index);
    void updateSceneIndex(int index);
    void updateLoadSenceFinish(int index);
    void updateDskInfo(const QString &text);
};
