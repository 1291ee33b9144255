// On the Windows 95 family the picture area starts 2 pixels in and the
// client area is 4 pixels wider and 2 taller. The margin is asked once per
// run, so this program sets the system before anything asks.
#include <cstring>

#include "app/resources/resource_ids.h"
#include "app/version_metric.h"
#include "platform/win/emulated_system.h"
#include "tests/app/app_fixture.h"
#include "tools/qt-host-access/qt_host_access.h"

namespace {

// The real main window, noting the client size at which the picture fitted.
class FitRecordingFrame : public CMainFrame {
public:
    QSize fittedClient;

protected:
    void OnSize(UINT type, int cx, int cy) override {
        const bool wasFitted = m_bFitted != 0;
        CMainFrame::OnSize(type, cx, cy);
        if (!wasFitted && m_bFitted) fittedClient = QSize(cx, cy);
    }
};

int BarHeight(const CControlBar& bar) {
    RECT rect;
    bar.GetWindowRect(&rect);
    return rect.bottom - rect.top;
}

}  // namespace

class VersionMetricTest : public AppTest {};

TEST_F(VersionMetricTest, OnTheWindows95FamilyThePictureStartsTwoPixelsIn) {
    EmulatedSystem windows95;
    windows95.platformId = VER_PLATFORM_WIN32_WINDOWS;
    SetEmulatedSystem(windows95);
    ASSERT_EQ(GetVersionMetric(), 2);

    auto* frame = new FitRecordingFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME));
    theApp.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWNORMAL);
    Settle();

    const int bars = BarHeight(frame->m_wndToolBar) + BarHeight(frame->m_wndStatusBar);
    EXPECT_EQ(frame->fittedClient, QSize(324, 200 + 2 + bars));
    EXPECT_EQ(theScreenManager.m_windowed->m_x, 2);
    EXPECT_EQ(theScreenManager.m_windowed->m_y, BarHeight(frame->m_wndToolBar));

    // Back in the window, the picture is presented 2 pixels in: the columns
    // left of it keep the window's background.
    frame->OnFullScreen();
    Settle();
    ASSERT_FALSE(theScreenManager.IsFullScreen());
    std::memset(theScreenManager.m_frameBuffer.pixels, 255,
                std::size_t(theScreenManager.m_frameBuffer.pitch) * 200);
    QtClientImage(frame).fill(Qt::black);
    QtClientOf(frame)->repaint();
    const int row = BarHeight(frame->m_wndToolBar) + 100;
    EXPECT_EQ(QtClientImage(frame).pixel(1, row), QColor(Qt::black).rgb());
    EXPECT_EQ(QtClientImage(frame).pixel(2, row), QColor(Qt::white).rgb());
    EXPECT_EQ(QtClientImage(frame).pixel(321, row), QColor(Qt::white).rgb());
    EXPECT_EQ(QtClientImage(frame).pixel(322, row), QColor(Qt::black).rgb());
    ResetEmulatedSystem();
}
