// deskui's start-up sequence.
//
// The order matters to the libraries behind it: the live SDK comes first,
// before Qt exists; the HDMI output gets a bounded time to appear before any
// window is made; the translator is installed before any QML text is seen.
#include "launcher.h"

#include "cglobal_ulm_desktop.h"
#include "crashhandler.h"
#include "cuisystemset_ulm_desktop.h"
#include "hdmiwait.h"
#include "language.h"
#include "qrcodemaker.h"
#include "uiprocimageshow.h"
#include "zentarc_live_sdk.h"

#include <QApplication>
#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>

void onEngineObjectCreated(QObject *object, const QUrl &url, const QUrl &mainUrl) {
    qDebug() << "---obj/objUrl= " << object << url;
    if (!object && url == mainUrl) QCoreApplication::exit(-1);
}

int deskuiMain(int argc, char **argv, const char *mainUrl) {
    zentarc_live_sdk_init();
    zentarc_live_sdk_qt_display_set_mode_crop_pvw_image(2);
    zentarc_live_sdk_enable_save_pvw_to_jpeg_file(true);
    installCrashHandler();
    qDebug("sdk_init_finish");

    QApplication app(argc, argv);
    CUiSystemSet_ULM_Desktop systemSet;

    waitForHdmiOutput(systemSet.getSDKInitTime(), zentarc_live_sdk_hdmiout_is_connect,
                      sleepOneSecond);

    systemSet.initNetwork(false);
    systemSet.setNetSwitch(true, true);

    setLanguage();
    app.installTranslator(&CGlobal_ULM_Desktop::qtTranslator);
    qDebug("----------------qtTranslator_init_finish-----------");

    qDebug(" start qt -initRegisterType_ULM_Desktop");
    CGlobal_ULM_Desktop::initRegisterType_ULM_Desktop();

    QQmlApplicationEngine engine;
    // Lives as long as the process: the QML refers to it until the very end.
    UiprocImageShow *codeImage = new UiprocImageShow(nullptr);
    engine.rootContext()->setContextProperty(QStringLiteral("CodeImage"), codeImage);
    const struct {
        const char *name;
        CodeImageProvider *provider;
    } providers[UiprocImageShow::kProviderCount] = {
        {"MyAllMainCodeImg", codeImage->allMainCodeImg}, {"MyMainCodeImg", codeImage->mainCodeImg},
        {"MySubCodeImg", codeImage->subCodeImg},         {"MySub1CodeImg", codeImage->sub1CodeImg},
        {"MySub2CodeImg", codeImage->sub2CodeImg},       {"MySub3CodeImg", codeImage->sub3CodeImg},
        {"MySub4CodeImg", codeImage->sub4CodeImg},       {"MySub5CodeImg", codeImage->sub5CodeImg},
        {"MySub6CodeImg", codeImage->sub6CodeImg},
    };
    for (const auto &p : providers) engine.addImageProvider(QLatin1String(p.name), p.provider);
    codeImage->screenCount = QGuiApplication::screens().size();
    qDebug("----------------engine_init_finish-----------");

    engine.addImageProvider(QStringLiteral("QRCodeMaker"), new QRCodeMaker());

    const QUrl url(QString::fromUtf8(mainUrl));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &app,
        [url](QObject *object, const QUrl &objectUrl) {
            onEngineObjectCreated(object, objectUrl, url);
        },
        Qt::QueuedConnection);
    engine.load(url);
    qDebug("---engine_load_finish= ");

    return app.exec();
}
