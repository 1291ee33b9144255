// The real program on a real X desktop of a test's own: Xvfb as the display,
// openbox as the window manager (without one Qt's full screen does not resize
// the window), quil on Qt's xcb platform, keys from xdotool, window state from
// xwininfo and xprop, screenshots from ImageMagick's import.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

#include "tests/support/build_folder.h"
#include "tests/support/sanitized_program.h"
#include "tests/support/xvfb.h"

class X11Desktop : public ::testing::Test {
protected:
    // Waits are generous: the build is sanitized and the machine may be loaded.
    static constexpr int kToolTimeoutMs = 30000;
    static constexpr int kStartTimeoutMs = 60000;
    static constexpr int kChangeTimeoutMs = 30000;
    // Esc ends the program at once, leak check at exit included.
    static constexpr int kExitTimeoutMs = 2000;

    // Skips the test when a tool is missing; otherwise makes the artefact
    // folder artefacts (below the build's test-artefacts) and starts the
    // display, screen pixels large, with its window manager.
    void StartDesktop(const QString& artefacts, QSize screen) {
        for (const char* tool :
             {"Xvfb", "openbox", "xdotool", "wmctrl", "import", "xprop", "xwininfo", "xmessage"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is missing; scripts/setup-debian.sh --tests installs it";
        }
        ASSERT_TRUE(m_dir.isValid());
        m_screen = screen;
        m_artefacts = BinaryDir() + "/test-artefacts/" + artefacts;
        ASSERT_TRUE(QDir().mkpath(m_artefacts));
        m_display = StartXvfb(m_xvfb, QString("%1x%2x24").arg(screen.width()).arg(screen.height()),
                              kStartTimeoutMs);
        ASSERT_FALSE(m_display.isEmpty())
            << "Xvfb did not start: " << m_xvfb.readAllStandardError().toStdString();
        StartOpenbox();
    }

    // Ends every process the test started, whatever state it is in, and
    // keeps quil's output among the artefacts.
    void TearDown() override {
        for (QProcess* process : {&m_quil, &m_other, &m_openbox, &m_xvfb}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished(kToolTimeoutMs);
        }
        if (!QFile::exists(m_dir.filePath("quil.log"))) return;
        const QString log = m_artefacts + "/quil.log";
        QFile::remove(log);
        QFile::copy(m_dir.filePath("quil.log"), log);
    }

    // The environment of the programs on the display.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        environment.remove("SESSION_MANAGER");
        // A runtime folder of their own, so Qt has nothing to say about it.
        environment.insert("XDG_RUNTIME_DIR", m_dir.path());
        return environment;
    }

