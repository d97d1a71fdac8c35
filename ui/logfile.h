// A Qt message handler that keeps the log in "testLog_vexakvr.txt".
//
// Kept for service builds; deskui normally logs through Qt's default handler
// and does not install this one.
#pragma once

#include <QString>
#include <QtGlobal>

void fileMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

// The line the handler appends, without its "\r\n".
QString formatLogLine(QtMsgType type, const QMessageLogContext &context, const QString &msg);
