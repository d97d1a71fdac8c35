// CUiproGetImageShareData_Desktop: the live picture feed
// (uiprocGetImageShareData).
//
// Once the feed is started, each "CodeImage" holder gets a new frame at the
// set speed (microseconds between frames, at least 500 ms here, so the
// stand-in's drawn pictures cost little), until the feed is stopped.
#pragma once

#include "qmlbackobject.h"

#include <QTimer>

class CUiproGetImageShareData_Desktop : public QmlBackObject {
    Q_OBJECT
  public:
    explicit CUiproGetImageShareData_Desktop(QObject *parent = nullptr);

    Q_INVOKABLE void getShareImageAllData();
    Q_INVOKABLE void getShareImageData();
    Q_INVOKABLE void getShareImageDataSub();
    Q_INVOKABLE void getShareImageDataSub1();
    Q_INVOKABLE void getShareImageDataSub2();
    Q_INVOKABLE void getShareImageDataSub3();
    Q_INVOKABLE void getShareImageDataSub4();
    Q_INVOKABLE void getShareImageDataSub5();
    Q_INVOKABLE void setSpeed(int speed);
    Q_INVOKABLE void stopShareImageData();

  private:
    QTimer m_feed;
};
