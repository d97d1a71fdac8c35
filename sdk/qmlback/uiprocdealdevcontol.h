// UiprocDealDevContol: scenes of outside devices that the custom keys call
// (uiprocDealDevContol).
#pragma once

#include "qmlbackobject.h"

class UiprocDealDevContol : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;

    // Runs outside-device scene `function` (E_KEY_FUNC_DEV..E_KEY_FUNC_DEV_C4_S16).
    Q_INVOKABLE void changeScene(int function);
};
