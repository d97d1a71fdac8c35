// Common behaviour of the back-end objects: registration, call log, link.
#include "qmlbackobject.h"

#include "qmlbacksim.h"

#include <QJSValue>
#include <QStringList>

QString qmlbackFormat(const QVariant &value) {
    switch (int(value.userType())) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QString: return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant &v : value.toList()) parts << qmlbackFormat(v);
        return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QStringList parts;
        for (auto it = map.begin(); it != map.end(); ++it)
            parts << it.key() + QLatin1String(": ") + qmlbackFormat(it.value());
        return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
    }
    case QMetaType::Double: return QString::number(value.toDouble());
    case QMetaType::UnknownType: return QStringLiteral("undefined");
    default: break;
    }
    // A QML array or object arrives as a QJSValue; its variant form is a list
    // or a map.
    if (value.canConvert<QVariantList>() && QLatin1String(value.typeName()) == "QJSValue") {
        const QVariant plain = value.value<QJSValue>().toVariant();
        if (plain.userType() != value.userType()) return qmlbackFormat(plain);
    }
    return value.toString();
}

QmlBackObject::QmlBackObject(QObject *parent) : QObject(parent) {
    QmlBackSim::track(this);
}

void QmlBackObject::logCall(const QString &call) const {
    qmlbackLog(QString::fromLatin1(metaObject()->className()) + QLatin1String("::") + call);
}

void QmlBackObject::logCall(const char *name, const QVariantList &args) const {
    logCall(callText(name, args));
}

QString QmlBackObject::callText(const char *name, const QVariantList &args) {
    QStringList parts;
    for (const QVariant &v : args) parts << qmlbackFormat(v);
    return QString::fromLatin1(name) + QLatin1Char('(') + parts.join(QLatin1String(", ")) +
           QLatin1Char(')');
}

void QmlBackObject::answer(const char *signal, const QVariantList &args) {
    QmlBackSim::raiseOn(this, QString::fromLatin1(signal), args);
}

void QmlBackLinked::bizConnect() {
    m_connected = true;
    logCall(QStringLiteral("bizConnect()"));
}

void QmlBackLinked::bizDisconnect() {
    m_connected = false;
    logCall(QStringLiteral("bizDisconnect()"));
}
