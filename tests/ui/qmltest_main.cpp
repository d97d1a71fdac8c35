// The Qt Quick Test runner of deskui's QML: qmltestrunner's options, with
// the stand-in back end registered as the launcher does it (the QML types,
// the shared translator, "CodeImage" and its providers, the resource
// bundle), and QmlBackSim importable as "deskui.sim 1.0" so a test can raise
// back-end signals, read the call log and set the device model.
#include "cglobal_ulm_desktop.h"
#include "qmlbacksim.h"
#include "qrcodemaker.h"
#include "uiprocimageshow.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject {
    Q_OBJECT
  public slots:
    void applicationAvailable() {
        CGlobal_ULM_Desktop::initRegisterType_ULM_Desktop();
        QCoreApplication::installTranslator(&CGlobal_ULM_Desktop::qtTranslator);
        qmlRegisterSingletonType<QmlBackSim>(
            "deskui.sim", 1, 0, "QmlBackSim",
            [](QQmlEngine *, QJSEngine *) -> QObject * { return new QmlBackSim(); });
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        auto *image = new UiprocImageShow(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("CodeImage"), image);
        CodeImageProvider *providers[] = {
            image->allMainCodeImg, image->mainCodeImg, image->subCodeImg,
            image->sub1CodeImg,    image->sub2CodeImg, image->sub3CodeImg,
            image->sub4CodeImg,    image->sub5CodeImg, image->sub6CodeImg};
        for (CodeImageProvider *p : providers) engine->addImageProvider(p->name(), p);
        engine->addImageProvider(QStringLiteral("QRCodeMaker"), new QRCodeMaker());
    }
};

QUICK_TEST_MAIN_WITH_SETUP(deskui, Setup)
#include "qmltest_main.moc"
