// CUiSystemSet_ULM_Desktop: system settings of the device (uiprocSys).
//
// The launcher makes one for its start-up calls; the QML makes its own. All
// instances share the device model (storelayer, opslayer), so they agree.
//
// Stand-in settings: DESKUI_SIM_SDK_INIT_TIME overrides the stored start-up
// time; DESKUI_SIM_VERSION_TYPE the edition (0 common).
#pragma once

#include "qmlbackobject.h"

#include <QTimer>
#include <QVariant>
#include <QVariantMap>

class CUiSystemSet_ULM_Desktop : public QmlBackLinked {
    Q_OBJECT
  public:
    explicit CUiSystemSet_ULM_Desktop(QObject *parent = nullptr);

    // Seconds the SDK needs to come up; the base of the launcher's wait.
    Q_INVOKABLE int getSDKInitTime();
    Q_INVOKABLE void setSDKInitTime(int seconds);
    Q_INVOKABLE void initNetwork(bool dhcp);
    Q_INVOKABLE void setNetSwitch(bool wired, bool wireless);
    // Answer arrives as sigNetStatus.
    Q_INVOKABLE void getNetStatus();
    // Answer arrives as sigVersionType.
    Q_INVOKABLE void getVersionType();
    Q_INVOKABLE bool isDeviceForNDI();

    // Device settings of the model; each get answers what the last set gave.
    Q_INVOKABLE int getFan();
    // 0..3 levels 1 to 4, 4 automatic.
    Q_INVOKABLE void setFan(int index);
    Q_INVOKABLE int getDisplayBrightness();
    Q_INVOKABLE void setDisplayBrightness(int value);
    Q_INVOKABLE int getKeyBrightness();
    Q_INVOKABLE void setKeyBrightness(int value);
    Q_INVOKABLE int getTbarTop();
    Q_INVOKABLE int getTbarBottom();
    // 1: the second model. DESKUI_SIM_DEV_VERSION overrides the model.
    Q_INVOKABLE int getDevVersion();
    Q_INVOKABLE int getWaitTime();
    Q_INVOKABLE void setWaitTime(int seconds);
    // T-bar calibration: position 0 is the first end, 1 the second; the
    // second answers updateTbarFaderOnoff(type, 1, 1) once the first was
    // taken, else (type, 0xFF, 0xFF).
    Q_INVOKABLE void setTbarFaderOnoff(int type, int position, int on);
    // The audio board's version (model "devVersionFromAudio").
    Q_INVOKABLE int getDevVersionFromAudio();
    // The selected camera's number (1..4), then the four camera addresses.
    Q_INVOKABLE QVariantList getPTZConfig();
    Q_INVOKABLE void setPTZConfig(int selected, const QVariantList &addresses);
    Q_INVOKABLE int getPTZTypeByIndex(int camera);
    Q_INVOKABLE int getPTZFocusByIndex(int camera);
    Q_INVOKABLE int getPGMPTZProtect();
    Q_INVOKABLE void cleanUpdatePath();
    Q_INVOKABLE bool getStandBy();
    Q_INVOKABLE void setStandBy(bool on);
    // What stand-by noted: recordSwitch, streamSwitch (switched off on
    // entering, on again on leaving).
    Q_INVOKABLE QVariantMap getStandByParam();
    Q_INVOKABLE void setStandByParam(const QVariantMap &param);
    Q_INVOKABLE int getPTZSpeedByIndex(int camera);
    // Tracking and humanoid framing of camera 0 or 1 (PTZ edition).
    Q_INVOKABLE bool getPTZTrack(int camera);
    Q_INVOKABLE bool getPTZHumanoidFrame(int camera);
    // Answers showIpAddress with the model's address.
    Q_INVOKABLE void getDeviceIp(bool wired, bool wireless);
    Q_INVOKABLE void getDevRecordTime();
    Q_INVOKABLE void initNtpdService();
    // Answers updateDevTemp with the model's temperature.
    Q_INVOKABLE void getDevTemp();
    Q_INVOKABLE int getUsb2Mode();
    Q_INVOKABLE void setUsb2Mode(int mode);
    Q_INVOKABLE void setDeviceBaseInfoByKey(const QString &key, const QVariant &value);
    // Starts the work-time count: updateSystemWorkTime every second.
    Q_INVOKABLE void startSystemWorkTime();
    // True once after a factory reset.
    Q_INVOKABLE bool checkFactoryReset();
    // Path of the stored picture of view `index`, empty when not stored.
    Q_INVOKABLE QString getSceneImage(int index);
    // Stores the picture of view `index` from a view of the screen; the path
    // of the stored picture becomes the view's.
    Q_INVOKABLE void setSceneImage(int index, QObject *item);
    Q_INVOKABLE QVariantList getUseStreamConfig();
    Q_INVOKABLE void setStreamUseConfig(const QVariantList &list);
    // An update file name from the USB disk (or the online package's name)
    // is taken as a plain file name: empty names and names with a path or
    // control characters are refused and nothing starts.
    Q_INVOKABLE void start_upgrade_software(const QString &file, bool online = false);

