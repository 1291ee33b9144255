// The main window on the offscreen platform: start-up fitting and the switch
// to full screen, the keys in a window and in full screen, the Options
// command, load failures, painting while the demo stands still.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/missing_pack_note.h"
#include "app/resources/resource_ids.h"
#include "app/version_metric.h"
#include "core/error_message.h"
#include "core/scene.h"
#include "platform/host/host.h"
#include "platform/win/afx_resources.h"
#include "platform/win/afx_win_app.h"
#include "platform/win/resource_strings.h"
#include "platform/win/user.h"
#include "scenes/demo_scene.h"
#include "scenes/title_scene.h"
#include "tests/app/app_fixture.h"
#include "tools/qt-host-access/qt_host_access.h"

namespace {

// Drives the real main window through its start, its two display modes, its keys and its Options
// dialog, then checks the state left in shared globals such as theApp, theScreenManager and
// thePackArchive. Without the window start option, Start() comes back in full screen;
// OnFullScreen(), or P and then F4, leads from there to the window. A modal dialog holds up its
// caller, so the answerer that clicks it is installed before the command that opens it. The
// globals outlive a window, so the tests that start the program several times close the pack
// between rounds.
struct SizeRecord {
    int cx, cy;
    QSize outer;  // window size before the message was handled
    bool fullScreenAfter;
};

// The real main window, recording each size message it handles.
class RecordingFrame : public CMainFrame {
public:
    std::vector<SizeRecord> sizes;

protected:
    // The outer size is read before the base handler runs, because that handler may itself resize
    // the window or switch the display mode. The record is added after it returns, so
    // fullScreenAfter tells what this message led to. A size message handled inside the base call
    // would therefore land in the list ahead of the outer one.
    void OnSize(UINT type, int cx, int cy) override {
        const QSize outer = QtWindowOf(this).size();
        CMainFrame::OnSize(type, cx, cy);
        sizes.push_back({cx, cy, outer, theScreenManager.IsFullScreen()});
    }
};

// Notes every window that is shown.
class ShowWatcher : public QObject {
public:
    int windowsShown = 0;

protected:
    // Installed on the application, this sees the events of every object in the main thread, so
    // isWidgetType() has to come before the cast. isWindow() leaves out child widgets, which get
    // Show events of their own when their window opens.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            ++windowsShown;
        // False lets the event go on to its receiver: the watcher counts without changing what is
        // shown.
        return false;
    }
};

int BarHeight(const CControlBar& bar) {
    RECT rect;
    bar.GetWindowRect(&rect);
    return rect.bottom - rect.top;
}

// Clicks the check boxes named by id, then the button id.
DialogAnswerer Answer(std::vector<int> ticks, int button) {
    // The lists are captured by value because the answerer runs later, when a dialog opens and
    // Answer's parameters are gone.
    return [ticks, button](QDialog& dialog) {
        // Boxes and buttons are found by object name, which is the resource id in decimal. click()
        // toggles, so a box that opens ticked is unticked by being listed here; the Bright UP test
        // relies on that in its second round.
        for (int id : ticks) dialog.findChild<QCheckBox*>(QString::number(id))->click();
        dialog.findChild<QPushButton*>(QString::number(button))->click();
    };
}

}  // namespace

class MainFrameTest : public AppTest {};

// Start() is bypassed here so that the recording subclass can be the main window. The first size
// message shows how far the default window is from a 320 by 200 picture, the window is resized by
// that difference, and the second message finds the fit and enters full screen.
TEST_F(MainFrameTest, FirstSizeIsCorrectedByTheDifferenceAndTheNextFitsAndGoesFullScreen) {
    auto* frame = new RecordingFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME));
    // The application's main window pointer is set by hand before the window is shown, so it is in
    // place when the first size message arrives.
    theApp.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWNORMAL);
    Settle();

    ASSERT_GE(frame->sizes.size(), 2u);
    // The picture has a margin at its left and right but only one in the height, beside the tool
    // bar and status bar. Hence the client width is 320 + 2 * margin and the height 200 + margin +
    // bars.
    const int margin = GetVersionMetric();
    const int bars = BarHeight(frame->m_wndToolBar) + BarHeight(frame->m_wndStatusBar);
    const SizeRecord& first = frame->sizes[0];
    const int pictureWidth = first.cx - 2 * margin;
    const int pictureHeight = first.cy - bars - margin;
    // With a default size that fitted by chance there would be no correction to observe, and the
    // checks on the second message would mean nothing.
    ASSERT_FALSE(pictureWidth == 320 && pictureHeight == 200) << "the default size already fits";
    EXPECT_FALSE(first.fullScreenAfter);

    const SizeRecord& second = frame->sizes[1];
    // Both outer sizes were taken before their message was handled, so their difference is the
    // correction made in between. If the first picture area were 300 by 190, the window would have
    // to grow by 20 by 10.
    EXPECT_EQ(second.outer - first.outer, QSize(320 - pictureWidth, 200 - pictureHeight));
    EXPECT_EQ(second.cx, 320 + 2 * margin);
    EXPECT_EQ(second.cy, 200 + margin + bars);
    EXPECT_TRUE(second.fullScreenAfter);
    EXPECT_EQ(frame->m_bFitted, 1);
    // The title scene accepted the frame at the fit and the clock runs.
    EXPECT_EQ(theTitleScene.m_sized, 1);
    EXPECT_EQ(theScreenManager.m_current, &theScreenManager.m_directDrawDisplay);
}

