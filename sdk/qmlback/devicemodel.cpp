// State of the stand-in device and its factory defaults.
#include "devicemodel.h"

#include "storelayer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMap>

namespace devmodel {
namespace {

QVariantList repeat(const QVariant &v, int n) {
    QVariantList out;
    for (int i = 0; i < n; ++i) out << v;
    return out;
}

QVariantMap layerRecord(int x, int y, int w, int h, int on, int sel, int port) {
    return QVariantMap{{"cropX", 0},  {"cropY", 0},      {"cropW", 1920}, {"cropH", 1080},
                       {"scaleX", x}, {"scaleY", y},     {"scaleW", w},   {"scaleH", h},
                       {"onOff", on}, {"selIndex", sel}, {"inPort", port}};
}

// The nine source rows of video follows audio: MIC1, MIC2, LINE, BT,
// HDMI1..4, MEDIA by their audio channels.
QVariantList vfaRows() {
    QVariantList rows;
    const int channels[] = {6, 7, 8, 5, 0, 1, 2, 3, 4};
    for (int i = 0; i < 9; ++i)
        rows << QVariantMap{{"audioInputIndex", channels[i]},
                            {"audioAvalidLevel", 30},
                            {"viewIndex", i},
                            {"itemEnable", 0}};
    return rows;
}

// What a fresh device answers. Keys are grouped by the object that owns them.
const QMap<QString, QVariant> &defaults() {
    static const QMap<QString, QVariant> table = {
        // uiprocSys
        {"fan", 0},
        {"displayBrightness", 80},
        {"keyBrightness", 80},
        {"tbarTop", 1024},
        {"tbarBottom", 0},
        {"devVersion", 0},
        {"waitTime", 15},
        // Selected camera number, then the four camera addresses.
        {"ptzConfig", QVariantList{1, "192.168.0.1", "192.168.0.2", "192.168.0.3", "192.168.0.4"}},
        {"ptzType", repeat(0, 4)},
        {"ptzFocus", repeat(0, 4)},
        {"ptzSpeed", repeat(17, 4)},
        {"pgmPtzProtect", 0},
        {"standBy", false},
        {"standByParam", QVariantMap{{"recordSwitch", false}, {"streamSwitch", false}}},
        {"ptzTrack", repeat(false, 2)},
        {"ptzHumanoidFrame", repeat(false, 2)},
        {"devTemp", 45.0},
        {"usb2Mode", 0},
        {"factoryReset", false},
        {"sceneImages", repeat(QString(), 16)},
        {"deviceIp", "192.168.5.98"},
        {"deviceMask", "255.255.255.0"},
        {"deviceGateway", "192.168.5.1"},
        {"deviceMac", "02:00:5e:10:00:01"},
        {"serialNumber", "SIM000001"},
        {"streamUseConfig", QVariantList()},
        {"deviceBaseInfo", QVariantMap()},
        {"updateFiles", QVariantList()},
        // ---- settings pages (uiprocSys, uiprocAudio, uiprocAnswerWeb,
        // uiprocLedSet): only recorded, the PC is never changed.
        {"timeAutoSync", false},
        {"timezone", 12},
        {"netDhcp", false},
        {"netCable", true},
        {"udiskUpdateFiles", QVariantList()},
        {"upgradeStarted", ""},
        {"onlineVersion", ""},
        {"blueToothSwitch", 0},
        {"blueToothPairing", 0},
        {"blueToothName", "vexa-kvr"},
        {"ledMaker", 1},
        {"ledSendCard", 0},
        {"ledPort", 0},
        {"ledBrightness", 128},
        {"ledRecords", repeat(QVariantMap{{"ethIndex", 0},
                                          {"connectType", 0},
                                          {"cabinetWidth", 128},
                                          {"cabinetHeight", 128},
                                          {"cabinetCol", 4},
                                          {"cabinetRow", 4},
                                          {"xOffset", 0},
                                          {"yOffset", 0}},
                              4)},
        // ---- end settings pages ----
        // ---- media pages: USB files by kind (songs and sound effects with
        // the audio page's), the slots by kind, NDI sources, players, replay.
        {"udiskBackgroundFiles", QVariantList()},
        {"udiskLogoFiles", QVariantList()},
        {"udiskOverlayFiles", QVariantList()},
        {"udiskVideoFiles", QVariantList()},
        {"materialSlots", QVariantMap()},
        {"ndiSources", QVariantList()},
        {"mediaDurations", QVariantMap()},
        {"imageSizes", QVariantMap()},
        {"videoLoopType", 0},
        {"audioPlaying", false},
        {"audioFileVolume", 20},
        {"mediaFileVolume", 20},
        {"playBackEnable", false},
        {"playBackStarting", false},
        {"playBackTime", 10},
        {"playBackSpeed", 3},
        // ---- end media pages ----
        // ---- views, cameras, outputs (uiprocSys) ----
        // Camera ports; the view pictures' paths are in "sceneImages".
        {"ptzPort", repeat(1259, 4)},
        // Stream addresses of the stream configuration on the USB disk.
        {"streamConfig", QVariantList()},
        // What the USB disk holds (texts as the device shows them).
        {"udiskInfo", QVariantMap{{"total", "29.8G"},
                                  {"used", "12.1G"},
                                  {"left", "17.7G"},
                                  {"time", "00:00:00"},
                                  {"minutes", 540},
                                  {"percent", 40}}},
        // Whether the cloud service answers.
        {"cloudReachable", false},
        // The cloud account the device is bound to (0: not bound).
        {"cloudUserId", 0},
        // ---- end views, cameras, outputs (uiprocSys) ----
        // T-bar calibration: the first end taken (1); the audio board's version.
        {"tbarCalibration", 0},
        {"devVersionFromAudio", 0},
        // uiprocMcu
        {"mcuVersion", "1.0.0"},
        {"fpgaVersion", "1.0.0"},
        // uiprocSwitch: layer list by layer index (text, still, logo, B, A,
        // background), window inputs and program state, layout modes.
        {"layerConfig", QVariantList{"0", "0", "0", "1", "2", "0"}},
        {"pstA", 0},
        {"pstB", 1},
        {"pgmA", 0},
        {"pgmB", 1},
        {"currentPst", 0},
        {"currentPgm", 0},
        {"pgmAOpen", true},
        {"pgmBOpen", false},
        {"pipMode", 18},
        {"pipModelConfig", 0},
        {"pipLayer", 0},
        {"tbarValue", 0},
        // uiprocOutput
        {"outputFormat", "1920x1080@60"},
        {"steamParam", QVariantMap{{"birate", 2048}, {"rotation", 0}}},
        {"streamBindUrl", ""},
        // ---- views, cameras, outputs (uiprocOutput) ----
        // Source channel by output type (0 program, 1 multiview) and the
        // HDMI (1) / DVI (0) switch of each.
        {"outputLayer", QVariantList{1, 0}},
        // ms from a new output format to its finish signal; negative: never.
        {"outputFormatFinishMs", 1000},
        {"deOutputType", repeat(1, 2)},
        {"streamBindInfo", QVariantMap()},
        {"ndiPushParams",
         QVariantMap{{"state", false}, {"gop", 30}, {"bps", 8192}, {"isH265", false}}},
        // ---- end views, cameras, outputs (uiprocOutput) ----
        // uiprocTrans: mode, time in tenths of a second, stored copies (-1 none).
        {"workMode", 0},
        {"effectTime", 10},
        {"effectModeConfig", -1},
        {"effectTimeConfig", -1},
        // The transition effect (its picture number).
        {"effectMode", 0},
        // uiprocScene: parameter records by layer index, scene loop.
        {"layerParams",
         QVariantList{layerRecord(0, 0, 0, 0, 0, 0, 0), layerRecord(0, 0, 0, 0, 0, 0, 0),
                      layerRecord(0, 0, 0, 0, 0, 0, 0), layerRecord(960, 540, 960, 540, 0, 0, 1),
                      layerRecord(0, 0, 1920, 1080, 1, 0, 0), layerRecord(0, 0, 0, 0, 0, 0, 0)}},
        {"sceneControlTime", 10},
        {"sceneControlOnOff", false},
        // ---- views, cameras, outputs (uiprocScene) ----
        // Video follows audio: the switch, the two times (ms), the views of
        // the silent and the concurrent cases; nine source rows.
        {"vfaBaseInfo", QVariantMap{{"vfaOnoff", 0},
                                    {"stableTime", 2000},
                                    {"maintainTime", 3000},
                                    {"silenceView", 0},
                                    {"silenceViewEnable", 0},
                                    {"commonView", 1},
                                    {"commonViewEnable", 0}}},
        {"vfaItems", vfaRows()},
        // ---- end views, cameras, outputs (uiprocScene) ----
        // uiprocCommu
        {"currSceneIndex", 0},
        {"dskPara", "0-0-0-0-144-1-176-0-200-0"},
        {"dskOnOff", 0},
        // Tally value by camera.
        {"cameraTally", repeat(0, 4)},
        // ---- views, cameras, outputs (uiprocCommu) ----
        // The camera last named by setCameraIndex; preset pictures by
        // "<camera number>-<preset>"; view tallies by preset; the addresses
        // a camera search finds.
        {"cameraIndex", 0},
        {"ptzPresetImages", QVariantMap()},
        {"cameraViewTally", QVariantMap()},
        {"ptzSearchFound", QVariantList()},
        // ---- end views, cameras, outputs (uiprocCommu) ----
        // uiprocAudio: levels by channel 0..10, bus masks, switches.
        {"audioBarType", 0},
        {"audioVolumn", QVariantList{100, 80, 60, 40, 20, 20, 40, 0, 0, 0, 0}},
        {"afv", repeat(0, 4)},
        {"audioMix", QVariantList{QVariantList{0, 0}, QVariantList{0x0F, 0}}},
        {"audioOnOff", repeat(1, 11)},
        {"hdmiOnoff", repeat(1, 2)},
        {"audioDelay", repeat(0, 6)},
        // The two delay ports' sources; a fixed meter reading (empty: the
        // meters move); sound-effect slots 1..16 and the current one; the
        // analog inputs' types and gain codes by channel.
        {"audioDelayChannel", QVariantList{6, 0}},
        {"volumeActive", QVariantList()},
        {"audioEffects",
         QVariantList{"Cheer.mp3", "Caw.mp3", "Dindin.mp3", "Airhorn.mp3", "Kiss.mp3", "Pubg.mp3",
                      "Tromvone.mp3", "Laughter.mp3", "", "", "", "", "", "", "", ""}},
        {"audioEffectIndex", 1},
        {"analogType", QVariantList{0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0}},
        {"analogDb", repeat(0, 11)},
        // File names on the USB disk's sound-effect and song folders.
        {"udiskEffectFiles", QVariantList()},
        {"udiskSongFiles", QVariantList()},
        // uiprocDealSdk
        {"streamEnable", false},
        {"recordEnable", false},
        {"udiskExist", false},
        {"udiskEnough", false},
        {"sdkVersion", "sim-1.0"},
        {"rtmpAverageBps", 256},
        // ---- views, cameras, outputs (uiprocDealSdk, uiprocDealStream) ----
        {"usb2UvcOri", 1},
        {"ndiPushing", false},
        // State of each selected stream address (2 connected), and how many
        // addresses the stream was given.
        {"streamStates", repeat(0, 4)},
        {"streamUrlCount", 0},
        // ---- end views, cameras, outputs (uiprocDealSdk, uiprocDealStream) ----
        // Length of an audio file in ms; the sound effect playing.
        {"audioFileDuration", 1500},
        {"audioEffectPlaying", ""},
        // uiprocDealStream, uiprocDealRecord: seconds of the running times.
        {"streamSeconds", 0},
        {"recordSeconds", 0},
        // uiprocDealKeyBoard: LED colour texts and light types by key number,
        // the view LEDs, and the custom keys' functions by key (0 none).
        {"buttonColors", QVariantMap()},
        {"buttonStaged", QVariantMap()},
        {"buttonTypes", QVariantMap()},
        {"presetColors", QVariantMap()},
        {"keyBoardLock", false},
        {"keyBoardStanby", false},
        {"shortCutKeyFunctions", repeat(0, 10)},
        {"shortCutGroupMode", 0},
        // uiprocInput: selected picture per kind (1-based, 0 none).
        {"signalSource", QVariantMap{{"mediaIndex", 9},
                                     {"cpation", ""},
                                     {"background", ""},
                                     {"logo", ""},
                                     {"audio", ""},
                                     {"video1", ""}}},
        // F-key light states of the eight pictures, by layer index: 0 no file
        // (the picture cannot be chosen), 3 a file.
        {"signalLightStates", repeat(QVariantList{3, 3, 3, 0, 0, 0, 0, 0}, 6)},
        {"backupSignal", 0},
        // Format texts of the inputs (HDMI 1-4, media); colour adjustment of
        // HDMI 1-4.
        {"inputFormats", repeat("1920x1080@60", 5)},
        {"inputProperty", repeat(QVariantMap{{"brightness", 50},
                                             {"saturation", 50},
                                             {"contrast", 50},
                                             {"r", 128},
                                             {"g", 128},
                                             {"b", 128},
                                             {"colorOnOff", 0}},
                                 4)},
        // uiprocOutput: test-pattern mode by output.
        {"outputTPMode", repeat(0, 2)},
        // uiprocPublic
        {"safeSingleBgIndex", -1},
        // Where the USB disk's material folders are.
        {"udiskRoot", "/media/udisk/vexa-kvr"},
    };
    return table;
}

std::string storeKey(const QString &key) {
    return "model." + key.toStdString();
}

} // namespace

QString toJson(const QVariant &value) {
    const QJsonArray wrap{QJsonValue::fromVariant(value)};
    const QByteArray doc = QJsonDocument(wrap).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(doc.mid(1, doc.size() - 2));
}

QVariant get(const QString &key) {
    if (storelayer::has(storeKey(key))) {
        const QByteArray text =
            "[" + QByteArray::fromStdString(storelayer::getString(storeKey(key), "null")) + "]";
        const QJsonDocument doc = QJsonDocument::fromJson(text);
        if (doc.isArray() && doc.array().size() == 1) return doc.array().at(0).toVariant();
    }
    return defaults().value(key);
}

int getInt(const QString &key) {
    return get(key).toInt();
}

QString getString(const QString &key) {
    return get(key).toString();
}

QVariantList getList(const QString &key) {
    return get(key).toList();
}

QVariantMap getMap(const QString &key) {
    return get(key).toMap();
}

void set(const QString &key, const QVariant &value) {
    storelayer::setString(storeKey(key), toJson(value).toStdString());
}

QVariant at(const QString &key, int index) {
    const QVariantList list = getList(key);
    return index >= 0 && index < list.size() ? list.at(index) : QVariant(0);
}

void setAt(const QString &key, int index, const QVariant &value) {
    if (index < 0 || index > 1024) return;
    QVariantList list = getList(key);
    while (list.size() <= index) list << 0;
    list[index] = value;
    set(key, list);
}

bool setJson(const QString &key, const QString &json) {
    const QJsonDocument doc = QJsonDocument::fromJson(("[" + json + "]").toUtf8());
    if (!doc.isArray() || doc.array().size() != 1) return false;
    set(key, doc.array().at(0).toVariant());
    return true;
}

QStringList keys() {
    return defaults().keys();
}

} // namespace devmodel
