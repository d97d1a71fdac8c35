// QmlBackSim: what the stand-in back end offers tests.
//
// The back-end objects register here when created, so a test (C++ or QML)
// can raise any of their signals as the device would: delivered queued, on
// the objects' own (GUI) thread, after the current call has returned. The
// call log of every stand-in library is readable here too.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

class QmlBackSim : public QObject {
    Q_OBJECT
  public:
    explicit QmlBackSim(QObject *parent = nullptr) : QObject(parent) {}

    // Queues signal `signal` (its name) with `args` on every live object of
    // class `className`. Returns how many objects it was queued on.
    Q_INVOKABLE static int raise(const QString &className, const QString &signal,
                                 const QVariantList &args = QVariantList());
    // Queues `signal` with `args` on one object; false when it has no such
    // signal or the arguments do not convert.
    static bool raiseOn(QObject *object, const QString &signal, const QVariantList &args);
    Q_INVOKABLE static QStringList callLog();
    // The device model (devicemodel.h): read a value, set one, or start
    // again from a fresh device.
    Q_INVOKABLE static QVariant model(const QString &key);
    Q_INVOKABLE static void setModel(const QString &key, const QVariant &value);
    Q_INVOKABLE static void resetModel();
    Q_INVOKABLE static void clearCallLog();
    // Live back-end objects of one class (all when the name is empty).
    static QList<QObject *> instances(const QString &className = QString());

    // Called by every back-end object's constructor.
    static void track(QObject *object);
};

// Runs `fn` on `ctx`'s thread once control returns to its event loop: the
// way the device's answers arrive.
template <class Fn> void qmlbackAnswerLater(QObject *ctx, Fn fn) {
    QMetaObject::invokeMethod(ctx, fn, Qt::QueuedConnection);
}

// Appends "Class::call" with the given text to the stand-ins' call log.
void qmlbackLog(const QString &line);
