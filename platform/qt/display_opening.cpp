/*
 * Installs a Qt message handler on construction and queues what arrives until the display is open
 * or a fatal message ends the process. Hold is static, since Qt takes a plain function, and
 * reaches the object through theOpening, so only one instance at a time may be holding.
 */
#include "platform/qt/display_opening.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

namespace {

DisplayOpening* theOpening = nullptr;

}  // namespace

DisplayOpening::DisplayOpening(const char* programPath)
    : m_programName(QFileInfo(QString::fromLocal8Bit(programPath)).fileName()) {
    theOpening = this;
    m_previous = qInstallMessageHandler(&DisplayOpening::Hold);
}

DisplayOpening::~DisplayOpening() { Release(); }

void DisplayOpening::Opened() {
    // The earlier handler must be back first: otherwise the messages sent below would return to
    // Hold, which appends to m_held while this loop walks it.
    Release();
    for (const HeldMessage& message : m_held) {
        // The context keeps only the pointer, so these bytes must outlive the call.
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(message.type, context, message.text);
    }
    m_held.clear();
}

void DisplayOpening::ForgetEarlierApplication() {
    m_held.clear();
    m_platforms.clear();
}

void DisplayOpening::Release() {
    // Makes a second call a no-op: after Opened, the destructor must not put m_previous over a
    // handler installed since.
    if (!m_bHolding) return;
    m_bHolding = false;
    qInstallMessageHandler(m_previous);
    theOpening = nullptr;
}

void DisplayOpening::Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    DisplayOpening& opening = *theOpening;
    // Qt names each platform plugin it could not find or start.
    static const QRegularExpression pluginName(QStringLiteral("platform plugin \"([^\"]*)\""));
    if (const QRegularExpressionMatch match = pluginName.match(text); match.hasMatch())
        opening.m_platforms.append(match.captured(1));
    if (type != QtFatalMsg) {
        opening.m_held.push_back({type, QString::fromUtf8(context.category), text});
        return;
    }
    const QString platforms = opening.m_platforms.isEmpty() ? QStringLiteral("the default")
                                                            : opening.m_platforms.join(", ");
    std::fprintf(stderr, "%s: no display could be opened (Qt platform tried: %s)\n",
                 qPrintable(opening.m_programName), qPrintable(platforms));
    // The process is half started: its global objects are not torn down.
    std::fflush(stderr);
    std::_Exit(1);
}
