// The frame window's key messages and accelerator table, its status-line
// prompts, and the framework's command-line reading.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <string>
#include <vector>

#include "platform/win/afx_control_bar.h"
#include "platform/win/afx_frame_wnd.h"
#include "platform/win/afx_virtual_keys.h"
#include "platform/win/afx_win_app.h"
#include "platform/win/user.h"
#include "tools/qt-host-access/qt_host_access.h"

namespace {

// The frame window and its toolbar are both loaded from this one resource id.
constexpr UINT kMainFrame = 128;
constexpr UINT kFullScreen = 32771;
constexpr UINT kStart = 32773;

class TestApp : public CWinApp {
public:
    // Returns at once, so no message loop runs by itself; the tests take messages from the queue
    // with `PumpMessage` where they need to.
    int Run() override { return 0; }
};

// A frame with handlers for the commands the tests press.
class TestFrame : public CFrameWnd {
public:
    // Each handler only records its id, so a test can compare which commands ran, how often and in
    // what order. The handlers capture `this`, so the frame has to stay at its address.
    TestFrame() {
        for (UINT id : {kFullScreen, kStart, UINT(ID_HELP_INDEX)})
            MapCommand(id, [this, id] { commands.push_back(id); });
    }
    std::vector<UINT> commands;
    CToolBar toolBar;
    CStatusBar statusBar;
};

}  // namespace

// Covers the rules of the mapping: letters and digits give their character code (P is 0x50, with
// or without Shift), and function keys count up from 0x70, so F9 is 0x78. Alt turns the message
// into `WM_SYSKEYDOWN`, and F10 is a system key even without it. A key with no virtual key gives 0
// but still a `WM_KEYDOWN`.
TEST(VirtualKeys, QtKeysBecomeWindowsKeyMessages) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        WPARAM virtualKey;
        UINT message;
    };
    const Case cases[] = {
        {Qt::Key_F1, Qt::NoModifier, 0x70, WM_KEYDOWN},
        {Qt::Key_F2, Qt::NoModifier, 0x71, WM_KEYDOWN},
        {Qt::Key_F4, Qt::NoModifier, 0x73, WM_KEYDOWN},
        {Qt::Key_F4, Qt::AltModifier, 0x73, WM_SYSKEYDOWN},
        {Qt::Key_F9, Qt::NoModifier, 0x78, WM_KEYDOWN},
        {Qt::Key_F10, Qt::NoModifier, 0x79, WM_SYSKEYDOWN},
        {Qt::Key_F11, Qt::NoModifier, 0x7A, WM_KEYDOWN},
        {Qt::Key_Space, Qt::NoModifier, 0x20, WM_KEYDOWN},
        {Qt::Key_Escape, Qt::NoModifier, 0x1B, WM_KEYDOWN},
        {Qt::Key_P, Qt::NoModifier, 0x50, WM_KEYDOWN},
        {Qt::Key_P, Qt::ShiftModifier, 0x50, WM_KEYDOWN},
        {Qt::Key_7, Qt::NoModifier, '7', WM_KEYDOWN},
        {Qt::Key_Insert, Qt::ShiftModifier, 0x2D, WM_KEYDOWN},
        {Qt::Key_Backspace, Qt::AltModifier, 0x08, WM_SYSKEYDOWN},
        {Qt::Key_MediaPlay, Qt::NoModifier, 0, WM_KEYDOWN},
    };
    for (const Case& c : cases) {
        const MSG msg = MakeKeyMessage(nullptr, HostKeyFromQt(c.qtKey, c.modifiers));
        EXPECT_EQ(msg.wParam, c.virtualKey) << "Qt key " << std::hex << c.qtKey;
        EXPECT_EQ(msg.message, c.message) << "Qt key " << std::hex << c.qtKey;
    }
}

