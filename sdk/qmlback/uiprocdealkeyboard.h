// UiprocDealKeyBoard: the front panel's keys, faders, knobs, T-bar and key
// LEDs (uiprocDealKeyBoard).
//
// Panel events arrive as its signals (the command channel raises them); LED
// colours are kept by key number in the model's "buttonColors" map, staged
// colours there too until a send.
#pragma once

#include "qmlbackobject.h"

#include <QVariantList>

class UiprocDealKeyBoard : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;

    // Answers updateButtonInfoList with the LED state.
    Q_INVOKABLE void getButtonColor(int key);
    Q_INVOKABLE void setButtonColorByIndex(int key, const QString &colour);
    // Stages a colour; key 255 with send true sends what is staged.
    Q_INVOKABLE void setButtonColor(int key, int r, int g, int b, bool send = false);
    Q_INVOKABLE void setButtonColorAndTypeByIndex(int key, const QString &colour, int type,
                                                  bool send = false);
    Q_INVOKABLE void setKeyBoardLock(bool on);

  signals:
    // type 1 press, 2 release, 4, 8 and 16 held.
    void updateButtonClick(int key, int type);
    void updateButtonBar(int key, int value);
    void updateTBarValue(int value);
    void updateButtonBarXY(int type, int x, int y);
    // type 1 left, 0 right.
    void updateButtonKnobMenu(int type, int value);
    void updateButtonKnobFocus(int type, int value);
    void updateButtonInfoList(const QVariantList &list);

  private:
    void keep(int key, const QString &colour);
};
