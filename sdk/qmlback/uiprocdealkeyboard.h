// UiprocDealKeyBoard: the front panel's keys, faders, knobs, T-bar and key
// LEDs (uiprocDealKeyBoard).
//
// Panel events arrive as its signals (the command channel raises them). The
// LED state lives in the model by key number: "buttonColors" the colours the
// panel shows, "buttonStaged" colours staged until the next send,
// "buttonTypes" the light type or state last set; "presetColors" the view
// LEDs of the second model. Every LED call is in the call log.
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
    // Colour and light type; without send the colour is staged.
    Q_INVOKABLE void setButtonColorAndTypeByIndex(int key, const QString &colour, int type,
                                                  bool send = false);
    // A light state (E_LED_LIGHT_*) as the device derives it.
    Q_INVOKABLE void setButtonColorByState(int key, int state);
    // The two T-bar end LEDs: on or off.
    Q_INVOKABLE void setButtonColorOpen(int key, bool on);
    // View LEDs of the second model: colour texts and type texts "1" / "0".
    Q_INVOKABLE void setPresetColorTaviByList(const QVariantList &colours,
                                              const QVariantList &types);
    Q_INVOKABLE void setKeyBoardLock(bool on);
    // Key light brightness 0..100 (the display page).
    Q_INVOKABLE void setButtonBrightness(int value);
    Q_INVOKABLE void setKeyBoardStanby(bool on);
    // Function (E_KEY_FUNC_*) of custom key n + 1, from "shortCutKeyFunctions".
    Q_INVOKABLE int getShortCutKeyFunction(int n);
    // E_KEY_SC_FUNCTION or E_KEY_SC_NUMBER.
    Q_INVOKABLE int getShortCutGroupMode();
    // ---- views, cameras, outputs ----
    // false: the custom keys leave the number mode (group mode 0).
    Q_INVOKABLE void setShortcutColorMode(bool numberMode);
    // ---- end views, cameras, outputs ----

    // ---- factory test ----
    // The colours the panel shows as one list: "<key>", "<colour>" pairs
    // after a head of five entries (count, first key, last key, 0, 0).
    Q_INVOKABLE QVariantList getButtonColorByStringList();
    // Sets the colours of such a list (send: at once).
    Q_INVOKABLE void setButtonColorByStringList(const QVariantList &list, bool send);
    // Sends the colours of keys first..last again.
    Q_INVOKABLE void setButtonColorByList(int first, int last, bool send);
    // The LED test: every LED through its colours; answers
    // updateTestButtonFinish when done.
    Q_INVOKABLE void testButtonOnOff();
    Q_INVOKABLE void stopTestButtonOnOff();
    Q_INVOKABLE void testKeyBoardForTavi(bool on);
    Q_INVOKABLE void setButtonColorAndTypeByIndexForTest(int key, const QString &colour, int type);
    // ---- end factory test ----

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
    void updateTestButtonFinish();

  private:
    static void keep(const char *map, int key, const QVariant &value);
    static void sendStaged();
};