class FrameWndTest : public ::testing::Test {
protected:
    // The frame is loaded first because both bars are created as its children. It becomes the
    // application's main window last, when it is complete.
    void SetUp() override {
        frame = new TestFrame;
        ASSERT_TRUE(frame->LoadFrame(kMainFrame));
        ASSERT_TRUE(frame->toolBar.Create(frame) && frame->toolBar.LoadToolBar(kMainFrame));
        // The separator makes pane 0, the one whose text the hover test reads for the prompts and
        // the idle message.
        const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
        ASSERT_TRUE(frame->statusBar.Create(frame) &&
                    frame->statusBar.SetIndicators(indicators, 2));
        app.m_pMainWnd = frame;
    }
    // The capture is not part of the fixture, so it is released here in case a test stopped before
    // doing so; otherwise the next test's menu accelerators would be swallowed. Closing the main
    // window posts a quit message, which `PumpMessage` takes from the queue.
    void TearDown() override {
        ReleaseCapture();
        frame->DestroyWindow();
        app.PumpMessage();
        // Qt holds deferred deletions back until control returns to an event loop, and none runs
        // here, so they are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Hands the key straight to `PreTranslateMessage`, past Qt's event delivery and the message
    // queue. TRUE means the key was used up, which does not imply that a command ran.
    BOOL Press(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        MSG msg = MakeKeyMessage(frame, HostKeyFromQt(qtKey, modifiers));
        return frame->PreTranslateMessage(&msg);
    }

    TestApp app;
    TestFrame* frame = nullptr;
};

// The return value and the recorded commands are checked separately, because a key can be used up
// without running anything: Ctrl+C gives TRUE and an empty list, while Shift+F4 gives FALSE and an
// empty list. Space and F2 both lead to the same command.
TEST_F(FrameWndTest, AcceleratorsRunTheirCommandsOnlyWithTheirExactModifiers) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        BOOL translated;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {Qt::Key_F4, Qt::NoModifier, TRUE, {kFullScreen}},
        {Qt::Key_Space, Qt::NoModifier, TRUE, {kStart}},
        {Qt::Key_F2, Qt::NoModifier, TRUE, {kStart}},
        {Qt::Key_F1, Qt::NoModifier, TRUE, {ID_HELP_INDEX}},
        {Qt::Key_F4, Qt::ShiftModifier, FALSE, {}},
        {Qt::Key_F4, Qt::AltModifier, FALSE, {}},
        {Qt::Key_P, Qt::NoModifier, FALSE, {}},
        // The editing defaults are used up and do nothing.
        {Qt::Key_C, Qt::ControlModifier, TRUE, {}},
        {Qt::Key_Backspace, Qt::AltModifier, TRUE, {}},
    };
    for (const Case& c : cases) {
        // All cases share one frame, so the record of the previous key has to go first.
        frame->commands.clear();
        EXPECT_EQ(Press(c.qtKey, c.modifiers), c.translated) << "Qt key " << std::hex << c.qtKey;
        EXPECT_EQ(frame->commands, c.commands) << "Qt key " << std::hex << c.qtKey;
    }
}

// A swallowed key still returns TRUE, so the caller treats it as handled; only the empty command
// list shows that nothing ran.
TEST_F(FrameWndTest, WhileTheMouseIsCapturedMenuAcceleratorsAreSwallowed) {
    SetCapture(frame);
    for (int key : {Qt::Key_F4, Qt::Key_Space, Qt::Key_F2}) {
        EXPECT_TRUE(Press(key)) << "Qt key " << std::hex << key;
    }
    EXPECT_TRUE(frame->commands.empty());
    // F1's command is no menu item: it runs.
    EXPECT_TRUE(Press(Qt::Key_F1));
    EXPECT_EQ(frame->commands, std::vector<UINT>{ID_HELP_INDEX});
    // The list is not cleared from here on, so the last check expects F1's command followed by
    // F4's, which shows that releasing the capture brings the accelerators back.
    ReleaseCapture();
    EXPECT_TRUE(Press(Qt::Key_F4));
    EXPECT_EQ(frame->commands, (std::vector<UINT>{ID_HELP_INDEX, kFullScreen}));
}

TEST_F(FrameWndTest, ADestroyedWindowTranslatesNoMoreAccelerators) {
    // A command handler may close the window; the key that ran it, or one
    // still queued, must not run another command of the window that is gone.
    frame->DestroyWindow();
    // The frame object is still used after its window is gone, here and again in `TearDown`, so
    // `DestroyWindow` must not free it at once and must bear being called twice.
    EXPECT_FALSE(Press(Qt::Key_Space));
    EXPECT_FALSE(Press(Qt::Key_F1));
    EXPECT_TRUE(frame->commands.empty());
}