TEST_F(MainFrameTest, StartGoesFullScreenWithTheCursorHidden) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(theScreenManager.IsFullScreen());
    EXPECT_TRUE(Frame()->InDisplayMode());
    EXPECT_EQ(GetCursor(), nullptr);
    // The frame holds the mouse capture as long as it is in full screen; the tests that leave full
    // screen check that it is given up again.
    EXPECT_EQ(GetCapture(), Frame());
    EXPECT_TRUE(m_boxes.empty());
    // The first frames clear both pages around the picture.
    EXPECT_EQ(Frame()->m_nPendingClears, 2);
}

// Each case with a pack supplies one more file than the one before, so the box moves on to the
// next file the start needs: FONT8.BMP, then FONT16.FNT, then STARTUP.BMP. This also pins the
// order in which they are loaded.
TEST_F(MainFrameTest, MissingDataShowsItsFileNameAndTheProgramEndsWithoutItsWindow) {
    struct Case {
        std::vector<std::string> files;  // empty with noPack: no quil.dat at all
        bool noPack;
        std::string box;
    };
    const Case cases[] = {
        {{}, true, "quil.dat\nload error."},
        {{}, false, "DAT\\FONT8.BMP\nload error."},
        {{"FONT8.BMP"}, false, "DAT\\FONT16.FNT\nload error."},
        {{"FONT8.BMP", "FONT16.FNT"}, false, "DAT\\STARTUP.BMP\nload error."},
    };
    // The title keeps its picture once loaded: its case needs a process in
    // which the title has not started yet (ctest runs each test alone).
    const bool titleLoaded = theTitleScene.m_startupImage.pixels != nullptr;
    // The watcher is declared outside the loop and its count is not reset, so the zero expected in
    // each round covers the earlier rounds too. Qt drops the event filter when the watcher is
    // destroyed at the end of the test.
    ShowWatcher watcher;
    QCoreApplication::instance()->installEventFilter(&watcher);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        if (titleLoaded && c.files.size() == 2) continue;
        if (c.noPack)
            UseEmptyFolder();
        else
            UseDataFolder(c.files);
        m_boxes.clear();
        std::ostringstream said;
        // Standard error is diverted just for the run of the program and put back before the
        // checks. The old buffer has to be restored while the string stream still exists, or
        // std::cerr would write through a dangling pointer.
        std::streambuf* const standardError = std::cerr.rdbuf(said.rdbuf());
        EXPECT_EQ(AfxWinMain(theApp), 1);
        std::cerr.rdbuf(standardError);
        // The pack's failure is said on standard error too, on one line.
        EXPECT_EQ(said.str(), c.noPack ? MissingPackLine() + "\n" : "");
        // The pack's box goes on with the folders searched.
        ASSERT_EQ(m_boxes, std::vector<std::string>{c.noPack ? MissingPackNote() : c.box});
        EXPECT_TRUE(m_boxes.front().starts_with(c.box));
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        EXPECT_EQ(watcher.windowsShown, 0);
        // The pack is closed and the current folder moved back before the data folder is deleted,
        // so the removal does not meet an open pack or a current folder inside the tree.
        thePackArchive.Close();
        std::filesystem::current_path(m_binaryDir);
        std::filesystem::remove_all(m_dataRoot);
    }
}

TEST_F(MainFrameTest, SpaceInFullScreenOnTheTitleStartsTheMainScene) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(theCurrentScene, &theTitleScene);
    Key(Qt::Key_Space);
    EXPECT_EQ(theCurrentScene, &theDemoScene);
    EXPECT_EQ(Frame()->m_nScene, 1);
    EXPECT_TRUE(theScreenManager.IsFullScreen());
}

