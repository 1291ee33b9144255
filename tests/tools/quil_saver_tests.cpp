// The screen saver on an X server of the test's own (Xvfb), drawing in
// windows that the test makes as a screen saver makes its hacks' windows:
// the title and then the tunnel at the window's size with black bars, the
// picture following the window's size, the end on SIGTERM or with the
// window, the screen saver's window found through XSCREENSAVER_WINDOW, and
// nothing else of the screen touched: not the root window's pixels nor any
// window's properties, not the keyboard, the pointer or the focus.
#include <gtest/gtest.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegion>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>

#include "data/pack_archive.h"
#include "platform/host/present_scale.h"
#include "tests/support/build_folder.h"
#include "tests/support/demo_colours.h"
#include "tests/support/sanitized_program.h"
#include "tests/support/test_pack.h"
#include "tests/support/xvfb.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// The grey the test's windows show before anything draws in them.
constexpr std::uint32_t kWindowGrey = 0x808080;

// Waits are generous: the build is sanitized and the machine may be loaded.
constexpr int kStartTimeoutMs = 60000;
constexpr int kChangeTimeoutMs = 30000;
// The end with the window, leak check at exit included.
constexpr int kExitTimeoutMs = 5000;
// A screen saver ends its hack with SIGTERM and expects it gone at once.
constexpr int kSignalEndMs = 100;

QString Hex(xcb_window_t window) { return "0x" + QString::number(window, 16); }

// The picture where the saver shows the 320 x 200 page in area of the screen.
QRect PictureIn(const QRect& area) {
    const PageScale scale = ScalePage(area.width(), area.height(), 320, 200, ScaleFilter::Sharp);
    return QRect(area.x() + scale.x, area.y() + scale.y, scale.width, scale.height);
}

// Everything of area around picture is black.
bool BarsAreBlack(const QImage& shot, const QRect& area, const QRect& picture) {
    for (const QRect& bar : QRegion(area).subtracted(QRegion(picture)))
        if (!None(shot, bar, std::not_fn(IsBlack))) return false;
    return true;
}

// The columns of the title screen from 305 of 320 on, where no title text
// reaches.
QRect TitleEdge(const QRect& area) {
    const QRect picture = PictureIn(area);
    const int left = picture.x() + picture.width() * 305 / 320;
    return QRect(left, picture.y(), picture.right() - left + 1, picture.height());
}

// The title screen in picture: its edge holds the background gradient
// alone, darker at the top than at the bottom, in many shades.
bool ShowsTitle(const QImage& shot, const QRect& area) {
    const QRect picture = PictureIn(area);
    const QRect edge = TitleEdge(area);
    const auto brightness = [&](int y) {
        const QRgb c = shot.pixel(edge.x(), y);
        return qRed(c) + qGreen(c) + qBlue(c);
    };
    return BarsAreBlack(shot, area, picture) && None(shot, edge, std::not_fn(IsTitleGradient)) &&
           brightness(edge.top()) < brightness(edge.bottom()) &&
           Count(shot, edge, IsTitleGradient).colours.size() >= 16;
}

// The tunnel in picture: many stripe blues over a good part of it and many
// disc colours.
bool ShowsTunnel(const QImage& shot, const QRect& area) {
    const QRect picture = PictureIn(area);
    const ColourCount stripes = Count(shot, picture, IsStripeBlue);
    return BarsAreBlack(shot, area, picture) && stripes.colours.size() >= 8 &&
           stripes.pixels >= picture.width() * picture.height() / 10 &&
           Count(shot, picture, IsDiscColour).colours.size() >= 8;
}

class QuilSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            GTEST_SKIP() << "Xvfb is missing; scripts/setup-debian.sh --tests installs it";
        ASSERT_TRUE(m_dir.isValid());
        m_artefacts = BinaryDir() + "/test-artefacts/quil-saver";
        ASSERT_TRUE(QDir().mkpath(m_artefacts));
        m_display = StartXvfb(m_xvfb, QString("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
                              kStartTimeoutMs);
        ASSERT_FALSE(m_display.isEmpty())
            << "Xvfb did not start: " << m_xvfb.readAllStandardError().toStdString();
        m_connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_connection), 0);
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    }

    void TearDown() override {
        for (QProcess* process : {&m_saver, &m_xvfb}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished(kChangeTimeoutMs);
        }
        if (m_connection != nullptr) xcb_disconnect(m_connection);
    }

    xcb_window_t Root() const { return m_screen->root; }

    // A plain grey window of the test's own, mapped.
    xcb_window_t MakeWindow(const QRect& area) {
        const xcb_window_t window = xcb_generate_id(m_connection);
        const std::uint32_t background = kWindowGrey;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, Root(), area.x(), area.y(),
                          area.width(), area.height(), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          m_screen->root_visual, XCB_CW_BACK_PIXEL, &background);
        xcb_map_window(m_connection, window);
        Sync();
        return window;
    }

    void ResizeWindow(xcb_window_t window, int width, int height) {
        const std::uint32_t size[] = {std::uint32_t(width), std::uint32_t(height)};
        xcb_configure_window(m_connection, window,
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        Sync();
    }

    void DestroyWindow(xcb_window_t window) {
        xcb_destroy_window(m_connection, window);
        Sync();
    }

    // Waits until the server has handled every request sent so far.
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // The whole screen, kept as name.png among the artefacts.
    QImage Screenshot(const QString& name) {
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Root(), 0, 0,
                                              kScreenWidth, kScreenHeight, ~0u),
                                nullptr);
        if (reply == nullptr) return QImage();
        QImage shot;
        if (xcb_get_image_data_length(reply) == kScreenWidth * kScreenHeight * 4)
            shot = QImage(xcb_get_image_data(reply), kScreenWidth, kScreenHeight, kScreenWidth * 4,
                          QImage::Format_RGB32)
                       .copy();
        std::free(reply);
        shot.save(m_artefacts + "/" + name + ".png");
        return shot;
    }

    // Polls screenshots until one shows what `shows()` wants, while the saver runs.
    bool ScreenShows(const QString& name, const std::function<bool(const QImage&)>& shows,
                     int timeoutMs) {
        return QTest::qWaitFor(
                   [&] {
                       if (m_saver.state() != QProcess::Running) return true;
                       const QImage shot = Screenshot(name);
                       return !shot.isNull() && shows(shot);
                   },
                   timeoutMs) &&
               m_saver.state() == QProcess::Running;
    }

    // Every property of window, by atom.
    QMap<xcb_atom_t, QByteArray> Properties(xcb_window_t window) {
        QMap<xcb_atom_t, QByteArray> properties;
        xcb_list_properties_reply_t* list = xcb_list_properties_reply(
            m_connection, xcb_list_properties(m_connection, window), nullptr);
        if (list == nullptr) return properties;
        const xcb_atom_t* atoms = xcb_list_properties_atoms(list);
        for (int i = 0; i < xcb_list_properties_atoms_length(list); ++i) {
            xcb_get_property_reply_t* value =
                xcb_get_property_reply(m_connection,
                                       xcb_get_property(m_connection, 0, window, atoms[i],
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                                       nullptr);
            if (value == nullptr) continue;
            properties[atoms[i]] =
                QByteArray(static_cast<const char*>(xcb_get_property_value(value)),
                           xcb_get_property_value_length(value));
            std::free(value);
        }
        std::free(list);
        return properties;
    }

    xcb_window_t InputFocus() {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t focus = reply != nullptr ? reply->focus : XCB_NONE;
        std::free(reply);
        return focus;
    }

    // Whether the test can take the keyboard and the pointer itself: no
    // other client holds them. It gives them back at once.
    bool KeyboardAndPointerAreFree() {
        xcb_grab_keyboard_reply_t* keyboard =
            xcb_grab_keyboard_reply(m_connection,
                                    xcb_grab_keyboard(m_connection, 0, Root(), XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    nullptr);
        xcb_grab_pointer_reply_t* pointer = xcb_grab_pointer_reply(
            m_connection,
            xcb_grab_pointer(m_connection, 0, Root(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                             XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
            nullptr);
        const bool free = keyboard != nullptr && keyboard->status == XCB_GRAB_STATUS_SUCCESS &&
                          pointer != nullptr && pointer->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(keyboard);
        std::free(pointer);
        xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
        Sync();
        return free;
    }

    enum class LeakCheck { On, Off };

    // The saver's environment on the test's display: no screen saver's
    // window unless the test names one, the default filter, the leak check
    // on or off.
    QProcessEnvironment SaverEnvironment(LeakCheck leakCheck) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        environment.insert("XDG_RUNTIME_DIR", m_dir.path());
        for (const char* name : {"SESSION_MANAGER", "XSCREENSAVER_WINDOW", "QUIL_SCALE",
                                 "QUIL_SYSTEM", "QUIL_SOFTWARE_GL"})
            environment.remove(name);
        if (leakCheck == LeakCheck::On)
            PrepareLeakCheck(environment, QDir(m_dir.path()));
        else
            environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        return environment;
    }

    void StartSaver(const QStringList& arguments, const QProcessEnvironment& environment,
                    const QString& folder = BinaryDir(),
                    const QString& program = BinaryDir() + "/quil-saver") {
        m_saver.setProcessEnvironment(environment);
        m_saver.setWorkingDirectory(folder);
        m_saver.start(program, arguments);
        ASSERT_TRUE(m_saver.waitForStarted(kStartTimeoutMs)) << m_saver.errorString().toStdString();
    }

    // Waits for the saver to end; whether it ended with status, within timeoutMs.
    bool EndsWithStatus(int status, int timeoutMs) {
        if (!m_saver.waitForFinished(timeoutMs)) {
            ADD_FAILURE() << "still running after " << timeoutMs << " ms";
            return false;
        }
        return m_saver.exitStatus() == QProcess::NormalExit && m_saver.exitCode() == status;
    }

    QString SaverErrors() { return QString::fromLocal8Bit(m_saver.readAllStandardError()); }

    QTemporaryDir m_dir;
    QString m_artefacts;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_saver;
    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
};

TEST_F(QuilSaverTest, PlaysTheTitleThenTheTunnelInTheGivenWindowFollowsItsSizeAndEndsOnSigterm) {
    const QRect area(50, 60, 480, 300);
    const xcb_window_t window = MakeWindow(area);
    // The end is timed without the leak check at exit of the sanitized build.
    StartSaver({"--window-id", Hex(window)}, SaverEnvironment(LeakCheck::Off));
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_TRUE(ScreenShows(
        "title", [&](const QImage& shot) { return ShowsTitle(shot, area); }, kStartTimeoutMs))
        << SaverErrors().toStdString();
    EXPECT_TRUE(ScreenShows(
        "tunnel", [&](const QImage& shot) { return ShowsTunnel(shot, area); }, kChangeTimeoutMs));

    // Taller than 4:3 now: the bars go above and below the picture.
    ResizeWindow(window, 400, 400);
    const QRect resized(area.topLeft(), QSize(400, 400));
    EXPECT_TRUE(ScreenShows(
        "resized", [&](const QImage& shot) { return ShowsTunnel(shot, resized); },
        kChangeTimeoutMs));

    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(::kill(pid_t(m_saver.processId()), SIGTERM), 0);
    EXPECT_TRUE(EndsWithStatus(0, kChangeTimeoutMs));
    EXPECT_LE(timer.elapsed(), kSignalEndMs);
    EXPECT_EQ(SaverErrors(), QString());
}

TEST_F(QuilSaverTest, RootDrawsInTheScreenSaversWindowOnlyAndEndsWithIt) {
    const QRect area(560, 400, 400, 240);
    const xcb_window_t window = MakeWindow(area);
    const QImage before = Screenshot("root-before");
    const auto rootProperties = Properties(Root());
    const auto windowProperties = Properties(window);
    const xcb_window_t focus = InputFocus();
    QProcessEnvironment environment = SaverEnvironment(LeakCheck::On);
    environment.insert("XSCREENSAVER_WINDOW", QString::number(window));
    StartSaver({"--root"}, environment);
    ASSERT_FALSE(HasFatalFailure());

    QImage shot;
    EXPECT_TRUE(ScreenShows(
        "root-title", [&](const QImage& s) { return ShowsTitle(shot = s, area); }, kStartTimeoutMs))
        << SaverErrors().toStdString();
    ASSERT_EQ(shot.size(), before.size());
    int changed = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (!area.contains(x, y) && shot.pixel(x, y) != before.pixel(x, y)) ++changed;
    EXPECT_EQ(changed, 0) << "pixels changed outside the screen saver's window";
    EXPECT_TRUE(Properties(Root()) == rootProperties);
    EXPECT_TRUE(Properties(window) == windowProperties);
    EXPECT_EQ(InputFocus(), focus);
    EXPECT_TRUE(KeyboardAndPointerAreFree());
    EXPECT_TRUE(ScreenShows(
        "root-tunnel", [&](const QImage& s) { return ShowsTunnel(s, area); }, kChangeTimeoutMs));

    DestroyWindow(window);
    EXPECT_TRUE(EndsWithStatus(0, kExitTimeoutMs));
    EXPECT_EQ(SaverErrors(), QString());
}

TEST_F(QuilSaverTest, RootWithoutAScreenSaversWindowDrawsOnTheRootWindow) {
    // XScreenSaver writes its hacks' options with one dash.
    StartSaver({"-root"}, SaverEnvironment(LeakCheck::On));
    ASSERT_FALSE(HasFatalFailure());
    const QRect screen(0, 0, kScreenWidth, kScreenHeight);
    EXPECT_TRUE(ScreenShows(
        "root-window", [&](const QImage& s) { return ShowsTitle(s, screen); }, kStartTimeoutMs))
        << SaverErrors().toStdString();
    ASSERT_EQ(::kill(pid_t(m_saver.processId()), SIGINT), 0);
    EXPECT_TRUE(EndsWithStatus(0, kExitTimeoutMs));
    EXPECT_EQ(SaverErrors(), QString());
}

// The settings dialog previews a hack by running its programs: line with
// --window-id added, under a screen saver that may name its own window in
// XSCREENSAVER_WINDOW: the preview window gets the picture, and Bright UP
// brightens the title as it does the tunnel.
TEST_F(QuilSaverTest, APreviewStartedAsTheSettingsDoShowsThePictureAndBrightUpTheTitleBrighter) {
    const QRect saversArea(0, 0, 200, 150);
    const xcb_window_t saversWindow = MakeWindow(saversArea);
    const QRect area(240, 100, 480, 360);
    const xcb_window_t preview = MakeWindow(area);
    QProcessEnvironment environment = SaverEnvironment(LeakCheck::Off);
    environment.insert("XSCREENSAVER_WINDOW", Hex(saversWindow));
    double titleBrightness[2] = {};
    for (const bool brightUp : {false, true}) {
        SCOPED_TRACE(brightUp ? "--bright-up" : "plain");
        QStringList programsLine = {"-root", "-fps", "20"};
        if (brightUp) programsLine << "-bright-up";
        StartSaver(programsLine + QStringList{"-window-id", Hex(preview)}, environment);
        ASSERT_FALSE(HasFatalFailure());
        QImage shot;
        ASSERT_TRUE(ScreenShows(
            brightUp ? "preview-bright" : "preview",
            [&](const QImage& s) { return ShowsTitle(shot = s, area); }, kStartTimeoutMs))
            << SaverErrors().toStdString();
        EXPECT_TRUE(None(shot, saversArea, [](QRgb c) { return (c & 0xFFFFFF) != kWindowGrey; }))
            << "the screen saver's own window was drawn in";
        titleBrightness[brightUp] = MeanBrightness(shot, TitleEdge(area));
        if (!brightUp) {
            EXPECT_TRUE(ScreenShows(
                "preview-tunnel", [&](const QImage& s) { return ShowsTunnel(s, area); },
                kChangeTimeoutMs));
        }
        ASSERT_EQ(::kill(pid_t(m_saver.processId()), SIGTERM), 0);
        EXPECT_TRUE(EndsWithStatus(0, kChangeTimeoutMs));
        EXPECT_EQ(SaverErrors(), QString());
    }
    EXPECT_GT(titleBrightness[1], titleBrightness[0] * 1.1);
}

// The build's own data files, as entries of a pack.
std::vector<test_pack::Entry> BuiltEntries() {
    PackArchive pack;
    EXPECT_TRUE(pack.Open((BinaryDir() + "/quil.dat").toLocal8Bit().constData(), CFile::modeRead));
    std::vector<test_pack::Entry> entries;
    for (int i = 0; i < pack.EntryCount(); ++i) {
        const int index = pack.OpenEntry(pack.EntryName(i).c_str());
        test_pack::Bytes bytes(pack.EntryRecord(i).UnpackedSize());
        pack.ReadEntry(index, bytes.data(), UINT(bytes.size()));
        pack.CloseEntry(index);
        entries.push_back({pack.EntryName(i), bytes});
    }
    return entries;
}

TEST_F(QuilSaverTest, FailuresEndWithStatusOneAndOneLine) {
    const xcb_window_t window = MakeWindow(QRect(0, 0, 320, 240));
    struct Case {
        const char* name;
        QStringList arguments;
        const char* damagedFile;  // an entry of the pack beside the saver, or null
        const char* said;
    };
    const Case cases[] = {
        {"font at start", {"--window-id", Hex(window)}, "FONT8.BMP", "load error."},
        {"tunnel palette once the tunnel starts",
         {"--window-id", QString::number(window), "--no-title"},
         "NELPAL.BMP",
         "load error."},
        {"no such window", {"--window-id", "0x1fffffe"}, nullptr, "there is no window 0x1fffffe"},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QString program = BinaryDir() + "/quil-saver";
        if (c.damagedFile != nullptr) {
            // A copy of the saver with a pack of its own beside it.
            program = folder.filePath("quil-saver");
            ASSERT_TRUE(QFile::copy(BinaryDir() + "/quil-saver", program));
            std::vector<test_pack::Entry> entries = BuiltEntries();
            for (test_pack::Entry& entry : entries)
                if (entry.name == std::string("DAT\\") + c.damagedFile)
                    entry = {entry.name, test_pack::ToBytes("BM not a picture")};
            test_pack::WriteFile(folder.filePath("quil.dat").toStdString(),
                                 test_pack::Build(entries));
        }
        StartSaver(c.arguments, SaverEnvironment(LeakCheck::On), folder.path(), program);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(EndsWithStatus(1, kStartTimeoutMs)) << c.name;
        const QString said = SaverErrors();
        EXPECT_TRUE(said.startsWith("quil-saver: ") && said.endsWith('\n') &&
                    said.count('\n') == 1 && said.contains(c.said))
            << c.name << ": " << said.toStdString();
    }
}

// The folder the daemon started the saver in, and its parent, are never
// looked in: a pack or data file anyone left there is not read.
TEST_F(QuilSaverTest, TheFolderItWasStartedInAndItsParentAreNotSearched) {
    const xcb_window_t window = MakeWindow(QRect(0, 0, 320, 240));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString& place : {QString("run"), QString()}) {
        const QDir dir(folder.filePath(place));
        ASSERT_TRUE(dir.mkpath("DAT"));
        test_pack::WriteFile(dir.filePath("quil.dat").toStdString(),
                             test_pack::ToBytes("not a pack"));
        test_pack::WriteFile(dir.filePath("DAT/FONT8.BMP").toStdString(),
                             test_pack::ToBytes("BM not a picture"));
    }
    StartSaver({"--window-id", Hex(window)}, SaverEnvironment(LeakCheck::Off),
               folder.filePath("run"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(m_saver.waitForFinished(3000)) << SaverErrors().toStdString();
    ASSERT_EQ(::kill(pid_t(m_saver.processId()), SIGTERM), 0);
    EXPECT_TRUE(EndsWithStatus(0, kExitTimeoutMs));
}

// On a display it cannot draw on (a PseudoColor screen; a window on another
// screen than DISPLAY's) the saver says so in one line and ends with 1.
TEST(QuilSaver, ADisplayItCannotDrawOnEndsWithOneAndOneLine) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "Xvfb is missing; scripts/setup-debian.sh --tests installs it";
    // Screen 0 of 8-bit PseudoColor, screen 1 in true colour.
    QProcess xvfb;
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x8", "-screen", "1",
                        "640x480x24", "-nolisten", "tcp", "-noreset"});
    QByteArray number;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            number += xvfb.readAllStandardOutput();
            return number.endsWith('\n');
        },
        kStartTimeoutMs));
    const QString display = ":" + QString::fromLatin1(number.trimmed());
    xcb_connection_t* connection = xcb_connect(display.toLatin1().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const xcb_window_t firstRoot = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_disconnect(connection);
    struct Case {
        QString screen;
        QStringList arguments;
        QString said;
    };
    const QString root = "0x" + QString::number(firstRoot, 16);
    const Case cases[] = {
        {".0",
         {"--root"},
         "quil-saver: window " + root + " has no true-colour visual to draw with\n"},
        {".1",
         {"--window-id", root},
         "quil-saver: window " + root + " is on another screen than DISPLAY's\n"},
    };
    for (const Case& c : cases) {
        QProcess saver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display + c.screen);
        environment.remove("XSCREENSAVER_WINDOW");
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        saver.setProcessEnvironment(environment);
        saver.start(BinaryDir() + "/quil-saver", c.arguments);
        ASSERT_TRUE(saver.waitForFinished(kStartTimeoutMs)) << c.screen.toStdString();
        EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(saver.exitCode(), 1);
        EXPECT_EQ(QString::fromLocal8Bit(saver.readAllStandardError()), c.said);
    }
    xvfb.kill();
    xvfb.waitForFinished();
}

