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

    // ---- settings pages: Bluetooth and the factory reset ----
    // Answers updateBlutToothSwitch.
    Q_INVOKABLE void getBlueToothSwitch();
    Q_INVOKABLE void setBlueToothSwitch(int on);
    Q_INVOKABLE void setBlutToothPairing(int on);
    // Answers updateBlueToothDevName with the module's name.
    Q_INVOKABLE void sendBlutToothName(int request);
    Q_INVOKABLE void deleteAllAudioEffects();
    // Media pages: the USB disk's songs (or sound effects): the count, -1
    // without the folder; the files follow as sigFileInfo. A song's length
    // in ms (the model's "mediaDurations", else 60 s).
    Q_INVOKABLE int getAudioEffectFileList(bool effect);
    Q_INVOKABLE int getFileDuration(const QString &name);
    // Factory test: headphones (9) and speaker (10) on or off.
    Q_INVOKABLE void setAudioOnOff(int channel, bool on);
    // ---- end settings pages ----

  signals:
    void updateAudioVolumn(int channel, int value);
    void updateAudioMixOnOff(int bus, int mask, int secondMask);
    void updateAudioAFVOnOff(int channel, int on);
    void updateAudioOnOff(int channel, int on);
    void updateAudioBarType(int type);
    void updateHDMIOnOff(int output, int on);
    void updateAudioDelay(int port, int ms);
    // Settings pages.
    void updateBlutToothSwitch(int on);
    void updateBlueToothDevName(const QString &name);
    void sigFileInfo(const QString &file);
    void sigFileInfoFinish(int count);
};