TEST_F(MainFrameTest, F11TogglesBrightnessOncePerPressInFullScreenAndInAWindow) {
    ASSERT_TRUE(Start());
    // The flag goes 1, 0, 1 over the three presses, so brightness is on when the window comes back
    // and the fourth press, in the window, must turn it off. A key handled twice would leave the
    // flag unchanged.
    for (int press = 1; press <= 3; ++press) {
        Key(Qt::Key_F11);
        EXPECT_EQ(theScreenManager.m_brighten, press % 2) << "full screen, press " << press;
    }
    Frame()->OnFullScreen();
    ASSERT_FALSE(theScreenManager.IsFullScreen());
    Key(Qt::Key_F11);
    EXPECT_EQ(theScreenManager.m_brighten, 0) << "window";
}

TEST_F(MainFrameTest, InFullScreenF4AloneAndF9DoNothing) {
    ASSERT_TRUE(Start());
    // The answerer counts and rejects, so a dialog opened by mistake shows up as a failed count
    // and does not block the test.
    int dialogs = 0;
    SetDialogAnswerer([&dialogs](QDialog& dialog) {
        ++dialogs;
        dialog.reject();
    });
    // Any other key clears the latch that an earlier P may have left.
    Key(Qt::Key_A);
    Key(Qt::Key_F4);
    EXPECT_TRUE(theScreenManager.IsFullScreen());
    Key(Qt::Key_F9);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(GetCursor(), nullptr);
    // P, then a key other than those of the table, then F4: the latch is gone.
    Key(Qt::Key_P);
    Key(Qt::Key_B);
    Key(Qt::Key_F4);
    EXPECT_TRUE(theScreenManager.IsFullScreen());
}

