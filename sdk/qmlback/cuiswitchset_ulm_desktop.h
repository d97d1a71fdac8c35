// CUiSwitchSet_ULM_Desktop: windows, layers, layouts and takes (uiprocSwitch).
//
// The model: inputs of windows A and B on preview and program, the selected
// preview window, the layout (PIP) mode, the layer list the interface keeps,
// the T-bar position. A change answers with the window state
// (updatePstOrPgmPort) as the device does after each change.
#pragma once

#include "qmlbackobject.h"

#include <QStringList>
#include <QVariantList>

class CUiSwitchSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;

    Q_INVOKABLE int getPIPmodelConfig();
    Q_INVOKABLE void setPIPmodelConfig(int mode);
    // Six texts "0", "1" or "2", by layer index.
    Q_INVOKABLE QStringList getLayerConfig();
    Q_INVOKABLE void setLayerConfig(const QVariantList &layers);
    Q_INVOKABLE void setPIPLayer(int window);
    Q_INVOKABLE int getPIPLayer();
    // Answers updatePIPModel.
    Q_INVOKABLE void getPIPmodel();
    // Mode 16 A only, 17 B only, 18 both, 19 none, others both.
    Q_INVOKABLE void setPIPmodel(int mode, bool fast = false);
    Q_INVOKABLE void setSwitchMode(int mode, int type);
    // Answers uiprocDealKeyBoard.updateTBarValue.
    Q_INVOKABLE void getTBarValue();
    Q_INVOKABLE void setRecordTimeStart(int state, int what);
    // Answers updatePstOrPgmPort.
    Q_INVOKABLE void getLayerABInputInfo();
    // The selected preview window's input; with transition mode 0 its
    // program input too.
    Q_INVOKABLE void setPstInputInfo(int channel, int input);

  signals:
    void updatePstOrPgmPort(int pstA, int pstB, int pgmA, int pgmB, int currentPst, int currentPgm,
                            bool pgmAOpen, bool pgmBOpen, int pstPIP, int pgmPIP);
    void updatePIPModel(int mode);
    void updatePIPOnOff(int index, bool on);
    void updateSetPIPModelFinish(int mode);
    void updateSetPstInputInfoFinish(int channel, int index);
    void updateSwitchMode();
    void updateCurrentLayerFull(bool aFull, bool bFull);

  private:
    void answerPorts();
};
