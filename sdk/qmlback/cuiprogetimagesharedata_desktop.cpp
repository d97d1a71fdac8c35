// The live picture feed: frames for the image holders at the set speed.
#include "cuiprogetimagesharedata_desktop.h"

#include "qmlbacksim.h"
#include "uiprocimageshow.h"

// Drives a repeating timer whose timeout calls simNewFrame on each object that QmlBackSim lists
// under UiprocImageShow. The timer is set up and connected here but stays idle until
// getShareImageAllData starts it, and stopShareImageData halts it. setSpeed changes its period and
// can be called before or during a run. The other getShareImageData calls leave a log entry and
// nothing more.
CUiproGetImageShareData_Desktop::CUiproGetImageShareData_Desktop(QObject *parent)
    : QmlBackObject(parent) {
    m_feed.setInterval(1000);
    connect(&m_feed, &QTimer::timeout, this, [] {
        for (QObject *o : QmlBackSim::instances(QStringLiteral("UiprocImageShow")))
            static_cast<UiprocImageShow *>(o)->simNewFrame();
    });
}

void CUiproGetImageShareData_Desktop::getShareImageAllData() {
    logCall("getShareImageAllData", {});
    m_feed.start();
}

void CUiproGetImageShareData_Desktop::getShareImageData() {
    logCall("getShareImageData", {});
}

void CUiproGetImageShareData_Desktop::getShareImageDataSub() {
    logCall("getShareImageDataSub", {});
}

void CUiproGetImageShareData_Desktop::getShareImageDataSub1() {
    logCall("getShareImageDataSub1", {});
}

void CUiproGetImageShareData_Desktop::getShareImageDataSub2() {
    logCall("getShareImageDataSub2", {});
}

void CUiproGetImageShareData_Desktop::getShareImageDataSub3() {
    logCall("getShareImageDataSub3", {});
}

void CUiproGetImageShareData_Desktop::getShareImageDataSub4() {
    logCall("getShareImageDataSub4", {});
}

void CUiproGetImageShareData_Desktop::getShareImageDataSub5() {
    logCall("getShareImageDataSub5", {});
}

void CUiproGetImageShareData_Desktop::setSpeed(int speed) {
    logCall("setSpeed", {speed});
    // The integer division turns microseconds into whole milliseconds before the floor applies:
    // 2000000 gives 2000, while 40000 gives 40 and is raised to 500.
    m_feed.setInterval(qMax(500, speed / 1000));
}

void CUiproGetImageShareData_Desktop::stopShareImageData() {
    logCall("stopShareImageData", {});
    m_feed.stop();
}
