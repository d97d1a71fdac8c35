// UiprocDealStream: stream addresses and time (uiprocDealStream).
#pragma once

#include "qmlbackobject.h"

#include <QVariantList>

class UiprocDealStream : public QmlBackObject {
    Q_OBJECT
  public:
    using QmlBackObject::QmlBackObject;

    Q_INVOKABLE void setStreamUrlList(const QVariantList &list);
};