TEST_F(MainFrameTest, PThenF4ReturnsToTheWindowWithTheCursor) {
    ASSERT_TRUE(Start());
    // A copy, because leaving full screen gives the manager another frame buffer. Its old pixel
    // pointer is later compared with the new one but not read through.
    const FrameBuffer before = theScreenManager.m_frameBuffer;
    // P sets a latch that allows F4 to leave full screen. F11 comes in between to prove that a key
    // with a command of its own does not clear it, whereas B does in the test above.
    Key(Qt::Key_P);
    // The keys of the table leave the latch alone.
    Key(Qt::Key_F11);
    Key(Qt::Key_F4);
    EXPECT_FALSE(theScreenManager.IsFullScreen());
    EXPECT_FALSE(Frame()->InDisplayMode());
    EXPECT_EQ(theScreenManager.m_current, theScreenManager.m_windowed);
    EXPECT_NE(GetCursor(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(theScreenManager.m_savedCursor, nullptr);
    // Back on the windowed surface, which the window fits again.
    const FrameBuffer& frame = theScreenManager.m_frameBuffer;
    // The frame buffer must point into the windowed surface itself, so that what the scenes draw
    // is what the window paints. The client size checked below is the same fit as at the start.
    EXPECT_EQ(frame.pixels, theScreenManager.m_windowed->m_pixels);
    EXPECT_EQ(frame.pitch, 320);
    EXPECT_EQ(frame.height, 200);
    EXPECT_NE(frame.pixels, before.pixels);
    const int margin = GetVersionMetric();
    EXPECT_EQ(QtClientOf(Frame())->width(), 320 + 2 * margin);
    EXPECT_EQ(QtClientOf(Frame())->height(),
              200 + margin + BarHeight(Frame()->m_wndToolBar) + BarHeight(Frame()->m_wndStatusBar));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MainFrameTest, InAWindowF4EntersFullScreenAndF9OpensOptions) {
    ASSERT_TRUE(Start());
    Frame()->OnFullScreen();
    ASSERT_FALSE(theScreenManager.IsFullScreen());
    std::vector<QString> captions;
    SetDialogAnswerer([&captions](QDialog& dialog) {
        captions.push_back(dialog.windowTitle());
        dialog.reject();
    });
    // F9 is tried first because F4 leaves the window, and in full screen F9 does nothing.
    Key(Qt::Key_F9);
    EXPECT_EQ(captions, std::vector<QString>{QStringLiteral("Options")});
    Key(Qt::Key_F4);
    EXPECT_TRUE(theScreenManager.IsFullScreen());
    EXPECT_EQ(GetCursor(), nullptr);
}

// Each way out is taken on the third clock read, from inside a frame of the running loop. Keys are
// posted and the other two ways are queued, so the loop handles them after the frame has finished
// and not in the middle of it.
TEST_F(MainFrameTest, EveryWayOutEndsTheLoopWithExitStatusZeroAndTheCursorBack) {
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Esc", [] { PostKey(Qt::Key_Escape); }},
        {"Alt+F4", [] { PostKey(Qt::Key_F4, Qt::AltModifier); }},
        {"closing the window",
         [] {
             // The queued call looks up Frame() again when it runs, so it acts on the window that
             // exists at that moment.
             QMetaObject::invokeMethod(
                 &QtWindowOf(Frame()), [] { QtWindowOf(Frame()).close(); }, Qt::QueuedConnection);
         }},
        {"Exit",
         [] {
             QMetaObject::invokeMethod(
                 &QtWindowOf(Frame()), [] { QtCommandAction(Frame(), ID_APP_EXIT)->trigger(); },
                 Qt::QueuedConnection);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(theScreenManager.IsFullScreen());
        int reads = 0;
        m_onClock = [&reads, &c] {
            if (++reads == 3) c.leave();
        };
        EXPECT_EQ(theApp.Run(), 0);
        // The callback holds references to this round's reads and case, so it is cleared before
        // they go out of scope and before the next Start() can read the clock.
        m_onClock = {};
        // The loop ended before another frame.
        EXPECT_EQ(reads, 3);
        EXPECT_FALSE(theScreenManager.IsFullScreen());
        EXPECT_FALSE(theScreenManager.m_directDrawDisplay.IsDirectDrawOpen());
        EXPECT_NE(GetCursor(), nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        // Qt keeps objects passed to deleteLater() until an event loop gets round to them. No such
        // loop is running between rounds, so the deletions are carried out here and the old
        // window's widgets do not linger into the next start.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        thePackArchive.Close();
    }
}

TEST_F(MainFrameTest, AfterTheMenuBarHadTheKeyboardEscStillEndsTheProgramAndEachKeyRunsOnce) {
    // This local type hides the fixture's Key() inside the test body; the keys here are sent with
    // Type().
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool fullScreen;  // where the keys leave the program
        int scene;        // the sequencer's scene afterwards
    };
    // Each sequence starts in the window on the title screen. A bare Alt puts
    // the menu bar in its keyboard mode; Esc leaves it, and so does a command.
    const Case cases[] = {
        {"Alt, Esc", {{Qt::Key_Alt, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}}, false, 0},
        {"Alt+H, Esc, Esc",
         {{Qt::Key_H, Qt::AltModifier},
          {Qt::Key_Escape, Qt::NoModifier},
          {Qt::Key_Escape, Qt::NoModifier}},
         false,
         0},
        {"Alt+F, Esc, Space",
         {{Qt::Key_F, Qt::AltModifier},
          {Qt::Key_Escape, Qt::NoModifier},
          {Qt::Key_Space, Qt::NoModifier}},
         false,
         1},
        {"Alt, F4", {{Qt::Key_Alt, Qt::NoModifier}, {Qt::Key_F4, Qt::NoModifier}}, true, 0},
        {"Alt, Space", {{Qt::Key_Alt, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        Type(Qt::Key_P);
        Type(Qt::Key_F4);
        ASSERT_FALSE(theScreenManager.IsFullScreen());
        // A menu opened by Alt+H takes two Escs, one for the menu and one for the menu bar, so
        // after three keys the window must still exist and the scene still be 0. After Alt+F and
        // one Esc, Space must already reach the program and give scene 1.
        for (const Key& key : c.keys) Type(key.key, key.modifiers);
        // Checked before the closing Esc so that an Esc meant for the menu, but also taken as the
        // program's exit key, is caught here and not mistaken for the right ending.
        ASSERT_NE(theApp.m_pMainWnd, nullptr) << "the program ended before the last Esc";
        EXPECT_EQ(theScreenManager.IsFullScreen(), c.fullScreen);
        EXPECT_EQ(Frame()->m_nScene, c.scene);
        Type(Qt::Key_Escape);
        EXPECT_EQ(theApp.m_pMainWnd, nullptr) << "Esc did not end the program";
        EXPECT_FALSE(theScreenManager.IsFullScreen());
        // Run() is not used in this test, so the queue is pumped once by hand after the window has
        // gone, before the next round starts.
        theApp.PumpMessage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        thePackArchive.Close();
    }
}

TEST_F(MainFrameTest, OptionsOkWithoutChangesKeepsEverySettingAndSendsThePaletteAgain) {
    ASSERT_TRUE(Start());
    Frame()->OnFullScreen();
    CMainFrame& frame = *Frame();
    frame.m_bLoop = 1;
    frame.m_bNec98 = 1;
    theScreenManager.SetBrighten(1, 1);
    // A colour of the windowed display that only a new send puts right.
    auto& dib = theScreenManager.m_dibDisplay;
    ASSERT_EQ(theScreenManager.m_windowed, &dib);
    // Copied after SetBrighten(), so this is the brightened colour. The entry is then spoiled with
    // 1, 2, 3; if OK skipped sending the palette because nothing had changed, those values would
    // still be there afterwards.
    const RGBQUAD sent = dib.m_info.bmiColors[100];
    dib.m_info.bmiColors[100] = {1, 2, 3, 0};

    SetDialogAnswerer(Answer({}, IDOK));
    frame.OnOptions();
    EXPECT_EQ(frame.m_bLoop, 1);
    EXPECT_EQ(frame.m_bNec98, 1);
    EXPECT_EQ(frame.m_bHighSpeed, 0);
    EXPECT_EQ(theScreenManager.m_brighten, 1);
    EXPECT_EQ(theScreenManager.m_directDrawDisplay.m_waitVSync, 0);
    EXPECT_EQ(dib.m_info.bmiColors[100].rgbRed, sent.rgbRed);
    EXPECT_EQ(dib.m_info.bmiColors[100].rgbGreen, sent.rgbGreen);
    EXPECT_EQ(dib.m_info.bmiColors[100].rgbBlue, sent.rgbBlue);
}

TEST_F(MainFrameTest, AfterOptionsInFullScreenTheWindowIsActiveAndTheScreenShowsFramesAgain) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(theScreenManager.IsFullScreen());
    SetDialogAnswerer(Answer({}, IDOK));
    Frame()->OnOptions();
    // Lets the activation events that follow the closing of the dialog arrive before the window is
    // asked whether it is active.
    Settle();
    EXPECT_TRUE(QtWindowOf(Frame()).isActiveWindow());
    // The dialog took the activation and so the pages; the next frames get
    // them back and show on the screen.
    Frame16();
    Frame16();
    // Fetched after the two frames, because it is their work to recover the surfaces. IsLost()
    // gives DD_OK once the surface has its memory back.
    IDirectDrawSurface* primary = theScreenManager.m_directDrawDisplay.m_primary;
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->IsLost(), DD_OK);
}

TEST_F(MainFrameTest, OptionsCancelOrCloseAfterTickingChangesNothing) {
    ASSERT_TRUE(Start());
    Frame()->OnFullScreen();
    CMainFrame& frame = *Frame();
    // All five boxes are ticked so that a setting copied out in spite of the cancellation would
    // turn up as a 1 in the checks.
    const std::vector<int> all = {IDC_LOOP, IDC_WAIT_VSYNC, IDC_NEC98, IDC_HIGH_SPEED,
                                  IDC_BRIGHT_UP};
    const DialogAnswerer answers[] = {
        Answer(all, IDCANCEL),
        [all](QDialog& dialog) {
            for (int id : all) dialog.findChild<QCheckBox*>(QString::number(id))->click();
            dialog.close();
        },
    };
    for (const DialogAnswerer& answer : answers) {
        // The same expectations hold for the Cancel button and for closing the dialog by its
        // frame. The second answer also starts from unticked boxes, as the first must have left
        // the settings at 0.
        SetDialogAnswerer(answer);
        frame.OnOptions();
        EXPECT_EQ(frame.m_bLoop, 0);
        EXPECT_EQ(frame.m_bNec98, 0);
        EXPECT_EQ(frame.m_bHighSpeed, 0);
        EXPECT_EQ(theScreenManager.m_brighten, 0);
        EXPECT_EQ(theScreenManager.m_directDrawDisplay.m_waitVSync, 0);
    }
}

// The focus moves as the viewer moves it: a click on LOOP gives that box
// the focus (and ticks it), Tab and Shift+Tab go on from there in the
// template's order (OK, Cancel, then the boxes).
TEST_F(MainFrameTest, EnterInOptionsPressesTheFocusedButtonOrElseTheDefaultOne) {
    // The tab ring has seven stops: OK, Cancel and five boxes, with LOOP right after Cancel. From
    // LOOP four Tabs reach the last box, the fifth wraps round to OK and the sixth reaches Cancel;
    // going back, one step is Cancel and two are OK. On a check box, Enter presses the default
    // button, OK.
    struct Case {
        const char* name;
        int tabs;      // Tab presses after the click, before Enter
        int backTabs;  // Shift+Tab presses after those
        int loop;      // `m_bLoop` afterwards
    };
    const Case cases[] = {
        {"the clicked check box focused", 0, 0, 1},
        {"another check box focused", 2, 0, 1},
        {"Tab round to OK", 5, 0, 1},
        {"Tab round to Cancel", 6, 0, 0},
        {"Shift+Tab back to Cancel", 0, 1, 0},
        {"Shift+Tab back to OK", 0, 2, 1},
    };
    ASSERT_TRUE(Start());
    Frame()->OnFullScreen();
    CMainFrame& frame = *Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ended = false;
        SetDialogAnswerer([&c, &ended](QDialog& dialog) {
            dialog.findChild<QCheckBox*>(QString::number(IDC_LOOP))->click();
            // The focus widget is asked for again at each step, since the previous Tab has moved
            // it.
            for (int n = 0; n < c.tabs; ++n) TypeKeyInto(dialog.focusWidget(), Qt::Key_Tab);
            for (int n = 0; n < c.backTabs; ++n)
                TypeKeyInto(dialog.focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            TypeKeyInto(dialog.focusWidget(), Qt::Key_Return);
            // Enter ends the dialog at once or not at all, so visibility is read straight after
            // the key. A dialog still open is rejected, or OnOptions() would not return.
            ended = !dialog.isVisible();
            if (!ended) dialog.reject();
        });
        // An earlier case that ended in OK left LOOP on. Without this reset the click would untick
        // the box and the expected values would be reversed.
        frame.m_bLoop = 0;
        frame.OnOptions();
        EXPECT_TRUE(ended) << "Enter did not end the dialog";
        EXPECT_EQ(frame.m_bLoop, c.loop);
    }
}

TEST_F(MainFrameTest, F1WithoutTheHelpFileShowsABoxNamingTheFile) {
    ASSERT_TRUE(Start());
    Frame()->OnFullScreen();
    // Without a path of its own, the page is this program's name beside it,
    // which no folder holds.
    const std::filesystem::path program = TheHost().ProgramPath();
    // stem() drops the last extension, so a program called quil.exe would look for quil.html in
    // its own folder.
    const std::string besideProgram =
        (program.parent_path() / (program.stem().string() + ".html")).string();
    const std::string missing = (m_binaryDir / "no-such-help.html").string();
    for (const std::string& helpPath : {missing, std::string()}) {
        const std::string& named = helpPath.empty() ? besideProgram : helpPath;
        SCOPED_TRACE(named);
        m_boxes.clear();
        theApp.m_pszHelpFilePath = helpPath;
        Type(Qt::Key_F1);
        // A fatal check, because the next line reads the first box.
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_NE(m_boxes[0].find("Cannot open the help file\n" + named), std::string::npos)
            << m_boxes[0];
    }
    // theApp is shared by the tests of the process, so the path is not left behind for a later
    // one.
    theApp.m_pszHelpFilePath.clear();
}

// The window fitted to the 320 pixel picture is narrow, so each text is measured in the pane's own
// font against the width inside its frame. For the panes, QRect::right() is left + width - 1: one
// that ends flush with a 400 pixel bar gives 399, the largest value allowed.
TEST_F(MainFrameTest, TheIdleTextAndEveryPromptFitTheStatusLineOfTheFittedWindow) {
    ASSERT_TRUE(Start());
    Frame()->OnFullScreen();
    ASSERT_FALSE(theScreenManager.IsFullScreen());
    QWidget* statusBar = QtBarWidget(Frame()->m_wndStatusBar);
    ASSERT_NE(statusBar, nullptr);
    // Direct children only, in the order they were created: the message pane comes first and the
    // four indicators follow. A label nested deeper would upset the count and the choice of the
    // first one.
    const QList<QLabel*> panes = statusBar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panes.size(), 5);
    QLabel* message = panes.first();
    for (const UINT id : {AFX_IDS_IDLEMESSAGE, ID_FILE_START, ID_FILE_OPTIONS, ID_APP_EXIT,
                          ID_VIEW_FULLSCREEN, ID_VIEW_BRIGHTEN, ID_APP_ABOUT}) {
        const QString text = QString::fromLatin1(LoadResourceString(id).c_str());
        EXPECT_LE(message->fontMetrics().horizontalAdvance(text), message->contentsRect().width())
            << text.toStdString() << " in a pane of " << message->contentsRect().width();
    }
    // Every indicator pane lies wholly inside the status line.
    for (const QLabel* pane : panes)
        EXPECT_LE(pane->geometry().right(), statusBar->width() - 1)
            << pane->geometry().right() << " in " << statusBar->width();
}

TEST_F(MainFrameTest, ScrollLockLightsItsIndicatorAndEachPressTogglesIt) {
    ASSERT_TRUE(Start());
    Frame()->OnFullScreen();
    QWidget* statusBar = QtBarWidget(Frame()->m_wndStatusBar);
    ASSERT_NE(statusBar, nullptr);
    const QLabel* scrollPane = statusBar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).last();
    // Three presses go on, off, on. The pane's text changes when the command UI is updated, which
    // the idle loop would do; no loop runs here, so the update is called by hand after each press.
    for (const char* shown : {"SCRL", "", "SCRL"}) {
        Type(Qt::Key_ScrollLock);
        Frame()->OnIdleUpdateCmdUI();
        EXPECT_EQ(scrollPane->text().toStdString(), shown);
    }
}

TEST_F(MainFrameTest, OptionsStartAllOffAndOkCopiesEachSwitchToWhereItLives) {
    ASSERT_TRUE(Start());
    Frame()->OnFullScreen();
    CMainFrame& frame = *Frame();
    std::vector<bool> shown;
    // The boxes are read before they are clicked, so shown holds what the dialog opened with. An
    // answerer from Answer() is then run on the same dialog to tick three of them and press OK.
    SetDialogAnswerer([&shown](QDialog& dialog) {
        for (int id : {IDC_LOOP, IDC_WAIT_VSYNC, IDC_NEC98, IDC_HIGH_SPEED, IDC_BRIGHT_UP})
            shown.push_back(dialog.findChild<QCheckBox*>(QString::number(id))->isChecked());
        Answer({IDC_LOOP, IDC_WAIT_VSYNC, IDC_HIGH_SPEED}, IDOK)(dialog);
    });
    frame.OnOptions();
    EXPECT_EQ(shown, std::vector<bool>(5, false));
    // The switches live in three places: LOOP, NEC98 and high speed in the frame, the vertical
    // sync wait in the DirectDraw display, brightness in the screen manager. Two boxes stay
    // unticked so that a value copied to the wrong switch is noticed.
    EXPECT_EQ(frame.m_bLoop, 1);
    EXPECT_EQ(frame.m_bHighSpeed, 1);
    EXPECT_EQ(theScreenManager.m_directDrawDisplay.m_waitVSync, 1);
    EXPECT_EQ(frame.m_bNec98, 0);
    EXPECT_EQ(theScreenManager.m_brighten, 0);
}

TEST_F(MainFrameTest, EachStartSwitchTicksItsOptionsBoxAndWindowStaysInTheWindow) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop set a different option in each case; the rest are
        // reset to their defaults before that.
        bool StartOptions::*option;
        int box;  // ticked in the Options dialog; 0: none
    };
    const Case cases[] = {
        {"--window", &StartOptions::window, 0},
        {"--loop", &StartOptions::loop, IDC_LOOP},
        {"--bright-up", &StartOptions::brightUp, IDC_BRIGHT_UP},
        {"--wait-vsync", &StartOptions::waitVSync, IDC_WAIT_VSYNC},
        {"--high-speed", &StartOptions::highSpeed, IDC_HIGH_SPEED},
        {"--nec", &StartOptions::nec, IDC_NEC98},
    };
    const int boxes[] = {IDC_LOOP, IDC_WAIT_VSYNC, IDC_NEC98, IDC_HIGH_SPEED, IDC_BRIGHT_UP};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theStartOptions = {};
        theStartOptions.*c.option = true;
        ASSERT_TRUE(Start());
        const bool window = c.option == &StartOptions::window;
        EXPECT_EQ(theScreenManager.IsFullScreen(), !window);
        if (c.box == IDC_BRIGHT_UP) {
            // The full-screen page shows the brightened palette from the start.
            const PALETTEENTRY entry = theScreenManager.m_palette[100];
            PALETTEENTRY shown;
            theScreenManager.m_directDrawDisplay.m_ddPalette->GetEntries(0, 100, 1, &shown);
            EXPECT_EQ(shown.peRed, ScreenManager::BrightenComponent(entry.peRed));
        }
        for (int i = 0; i < 3; ++i) Frame16();
        EXPECT_EQ(theScreenManager.IsFullScreen(), !window) << "after the first frames";
        // OnFullScreen() toggles, so it is called just for the cases that are in full screen. With
        // the window option it would lead out of the window and not into it.
        if (!window) Frame()->OnFullScreen();
        std::vector<int> ticked;
        SetDialogAnswerer([&](QDialog& dialog) {
            for (int id : boxes)
                if (dialog.findChild<QCheckBox*>(QString::number(id))->isChecked())
                    ticked.push_back(id);
            Answer({}, IDCANCEL)(dialog);
        });
        Frame()->OnOptions();
        EXPECT_EQ(ticked, c.box == 0 ? std::vector<int>() : std::vector<int>{c.box});
        // The answerer refers to this round's ticked list, so it is removed before that list goes
        // out of scope.
        SetDialogAnswerer({});
        QtWindowOf(Frame()).close();
        Settle();
        theApp.PumpMessage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        thePackArchive.Close();
        // Brightness and the sync wait belong to the global screen manager and survive the window.
        // Left on, they would tick a second box in the next case.
        theScreenManager.SetBrighten(0, 0);
        theScreenManager.m_directDrawDisplay.m_waitVSync = 0;
    }
}

