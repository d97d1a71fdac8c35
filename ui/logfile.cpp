// File logging for service builds (not installed by default).
#include "logfile.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QTextStream>

// Formats a Qt log message as one line of text and appends it to a file named relative to the
// working directory. The handler holds one mutex from opening the file until it closes, so lines
// from different threads cannot mix. Each message opens the file anew.
QString formatLogLine(QtMsgType type, const QMessageLogContext &context, const QString &msg) {
    QString kind;
    switch (type) {
    case QtDebugMsg: kind = QStringLiteral("Debug:"); break;
    case QtWarningMsg: kind = QStringLiteral("Warning:"); break;
    case QtCriticalMsg: kind = QStringLiteral("Critical:"); break;
    case QtFatalMsg: kind = QStringLiteral("Fatal:"); break;
    case QtInfoMsg: kind = QStringLiteral("Debug:"); break;
    }
    const QString where = QStringLiteral("File:(%1) Line:(%2)")
                              .arg(QString::fromUtf8(context.file ? context.file : ""))
                              .arg(context.line);
    const QString when = QStringLiteral("(%1)").arg(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")));
    // The four-string form of arg() replaces all places in one pass, so a "%1" inside msg stays as
    // it is.
    return QStringLiteral("%1 %2 %3 %4").arg(kind, where, msg, when);
}

void fileMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg) {
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    QFile file(QStringLiteral("testLog_vexakvr.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    QTextStream out(&file);
    out << formatLogLine(type, context, msg) << "\r\n";
}
