#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/resources/resource_ids.h"
#include "platform/win/afx_frame_wnd.h"
#include "platform/win/afx_win_app.h"
#include "platform/win/clock.h"
#include "tests/support/message_boxes.h"
#include "tools/qt-host-access/qt_host_access.h"

namespace {

// An application whose start or loop runs out of memory.
class FailingApp : public CWinApp {
public:
    explicit FailingApp(bool inInit) : m_bInInit(inInit) {}

    BOOL InitInstance() override {
        if (m_bInInit) throw std::bad_alloc();
        return TRUE;
    }
    int Run() override { throw std::bad_alloc(); }

private:
    bool m_bInInit;
};

TEST(AfxWinMainTest, RunningOutOfMemoryShowsTheBoxAndEndsWithOne) {
    for (const bool inInit : {true, false}) {
        MessageBoxes boxes;
        FailingApp app(inInit);
        EXPECT_EQ(AfxWinMain(app), 1) << "in InitInstance: " << inInit;
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"Out of memory. Quil has to close."})
            << "in InitInstance: " << inInit;
    }
}

// An application with a main window, and so a window icon, whose loop runs
// out of memory.
class FailingWindowApp : public CWinApp {
public:
    BOOL InitInstance() override {
        auto* frame = new CFrameWnd;
        if (!frame->LoadFrame(IDR_MAINFRAME)) return FALSE;
        m_pMainWnd = frame;
        m_bIconBefore = !QtWindowOf(frame->GetSafeHwnd()).windowIcon().isNull();
        return TRUE;
    }
    int Run() override { throw std::bad_alloc(); }

    bool m_bIconBefore = false;
};

// The box takes no icon from the main window: handing it to the window
// system again needs memory that is not there.
TEST(AfxWinMainTest, TheOutOfMemoryBoxShowsNoIcon) {
    FailingWindowApp app;
    std::vector<bool> iconAtBox;
    SetMessageBoxAnswerer([&app, &iconAtBox](const std::string&, UINT) {
        iconAtBox.push_back(!QtWindowOf(app.m_pMainWnd->GetSafeHwnd()).windowIcon().isNull());
        return IDOK;
    });
    EXPECT_EQ(AfxWinMain(app), 1);
    SetMessageBoxAnswerer(nullptr);
    EXPECT_TRUE(app.m_bIconBefore);
    EXPECT_EQ(iconAtBox, std::vector<bool>{false});
}

// An application with work due at a time the test sets.
class DueApp : public CWinApp {
public:
    int Run() override { return 0; }
    std::optional<DWORD> NextDueTime() override { return m_due; }

    std::optional<DWORD> m_due;
};

// A look at an empty queue under the real clock lasts until the work is due
// (and no shorter), and returns at once when it is due already; a quit
// posted meanwhile is a waiting message without a wait.
TEST(CWinAppTest, ALookAtAnEmptyQueueWaitsUntilTheWorkIsDue) {
    DueApp app;
    // Whatever start-up left queued goes first.
    app.m_due = timeGetTime();
    while (app.PeekMessage()) app.PumpMessage();
    for (const DWORD ahead : {0u, 5u, 30u}) {
        const DWORD due = timeGetTime() + ahead;
        app.m_due = due;
        while (app.PeekMessage()) app.PumpMessage();
        EXPECT_GE(static_cast<std::int32_t>(timeGetTime() - due), 0) << ahead << " ms ahead";
    }
    app.m_due = timeGetTime() + 60000;
    AfxPostQuitMessage(0);
    EXPECT_TRUE(app.PeekMessage());
    EXPECT_FALSE(app.PumpMessage());
}

}  // namespace
