// Command channel of the stand-in device.
#include "simcommand.h"

#include "devicemodel.h"
#include "qmlbacksim.h"
#include "uiprocenum.h"
#include "uiprocimageshow.h"
#include "unitkit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTimer>

namespace {

// Lets a local socket client drive the panel, the device model and the window with one-line text
// requests. startFromEnvironment opens the socket, serve cuts what a client sends into lines, and
// handle picks the action by the first word and the number of words. Panel events and signals are
// queued through QmlBackSim::raise, while mouse events, function calls and screenshots act on the
// visible window before the answer is written. A long press is the exception: a timer sends its
// release and its answer. A line that fits no form drops through to the final error.
const char *kBoard = "UiprocDealKeyBoard";

// A number is taken as it is, without a check against the enum. Other text is looked up as a key
// name, prefixed if need be and upper-cased, so "menu" is sought as E_KEY_MENU. When this returns
// false, *key must not be used.
bool keyNumber(const QString &text, int *key) {
    bool ok = false;
    *key = text.toInt(&ok);
    if (ok) return true;
    const QMetaEnum e = QMetaEnum::fromType<UiprocEnum::KeyName>();
    const QString name = text.startsWith(QLatin1String("E_KEY_")) ? text : "E_KEY_" + text;
    *key = e.keyToValue(name.toUpper().toLatin1().constData(), &ok);
    return ok;
}

bool keyType(const QString &text, int *type) {
    static const QMap<QString, int> names = {
        {"press", 1}, {"release", 2}, {"hold", 4}, {"long", 8}, {"hold16", 16}};
    bool ok = false;
    *type = text.toInt(&ok);
    // A number must be exactly one of the five types, so 3 is refused although it parses.
    if (ok) return *type == 1 || *type == 2 || *type == 4 || *type == 8 || *type == 16;
    if (!names.contains(text)) return false;
    *type = names.value(text);
    return true;
}

// Null when no Quick window is visible, which handle turns into an error for the requests that
// need one.
QQuickWindow *window() {
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (auto *q = qobject_cast<QQuickWindow *>(w))
            if (q->isVisible()) return q;
    return nullptr;
}

void mouse(QQuickWindow *w, QEvent::Type type, const QPointF &at) {
    // Qt expects the buttons still down after the event, so a release reports none.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent ev(type, at, w->mapToGlobal(at.toPoint()), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &ev);
}

QString raise(const char *cls, const char *signal, const QVariantList &args) {
    const int n = QmlBackSim::raise(QString::fromLatin1(cls), QString::fromLatin1(signal), args);
    return n > 0 ? QStringLiteral("ok %1").arg(n) : QStringLiteral("err no %1").arg(cls);
}

} // namespace

void SimCommandServer::startFromEnvironment() {
    static bool started = false;
    const std::string path = unitkit::envString("DESKUI_SIM_COMMAND_SOCKET", "");
    if (started || path.empty() || !QCoreApplication::instance()) return;
    // Set before listening, so a failed listen is not tried again. The returns above leave it
    // false, so a call made before the application object exists can be repeated later.
    started = true;
    auto *self = new SimCommandServer(QCoreApplication::instance());
    self->m_server = new QLocalServer(self);
    // It drives the panel: only its owner may connect.
    self->m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QString::fromStdString(path);
    // A socket file left behind by a crashed run would make listen fail.
    QLocalServer::removeServer(name);
    if (!self->m_server->listen(name)) {
        qmlbackLog("SimCommandServer: cannot listen on " + name);
        return;
    }
    connect(self->m_server, &QLocalServer::newConnection, self, [self] {
        while (QLocalSocket *c = self->m_server->nextPendingConnection()) self->serve(c);
    });
}

void SimCommandServer::serve(QLocalSocket *client) {
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QLocalSocket::readyRead, client, [client] {
        // One readyRead may bring several requests or only part of one; an unfinished line stays
        // in the socket's buffer until its newline arrives.
        while (client->canReadLine()) {
            const QString line = QString::fromUtf8(client->readLine()).trimmed();
            if (line.isEmpty()) continue;
            const QString reply = handle(line, client);
            // A long press answers when its release is sent.
            if (reply.isEmpty()) continue;
            client->write(reply.toUtf8() + '\n');
            client->flush();
        }
    });
}

namespace {

// The JSON array that starts at word `from` of the line (none: no arguments).
bool jsonArgs(const QString &line, int from, QVariantList *args) {
    // section counts each single space, so exactly one must stand between the words before the
    // array. The rest of the line is taken whole, so the array itself may contain spaces.
    const QString json = line.section(QLatin1Char(' '), from).trimmed();
    if (json.isEmpty()) return true;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isArray()) return false;
    *args = doc.array().toVariantList();
    return true;
}

