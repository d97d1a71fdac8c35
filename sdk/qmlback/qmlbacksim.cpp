// Registry of live back-end objects and the queued signal raiser.
#include "qmlbacksim.h"

#include "devicemodel.h"
#include "storelayer.h"
#include "unitkit.h"

#include <QJSValue>

#include <QMetaMethod>
#include <QVector>

namespace {
// Tracks live back-end objects without owning them and raises their signals by name through the
// event loop. Objects enter through track(); raise() finds them by class and hands each to
// raiseOn(), which answer() also reaches. The list holds QPointers, which turn null when an object
// is destroyed, so lookups skip dead entries. The log and model calls pass straight on to unitkit,
// devmodel and storelayer.
QVector<QPointer<QObject>> &registry() {
    static QVector<QPointer<QObject>> objects;
    return objects;
}
} // namespace

void qmlbackLog(const QString &line) {
    unitkit::logCall(line.toStdString());
}

void QmlBackSim::track(QObject *object) {
    auto &objs = registry();
    // Dead entries are removed only here, so the list doesn't grow as screens are created and
    // destroyed.
    objs.erase(std::remove_if(objs.begin(), objs.end(),
                              [](const QPointer<QObject> &p) { return p.isNull(); }),
               objs.end());
    objs.append(object);
}

QList<QObject *> QmlBackSim::instances(const QString &className) {
    QList<QObject *> out;
    for (const auto &p : registry()) {
        if (p.isNull()) continue;
        // The name must match exactly: a base class name doesn't find derived objects. An empty
        // name selects every live one.
        if (className.isEmpty() || className == QLatin1String(p->metaObject()->className()))
            out.append(p.data());
    }
    return out;
}

int QmlBackSim::raise(const QString &className, const QString &signal, const QVariantList &args) {
    int raised = 0;
    for (QObject *obj : instances(className))
        if (raiseOn(obj, signal, args)) ++raised;
    return raised;
}

bool QmlBackSim::raiseOn(QObject *obj, const QString &signal, const QVariantList &args) {
    const QMetaObject *mo = obj->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        QMetaMethod m = mo->method(i);
        // Inherited signals are searched too. The first with this name and argument count decides;
        // if an argument won't convert, no later overload is tried.
        if (m.methodType() != QMetaMethod::Signal || m.name() != signal.toLatin1() ||
            m.parameterCount() != args.size())
            continue;
        // Convert each argument to the signal's parameter type; the queued
        // call copies them, so the locals may go out of scope after.
        QVariantList conv = args;
        QGenericArgument ga[10];
        // Must come before the loop, since ga has ten places, as many as invoke() takes.
        if (args.size() > 10) return false;
        for (int a = 0; a < conv.size(); ++a) {
            int type = m.parameterType(a);
            // A QVariant parameter takes the variant object itself; other types take the converted
            // data inside it.
            if (type == QMetaType::QVariant)
                ga[a] = QGenericArgument("QVariant", &conv[a]);
            else if (!conv[a].convert(type))
                return false;
            else
                ga[a] = QGenericArgument(QMetaType::typeName(type), conv[a].constData());
        }
        return m.invoke(obj, Qt::QueuedConnection, ga[0], ga[1], ga[2], ga[3], ga[4], ga[5], ga[6],
                        ga[7], ga[8], ga[9]);
    }
    return false;
}

QStringList QmlBackSim::callLog() {
    QStringList out;
    for (const auto &l : unitkit::callLog()) out << QString::fromStdString(l);
    return out;
}

void QmlBackSim::clearCallLog() {
    unitkit::clearCallLog();
}

QVariant QmlBackSim::model(const QString &key) {
    return devmodel::get(key);
}

void QmlBackSim::setModel(const QString &key, const QVariant &value) {
    QVariant plain = value;
    // The model keeps values as JSON text, so a QML array or object is first unwrapped to a plain
    // list or map.
    if (QLatin1String(value.typeName()) == "QJSValue") plain = value.value<QJSValue>().toVariant();
    devmodel::set(key, plain);
}

void QmlBackSim::resetModel() {
    storelayer::reset();
}
