// Common behaviour of the back-end objects: registration, call log, link.
#include "qmlbackobject.h"

#include "qmlbacksim.h"

#include <QJSValue>
#include <QRegularExpression>
#include <QStringList>

namespace {
// Turns calls on back-end objects into log lines and their answers into queued signals. Arguments
// pass through qmlbackFormat, which masks stream addresses in texts, also inside lists and maps,
// before the line reaches qmlbackLog. Construction registers the object with QmlBackSim, and
// answer() uses the same raiser that tests use. The file name check stands apart and keeps no
// state.
QString maskPart(const QString &part) {
    // The length is kept: nine characters become five asterisks and the last four, while eight or
    // fewer become asterisks only.
    if (part.size() > 8) return QString(part.size() - 4, QLatin1Char('*')) + part.right(4);
    return QString(part.size(), QLatin1Char('*'));
}
} // namespace

QString qmlbackMaskStreamUrl(const QString &text) {
    static const QRegularExpression stream(
        QStringLiteral("^(rtmps?|rtsp|srt)://([^/?#]*)([^?#]*)(\\?[^#]*)?(#.*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = stream.match(text);
    if (!m.hasMatch()) return text;
    QString path = m.captured(3);
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A path with a single part, such as "/live", is left readable; only a part that follows
    // another is masked.
    if (parts.size() >= 2) {
        // Starting at -2 skips a closing slash, which would otherwise be found as the last one.
        // For "/live/abcdefghijkl/" cut is 5, the last part loses its slash, becomes
        // "********ijkl" and gets the slash back.
        const int cut =
            path.lastIndexOf(QLatin1Char('/'), path.endsWith(QLatin1Char('/')) ? -2 : -1);
        QString last = path.mid(cut + 1);
        const bool slash = last.endsWith(QLatin1Char('/'));
        if (slash) last.chop(1);
        path = path.left(cut + 1) + maskPart(last) + (slash ? QStringLiteral("/") : QString());
    }
    QString query = m.captured(4);
    if (!query.isEmpty()) {
        QStringList pairs = query.mid(1).split(QLatin1Char('&'));
        for (QString &p : pairs) {
            // The first "=" splits name from value, so further ones count as value and are masked:
            // "key=secret" gives "key=******". An entry without "=" may itself be a key and is
            // masked whole.
            const int eq = p.indexOf(QLatin1Char('='));
            p = eq < 0 ? maskPart(p) : p.left(eq + 1) + maskPart(p.mid(eq + 1));
        }
        query = QLatin1Char('?') + pairs.join(QLatin1Char('&'));
    }
    // A password in the address's user part goes too.
    QString host = m.captured(2);
    const int at = host.lastIndexOf(QLatin1Char('@'));
    const int colon = host.indexOf(QLatin1Char(':'));
    // The colon must come before the "@", else it belongs to the port: "user:pw@host:1935" becomes
    // "user:**@host:1935", while "user@host:1935" stays as it is.
    if (at > 0 && colon >= 0 && colon < at)
        host = host.left(colon + 1) + QString(at - colon - 1, QLatin1Char('*')) + host.mid(at);
    return m.captured(1) + QLatin1String("://") + host + path + query + m.captured(5);
}

QString qmlbackFormat(const QVariant &value) {
    switch (int(value.userType())) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QString:
        return QLatin1Char('"') + qmlbackMaskStreamUrl(value.toString()) + QLatin1Char('"');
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
        // Recursing only when the type has changed keeps a value that converts to another QJSValue
        // from looping forever; it falls through to toString().
        if (plain.userType() != value.userType()) return qmlbackFormat(plain);
    }
    return value.toString();
}

QmlBackObject::QmlBackObject(QObject *parent) : QObject(parent) {
    // Only the pointer is stored here. The derived part is not built yet, so its class name can't
    // be read until a later lookup.
    QmlBackSim::track(this);
}

void QmlBackObject::logCall(const QString &call) const {
    // metaObject() is virtual, so a derived class with Q_OBJECT is logged under its own name.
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
    // The name and the number of arguments must fit a declared signal; the result is not passed
    // on, so a mismatch shows only as a signal that never comes.
    QmlBackSim::raiseOn(this, QString::fromLatin1(signal), args);
}

void QmlBackLinked::bizConnect() {
    m_connected = true;
    // This overload logs the text as it stands, so the parentheses are part of it.
    logCall(QStringLiteral("bizConnect()"));
}

void QmlBackLinked::bizDisconnect() {
    m_connected = false;
    logCall(QStringLiteral("bizDisconnect()"));
}

bool qmlbackIsPlainFileName(const QString &name) {
    if (name.isEmpty() || name.contains(QLatin1String(".."))) return false;
    // A lone dot passes the ".." test above, yet names the folder itself.
    if (name == QLatin1String(".")) return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7F)
            return false;
    return true;
}
