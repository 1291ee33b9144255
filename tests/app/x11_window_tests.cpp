// The real program in a real X window (tests/support/x11_desktop.h): the
// program goes full screen with the title picture pillar-boxed at 4:3, Space
// starts the tunnel, P and F4 bring the window back, Esc ends the program;
// resize and maximize requests, another program's window and the loss of the
// X server each leave it working, or ending, as a desktop program; the window
// names its desktop entry and offers every icon size. The keys and menus of
// the window are the shell table's (tests/shell/).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/present_scale.h"
#include "platform/qt/qt_window_rows.h"
#include "tests/support/demo_colours.h"
#include "tests/support/x11_desktop.h"
#include "tools/quil-icons/icon_sizes.h"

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

// The tunnel, pillar-boxed: black bars, and the tunnel in the picture.
bool ShowsTunnel(const QImage& shot) {
    return None(shot, kLeftBar, std::not_fn(IsBlack)) &&
           None(shot, kRightBar, std::not_fn(IsBlack)) && ShowsTunnelIn(shot, kPicture);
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

// The sizes of the icons in a window's _NET_WM_ICON, in the order given.
std::vector<int> IconSizesOf(const QString& property) {
    std::vector<int> sizes;
    static const QRegularExpression size(R"(Icon \((\d+) x (\d+)\))");
    for (auto match = size.globalMatch(property); match.hasNext();) {
        const auto found = match.next();
        EXPECT_EQ(found.captured(1), found.captured(2));
        sizes.push_back(found.captured(1).toInt());
    }
    return sizes;
}

// The sizes the window offers: the icon theme's, up to the largest the
// program carries.
std::vector<int> WindowIconSizes() {
    std::vector<int> sizes;
    for (const int side : kIconSizes)
        if (side <= kLargestWindowIcon) sizes.push_back(side);
    return sizes;
}

class X11WindowTest : public X11Desktop {
protected:
    void SetUp() override { StartDesktop("x11-window", QSize(kScreenWidth, kScreenHeight)); }

    // Starts quil full screen scaled with filter (QUIL_SCALE).
    void StartQuil(const QString& filter) {
        QProcessEnvironment scale;
        scale.insert("QUIL_SCALE", filter);
        X11Desktop::StartQuil(scale);
    }
    using X11Desktop::StartQuil;
};

// A dock or task bar matches the window to its desktop entry by WM_CLASS,
// and the window manager picks an icon size from _NET_WM_ICON.
TEST_F(X11WindowTest, TheWindowNamesItsDesktopEntryAndOffersItsIconSizes) {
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
    EXPECT_EQ(IconSizesOf(icons), WindowIconSizes());
}

// With two screen pixels to each of the window's, the window manager still
// gets every size once, from 16 x 16 up, at its own size.
TEST_F(X11WindowTest, AtPixelSizeTwoEveryIconSizeIsOfferedOnce) {
    QProcessEnvironment twice;
    twice.insert("QT_SCALE_FACTOR", "2");
    StartQuil(twice);
    ASSERT_FALSE(HasFatalFailure());
    const QString window = WaitForMainWindow();
    ASSERT_FALSE(window.isEmpty());
    const QString icons =
        Tool("xprop", {"-len", "4000000", "-id", window, "_NET_WM_ICON"}).value_or(QString());
    EXPECT_EQ(IconSizesOf(icons), WindowIconSizes());
}

// Message boxes and dialogs are dialogs to the window manager, as their
// templates are: of the dialog type, transient for the main window, and
// with no minimise or maximise among their functions and decorations.
TEST_F(X11WindowTest, BoxesAndDialogsAreDialogWindowsOfTheMainWindow) {
    // Without full screen the start shows a box, then stays in the window.
    QProcessEnvironment noFullScreen;
    noFullScreen.insert("QUIL_SYSTEM", "no-ddraw");
    StartQuil(noFullScreen);
    ASSERT_FALSE(HasFatalFailure());
    const auto dialogWindow = [&] {
        QString dialog;
        WhileQuilRuns(
            [&] {
                const QStringList windows = QuilWindows();
                for (const QString& window : windows)
                    if (IsDialog(window)) dialog = window;
                return !dialog.isEmpty();
            },
            kStartTimeoutMs);
        return dialog;
    };
    for (const char* which : {"box", "Options"}) {
        SCOPED_TRACE(which);
        const QString dialog = dialogWindow();
        ASSERT_FALSE(dialog.isEmpty()) << "no " << which << "; quil.log:\n"
                                       << QuilLog().toStdString();
        const QString main = MainWindow();
        ASSERT_FALSE(main.isEmpty());
        const QString properties = Tool("xprop", {"-id", dialog, "_NET_WM_WINDOW_TYPE",
                                                  "WM_TRANSIENT_FOR", "_MOTIF_WM_HINTS"})
                                       .value_or(QString());
        EXPECT_TRUE(properties.contains("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG"))
            << properties.toStdString();
        const QString owner = "window id # 0x" + QString::number(main.toULongLong(), 16);
        EXPECT_TRUE(properties.contains(owner)) << properties.toStdString();
        // flags, functions, decorations, ...: minimise and maximise are
        // functions 0x8 and 0x10, decorations 0x20 and 0x40; 0x1 means all.
        static const QRegularExpression motif(
            R"(_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+))");
        const auto hints = motif.match(properties);
        ASSERT_TRUE(hints.hasMatch()) << properties.toStdString();
        const unsigned flags = hints.captured(1).toUInt(nullptr, 16);
        const unsigned functions = hints.captured(2).toUInt(nullptr, 16);
        const unsigned decorations = hints.captured(3).toUInt(nullptr, 16);
        EXPECT_EQ(flags & 0x3, 0x3u);
        EXPECT_EQ(functions & (0x1 | 0x8 | 0x10), 0u) << std::hex << functions;
        EXPECT_EQ(decorations & (0x1 | 0x20 | 0x40), 0u) << std::hex << decorations;
        // Enter closes the box; F9 then opens Options in the window.
        ASSERT_TRUE(Key(dialog, "Return"));
        ASSERT_TRUE(
            WhileQuilRuns([&] { return !QuilWindows().contains(dialog); }, kChangeTimeoutMs));
        if (std::string(which) == "box") {
            ASSERT_TRUE(Key(MainWindow(), "F9"));
        }
    }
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

TEST_F(X11WindowTest, AWindowWithoutSizingBorderKeepsItsFittedSizeAndStillGoesFullScreen) {
    const QString window = StartFullScreen();
    ASSERT_FALSE(window.isEmpty());
    const std::optional<QRect> fitted = BackToTheWindow(window);
    ASSERT_TRUE(fitted) << "P and F4 did not bring the window back";

    // The fitted window is as high as the desktop's pixel size counts it,
    // but for the frame, which is the window manager's.
    EXPECT_EQ(fitted->height(), MainWindowHeight(kQtWindowRows) - kQtWindowRows.frame);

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

    ASSERT_TRUE(ActivateAnotherProgram());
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
