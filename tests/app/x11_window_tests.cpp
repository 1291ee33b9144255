// The real program in a real X window: Xvfb as the display, openbox as the
// window manager (without one Qt's full screen does not resize the window),
// quil on Qt's xcb platform, keys from xdotool, window requests from wmctrl
// and screenshots from ImageMagick's import. The program goes full screen
// with the title picture pillar-boxed at 4:3, Space starts the tunnel, P and
// F4 bring the window back, Esc ends the program; the menu bar's keyboard
// mode, resize and maximize requests, another program's window and the loss
// of the X server each leave it working, or ending, as a desktop program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/host/present_scale.h"
#include "platform/qt/icon_sizes.h"
#include "tests/support/build_folder.h"
#include "tests/support/demo_colours.h"
#include "tests/support/sanitized_program.h"
#include "tests/support/xvfb.h"

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
// The 320x200 picture at 4:3 on the wide screen: 960x720 in the middle, black
// bars of 160 pixels at the sides. One picture pixel is 3 screen pixels wide.
constexpr QRect kPicture(160, 0, 960, 720);
constexpr QRect kLeftBar(0, 0, 160, 720);
constexpr QRect kRightBar(1120, 0, 160, 720);
// Picture columns 305 on, where no title text reaches.
constexpr QRect kTitleRightEdge(160 + 305 * 3, 0, 960 - 305 * 3, 720);
// The leftmost picture column above the tick count in the bottom-left corner.
constexpr QRect kTitleLeftEdge(160, 0, 3, 680);

// Waits are generous: the build is sanitized and the machine may be loaded.
constexpr int kToolTimeoutMs = 30000;
constexpr int kStartTimeoutMs = 60000;
constexpr int kChangeTimeoutMs = 30000;
// Esc ends the program at once, leak check at exit included.
constexpr int kExitTimeoutMs = 2000;

// The light grey of a menu bar or toolbar, and the dark grey of its labels.
bool IsLightGrey(QRgb c) {
    const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
    const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
    return low >= 200 && high - low <= 10;
}
bool IsDark(QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}) < 100; }
// The grey of a status line.
bool IsGrey(QRgb c) {
    const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
    const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
    return low >= 160 && high - low <= 10;
}

int Brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

// The title screen, pillar-boxed: black bars, the background gradient at both
// edges of the picture (nothing else drawn there), darker at the top than at
// the bottom, in many shades.
bool ShowsTitle(const QImage& shot) {
    const auto notGradient = std::not_fn(IsTitleGradient);
    return None(shot, kLeftBar, std::not_fn(IsBlack)) &&
           None(shot, kRightBar, std::not_fn(IsBlack)) && None(shot, kTitleLeftEdge, notGradient) &&
           None(shot, kTitleRightEdge, notGradient) &&
           Brightness(shot.pixel(kTitleRightEdge.left(), 0)) <
               Brightness(shot.pixel(kTitleRightEdge.left(), kScreenHeight - 1)) &&
           Count(shot, kTitleRightEdge, IsTitleGradient).colours.size() >= 16;
}

// The title screen in picture, with black all around it: the gradient at the
// picture's corners (but the bottom left, where the tick count is), black
// just outside all four.
bool ShowsTitleBackgroundIn(const QImage& shot, const QRect& picture) {
    const QRect outside = picture.adjusted(-1, -1, 1, 1);
    for (const QPoint corner : {picture.topLeft(), picture.topRight(), picture.bottomRight()})
        if (!IsTitleGradient(shot.pixel(corner) & RGB_MASK)) return false;
    for (const QPoint corner :
         {outside.topLeft(), outside.topRight(), outside.bottomLeft(), outside.bottomRight()})
        if (!IsBlack(shot.pixel(corner))) return false;
    return true;
}

// The rows of area that hold more than one colour.
int MixedRows(const QImage& image, const QRect& area) {
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left() + 1; x <= area.right(); ++x) {
            if (image.pixel(x, y) == image.pixel(area.left(), y)) continue;
            ++rows;
            break;
        }
    }
    return rows;
}