    // ---- settings pages: only recorded, the PC is never changed ----
    // Answers sigShowCopyLogFinished.
    Q_INVOKABLE void copyLogToUdisk();
    Q_INVOKABLE bool getSystemTimeAutoSync();
    Q_INVOKABLE void setSystemTimeAutoSync(bool on);
    Q_INVOKABLE void setSystemDate(int year, int month, int day);
    Q_INVOKABLE void setSystemTime(int hour, int minute, int second);
    // 0 "UTC-12" .. 24 "UTC+12"; other indexes are refused.
    Q_INVOKABLE void setTimezone(int index);
    Q_INVOKABLE void setDhcpChanged(bool on);
    // Answers showDhcp.
    Q_INVOKABLE void getNetWorkDhcp();
    // True: cable, false: mobile.
    Q_INVOKABLE bool getNetSwitch();
    Q_INVOKABLE void setNetWork(const QString &ip, const QString &mask, const QString &gateway,
                                bool dhcp);
    Q_INVOKABLE void setFactory();
    Q_INVOKABLE void clearConfigFile();
    Q_INVOKABLE void setFactoryUpdate();
    Q_INVOKABLE void clearSceneImage();
    // True when the USB disk holds an update folder.
    Q_INVOKABLE bool check_is_usb_disk_ok_for_version();
    // Update file names on the USB disk (the model's "udiskUpdateFiles").
    Q_INVOKABLE QVariantList getUpgradeVersionList();
    // ---- end settings pages ----

    // ---- views, cameras, outputs ----
    Q_INVOKABLE int getPTZPortByIndex(int camera);
    Q_INVOKABLE void setPTZPortByIndex(int camera, int port);
    Q_INVOKABLE void setPTZSpeedByIndex(int camera, int speed);
    // 0 VISCA, 3 HTTP.
    Q_INVOKABLE void setPTZTypeByIndex(int camera, int type);
    // 1 auto focus, 0 manual.
    Q_INVOKABLE void setPTZFocusByIndex(int camera, int mode);
    Q_INVOKABLE void setPGMPTZProtect(int on);
    // Deletes the stored picture of view `index` (the view is then empty).
    Q_INVOKABLE void clearSceneImage(int index);
    // The stream addresses of the stream configuration ("streamConfig").
    Q_INVOKABLE QVariantList getStreamConfig();
    // The selected stream addresses, checked against the configuration.
    Q_INVOKABLE QVariantList getUseStreamConfig(bool checked);
    // Answers updateUdiskInfo from "udiskInfo", with an empty total when no
    // disk is present.
    Q_INVOKABLE void getUdiskInfo();
    // Formats the disk: answers updateUdiskFormatFinish.
    Q_INVOKABLE void setUdiskReset();
    // Whether `address` (the cloud service) answers: sigNetStatus from
    // "cloudReachable".
    Q_INVOKABLE void getNetStatus(const QString &address);
    // ---- end views, cameras, outputs ----

  signals:
    void updateNoSystem(int type);
    void updateDeviceInfo(const QVariant &data);
    void showIpAddress(const QString &ip, const QString &mask, const QString &gateway, int type);
    void showMacAddress(const QString &mac);
    void updateDevTemp(double temperature);
    void sigNetStatus(bool up);
    void sigVersionType(int type);
    void updateSystemWorkTime(int seconds, const QString &time);
    // ---- views, cameras, outputs ----
    // Disk size, used and free space, recordable time, minutes left, percent
    // used.
    void updateUdiskInfo(const QString &total, const QString &used, const QString &left,
                         const QString &time, int minutesLeft, int percent);
    void updateUdiskFormatFinish();
    // ---- end views, cameras, outputs ----
    void updateTbarFaderOnoff(int type, int position, int on);
    // Settings pages.
    void sigShowCopyLogFinished();
    void showDhcp(bool on);

  private:
    QTimer m_workTime;
    int m_workSeconds = 0;
};
