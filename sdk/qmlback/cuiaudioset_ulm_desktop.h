// CUiAudioSet_ULM_Desktop: the audio mixer (uiprocAudio).
//
// Channels 0..10 (HDMI 1-4, media, Bluetooth, MIC1, MIC2, LINE, headphones,
// speaker), buses 0 (monitor) and 1 (program) as nine-bit sets. Every get
// answers with the matching update signal.
#pragma once

#include "qmlbackobject.h"

class CUiAudioSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;

    Q_INVOKABLE void getAudioBarType();
    Q_INVOKABLE void getAudioVolumn(int channel);
    Q_INVOKABLE void setAudioVolumn(int channel, int level);
    Q_INVOKABLE void getAFVOnoff(int channel);
    Q_INVOKABLE void getAudioMixChannel(int bus);
    Q_INVOKABLE void setAudioMixChannel(int bus, int mask, int secondMask);
    Q_INVOKABLE void getAudioOnOff(int channel);
    Q_INVOKABLE void getHDMIOnoff(int output);
    Q_INVOKABLE void getAudioDelay(int port);

  signals:
    void updateAudioVolumn(int channel, int value);
    void updateAudioMixOnOff(int bus, int mask, int secondMask);
    void updateAudioAFVOnOff(int channel, int on);
    void updateAudioOnOff(int channel, int on);
    void updateAudioBarType(int type);
    void updateHDMIOnOff(int output, int on);
    void updateAudioDelay(int port, int ms);
};