// The tunnel, pillar-boxed: black bars, many stripe blues over a good part of
// the picture (its own palette's stripes) and many disc colours (the discs in
// the hue wheel colours of the same palette), in the rings of the tunnel
// rather than the plain rows of the title. (The tunnel's palette arrives one
// frame before its first picture, as on a real adapter, so for a moment the
// title shows in the tunnel's colours.)
bool ShowsTunnel(const QImage& shot) {
    const ColourCount stripes = Count(shot, kPicture, IsStripeBlue);
    return None(shot, kLeftBar, std::not_fn(IsBlack)) &&
           None(shot, kRightBar, std::not_fn(IsBlack)) && stripes.colours.size() >= 8 &&
           stripes.pixels >= kPicture.width() * kPicture.height() / 10 &&
           Count(shot, kPicture, IsDiscColour).colours.size() >= 8 &&
           MixedRows(shot, kTitleRightEdge) >= kTitleRightEdge.height() / 2;
}

// The top of the window is its menu bar: light grey with dark labels, no
// picture colours.
bool ShowsMenuBar(const QImage& shot, const QRect& window) {
    const QRect menuBar(window.x(), window.y(), window.width(), 16);
    const qsizetype grey = Count(shot, menuBar, IsLightGrey).pixels;
    return grey >= menuBar.width() * menuBar.height() * 8 / 10 &&
           Count(shot, menuBar, IsDark).pixels > 0 && None(shot, menuBar, IsDiscColour) &&
           None(shot, menuBar, IsStripeBlue);
}

// The bottom of the window is its status line: grey, with the dark letters of
// the idle text, below the picture.
bool ShowsStatusLine(const QImage& shot, const QRect& window) {
    const QRect statusLine(window.x(), window.bottom() - 14, window.width(), 12);
    return Count(shot, statusLine, IsGrey).pixels >= statusLine.width() * statusLine.height() / 2 &&
           Count(shot, statusLine, IsDark).pixels > 0 && None(shot, statusLine, IsDiscColour);
}