TEST_F(MainFrameTest, OptionsBrightUpTakesEffectAtOnceBothWays) {
    ASSERT_TRUE(Start());
    Frame()->OnFullScreen();
    auto& dib = theScreenManager.m_dibDisplay;
    const PALETTEENTRY entry = theScreenManager.m_palette[100];
    // A red already at 255 could not get brighter, and both rounds would then expect the same
    // value.
    ASSERT_LT(entry.peRed, 255);
    // The same click serves both rounds: the first ticks the box, and the second finds it ticked
    // and unticks it. The display's colour table is read right after OK, with no frame run in
    // between.
    for (int on : {1, 0}) {
        SetDialogAnswerer(Answer({IDC_BRIGHT_UP}, IDOK));
        Frame()->OnOptions();
        EXPECT_EQ(theScreenManager.m_brighten, on);
        const BYTE expected = on ? ScreenManager::BrightenComponent(entry.peRed) : entry.peRed;
        EXPECT_EQ(dib.m_info.bmiColors[100].rgbRed, expected) << "Bright UP " << on;
    }
}

TEST_F(MainFrameTest, Nec98TakesEffectAtTheNextEntryIntoFullScreen) {
    ASSERT_TRUE(Start());
    auto& directDraw = theScreenManager.m_directDrawDisplay;
    ASSERT_EQ(directDraw.m_requestedWidth, 320);
    Frame()->OnFullScreen();
    SetDialogAnswerer(Answer({IDC_NEC98}, IDOK));
    Frame()->OnOptions();
    EXPECT_EQ(Frame()->m_bNec98, 1);
    EXPECT_FALSE(theScreenManager.IsFullScreen());
    // OK stores the switch but leaves the display's request at 320; the new mode is taken up when
    // F4 enters full screen.
    EXPECT_EQ(directDraw.m_requestedWidth, 320);

    Key(Qt::Key_F4);
    ASSERT_TRUE(theScreenManager.IsFullScreen());
    // The mode doubles in both directions, 320 * 2 = 640 and 200 * 2 = 400, while the frame buffer
    // the scenes draw into stays 320 by 200. Scenes therefore need not know about the switch.
    EXPECT_EQ(directDraw.m_requestedWidth, 640);
    EXPECT_EQ(directDraw.m_requestedHeight, 400);
    EXPECT_EQ(directDraw.m_scale, 2);
    EXPECT_EQ(theScreenManager.m_frameBuffer.pitch, 320);
    EXPECT_EQ(theScreenManager.m_frameBuffer.height, 200);
}

