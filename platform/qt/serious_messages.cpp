/*
 * Installs a process-wide Qt message handler that prints critical and fatal messages to standard
 * error and drops the rest.
 */
#include "platform/qt/serious_messages.h"

#include <QString>
#include <QtGlobal>
#include <iostream>

namespace {

void KeepSeriousMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << qPrintable(qFormatLogMessage(type, context, text)) << '\n';
}

}  // namespace

void KeepOnlySeriousQtMessages() { qInstallMessageHandler(KeepSeriousMessage); }
