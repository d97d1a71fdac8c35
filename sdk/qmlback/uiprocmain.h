// UiprocMain: language and panel-link helpers of the interface (uiProc).
//
// Stand-in setting: DESKUI_SIM_LANGUAGE overrides the stored language code.
#pragma once

#include "qmlbackobject.h"

class UiprocMain : public QmlBackObject {
    Q_OBJECT
  public:
    explicit UiprocMain(QObject *parent = nullptr) : QmlBackObject(parent) {}

    // 1 Chinese, 0 English; set by the launcher and by setLanguage.
    static int languageType;
    // The stored language code, "ZH" for Chinese.
    static QString getLanguage();

    Q_INVOKABLE int getLanguageType();
    // Stores the language (1 Chinese, else English) and reloads the shared
    // translator with it.
    Q_INVOKABLE void setLanguage(int type);
    Q_INVOKABLE void initLedConnect(int versionType);
    Q_INVOKABLE int combineTwoByte(int high, int low);

  signals:
    void sigLanguageChanged(int type);
};
