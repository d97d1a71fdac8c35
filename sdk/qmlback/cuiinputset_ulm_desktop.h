// CUiInputSet_ULM_Desktop: inputs and picture sources (uiprocInput).
#pragma once

#include "qmlbackobject.h"

#include <QVariantMap>

class CUiInputSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;

    // Notes the selected picture (1-based) of a signal kind, and its file.
    Q_INVOKABLE void setSignalSource(int kind, int index, const QString &path = QString());
    // Fields: mediaIndex, cpation (still file), background, logo, audio, video1.
    Q_INVOKABLE QVariantMap getSignalSource(int kind);
    Q_INVOKABLE void setSignalStill(int index, const QString &path);

  signals:
    void updateInputFormat(int format, int port);
    void sigMsgBgUrlEmpty();
};