    // Runs a tool on the display; its output, or nothing when it failed.
    std::optional<QString> Tool(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(program, arguments);
        if (!process.waitForFinished(kToolTimeoutMs)) {
            process.kill();
            process.waitForFinished();
            return std::nullopt;
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return std::nullopt;
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    // Starts another program's window (xmessage) and activates it; false when
    // it did not come up or could not be activated.
    bool ActivateAnotherProgram() {
        m_other.setProcessEnvironment(Environment());
        m_other.start("xmessage", {"-geometry", "+40+40", "another program"});
        QString other;
        const bool shown = QTest::qWaitFor(
            [&] {
                other = Tool("xdotool", {"search", "--onlyvisible", "--class", "^Xmessage$"})
                            .value_or(QString());
                return !other.isEmpty() && !other.contains('\n');
            },
            kStartTimeoutMs);
        return shown && Tool("xdotool", {"windowactivate", "--sync", other});
    }

    // Starts quil on Qt's xcb platform: the build's own (or `program` with
    // `arguments`) in the build folder (or `workingDir`), with the variables
    // of extra added; its output goes to quil.log, which joins the
    // screenshots at the end.
    void StartQuil(const QProcessEnvironment& extra = {}, const QString& program = {},
                   const QString& workingDir = {}, const QStringList& arguments = {}) {
        QProcessEnvironment environment = Environment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        ASSERT_TRUE(PrepareLeakCheck(environment, QDir(m_dir.path())));
        // Mesa's software rasteriser is Xvfb's only OpenGL: the pages go
        // through it all the same, as they go through a graphics processor's.
        environment.insert("QUIL_SOFTWARE_GL", "1");
        environment.remove("QUIL_SYSTEM");
        environment.remove("QUIL_SCALE");
        for (const QString& name : extra.keys()) environment.insert(name, extra.value(name));
        m_quil.setProcessEnvironment(environment);
        m_quil.setWorkingDirectory(workingDir.isEmpty() ? BinaryDir() : workingDir);
        m_quil.setProcessChannelMode(QProcess::MergedChannels);
        m_quil.setStandardOutputFile(m_dir.filePath("quil.log"));
        m_quil.start(program.isEmpty() ? BinaryDir() + "/quil" : program, arguments);
        ASSERT_TRUE(m_quil.waitForStarted(kStartTimeoutMs)) << m_quil.errorString().toStdString();
    }

    // Waits until quil's window is mapped; the window, or nothing after a
    // failure.
    QString WaitForMainWindow() {
        QString window;
        if (!WhileQuilRuns([&] { return !(window = MainWindow()).isEmpty(); }, kStartTimeoutMs)) {
            ADD_FAILURE() << "no window mapped; quil.log:\n" << QuilLog().toStdString();
            return {};
        }
        return window;
    }

    // Starts quil and waits until its window is full screen; the window, or
    // nothing after a failure.
    QString StartFullScreen() {
        StartQuil();
        if (HasFatalFailure()) return {};
        return WaitForFullScreen();
    }

    // Waits until quil's window has been mapped and gone full screen.
    QString WaitForFullScreen() {
        const QString window = WaitForMainWindow();
        if (window.isEmpty()) return {};
        if (!WhileQuilRuns([&] { return CoversTheScreen(window); }, kChangeTimeoutMs)) {
            ADD_FAILURE() << "not full screen at start";
            return {};
        }
        return window;
    }

    // P and F4 from full screen; the window's geometry once it is back.
    std::optional<QRect> BackToTheWindow(const QString& window) {
        if (!Key(window, "p") || !Key(window, "F4")) return std::nullopt;
        QRect windowed;
        if (!WhileQuilRuns(
                [&] {
                    windowed = Geometry(window);
                    return IsWindowed(window, windowed);
                },
                kChangeTimeoutMs))
            return std::nullopt;
        return windowed;
    }

    // A window, not full screen, of about the picture's width (at a whole
    // number of screen pixels a picture pixel) and well inside the screen.
    bool IsWindowed(const QString& window, const QRect& geometry) {
        return !FullScreenState(window) && geometry.width() >= 320 && geometry.width() % 320 < 80 &&
               geometry.height() > 200 && geometry.height() < m_screen.height() - 100;
    }

    bool CoversTheScreen(const QString& window) {
        return Geometry(window) == QRect(QPoint(0, 0), m_screen) && FullScreenState(window);
    }

    // Waits for quil to end after its last key; whether it ended with status 0.
    bool EndsWithStatusZero() {
        if (!m_quil.waitForFinished(kExitTimeoutMs)) {
            ADD_FAILURE() << "still running " << kExitTimeoutMs << " ms after the last key";
            return false;
        }
        return m_quil.exitStatus() == QProcess::NormalExit && m_quil.exitCode() == 0;
    }

    // Long enough for the program to have handled a key or a request.
    static void Pause() { QTest::qWait(500); }

    QString QuilLog() const {
        QFile log(m_dir.filePath("quil.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    }

    bool QuilRunning() const { return m_quil.state() == QProcess::Running; }

    // Polls until condition holds, giving up early when quil has ended.
    bool WhileQuilRuns(const std::function<bool()>& condition, int timeoutMs) {
        return QTest::qWaitFor([&] { return !QuilRunning() || condition(); }, timeoutMs) &&
               QuilRunning();
    }

    // The visible windows of quil with a name matching the pattern name.
    QStringList QuilWindows(const QString& name = {}) {
        QStringList arguments = {"search", "--all", "--onlyvisible", "--pid",
                                 QString::number(m_quil.processId())};
        if (!name.isEmpty()) arguments << "--name" << name;
        return Tool("xdotool", arguments).value_or(QString()).split('\n', Qt::SkipEmptyParts);
    }

    // Whether window is a dialog or message box.
    bool IsDialog(const QString& window) {
        return Tool("xprop", {"-id", window, "_NET_WM_WINDOW_TYPE"})
            .value_or(QString())
            .contains("_NET_WM_WINDOW_TYPE_DIALOG");
    }

    // The visible main window of quil (its boxes bear the same name).
    QString MainWindow() {
        QStringList found = QuilWindows("^Quil$");
        found.removeIf([this](const QString& window) { return IsDialog(window); });
        return found.size() == 1 ? found.first() : QString();
    }

    // Where the window lies on the screen, without its frame. (xdotool's
    // getwindowgeometry counts the frame of openbox twice.)
    QRect Geometry(const QString& window) {
        // Without an id xwininfo would wait for a window to be clicked.
        if (window.isEmpty()) return {};
        QMap<QString, int> values;
        const QString info = Tool("xwininfo", {"-id", window}).value_or(QString());
        for (const QString& line : info.split('\n')) {
            const qsizetype at = line.indexOf(':');
            if (at > 0) values[line.left(at).trimmed()] = line.mid(at + 1).toInt();
        }
        return QRect(values.value("Absolute upper-left X"), values.value("Absolute upper-left Y"),
                     values.value("Width"), values.value("Height"));
    }

    // Whether the window manager shows the window full screen.
    bool FullScreenState(const QString& window) {
        return !window.isEmpty() && Tool("xprop", {"-id", window, "_NET_WM_STATE"})
                                        .value_or(QString())
                                        .contains("_NET_WM_STATE_FULLSCREEN");
    }

    // The whole screen, kept as name.png among the artefacts. It is taken in
    // the test's own folder first, so that runs side by side never read each
    // other's.
    QImage Screenshot(const QString& name) {
        const QString path = m_dir.filePath(name + ".png");
        if (!Tool("import", {"-window", "root", path})) return QImage();
        const QString artefact = m_artefacts + "/" + name + ".png";
        QFile::remove(artefact);
        QFile::copy(path, artefact);
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    // Polls screenshots until one shows what `shows()` wants; the last one stays.
    bool ScreenshotShows(const QString& name, const std::function<bool(const QImage&)>& shows) {
        return WhileQuilRuns(
            [&] {
                const QImage shot = Screenshot(name);
                return shot.size() == m_screen && shows(shot);
            },
            kChangeTimeoutMs);
    }

    // Presses and releases a key once the window has the focus. The key goes
    // through XTEST to the focused window, as a keyboard's would: xdotool's
    // --window would send the release with XSendEvent, which fails once Esc
    // has closed the window and leaves the key held down on the server.
    bool Key(const QString& window, const QString& key) {
        return WhileQuilRuns([&] { return Tool("xdotool", {"getwindowfocus"}) == window; },
                             kChangeTimeoutMs) &&
               Tool("xdotool", {"key", key}).has_value();
    }

    QTemporaryDir m_dir;
    QString m_artefacts;
    QString m_display;
    QSize m_screen;
    QProcess m_xvfb;
    QProcess m_openbox;
    QProcess m_quil;
    QProcess m_other;  // another program's window

private:
    // openbox announces itself on the root window once it manages windows.
    void StartOpenbox() {
        // openbox finds its theme in the system's data folders, which the
        // test main hides from the tests.
        QProcessEnvironment environment = Environment();
        environment.insert("XDG_DATA_DIRS", "/usr/share");
        m_openbox.setProcessEnvironment(environment);
        m_openbox.setStandardOutputFile(QProcess::nullDevice());
        m_openbox.setStandardErrorFile(QProcess::nullDevice());
        m_openbox.start("openbox", {});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return Tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"})
                    .value_or(QString())
                    .contains("window id");
            },
            kStartTimeoutMs))
            << "openbox did not start on " << m_display.toStdString();
    }
};
