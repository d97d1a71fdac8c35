// CUiprocCommunication: views (scenes), the keyer text and the cameras
// (uiprocCommu).
#pragma once

#include "qmlbackobject.h"

#include <QVariantList>
#include <QVariantMap>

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
    // The keyer of window B from the interface: ten numbers joined by "-"
    // (on, colour, 0, 0, Max, 0, Min, 0, Margin, 0). The device keeps the
    // three values as low and high bytes (fields 4..9) and answers
    // updateDskInfo with that form; a text that is not ten numbers is refused.
    Q_INVOKABLE void setDskPara(const QString &text);
    Q_INVOKABLE void setCameraIndex(int camera);
    Q_INVOKABLE void initCameraTimes(const QString &address, int cameraNumber);
    Q_INVOKABLE void takeCameraView(int preset, const QString &address);
    // Stores the camera's position as preset `preset`.
    Q_INVOKABLE void setCameraView(int preset, const QString &address);
    // Tally states of the cameras stored with view preset `preset`.
    Q_INVOKABLE void setCameraViewTally(const QVariantList &tally, int preset);
    // Tally light of camera `camera`: 0 off, 1 red on, 2 red off, 3 green on,
    // 4 green off; kept in "cameraTally".
    Q_INVOKABLE void setCameraColor(int camera, int tally, const QString &address);
    // Moves the camera toward `site` (0..8 by direction, 4 home, 10 stop).
    Q_INVOKABLE void setCameraSite(int camera, int site, int speed, const QString &address);
    // action 2 in, 3 out, 0 stop.
    Q_INVOKABLE void setCameraZoom(int camera, int action, int speed, const QString &address);
    // Tracking (kind 0) or humanoid framing (kind 1) of camera 0 or 1.
    Q_INVOKABLE void dealPTZAI(int camera, int kind, bool on);
    Q_INVOKABLE void dealPTZScene(int group, int scene);
    // The keyer record: onOff.
    Q_INVOKABLE QVariantMap getDskParamFromModel();
    Q_INVOKABLE void setDSKOnOff(bool on);
    // The factory reset: the camera preset pictures go.
    Q_INVOKABLE void clearSceneImage();

    // ---- views, cameras, outputs ----
    // Deletes preset `preset` of the camera.
    Q_INVOKABLE void clearCameraView(int preset, const QString &address);
    // The tally states stored with view preset `preset` (empty when none).
    Q_INVOKABLE QVariantList getCameraViewTally(int preset);
    // action 2 near, 3 far, 0 stop; with speed 0, 2 switches auto focus on
    // and 3 off.
    Q_INVOKABLE void setCameraFocus(int camera, int action, int speed, const QString &address);
    // Protocol of the camera last named by setCameraIndex: 0 VISCA, 3 HTTP.
    Q_INVOKABLE void setConnectType(int type);
    Q_INVOKABLE void setPtzPort(int port);
    // Looks for cameras: updateIPList for each address in "ptzSearchFound".
    Q_INVOKABLE void searchCameraList();
    Q_INVOKABLE void setBroadSearchFlag(bool on);
    // The picture of preset `preset` of camera `cameraNumber` (1..4), empty
    // when none; set from a view of the screen, cleared.
    Q_INVOKABLE QString getSceneImage(const QString &address, int cameraNumber, int preset);
    Q_INVOKABLE void setSceneImage(const QString &address, int cameraNumber, int preset,
                                   QObject *item);
    Q_INVOKABLE void clearSceneImage(int cameraNumber, int preset);
    // ---- end views, cameras, outputs ----

  signals:
    void updateSetSceneFinish(int index);
    void updateSceneIndex(int index);
    void updateLoadSenceFinish(int index);
    void updateDskInfo(const QString &text);
    // ---- views, cameras, outputs ----
    // A camera found by the search.
    void updateIPList(const QString &address);
    // View `index` is (or is no longer) stored.
    void updateSceneIndexUse(int index, bool used);
    // ---- end views, cameras, outputs ----
};