TEST_F(MainFrameTest, ErrorMessageInFullScreenLeavesFullScreenFirst) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(theScreenManager.IsFullScreen());
    ShowErrorMessage(61505, 61400, 0, 0);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"DAT\\NELSCRN.MAP\nload error."});
    // The fixture notes the display mode at the moment a box comes up. Looking at IsFullScreen()
    // afterwards would not prove that full screen was left before the message and not after it.
    EXPECT_EQ(m_fullScreenAtBox, std::vector<bool>{false});
    EXPECT_NE(GetCursor(), nullptr);
}

TEST_F(MainFrameTest, PaintWhileADialogIsOpenShowsTheLastFrameAgain) {
    ASSERT_TRUE(Start());
    Frame()->OnFullScreen();
    Settle();
    Frame16();
    // copy() makes a separate image, so filling the client image with white further down cannot
    // change the picture kept for comparison.
    const QImage last = QtClientImage(Frame()).copy();
    const QRect picture(theScreenManager.m_windowed->m_x, theScreenManager.m_windowed->m_y, 320,
                        200);
    bool same = false;
    SetDialogAnswerer([&](QDialog& dialog) {
        // The clock does not run while the dialog is open.
        m_now += 1000;
        // The white fill wipes the picture, so a match can come only from the repaint. repaint()
        // paints before it returns, and the comparison is limited to the 320 by 200 picture,
        // leaving the margins and bars out of it.
        QtClientImage(Frame()).fill(Qt::white);
        QtClientOf(Frame())->repaint();
        same = QtClientImage(Frame()).copy(picture) == last.copy(picture);
        dialog.reject();
    });
    Frame()->OnOptions();
    EXPECT_TRUE(same);
}

TEST_F(MainFrameTest, AFailingSceneEndsTheProgramWithExitStatusOne) {
    // The main scene keeps its map once loaded: drop it so this start reads it.
    theDemoScene.Release();
    // Everything the title needs, but not the main scene's map.
    UseDataFolder({"FONT8.BMP", "FONT16.FNT", "STARTUP.BMP", "NELPAL.BMP"});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(theScreenManager.IsFullScreen());
    int reads = 0;
    // Space is posted during the second frame and handled before a third. The switch to the main
    // scene then fails on its map, so the loop ends with reads still at 2 and Run() returns 1.
    m_onClock = [&reads] {
        if (++reads == 2) PostKey(Qt::Key_Space);
    };
    EXPECT_EQ(theApp.Run(), 1);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"DAT\\NELSCRN.MAP\nload error."});
    // The box has to come up after full screen was left, just as when the error message is called
    // directly.
    EXPECT_EQ(m_fullScreenAtBox, std::vector<bool>{false});
    EXPECT_NE(GetCursor(), nullptr);
}