// The key goes to the Qt window as an event and not through `Press`, because Alt+F4 is no
// accelerator: `PreTranslateMessage` leaves it alone. Closing must hide the window, clear
// `m_pMainWnd` and queue the quit message, for which `PumpMessage` returns FALSE; `ExitInstance`
// then gives exit code 0.
TEST_F(FrameWndTest, AltF4ClosesTheWindowAndPostsTheQuitMessage) {
    frame->ShowWindow(SW_SHOWNORMAL);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(&QtWindowOf(frame), &press);
    EXPECT_FALSE(QtWindowOf(frame).isVisible());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_FALSE(app.PumpMessage());
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(FrameWndTest, HoveringAButtonShowsItsPromptAndLeavingTheIdleMessage) {
    frame->ShowWindow(SW_SHOWNORMAL);
    const std::string idle = "Hit F4 Key to fullscreen, ESC to quit.";
    EXPECT_EQ(frame->statusBar.GetPaneText(0), idle);
    QWidget* button = QtToolButton(frame->toolBar, frame, kFullScreen);
    ASSERT_NE(button, nullptr);
    // Sending the enter and leave events directly makes the test independent of where the real
    // pointer is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(frame->statusBar.GetPaneText(0), "Go to Full Screen mode");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(frame->statusBar.GetPaneText(0), idle);
}

// The window is made 50 narrower and 20 taller. Borders, menu and bars keep their size, so the
// client area must change by exactly the same amounts as the outer rectangle.
TEST_F(FrameWndTest, PlacementIsTheOuterRectangleAndSettingItResizesTheWindow) {
    frame->ShowWindow(SW_SHOWNORMAL);
    QCoreApplication::processEvents();
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(frame->GetWindowPlacement(&placement));
    const QRect outer = QtWindowOf(frame).frameGeometry();
    EXPECT_EQ(placement.rcNormalPosition.right - placement.rcNormalPosition.left, outer.width());
    placement.rcNormalPosition.right -= 50;
    placement.rcNormalPosition.bottom += 20;
    const QSize client = QtClientOf(frame)->size();
    frame->SetWindowPlacement(&placement);
    // The new size may take several rounds of events to reach the window and its layout, so one
    // round is not relied on.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(QtWindowOf(frame).frameGeometry().size(), outer.size() + QSize(-50, 20));
    EXPECT_EQ(QtClientOf(frame)->size(), client + QSize(-50, 20));
}

TEST_F(FrameWndTest, APlacementReadBeforeTheDesktopPlacedTheWindowOnlyResizesIt) {
    // Not shown yet: its position is not where the desktop will put it.
    WINDOWPLACEMENT early;
    ASSERT_TRUE(frame->GetWindowPlacement(&early));
    EXPECT_NE(early.flags & WPF_POSITIONUNKNOWN, 0u);

    frame->ShowWindow(SW_SHOWNORMAL);
    QCoreApplication::processEvents();
    WINDOWPLACEMENT shown;
    ASSERT_TRUE(frame->GetWindowPlacement(&shown));
    EXPECT_EQ(shown.flags & WPF_POSITIONUNKNOWN, 0u);

    // Moves the window away from where it was first shown; without this, a placement that wrongly
    // moved it back there could go unnoticed.
    QtWindowOf(frame).move(QtWindowOf(frame).frameGeometry().topLeft() + QPoint(40, 30));
    QCoreApplication::processEvents();
    const QPoint placed = QtWindowOf(frame).frameGeometry().topLeft();
    early.rcNormalPosition.right -= 10;
    // `early` still carries `WPF_POSITIONUNKNOWN`, so only its size may be applied: the width
    // shrinks by 10 and the top left corner stays at `placed`.
    frame->SetWindowPlacement(&early);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(QtWindowOf(frame).frameGeometry().topLeft(), placed);
    EXPECT_EQ(QtWindowOf(frame).frameGeometry().width(),
              early.rcNormalPosition.right - early.rcNormalPosition.left);
}

TEST_F(FrameWndTest, ThePointerOpensOnePopupAtATimeAndKeysGoToTheOpenOne) {
    frame->ShowWindow(SW_SHOWNORMAL);
    QCoreApplication::processEvents();
    QMenuBar* bar = QtWindowOf(frame).menuBar();
    const QList<QAction*> titles = bar->actions();
    ASSERT_GE(titles.size(), 2);
    const auto centre = [&](int n) { return bar->actionGeometry(titles[n]).center(); };
    // Lists the index of each visible popup, so two popups open at once would show up as two
    // entries. It needs every title to have a menu.
    const auto shown = [&] {
        std::vector<int> popups;
        for (int n = 0; n < titles.size(); ++n)
            if (titles[n]->menu()->isVisible()) popups.push_back(n);
        return popups;
    };
    // Opening and closing popups can post further events, hence several rounds.
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    };
    QTest::mouseClick(bar, Qt::LeftButton, {}, centre(0));
    settle();
    EXPECT_EQ(shown(), std::vector<int>{0});
    // The open popup has the pointer; moving onto the next title opens that.
    QMenu* file = titles[0]->menu();
    // The event is sent to the open popup, so the title's centre has to be turned from menu bar
    // coordinates into global ones and then into the popup's own.
    QTest::mouseMove(file, file->mapFromGlobal(bar->mapToGlobal(centre(1))));
    settle();
    EXPECT_EQ(shown(), std::vector<int>{1});
    // Keys go to the open popup: Down lights its first item, Esc closes it
    // without reaching the accelerators.
    QMenu* view = titles[1]->menu();
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->activeAction(), view->actions().value(0));
    QTest::keyClick(view, Qt::Key_Escape);
    settle();
    EXPECT_EQ(shown(), std::vector<int>{});
    EXPECT_TRUE(frame->commands.empty());
    // Pressing the open title closes it again.
    QTest::mouseClick(bar, Qt::LeftButton, {}, centre(1));
    settle();
    EXPECT_EQ(shown(), std::vector<int>{1});
    // The click on the title is again sent to the popup that is open, in that popup's coordinates,
    // and not to the menu bar.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->mapFromGlobal(bar->mapToGlobal(centre(1))));
    settle();
    EXPECT_EQ(shown(), std::vector<int>{});
    // An item clicked runs its command once and closes the popup.
    QTest::mouseClick(bar, Qt::LeftButton, {}, centre(0));
    settle();
    QAction* start = file->actions().value(0);
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(start).center());
    settle();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kStart});
    EXPECT_EQ(shown(), std::vector<int>{});
}

