// An X server of a test's own.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTest>

// Starts Xvfb in xvfb with one screen (such as "640x480x24"). Xvfb picks a
// free display itself and writes its number once it accepts clients, so tests
// running side by side never share a display. Returns the display's name
// (":N"), or an empty one when Xvfb did not start within `timeoutMs`.
inline QString StartXvfb(QProcess& xvfb, const QString& screen, int timeoutMs) {
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    QByteArray number;
    const bool ended = QTest::qWaitFor(
        [&] {
            number += xvfb.readAllStandardOutput();
            return number.endsWith('\n') || xvfb.state() == QProcess::NotRunning;
        },
        timeoutMs);
    return ended && number.endsWith('\n') ? ":" + QString::fromLatin1(number.trimmed()) : QString();
}
