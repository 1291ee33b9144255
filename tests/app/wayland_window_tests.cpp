// The real program under Wayland: weston as the compositor on an X server of
// the test's own (weston's headless back-end has no keyboard to press keys
// with; its x11 back-end takes them from the X server), Qt's Wayland
// platform, keys from xdotool through weston's window, screenshots from
// weston's screenshooter. After P and F4 bring the window back from full
// screen, its toolbar and status line are drawn again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>
#include <set>

#include "tests/support/build_folder.h"
#include "tests/support/xvfb.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kToolTimeoutMs = 30000;
constexpr int kStartTimeoutMs = 60000;
constexpr int kChangeTimeoutMs = 10000;

// The title screen's gradient: blue well above red and green.
bool IsTitleBlue(QRgb pixel) {
    return qBlue(pixel) > qRed(pixel) + 20 && qBlue(pixel) > qGreen(pixel) + 20;
}

// The picture on the screen: the rows and columns where the title's blue
// fills more than half of 320 pixels (the window's icon does not).
QRect TitlePicture(const QImage& shot) {
    QRect found;
    for (int y = 0; y < shot.height(); ++y) {
        int row = 0;
        for (int x = 0; x < shot.width(); ++x) row += IsTitleBlue(shot.pixel(x, y));
        if (row < 160) continue;
        int left = 0;
        while (left < shot.width() && !IsTitleBlue(shot.pixel(left, y))) ++left;
        int right = shot.width() - 1;
        while (right > left && !IsTitleBlue(shot.pixel(right, y))) --right;
        found |= QRect(left, y, right - left + 1, 1);
    }
    return found;
}

// How many colours the area of the screenshot holds.
int Colours(const QImage& shot, const QRect& area) {
    std::set<QRgb> colours;
    const QRect inside = area & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) colours.insert(shot.pixel(x, y));
    return int(colours.size());
}

class WaylandWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "weston", "weston-screenshooter", "xdotool"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is missing; scripts/setup-debian.sh --tests installs it";
        }
        ASSERT_TRUE(m_dir.isValid());
        // Wayland wants its runtime folder private.
        ASSERT_TRUE(QFile::setPermissions(m_dir.path(),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_artefacts = BinaryDir() + "/test-artefacts/wayland-window";
        ASSERT_TRUE(QDir().mkpath(m_artefacts));
        m_display = StartXvfb(m_xvfb, "1280x800x24", kStartTimeoutMs);
        ASSERT_FALSE(m_display.isEmpty()) << m_xvfb.readAllStandardError().toStdString();
        StartWeston();
    }

    void TearDown() override {
        for (QProcess* process : {&m_quil, &m_weston, &m_xvfb}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished(kToolTimeoutMs);
        }
        for (const char* log : {"quil.log", "weston.log"}) {
            if (!QFile::exists(m_dir.filePath(log))) continue;
            QFile::remove(m_artefacts + "/" + log);
            QFile::copy(m_dir.filePath(log), m_artefacts + "/" + log);
        }
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        environment.insert("XDG_RUNTIME_DIR", m_dir.path());
        environment.insert("WAYLAND_DISPLAY", kSocket);
        environment.remove("SESSION_MANAGER");
        return environment;
    }

    // weston on the X server, drawn without OpenGL, its screenshooter open
    // to clients (--debug); it is up once its socket exists.
    void StartWeston() {
        QProcessEnvironment environment = Environment();
        // The shell finds its background and fonts in the system's data folders.
        environment.insert("XDG_DATA_DIRS", "/usr/share");
        m_weston.setProcessEnvironment(environment);
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        m_weston.setStandardOutputFile(m_dir.filePath("weston.log"));
        m_weston.start("weston",
                       {"--backend=x11-backend.so", "--use-pixman", QString("--socket=") + kSocket,
                        QString("--width=%1").arg(kScreenWidth),
                        QString("--height=%1").arg(kScreenHeight), "--idle-time=0", "--debug"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(m_dir.filePath(kSocket)); },
                                    kStartTimeoutMs))
            << "weston did not start";
    }

    void StartQuil() {
        QProcessEnvironment environment = Environment();
        environment.insert("QT_QPA_PLATFORM", "wayland");
        environment.remove("QUIL_SYSTEM");
        // The program is killed at the end: no leak check runs.
        m_quil.setProcessEnvironment(environment);
        m_quil.setWorkingDirectory(BinaryDir());
        m_quil.setProcessChannelMode(QProcess::MergedChannels);
        m_quil.setStandardOutputFile(m_dir.filePath("quil.log"));
        m_quil.start(BinaryDir() + "/quil", {});
        ASSERT_TRUE(m_quil.waitForStarted(kStartTimeoutMs));
    }

    QString QuilLog() const {
        QFile log(m_dir.filePath("quil.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    }

    bool Tool(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.setWorkingDirectory(m_dir.path());
        process.start(program, arguments);
        if (!process.waitForFinished(kToolTimeoutMs)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // weston's screen, kept as name.png among the artefacts.
    QImage Screenshot(const QString& name) {
        for (const QString& old : QDir(m_dir.path()).entryList({"wayland-screenshot*.png"}))
            QFile::remove(m_dir.filePath(old));
        if (!Tool("weston-screenshooter", {})) return QImage();
        const QStringList shots = QDir(m_dir.path()).entryList({"wayland-screenshot*.png"});
        if (shots.isEmpty()) return QImage();
        const QString artefact = m_artefacts + "/" + name + ".png";
        QFile::remove(artefact);
        QFile::copy(m_dir.filePath(shots.front()), artefact);
        return QImage(m_dir.filePath(shots.front())).convertToFormat(QImage::Format_RGB32);
    }

    // Polls screenshots while quil runs until one shows what `shows()` wants.
    bool ScreenshotShows(const QString& name, const std::function<bool(const QImage&)>& shows) {
        return QTest::qWaitFor(
                   [&] {
                       if (m_quil.state() != QProcess::Running) return true;
                       const QImage shot = Screenshot(name);
                       return shot.size() == QSize(kScreenWidth, kScreenHeight) && shows(shot);
                   },
                   kChangeTimeoutMs) &&
               m_quil.state() == QProcess::Running;
    }

    // A key on the X server, which weston passes to the focused surface; the
    // pointer rests on weston's window, which then has the X keyboard.
    bool Key(const QString& key) {
        return Tool("xdotool", {"mousemove", "500", "400"}) && Tool("xdotool", {"key", key});
    }

    static constexpr char kSocket[] = "wayland-quil-test";
    QTemporaryDir m_dir;
    QString m_artefacts;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_weston;
    QProcess m_quil;
};

TEST_F(WaylandWindowTest, TheToolbarAndStatusLineAreDrawnAfterFullScreen) {
    StartQuil();
    ASSERT_FALSE(HasFatalFailure());
    // Full screen: the title's 4:3 picture fills weston's 4:3 screen.
    ASSERT_TRUE(ScreenshotShows("fullscreen",
                                [](const QImage& shot) {
                                    return TitlePicture(shot) ==
                                           QRect(0, 0, kScreenWidth, kScreenHeight);
                                }))
        << "not full screen; quil.log:\n"
        << QuilLog().toStdString();

    // P and F4 return to the window: the picture is 320 x 200 again. They are
    // pressed again only while full screen is still shown after a while.
    QRect picture;
    for (int attempt = 0; attempt < 3 && picture.size() != QSize(320, 200); ++attempt) {
        QTest::qWait(500);
        ASSERT_TRUE(Key("p") && Key("F4"));
        ScreenshotShows("window", [&](const QImage& shot) {
            picture = TitlePicture(shot);
            return picture.size() == QSize(320, 200);
        });
    }
    ASSERT_EQ(picture.size(), QSize(320, 200)) << "not back in the window; quil.log:\n"
                                               << QuilLog().toStdString();

    // The toolbar lies above the picture and the status line below it; each
    // shows buttons or text, not one colour. weston may still move the
    // window: the picture is found again in each screenshot.
    EXPECT_TRUE(ScreenshotShows("window-bars", [](const QImage& shot) {
        const QRect found = TitlePicture(shot);
        const QRect toolBar(found.left(), found.top() - 28, found.width(), 26);
        const QRect statusLine(found.left(), found.bottom() + 3, found.width(), 15);
        return found.size() == QSize(320, 200) && Colours(shot, toolBar) > 1 &&
               Colours(shot, statusLine) > 1;
    })) << "a bar is one colour in window-bars.png";
}

}  // namespace
