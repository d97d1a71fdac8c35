// The back-end objects whose calls no screen built so far makes: their
// constants and signals only. A screen that calls one moves it into a file
// of its own, as the other objects have.
#pragma once

#include "qmlbackobject.h"

class UiprocVideoSet : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;
    enum LoopType { E_LOOP_ALL, E_LOOP_ONE, E_LOOP_NO };
    Q_ENUM(LoopType)
};

class UiprocAudioPlay : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;
    enum PlayState { E_STATE_STOP, E_STATE_PLAYING, E_STATE_PAUSE };
    Q_ENUM(PlayState)
    enum LoopType { E_LOOP_ALL, E_LOOP_ONE, E_LOOP_NO };
    Q_ENUM(LoopType)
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