TEST(QuilSaver, VersionUsageAndWrongCommandLinesNeedNoDisplay) {
    struct Case {
        QStringList arguments;
        int status;
        const char* out;  // how standard output starts
        const char* err;  // how standard error starts
    };
    const Case cases[] = {
        {{"--version"}, 0, "quil-saver " QUIL_TEST_VERSION "\n", ""},
        {{"--help"}, 0, "Usage: quil-saver --root | --window-id ID", ""},
        {{}, 2, "", "quil-saver: --root or --window-id must say where to draw (Usage: "},
        {{"--window-id", "0"}, 2, "", "quil-saver: no window id: 0 (Usage: "},
    };
    for (const Case& c : cases) {
        QProcess saver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        saver.setProcessEnvironment(environment);
        saver.start(BinaryDir() + "/quil-saver", c.arguments);
        ASSERT_TRUE(saver.waitForFinished(kStartTimeoutMs));
        const QString out = QString::fromLocal8Bit(saver.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(saver.readAllStandardError());
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_EQ(saver.exitCode(), c.status) << shown;
        // Nothing expected is nothing at all.
        const auto begins = [](const QString& text, const char* start) {
            return *start == '\0' ? text.isEmpty() : text.startsWith(start);
        };
        EXPECT_TRUE(begins(out, c.out)) << shown << ": " << out.toStdString();
        EXPECT_TRUE(begins(err, c.err) && err.count('\n') <= 1)
            << shown << ": " << err.toStdString();
    }
}

}  // namespace
