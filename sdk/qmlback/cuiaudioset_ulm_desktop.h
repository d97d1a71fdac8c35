// CUiAudioSet_ULM_Desktop: the audio mixer (uiprocAudio).
//
// Channels 0..10 (HDMI 1-4, media, Bluetooth, MIC1, MIC2, LINE, headphones,
// speaker), buses 0 (monitor) and 1 (program) as nine-bit sets. Every get
// answers with the matching update signal.
//
// The level meters move: each reading gives every channel a level that
// swings with its fader, unless the model's "volumeActive" holds a fixed
// reading (22 values, 0 full scale to 60 below).
#pragma once

#include "qmlbackobject.h"

#include <QVariantList>
#include <QVariantMap>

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
    // ---- the audio page ----
    Q_INVOKABLE void setAFVOnoff(int channel, int on);
    Q_INVOKABLE void setAudioOnOff(int channel, int on);
    // 1: the fourth HDMI fader drives channel 4.
    Q_INVOKABLE void setAudioBarType(int type);
    // Answers updateVolumeActive: left and right of each meter.
    Q_INVOKABLE void getVolumeActive();
    Q_INVOKABLE void setAudioDelay(int port, int ms);
    Q_INVOKABLE void setAudioDelayChannel(int port, int channel);
    Q_INVOKABLE void getAudioDelayChannel(int port);
    // Fields effect1..effect16 (file paths, "" free) and effectIndex (the
    // current slot, from 1).
    Q_INVOKABLE QVariantMap getAllAudioEffects();
    Q_INVOKABLE void setAudioEffect(int slot, const QString &path);
    Q_INVOKABLE void setCurrentEffect(int slot, const QString &file);
    // What the device did with an audio key, read back: type 0 audio
    // follows video of HDMI `index` and the program bus, 1 the on state of
    // channel `index`, 2 the on states of the headphones and the speaker.
    Q_INVOKABLE void getBtnRefresh(int type, int channel, int index);
    // Analog inputs 6, 7, 8: type (0 instrument, 1 dynamic, 2 condenser,
    // 3 line-in) and gain code.
    Q_INVOKABLE void setAnalogType(int channel, int type);
    Q_INVOKABLE void getAnalogType(int channel);
    Q_INVOKABLE void setAnalogDb(int channel, int code);
    Q_INVOKABLE void getAnalogDb(int channel);
    // Sound-effect (or song) files on the USB disk: the count, -1 without a
    // disk; the files follow one by one (sigFileInfo, full paths), then
    // sigFileInfoFinish.
    Q_INVOKABLE int getAudioEffectFileList(bool isEffect);

    // ---- settings pages: Bluetooth and the factory reset ----
    // Answers updateBlutToothSwitch.
    Q_INVOKABLE void getBlueToothSwitch();
    Q_INVOKABLE void setBlueToothSwitch(int on);
    Q_INVOKABLE void setBlutToothPairing(int on);
    // Answers updateBlueToothDevName with the module's name.
    Q_INVOKABLE void sendBlutToothName(int request);
    Q_INVOKABLE void deleteAllAudioEffects();
    // Media pages: a song's length in ms (the model's "mediaDurations", else
    // 60 s).
    Q_INVOKABLE int getFileDuration(const QString &name);
    // ---- end settings pages ----

  signals:
    void updateAudioVolumn(int channel, int value);
    void updateAudioMixOnOff(int bus, int mask, int secondMask);
    void updateAudioAFVOnOff(int channel, int on);
    void updateAudioOnOff(int channel, int on);
    void updateAudioBarType(int type);
    void updateHDMIOnOff(int output, int on);
    void updateAudioDelay(int port, int ms);
    void updateAudioDelayChannel(int port, int channel);
    void updateVolumeActive(const QVariantList &list);
    void updateAnalogType(int channel, int type);
    void updateAnalogTypeFin(int channel);
    void updateAnalogDb(int channel, int code);
    // Settings pages.
    void updateBlutToothSwitch(int on);
    void updateBlueToothDevName(const QString &name);
    void sigFileInfo(const QString &file);
    void sigFileInfoFinish(int count);
};
