// The stand-in outside libraries: the answers they give must agree with the
// calls made before, arrive the way the device delivers them, and be visible
// in the call log that the program tests read.
#include "cglobal_ulm_desktop.h"
#include "cuisystemset_ulm_desktop.h"
#include "opslayer.h"
#include "qmlbackobject.h"
#include "qmlbacksim.h"
#include "qrcodemaker.h"
#include "simcommand.h"
#include "uiprocdealstream.h"
#include "uiprocenum.h"
#include "devicemodel.h"
#include "storelayer.h"
#include "uiobjects.h"
#include "uiprocimageshow.h"
#include "unitkit.h"
#include "zentarc_live_sdk.h"
#include "zentarc_live_sdk_sim.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdlib>

class TestSdk : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_dir;
    QString m_logPath;

    QStringList fileLog() const {
        QFile f(m_logPath);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList out;
        for (const QByteArray &l : f.readAll().split('\n')) {
            if (l.isEmpty()) continue;
            // "sim: <ms> <call>"
            QList<QByteArray> parts = l.split(' ');
            out << QString::fromUtf8(parts.mid(2).join(' '));
        }
        return out;
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_logPath = m_dir.filePath("calls.log");
        // Read by the libraries at first use, which is after this point.
        qputenv("DESKUI_SIM_CALL_LOG", m_logPath.toUtf8());
        qputenv("DESKUI_SIM_STORE", m_dir.filePath("store.txt").toUtf8());
    }

    void init() {
        QmlBackSim::clearCallLog();
        storelayer::reset();
        opslayer::reset();
    }

    // The in-process log and the file log hold the same lines in call order.
    void callLogInMemoryAndFile() {
        zentarc_live_sdk_init();
        zentarc_live_sdk_qt_display_set_mode_crop_pvw_image(2);
        zentarc_live_sdk_enable_save_pvw_to_jpeg_file(true);
        const QStringList expected = {
            "zentarc_live_sdk_init()",
            "zentarc_live_sdk_qt_display_set_mode_crop_pvw_image(2)",
            "zentarc_live_sdk_enable_save_pvw_to_jpeg_file(true)",
        };
        QCOMPARE(QmlBackSim::callLog(), expected);
        QCOMPARE(fileLog().mid(fileLog().size() - 3), expected);
        QCOMPARE(zentarc_live_sdk_sim_crop_mode(), 2);
        QVERIFY(zentarc_live_sdk_sim_save_pvw_jpeg());
    }

    // ---- views, cameras, outputs ----
    // Stream keys never reach the call log in the clear; other texts are
    // logged as they are.
    void streamKeysMaskedInLog_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("long key") << "rtmp://a.example/live/abcdefghijk"
                                  << "rtmp://a.example/live/*******hijk";
        QTest::newRow("short key") << "rtmps://a.example/live/k2"
                                   << "rtmps://a.example/live/**";
        QTest::newRow("trailing slash") << "rtmp://a.example/live/key12345/"
                                        << "rtmp://a.example/live/********/";
        QTest::newRow("one path part") << "rtmp://a.example/live"
                                       << "rtmp://a.example/live";
        QTest::newRow("query values") << "srt://h.example:9000?streamid=secret1234&latency=20"
                                      << "srt://h.example:9000?streamid=******1234&latency=**";
        QTest::newRow("password") << "rtsp://user:pass@h.example/a/b"
                                  << "rtsp://user:****@h.example/a/*";
        QTest::newRow("other scheme") << "https://cloud.example/a/b"
                                      << "https://cloud.example/a/b";
        QTest::newRow("plain text") << "192.168.0.1"
                                    << "192.168.0.1";
    }
    void streamKeysMaskedInLog() {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QCOMPARE(qmlbackFormat(text), "\"" + logged + "\"");
        QmlBackSim::clearCallLog();
        UiprocDealStream stream;
        stream.setStreamUrlList({text});
        QCOMPARE(QmlBackSim::callLog(),
                 QStringList{"UiprocDealStream::setStreamUrlList([\"" + logged + "\"])"});
    }
    // ---- end views, cameras, outputs ----

    void hdmiOutputModel_data() {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<bool>("after500ms");
        QTest::newRow("unset: connected at once") << QByteArray() << true << true;
        QTest::newRow("0: connected at once") << QByteArray("0") << true << true;
        QTest::newRow("300 ms: later") << QByteArray("300") << false << true;
        QTest::newRow("negative: never") << QByteArray("-1") << false << false;
        QTest::newRow("unreadable: at once") << QByteArray("soon") << true << true;
    }
    void hdmiOutputModel() {
        QFETCH(QByteArray, setting);
        QFETCH(bool, atOnce);
        QFETCH(bool, after500ms);
        if (setting.isNull())
            qunsetenv("DESKUI_SIM_HDMI_CONNECT_AFTER_MS");
        else
            qputenv("DESKUI_SIM_HDMI_CONNECT_AFTER_MS", setting);
        zentarc_live_sdk_init();
        QCOMPARE(zentarc_live_sdk_hdmiout_is_connect(), atOnce);
        QTest::qWait(500);
        QCOMPARE(zentarc_live_sdk_hdmiout_is_connect(), after500ms);
        QCOMPARE(zentarc_live_sdk_sim_hdmiout_queries(), 2);
        qunsetenv("DESKUI_SIM_HDMI_CONNECT_AFTER_MS");
    }

    // A stored start-up time survives in the store file; the setting of the
    // stand-in overrides it.
    void sdkInitTimeIsPersisted() {
        CUiSystemSet_ULM_Desktop sys;
        QCOMPARE(sys.getSDKInitTime(), 0);
        sys.setSDKInitTime(8);
        QCOMPARE(sys.getSDKInitTime(), 8);
        QFile f(m_dir.filePath("store.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("SDKInitTime=8\n"));
        storelayer::reset(); // forget memory only; the next read sees the file again
        qputenv("DESKUI_SIM_SDK_INIT_TIME", "-11");
        QCOMPARE(sys.getSDKInitTime(), -11);
        qputenv("DESKUI_SIM_SDK_INIT_TIME", "99999999999999999999");
        QCOMPARE(sys.getSDKInitTime(), 0); // unreadable: the stored value (memory was reset)
        qunsetenv("DESKUI_SIM_SDK_INIT_TIME");
    }

    // Answers come as signals after the call has returned, on the GUI thread,
    // and say what the earlier calls made of the device.
    void answersAreQueuedSignals() {
        CUiSystemSet_ULM_Desktop sys;
        QSignalSpy net(&sys, &CUiSystemSet_ULM_Desktop::sigNetStatus);
        QThread *answerThread = nullptr;
        connect(&sys, &CUiSystemSet_ULM_Desktop::sigNetStatus, this,
                [&answerThread] { answerThread = QThread::currentThread(); });
        sys.getNetStatus();
        QCOMPARE(net.count(), 0);
        QVERIFY(net.wait(1000));
        QCOMPARE(net.takeFirst().at(0).toBool(), false);
        QCOMPARE(answerThread, qApp->thread());

        sys.initNetwork(false);
        sys.setNetSwitch(true, true);
        sys.getNetStatus();
        QVERIFY(net.wait(1000));
        QCOMPARE(net.takeFirst().at(0).toBool(), true);
        QVERIFY(!opslayer::netState().dhcp);

        QSignalSpy version(&sys, &CUiSystemSet_ULM_Desktop::sigVersionType);
        qputenv("DESKUI_SIM_VERSION_TYPE", "3");
        sys.getVersionType();
        QCOMPARE(version.count(), 0);
        QVERIFY(version.wait(1000));
        QCOMPARE(version.takeFirst().at(0).toInt(), 3);
        qunsetenv("DESKUI_SIM_VERSION_TYPE");
    }

    // Tests raise any signal of any live object, converted to its types.
    void raiseSignals() {
        CUiSwitchSet_ULM_Desktop sw;
        UiprocScene scene;
        QSignalSpy port(&sw, &CUiSwitchSet_ULM_Desktop::updatePstOrPgmPort);
        QSignalSpy info(&scene, &UiprocScene::sigLayerInfo);
        QVariantList args = {1, 2, 3, 4, 0, 1, true, false, 18, 19};
        QCOMPARE(QmlBackSim::raise("CUiSwitchSet_ULM_Desktop", "updatePstOrPgmPort", args), 1);
        QVariantMap layer{{"selIndex", 2}, {"onOff", 1}};
        QCOMPARE(QmlBackSim::raise("UiprocScene", "sigLayerInfo", {5, layer}), 1);
        QCOMPARE(port.count(), 0); // queued, not synchronous
        QVERIFY(port.wait(1000));
        QCOMPARE(port.first().at(3).toInt(), 4);
        QCOMPARE(port.first().at(6).toBool(), true);
        QCOMPARE(port.first().at(9).toInt(), 19);
        QTRY_COMPARE(info.count(), 1);
        QCOMPARE(info.first().at(1).toMap().value("selIndex").toInt(), 2);

        // Wrong name, wrong argument count, no such object: nothing raised.
        QCOMPARE(QmlBackSim::raise("CUiSwitchSet_ULM_Desktop", "noSuchSignal", {}), 0);
        QCOMPARE(QmlBackSim::raise("CUiSwitchSet_ULM_Desktop", "updatePIPModel", {1, 2}), 0);
        QCOMPARE(QmlBackSim::raise("CUiAudioSet_ULM_Desktop", "updateAudioBarType", {1}), 0);
        { CUiAudioSet_ULM_Desktop gone; }
        QCOMPARE(QmlBackSim::raise("CUiAudioSet_ULM_Desktop", "updateAudioBarType", {1}), 0);
    }

    void imageShowProviders() {
        UiprocImageShow show;
        const QList<CodeImageProvider *> providers = {
            show.allMainCodeImg, show.mainCodeImg, show.subCodeImg,
            show.sub1CodeImg,    show.sub2CodeImg, show.sub3CodeImg,
            show.sub4CodeImg,    show.sub5CodeImg, show.sub6CodeImg};
        const QStringList names = {"MyAllMainCodeImg", "MyMainCodeImg", "MySubCodeImg",
                                   "MySub1CodeImg",    "MySub2CodeImg", "MySub3CodeImg",
                                   "MySub4CodeImg",    "MySub5CodeImg", "MySub6CodeImg"};
        QCOMPARE(providers.size(), UiprocImageShow::kProviderCount);
        for (int i = 0; i < providers.size(); ++i) {
            QCOMPARE(providers[i]->name(), names[i]);
            QCOMPARE(providers[i]->imageType(), QQmlImageProviderBase::Image);
            QSize size;
            QImage img = providers[i]->requestImage("123", &size, QSize(320, 180));
            QCOMPARE(img.size(), QSize(320, 180));
            QCOMPARE(size, QSize(320, 180));
        }
        QCOMPARE(show.allMainCodeImg->requestImage("1", nullptr, QSize()).size(),
                 QSize(1920, 1080));
        QImage before = show.subCodeImg->requestImage("1", nullptr, QSize(200, 100));
        QSignalSpy all(&show, &UiprocImageShow::callRefreshAllMainImg);
        QSignalSpy sub(&show, &UiprocImageShow::callRefreshSubImg);
        show.simNewFrame();
        QVERIFY(sub.wait(1000));
        QCOMPARE(all.count(), 1);
        QVERIFY(show.subCodeImg->requestImage("2", nullptr, QSize(200, 100)) != before);
        for (CodeImageProvider *p : providers) delete p; // nobody took them
    }

    // The picture is a real QR code: an independent decoder reads the text back.
    void qrCodeDecodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("requested");
        QTest::newRow("stream url")
            << "rtmp://192.0.2.7:1935/live/replay_0042?token=ab%20cd" << 300;
        QTest::newRow("unicode") << QString::fromUtf8("扫码观看 – replay №7") << 240;
        QTest::newRow("long") << QString(600, QChar('x')) << 0;
        QTest::newRow("one char") << "A" << 120;
    }
    void qrCodeDecodes() {
        QFETCH(QString, text);
        QFETCH(int, requested);
        QRCodeMaker maker;
        QSize size;
        QImage img = maker.requestImage(text, &size, QSize(requested, requested));
        QCOMPARE(size, img.size());
        QCOMPARE(img.width(), img.height());
        if (requested > 0) QVERIFY(img.width() <= requested);
        const QString png = m_dir.filePath("qr.png");
        QVERIFY(img.save(png));
        QProcess zbar;
        zbar.start("zbarimg", {"--quiet", "--raw", "-Sbinary", png});
        QVERIFY(zbar.waitForFinished(20000));
        QCOMPARE(zbar.exitCode(), 0);
        QByteArray out = zbar.readAllStandardOutput();
        if (out.endsWith('\n')) out.chop(1);
        QCOMPARE(QString::fromUtf8(out), text);
    }

    void qrCodeOfNothingIsBlank() {
        QRCodeMaker maker;
        QImage img = maker.requestImage(QString(), nullptr, QSize(100, 100));
        QCOMPARE(img.size(), QSize(100, 100));
        QCOMPARE(img.pixel(50, 50), qRgb(255, 255, 255));
        QImage tooLong = QRCodeMaker::encode(QString(8000, QChar('y')), 64);
        QCOMPARE(tooLong.pixel(10, 10), qRgb(255, 255, 255));
    }

    // Every type the screens import is registered under its module and can be
    // created (the constants only read); the fixed constant values hold.
    // The command channel's requests: each answers ok or err, and what it
    // raises arrives queued on the back-end objects.
    void commandChannel_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("events");
        const QString f1 = QString::number(UiprocEnum::E_KEY_F1);
        QTest::newRow("key by name") << "key F1 press"
                                     << "ok 1" << QStringList{"click " + f1 + " 1"};
        QTest::newRow("key with prefix, number type")
            << "key E_KEY_F1 8"
            << "ok 1" << QStringList{"click " + f1 + " 8"};
        QTest::newRow("key click") << "key 19 click"
                                   << "ok 1" << QStringList{"click 19 1", "click 19 2"};
        QTest::newRow("unknown key") << "key NOPE 1"
                                     << "err unknown request" << QStringList{};
        QTest::newRow("bad key type") << "key F1 3"
                                      << "err key type" << QStringList{};
        QTest::newRow("T-bar") << "tbar 512"
                               << "ok 1" << QStringList{"tbar 512"};
        QTest::newRow("knob") << "knob menu left 2"
                              << "ok 1" << QStringList{"knob 1 2"};
        QTest::newRow("signal") << "signal UiprocDealKeyBoard updateTBarValue [7]"
                                << "ok 1" << QStringList{"tbar 7"};
        QTest::newRow("signal, bad JSON") << "signal UiprocDealKeyBoard updateTBarValue [7"
                                          << "err arguments are no JSON array" << QStringList{};
        QTest::newRow("signal, no such") << "signal UiprocDealKeyBoard nothing []"
                                         << "err no such signal" << QStringList{};
        QTest::newRow("model set") << "model fan 3"
                                   << "ok" << QStringList{};
        QTest::newRow("model, bad JSON") << "model fan {"
                                         << "err value is no JSON" << QStringList{};
        QTest::newRow("no window for a shot") << "shot /tmp/x.png"
                                              << "err no window" << QStringList{};
        QTest::newRow("nonsense") << "dance"
                                  << "err unknown request" << QStringList{};
    }
    void commandChannel() {
        QFETCH(QString, line);
        QFETCH(QString, answer);
        QFETCH(QStringList, events);
        UiprocDealKeyBoard board;
        QStringList got;
        connect(&board, &UiprocDealKeyBoard::updateButtonClick, this,
                [&](int k, int t) { got << QString("click %1 %2").arg(k).arg(t); });
        connect(&board, &UiprocDealKeyBoard::updateTBarValue, this,
                [&](int v) { got << QString("tbar %1").arg(v); });
        connect(&board, &UiprocDealKeyBoard::updateButtonKnobMenu, this,
                [&](int t, int v) { got << QString("knob %1 %2").arg(t).arg(v); });
        QCOMPARE(SimCommandServer::handle(line, nullptr), answer);
        QCOMPARE(got, QStringList());
        QCoreApplication::processEvents();
        QCOMPARE(got, events);
    }

    void commandChannelModel() {
        QCOMPARE(SimCommandServer::handle("model sceneImages", nullptr).left(8),
                 QString("ok [\"\",\""));
        QCOMPARE(SimCommandServer::handle("model layerConfig [\"0\",\"0\",\"0\",\"0\",\"1\",\"2\"]",
                                          nullptr),
                 QString("ok"));
        CUiSwitchSet_ULM_Desktop sw;
        QCOMPARE(sw.getLayerConfig(), (QStringList{"0", "0", "0", "0", "1", "2"}));
        QCOMPARE(devmodel::getInt("fan"), 0);
        CUiSystemSet_ULM_Desktop sys;
        sys.setFan(9);
        QCOMPARE(sys.getFan(), 4);
    }

    void qmlTypesRegistered() {
        CGlobal_ULM_Desktop::initRegisterType_ULM_Desktop();
        const QStringList types = {"CUiproGetImageShareData_Desktop",
                                   "CUiSystemSet_ULM_Desktop",
                                   "CUiMCUSet_ULM_Desktop",
                                   "CUiSwitchSet_ULM_Desktop",
                                   "CUiAudioSet_ULM_Desktop",
                                   "CUiTransSet_ULM_Desktop",
                                   "CUiInputSet_ULM_Desktop",
                                   "CUiOutputSet_ULM_Desktop",
                                   "CUiprocCommunication",
                                   "UiprocLogoSet_ULM_Desktop",
                                   "UiprocPublic",
                                   "UiprocVideoSet",
                                   "UiprocScene",
                                   "UiprocAnswerWeb",
                                   "UiprocDealSdk",
                                   "UiprocDealKeyBoard",
                                   "UiprocDealStream",
                                   "UiprocDealRecord",
                                   "UiprocAudioPlay",
                                   "UiprocLedSet",
                                   "UiprocDealDevContol",
                                   "UiprocMain"};
        QQmlEngine engine;
        for (const QString &type : types) {
            QString module = type;
            module.remove(QRegularExpression("(_ULM)?_Desktop$"));
            const QString qml = QString("import ulm_desktop.%1 1.0\n%2 {}\n").arg(module, type);
            QQmlComponent c(&engine);
            c.setData(qml.toUtf8(), QUrl("inline.qml"));
            QScopedPointer<QObject> obj(c.create());
            QVERIFY2(obj, qPrintable(type + ": " + c.errorString()));
            QCOMPARE(QString(obj->metaObject()->className()), type);
        }

        QQmlComponent consts(&engine);
        consts.setData(
            "import QtQml 2.15\nimport ulm_desktop.UiprocEnum 1.0\n"
            "import ulm_desktop.UiprocLedSet 1.0\n"
            "QtObject { property var v: [UiprocEnum.E_KEY_LAYER_1, UiprocEnum.E_KEY_LAYER_6,"
            " UiprocEnum.E_KEY_F1, UiprocEnum.E_KEY_F8, UiprocEnum.E_LAYER_TEXT,"
            " UiprocEnum.E_LAYER_BG, UiprocEnum.E_SIGNAL_LOGO, UiprocEnum.E_KEY_VIEW_SET"
            " - UiprocEnum.E_KEY_VIEW_1, UiprocLedSet.E_LED_BRIGHTNESS] }\n",
            QUrl("consts.qml"));
        QScopedPointer<QObject> obj(consts.create());
        QVERIFY2(obj, qPrintable(consts.errorString()));
        QCOMPARE(obj->property("v").toList(), (QVariantList{1, 6, 19, 26, 0, 5, 7, 9, 10}));

        QQmlComponent make(&engine);
        make.setData("import ulm_desktop.UiprocEnum 1.0\nUiprocEnum {}\n", QUrl("make.qml"));
        QTest::ignoreMessage(QtWarningMsg, "QQmlComponent: Component is not ready");
        QVERIFY(!make.create());
    }

    // Calls made from QML reach the objects and their link state.
    void bizConnectFromQml() {
        CGlobal_ULM_Desktop::initRegisterType_ULM_Desktop();
        QQmlEngine engine;
        QQmlComponent c(&engine);
        c.setData("import QtQml 2.15\nimport ulm_desktop.CUiMCUSet 1.0\nimport "
                  "ulm_desktop.UiprocScene 1.0\n"
                  "QtObject { property var mcu: CUiMCUSet_ULM_Desktop {}\n"
                  " property var scene: UiprocScene {}\n"
                  " Component.onCompleted: { mcu.connectBIZ(); scene.bizConnect(); "
                  "scene.bizDisconnect() } }\n",
                  QUrl("biz.qml"));
        QmlBackSim::clearCallLog();
        QScopedPointer<QObject> obj(c.create());
        QVERIFY2(obj, qPrintable(c.errorString()));
        QCOMPARE(QmlBackSim::callLog(),
                 (QStringList{"CUiMCUSet_ULM_Desktop::connectBIZ()", "UiprocScene::bizConnect()",
                              "UiprocScene::bizDisconnect()"}));
        auto *mcu = qvariant_cast<CUiMCUSet_ULM_Desktop *>(obj->property("mcu"));
        QVERIFY(mcu && mcu->isBizConnected());
    }

    // File names from a USB disk or the network reach the back end only as
    // plain names: paths, parent steps and control characters are refused.
    void plainFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << "KVR_UPDATE_V3.1.0_M1.bin" << true;
        QTest::newRow("spaces and shell characters") << "a b;$(x)`y`.bin" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "dir/a.bin" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "dir\\a.bin" << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("dots inside") << "a..b.bin" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("newline") << "a\nb.bin" << false;
        QTest::newRow("delete") << QString("a") + QChar(0x7F) << false;
    }
    void plainFileNames() {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(qmlbackIsPlainFileName(name), plain);
        CUiSystemSet_ULM_Desktop sys;
        QmlBackSim::clearCallLog();
        sys.start_upgrade_software(name);
        QCOMPARE(devmodel::getString("upgradeStarted"), plain ? name : QString());
        QCOMPARE(QmlBackSim::callLog().last().contains("refused"), !plain);
    }
};

QTEST_MAIN(TestSdk)
#include "test_sdk.moc"