// A function of the window's root ("f_loadMenu") or of one of the items it
// names in its "shellItems" map ("publicForm.f_loadMaterialForm"), with up
// to three arguments.
QString callFunction(QQuickWindow *win, const QString &name, const QVariantList &args) {
    QObject *target = win;
    QString function = name;
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        // A name missing from the map gives a null pointer, which is answered as an error before
        // anything is called.
        target = win->property("shellItems").toMap().value(name.left(dot)).value<QObject *>();
        function = name.mid(dot + 1);
        if (!target) return "err no such item";
    }
    if (args.size() > 3) return "err at most three arguments";
    const QByteArray fn = function.toLatin1();
    QVariant ret;
    const QVariant a0 = args.value(0), a1 = args.value(1), a2 = args.value(2);
    bool ok = false;
    // invokeMethod matches the full signature, so each argument count needs its own call. Untyped
    // QML functions take and return QVariant, hence the declared types; the check above leaves
    // exactly three arguments for the default case.
    switch (args.size()) {
    case 0: ok = QMetaObject::invokeMethod(target, fn, Q_RETURN_ARG(QVariant, ret)); break;
    case 1:
        ok =
            QMetaObject::invokeMethod(target, fn, Q_RETURN_ARG(QVariant, ret), Q_ARG(QVariant, a0));
        break;
    case 2:
        ok = QMetaObject::invokeMethod(target, fn, Q_RETURN_ARG(QVariant, ret), Q_ARG(QVariant, a0),
                                       Q_ARG(QVariant, a1));
        break;
    default:
        ok = QMetaObject::invokeMethod(target, fn, Q_RETURN_ARG(QVariant, ret), Q_ARG(QVariant, a0),
                                       Q_ARG(QVariant, a1), Q_ARG(QVariant, a2));
    }
    if (!ok) return "err no such function";
    return ret.isValid() && !ret.isNull() ? "ok " + devmodel::toJson(ret) : QStringLiteral("ok");
}

} // namespace

QString SimCommandServer::handle(const QString &line, QObject *context) {
    qmlbackLog("SimCommand: " + line);
    const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString cmd = w.value(0);
    int key = 0, type = 0;
    if (cmd == "key" && w.size() == 3 && keyNumber(w[1], &key)) {
        if (w[2] == "click") {
            // The press is queued before the release, and the answer counts only the objects that
            // got the release.
            QmlBackSim::raise(kBoard, "updateButtonClick", {key, 1});
            return raise(kBoard, "updateButtonClick", {key, 2});
        }
        if (!keyType(w[2], &type)) return "err key type";
        return raise(kBoard, "updateButtonClick", {key, type});
    }
    if (cmd == "fader" && w.size() == 3 && keyNumber(w[1], &key))
        return raise(kBoard, "updateButtonBar", {key, w[2].toInt()});
    if (cmd == "tbar" && w.size() == 2) return raise(kBoard, "updateTBarValue", {w[1].toInt()});
    if (cmd == "knob" && w.size() == 4 && (w[2] == "left" || w[2] == "right")) {
        const int side = w[2] == "left" ? 1 : 0;
        if (w[1] == "menu") return raise(kBoard, "updateButtonKnobMenu", {side, w[3].toInt()});
        if (w[1] == "focus") return raise(kBoard, "updateButtonKnobFocus", {side, w[3].toInt()});
    }
    if (cmd == "joystick" && w.size() == 4)
        return raise(kBoard, "updateButtonBarXY", {w[1].toInt(), w[2].toInt(), w[3].toInt()});
    if (cmd == "signal" && w.size() >= 3) {
        QVariantList args;
        if (!jsonArgs(line, 3, &args)) return "err arguments are no JSON array";
        const int n = QmlBackSim::raise(w[1], w[2], args);
        return n > 0 ? QStringLiteral("ok %1").arg(n) : QStringLiteral("err no such signal");
    }
    // Two words read the key; with more, the rest of the line is the JSON value, spaces included.
    if (cmd == "model" && w.size() >= 2) {
        if (w.size() == 2) return "ok " + devmodel::toJson(devmodel::get(w[1]));
        return devmodel::setJson(w[1], line.section(QLatin1Char(' '), 2))
                   ? QStringLiteral("ok")
                   : QStringLiteral("err value is no JSON");
    }
    if (cmd == "frame") {
        // The cast relies on instances returning objects of this class only. The frames are made
        // during this call, not queued.
        for (QObject *o : QmlBackSim::instances(QStringLiteral("UiprocImageShow")))
            static_cast<UiprocImageShow *>(o)->simNewFrame();
        return "ok";
    }
    // Looked up only here, because the requests above work without a window.
    QQuickWindow *win = window();
    if ((cmd == "click" || cmd == "press" || cmd == "release" || cmd == "longpress") &&
        w.size() >= 3) {
        if (!win) return "err no window";
        const QPointF at(w[1].toDouble(), w[2].toDouble());
        // press sends only the first event, release only the second and click both; longpress
        // presses here and leaves the release to the timer.
        if (cmd != "release") mouse(win, QEvent::MouseButtonPress, at);
        if (cmd == "click" || cmd == "release") mouse(win, QEvent::MouseButtonRelease, at);
        if (cmd == "longpress") {
            auto *client = qobject_cast<QLocalSocket *>(context);
            QPointer<QQuickWindow> target(win);
            // With the client as its context, the timer cannot fire once the client is deleted, so
            // the plain pointer stays valid in the lambda. The window may go away during the wait,
            // hence the QPointer; the answer is then still written.
            QTimer::singleShot(w.value(3).toInt(), context, [target, at, client] {
                if (target) mouse(target, QEvent::MouseButtonRelease, at);
                if (client) client->write("ok\n");
            });
            // The empty string tells serve to write nothing yet. A context that is no socket gets
            // its answer now, before the release.
            return client ? QString() : QStringLiteral("ok");
        }
        return "ok";
    }
    if (cmd == "call" && w.size() >= 2) {
        if (!win) return "err no window";
        QVariantList args;
        if (!jsonArgs(line, 2, &args)) return "err arguments are no JSON array";
        return callFunction(win, w[1], args);
    }
    if (cmd == "shot" && w.size() == 2) {
        if (!win) return "err no window";
        const QImage img = win->grabWindow();
        if (img.isNull() || !img.save(w[1], "PNG")) return "err cannot write " + w[1];
        return QStringLiteral("ok %1x%2").arg(img.width()).arg(img.height());
    }
    return "err unknown request";
}