// With no arguments `ParseParam` is not called, so that case checks the default command. The
// expected BOOL tells whether start-up goes on: FALSE for opening, printing and unregistering
// here. An unknown flag such as "/nologo" changes nothing.
TEST(CommandLine, StandardParsing) {
    struct Case {
        std::vector<std::string> arguments;
        CCommandLineInfo::Command command;
        BOOL processed;
    };
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, TRUE},
        {{"picture.dat"}, CCommandLineInfo::FileOpen, FALSE},
        {{"/p", "picture.dat"}, CCommandLineInfo::FilePrint, FALSE},
        {{"-Embedding"}, CCommandLineInfo::FileNothing, TRUE},
        {{"/nologo"}, CCommandLineInfo::FileNew, TRUE},
        {{"/Unregister"}, CCommandLineInfo::AppUnregister, FALSE},
    };
    TestApp app;
    for (const Case& c : cases) {
        CCommandLineInfo info;
        for (std::size_t i = 0; i < c.arguments.size(); ++i) {
            const std::string& argument = c.arguments[i];
            const bool flag = argument[0] == '-' || argument[0] == '/';
            // The leading '-' or '/' is cut off and reported as the flag instead. "/p picture.dat"
            // becomes ("p", true, false) and then ("picture.dat", false, true), and the file name
            // must not turn the print command into an open.
            info.ParseParam(argument.c_str() + (flag ? 1 : 0), flag, i + 1 == c.arguments.size());
        }
        const std::string name = c.arguments.empty() ? "(none)" : c.arguments.back();
        EXPECT_EQ(info.m_nShellCommand, c.command) << name;
        EXPECT_EQ(app.ProcessShellCommand(info), c.processed) << name;
    }
}

TEST_F(FrameWndTest, TheDisplayModeHidesTheShownBarsAndLeavingShowsThemAgain) {
    frame->ShowWindow(SW_SHOWNORMAL);
    QCoreApplication::processEvents();
    // Without this check the hidden state below would prove nothing, since a bar that was never
    // shown is not visible either.
    ASSERT_TRUE(frame->toolBar.IsWindowVisible());
    frame->EnterDisplayMode(320, 200);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->toolBar.IsWindowVisible());
    EXPECT_FALSE(frame->statusBar.IsWindowVisible());
    EXPECT_TRUE(QtWindowOf(frame).menuBar()->isHidden());
    frame->LeaveDisplayMode();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->toolBar.IsWindowVisible());
    EXPECT_TRUE(frame->statusBar.IsWindowVisible());
    EXPECT_FALSE(QtWindowOf(frame).menuBar()->isHidden());
}