class X11WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool :
             {"Xvfb", "openbox", "xdotool", "wmctrl", "import", "xprop", "xwininfo", "xmessage"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is missing; scripts/setup-debian.sh --tests installs it";
        }
        ASSERT_TRUE(m_dir.isValid());
        m_artefacts = BinaryDir() + "/test-artefacts/x11-window";
        ASSERT_TRUE(QDir().mkpath(m_artefacts));
        StartXvfb();
        if (HasFatalFailure()) return;
        StartOpenbox();
    }

    // Ends every process the test started, whatever state it is in.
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

    void StartXvfb() {
        m_display = ::StartXvfb(m_xvfb, QString("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
                                kStartTimeoutMs);
        ASSERT_FALSE(m_display.isEmpty())
            << "Xvfb did not start: " << m_xvfb.readAllStandardError().toStdString();
    }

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

    // Starts quil from the build folder on Qt's xcb platform, full screen
    // scaled with filter (QUIL_SCALE; empty: the default); its output goes
    // to quil.log, which joins the screenshots at the end.
    void StartQuil(const QString& filter = QString()) {
        QProcessEnvironment environment = Environment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        ASSERT_TRUE(PrepareLeakCheck(environment, QDir(m_dir.path())));
        // Mesa's software rasteriser is Xvfb's only OpenGL: the pages go
        // through it all the same, as they go through a graphics processor's.
        environment.insert("QUIL_SOFTWARE_GL", "1");
        environment.remove("QUIL_SYSTEM");
        environment.remove("QUIL_SCALE");
        if (!filter.isEmpty()) environment.insert("QUIL_SCALE", filter);
        m_quil.setProcessEnvironment(environment);
        m_quil.setWorkingDirectory(BinaryDir());
        m_quil.setProcessChannelMode(QProcess::MergedChannels);
        m_quil.setStandardOutputFile(m_dir.filePath("quil.log"));
        m_quil.start(BinaryDir() + "/quil", {});
        ASSERT_TRUE(m_quil.waitForStarted(kStartTimeoutMs)) << m_quil.errorString().toStdString();
    }

    // Starts quil and waits until its window is full screen; the window, or
    // nothing after a failure.
    QString StartFullScreen() {
        StartQuil();
        if (HasFatalFailure()) return {};
        QString window;
        if (!WhileQuilRuns([&] { return !(window = MainWindow()).isEmpty(); }, kStartTimeoutMs)) {
            ADD_FAILURE() << "no window mapped; quil.log:\n" << QuilLog().toStdString();
            return {};
        }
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
                    return !FullScreenState(window) && windowed.width() >= 320 &&
                           windowed.width() < 400 && windowed.height() > 200 &&
                           windowed.height() < kScreenHeight - 100;
                },
                kChangeTimeoutMs))
            return std::nullopt;
        return windowed;
    }

    bool CoversTheScreen(const QString& window) {
        return Geometry(window) == QRect(0, 0, kScreenWidth, kScreenHeight) &&
               FullScreenState(window);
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

    // The visible main window of quil.
    QString MainWindow() {
        const QString found =
            Tool("xdotool", {"search", "--all", "--onlyvisible", "--pid",
                             QString::number(m_quil.processId()), "--name", "^Quil$"})
                .value_or(QString());
        return found.contains('\n') ? QString() : found;
    }

    // Where the window lies on the screen, without its frame. (xdotool's
    // getwindowgeometry counts the frame of openbox twice.)
    QRect Geometry(const QString& window) {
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
        return Tool("xprop", {"-id", window, "_NET_WM_STATE"})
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

    // Polls screenshots until one shows what shows() wants; the last one stays.
    bool ScreenshotShows(const QString& name, const std::function<bool(const QImage&)>& shows) {
        return WhileQuilRuns(
            [&] {
                const QImage shot = Screenshot(name);
                return shot.size() == QSize(kScreenWidth, kScreenHeight) && shows(shot);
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
    QProcess m_xvfb;
    QProcess m_openbox;
    QProcess m_quil;
    QProcess m_other;  // another program's window
};

// A dock or task bar matches the window to its desktop entry by WM_CLASS,
// and the window manager picks an icon size from _NET_WM_ICON.
TEST_F(X11WindowTest, TheWindowNamesItsDesktopEntryAndOffersEveryIconSize) {
    const QString window = StartFullScreen();
    ASSERT_FALSE(window.isEmpty());
    const QString id = QStringLiteral(QUIL_TEST_APP_ID);
    QFile entry(BinaryDir() + "/packaging/" + id + ".desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    QString startupClass;
    for (const QString& line : QString::fromUtf8(entry.readAll()).split('\n'))
        if (line.startsWith("StartupWMClass=")) startupClass = line.section('=', 1);
    EXPECT_EQ(startupClass, id);
    // WM_CLASS(STRING) = "instance", "class"
    const QString wmClass = Tool("xprop", {"-id", window, "WM_CLASS"}).value_or(QString());
    EXPECT_EQ(wmClass.section('"', 3, 3), startupClass) << wmClass.toStdString();

    const QString icons =
        Tool("xprop", {"-len", "4000000", "-id", window, "_NET_WM_ICON"}).value_or(QString());
    std::set<int> sizes;
    static const QRegularExpression size(R"(Icon \((\d+) x (\d+)\))");
    for (auto match = size.globalMatch(icons); match.hasNext();) {
        const auto found = match.next();
        EXPECT_EQ(found.captured(1), found.captured(2));
        sizes.insert(found.captured(1).toInt());
    }
    EXPECT_EQ(sizes, std::set<int>(kIconSizes.begin(), kIconSizes.end()));
}

TEST_F(X11WindowTest, GoesFullScreenPlaysTheTunnelReturnsToTheWindowAndQuits) {
    StartQuil();
    ASSERT_FALSE(HasFatalFailure());

    QString window;
    ASSERT_TRUE(WhileQuilRuns([&] { return !(window = MainWindow()).isEmpty(); }, kStartTimeoutMs))
        << "no window mapped; quil.log:\n"
        << QuilLog().toStdString();

    QRect fullScreen;
    EXPECT_TRUE(WhileQuilRuns(
        [&] {
            fullScreen = Geometry(window);
            return fullScreen == QRect(0, 0, kScreenWidth, kScreenHeight) &&
                   FullScreenState(window);
        },
        kChangeTimeoutMs))
        << "not full screen: window at " << fullScreen.x() << "," << fullScreen.y() << " size "
        << fullScreen.width() << "x" << fullScreen.height();
    EXPECT_TRUE(ScreenshotShows("fullscreen-title", ShowsTitle))
        << "no pillar-boxed title screen in fullscreen-title.png";

    ASSERT_TRUE(Key(window, "space")) << "the window did not get the focus";
    EXPECT_TRUE(ScreenshotShows("fullscreen-tunnel", ShowsTunnel))
        << "no pillar-boxed tunnel in fullscreen-tunnel.png";

    ASSERT_TRUE(Key(window, "p"));
    ASSERT_TRUE(Key(window, "F4"));
    QRect windowed;
    EXPECT_TRUE(WhileQuilRuns(
        [&] {
            windowed = Geometry(window);
            return !FullScreenState(window) && windowed.width() >= 320 && windowed.width() < 400 &&
                   windowed.height() > 200 && windowed.height() < kScreenHeight - 100;
        },
        kChangeTimeoutMs))
        << "not back in a window: size " << windowed.width() << "x" << windowed.height();
    EXPECT_TRUE(
        ScreenshotShows("windowed",
                        [&](const QImage& shot) {
                            return QRect(0, 0, kScreenWidth, kScreenHeight).contains(windowed) &&
                                   ShowsMenuBar(shot, windowed);
                        }))
        << "no menu bar at the top of the window at " << windowed.x() << "," << windowed.y()
        << " in windowed.png";

    // Another round trip brings the window back to the same place: it does
    // not climb by its title bar each time.
    windowed = Geometry(window);
    ASSERT_TRUE(Key(window, "F4"));
    EXPECT_TRUE(WhileQuilRuns(
        [&] {
            return Geometry(window) == QRect(0, 0, kScreenWidth, kScreenHeight) &&
                   FullScreenState(window);
        },
        kChangeTimeoutMs))
        << "F4 in the window did not go full screen again";
    ASSERT_TRUE(Key(window, "p"));
    ASSERT_TRUE(Key(window, "F4"));
    QRect again;
    EXPECT_TRUE(WhileQuilRuns(
        [&] {
            again = Geometry(window);
            return !FullScreenState(window) && again == windowed;
        },
        kChangeTimeoutMs))
        << "back at " << again.x() << "," << again.y() << " size " << again.width() << "x"
        << again.height() << " instead of " << windowed.x() << "," << windowed.y();

    ASSERT_TRUE(Key(window, "Escape"));
    ASSERT_TRUE(m_quil.waitForFinished(kExitTimeoutMs))
        << "still running " << kExitTimeoutMs << " ms after Esc";
    EXPECT_EQ(m_quil.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_quil.exitCode(), 0) << "quil.log:\n" << QuilLog().toStdString();
}

// With the integer filter every page row is the same number of screen rows:
// along columns through the title, colours change only where a page row
// starts, and the picture lies between black bars on all four sides.
TEST_F(X11WindowTest, IntegerScaleGivesEveryPageRowTheSameHeight) {
    StartQuil("integer");
    ASSERT_FALSE(HasFatalFailure());
    QString window;
    ASSERT_TRUE(WhileQuilRuns([&] { return !(window = MainWindow()).isEmpty(); }, kStartTimeoutMs))
        << "no window mapped; quil.log:\n"
        << QuilLog().toStdString();
    const PageScale scale = ScalePage(kScreenWidth, kScreenHeight, 320, 200, ScaleFilter::Integer);
    const int factor = scale.height / 200;
    ASSERT_EQ(scale.height, 200 * factor);
    const QRect picture(scale.x, scale.y, scale.width, scale.height);
    std::string uneven;
    const auto evenRows = [&](const QImage& shot) {
        if (!ShowsTitleBackgroundIn(shot, picture)) return false;
        for (int x = picture.left() + 8; x < picture.right(); x += picture.width() / 7) {
            for (int y = picture.top() + 1; y <= picture.bottom(); ++y) {
                if (shot.pixel(x, y) == shot.pixel(x, y - 1) || (y - picture.top()) % factor == 0)
                    continue;
                uneven = "colour changes at " + std::to_string(x) + "," + std::to_string(y);
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(ScreenshotShows("fullscreen-integer", evenRows))
        << "rows of uneven height in fullscreen-integer.png: " << uneven;
    ASSERT_TRUE(Key(window, "Escape"));
    ASSERT_TRUE(m_quil.waitForFinished(kExitTimeoutMs));
    EXPECT_EQ(m_quil.exitCode(), 0) << "quil.log:\n" << QuilLog().toStdString();
}

TEST_F(X11WindowTest, AfterTheMenuBarHadTheKeyboardEscStillEndsTheProgram) {
    struct Case {
        const char* name;
        QStringList keys;  // in the window, before the last Esc
    };
    // A bare Alt gives the menu bar the keyboard; Esc ends that, as does a
    // command. A menu opened with Alt and a letter closes on Esc and leaves
    // the menu bar with the keyboard.
    const Case cases[] = {
        {"Alt, Esc", {"alt", "Escape"}},
        {"Alt+H, Esc, Esc", {"alt+h", "Escape", "Escape"}},
        {"Alt+F, Esc, Space", {"alt+f", "Escape", "space"}},
        {"Alt, F4 into full screen", {"alt", "F4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString window = StartFullScreen();
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(BackToTheWindow(window)) << "P and F4 did not bring the window back";
        ASSERT_TRUE(Key(window, c.keys.first()));
        // A menu that opens takes the keyboard: the keys go on at once.
        for (const QString& key : c.keys.mid(1)) {
            Pause();
            ASSERT_TRUE(Tool("xdotool", {"key", key}));
        }
        Pause();
        ASSERT_TRUE(QuilRunning()) << "ended before the last Esc";
        ASSERT_TRUE(Key(window, "Escape"));
        EXPECT_TRUE(EndsWithStatusZero()) << "quil.log:\n" << QuilLog().toStdString();
    }
}

TEST_F(X11WindowTest, AWindowWithoutSizingBorderKeepsItsFittedSizeAndStillGoesFullScreen) {
    const QString window = StartFullScreen();
    ASSERT_FALSE(window.isEmpty());
    const std::optional<QRect> fitted = BackToTheWindow(window);
    ASSERT_TRUE(fitted) << "P and F4 did not bring the window back";

    // The window manager is told that the size is fixed, and so offers
    // neither a resize nor a maximize.
    const QString size = QString("%1 by %2").arg(fitted->width()).arg(fitted->height());
    const QString hints = Tool("xprop", {"-id", window, "WM_NORMAL_HINTS"}).value_or(QString());
    EXPECT_TRUE(hints.contains("minimum size: " + size) && hints.contains("maximum size: " + size))
        << hints.toStdString();
    const QString actions =
        Tool("xprop", {"-id", window, "_NET_WM_ALLOWED_ACTIONS"}).value_or(QString());
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_RESIZE")) << actions.toStdString();
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_MAXIMIZE")) << actions.toStdString();

    struct Request {
        const char* name;
        QString program;
        QStringList arguments;
    };
    const Request requests[] = {
        {"a resize to 425x366", "xdotool", {"windowsize", window, "425", "366"}},
        {"a resize to 225x186", "xdotool", {"windowsize", window, "225", "186"}},
        {"a maximize", "wmctrl", {"-i", "-r", window, "-b", "add,maximized_vert,maximized_horz"}},
    };
    for (const Request& request : requests) {
        SCOPED_TRACE(request.name);
        ASSERT_TRUE(Tool(request.program, request.arguments));
        Pause();
        const QRect now = Geometry(window);
        EXPECT_EQ(now.size(), fitted->size())
            << "window at size " << now.width() << "x" << now.height();
        EXPECT_TRUE(ScreenshotShows("after-request", [&](const QImage& shot) {
            return ShowsMenuBar(shot, now) && ShowsStatusLine(shot, now);
        })) << "no menu bar and status line around the window in after-request.png";
    }

    ASSERT_TRUE(Key(window, "F4"));
    EXPECT_TRUE(WhileQuilRuns([&] { return CoversTheScreen(window); }, kChangeTimeoutMs))
        << "F4 did not go full screen";
    EXPECT_TRUE(ScreenshotShows("fixed-fullscreen", ShowsTitle))
        << "no pillar-boxed title screen in fixed-fullscreen.png";
    ASSERT_TRUE(Key(window, "Escape"));
    EXPECT_TRUE(EndsWithStatusZero());
}

TEST_F(X11WindowTest, FullScreenGivesWayToAnotherProgramAndComesBackPlaying) {
    const QString window = StartFullScreen();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(Key(window, "space"));
    ASSERT_TRUE(ScreenshotShows("before-other", ShowsTunnel));

    m_other.setProcessEnvironment(Environment());
    m_other.start("xmessage", {"-geometry", "+40+40", "another program"});
    QString other;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            other = Tool("xdotool", {"search", "--onlyvisible", "--class", "^Xmessage$"})
                        .value_or(QString());
            return !other.isEmpty() && !other.contains('\n');
        },
        kStartTimeoutMs));
    ASSERT_TRUE(Tool("xdotool", {"windowactivate", "--sync", other}));
    // The full-screen window is minimised: the desktop, the other window and
    // the pointer over them are the desktop's again.
    EXPECT_TRUE(WhileQuilRuns(
        [&] {
            return Tool("xprop", {"-id", window, "WM_STATE"})
                .value_or(QString())
                .contains("Iconic");
        },
        kChangeTimeoutMs))
        << "the full-screen window stayed over the other program";
    EXPECT_TRUE(ScreenshotShows("other", [](const QImage& shot) { return !ShowsTunnel(shot); }))
        << "the tunnel is still on the screen in other.png";

    ASSERT_TRUE(Tool("xdotool", {"windowactivate", "--sync", window}));
    EXPECT_TRUE(WhileQuilRuns([&] { return CoversTheScreen(window); }, kChangeTimeoutMs))
        << "not full screen again";
    const QImage first = Screenshot("back");
    EXPECT_TRUE(ScreenshotShows("back-again", [&](const QImage& shot) {
        return ShowsTunnel(shot) && shot != first;
    })) << "the tunnel does not play in back-again.png";
    ASSERT_TRUE(Key(window, "Escape"));
    EXPECT_TRUE(EndsWithStatusZero());
}

TEST_F(X11WindowTest, LosingTheXServerInFullScreenEndsWithStatusOneAndOneLine) {
    const QString window = StartFullScreen();
    ASSERT_FALSE(window.isEmpty());
    m_xvfb.kill();
    ASSERT_TRUE(m_quil.waitForFinished(kChangeTimeoutMs)) << "still running without its display";
    EXPECT_EQ(m_quil.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(m_quil.exitCode(), 1);
    const QStringList lines = QuilLog().split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 1) << "quil.log:\n" << QuilLog().toStdString();
}

}  // namespace
