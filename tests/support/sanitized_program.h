// Running a program of the sanitized build on a test's X server.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

// The program is built with LeakSanitizer, which fails its exit status on a
// leak. System libraries (D-Bus, fontconfig, xcb, xkbcommon, GL) keep
// allocations until exit that the program cannot free; they never call back
// into it, so a leak with one of them on its stack is theirs. Qt and GLib are
// not listed: the program's own event handlers run beneath them, so their
// leaks still fail it.
constexpr char kLeakSuppressions[] =
    "leak:libdbus\n"
    "leak:libfontconfig\n"
    "leak:libxcb\n"
    "leak:libX11\n"
    "leak:libxkbcommon\n"
    "leak:libEGL\n"
    "leak:libGLX\n"
    "leak:swrast_dri\n";

// The driver of Mesa's software OpenGL, which draws the page under Xvfb.
constexpr char kMesaDriver[] = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";

// Adds to environment the leak suppressions (written into folder) and Mesa's
// OpenGL driver, loaded before the program, so that it stays loaded until
// the leak check and the blocks it keeps carry its name. False when the
// suppressions could not be written.
inline bool PrepareLeakCheck(QProcessEnvironment& environment, const QDir& folder) {
    const QString suppressions = folder.filePath("lsan.supp");
    QFile file(suppressions);
    if (!file.open(QIODevice::WriteOnly) || file.write(kLeakSuppressions) < 0) return false;
    file.close();
    // The suppressions used are no news either.
    environment.insert("LSAN_OPTIONS", "suppressions=" + suppressions + ":print_suppressions=0");
    if (QFile::exists(kMesaDriver)) {
        environment.insert("LD_PRELOAD", kMesaDriver);
        environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
    }
    return true;
}
