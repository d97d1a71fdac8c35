// Common behaviour of the back-end objects: registration, call log, link.
#include "qmlbackobject.h"

#include "qmlbacksim.h"

QmlBackObject::QmlBackObject(QObject *parent) : QObject(parent) {
    QmlBackSim::track(this);
}

void QmlBackObject::logCall(const QString &call) const {
    qmlbackLog(QString::fromLatin1(metaObject()->className()) + QLatin1String("::") + call);
}

void QmlBackLinked::bizConnect() {
    m_connected = true;
    logCall(QStringLiteral("bizConnect()"));
}

void QmlBackLinked::bizDisconnect() {
    m_connected = false;
    logCall(QStringLiteral("bizDisconnect()"));
}
