// The status line's panes: measured once from their strings, laid from the
// right with the message pane taking the rest, never moved by what they
// show, and cutting a text too long for them at their edge.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/win/afx_control_bar.h"
#include "platform/win/afx_frame_wnd.h"
#include "platform/win/afx_win_app.h"
#include "platform/win/resource_strings.h"
#include "tools/qt-host-access/qt_host_access.h"

namespace {

constexpr UINT kMainFrame = 128;
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS,
                                ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
// The count follows the array, so adding an indicator above widens each loop below without a
// second edit.
constexpr int kPanes = int(std::size(kIndicators));

class TestApp : public CWinApp {
public:
    int Run() override { return 0; }
};

class TestFrame : public CFrameWnd {
public:
    CStatusBar statusBar;
};

class StatusBarTest : public ::testing::Test {
protected:
    // The frame must be loaded before the bar can be created in it. The window is then shown and
    // the queued events are run, so that Qt has laid the bar out before a test reads any
    // rectangle.
    void SetUp() override {
        frame = new TestFrame;
        ASSERT_TRUE(frame->LoadFrame(kMainFrame));
        ASSERT_TRUE(frame->statusBar.Create(frame) &&
                    frame->statusBar.SetIndicators(kIndicators, kPanes));
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWNORMAL);
        QCoreApplication::processEvents();
    }
    // Destroying the window comes first, then one message is pumped so that nothing posted by the
    // closing stays queued for the next test. Qt holds back deleteLater() objects outside an event
    // loop, so they are flushed by name at the end. The fixture itself does not delete the frame.
    void TearDown() override {
        frame->DestroyWindow();
        app.PumpMessage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each pane's left, top, right and bottom.
    std::vector<std::vector<int>> Panes() const {
        // Plain vectors, so that two whole layouts can be compared with one ==.
        std::vector<std::vector<int>> panes;
        for (int i = 0; i < kPanes; ++i) {
            RECT pane;
            frame->statusBar.GetItemRect(i, &pane);
            panes.push_back({pane.left, pane.top, pane.right, pane.bottom});
        }
        return panes;
    }
    HostStatusBar& HostBar() const { return *static_cast<HostStatusBar*>(frame->statusBar.Bar()); }

    TestApp app;
    TestFrame* frame = nullptr;
};

TEST_F(StatusBarTest, IndicatorsStandAtTheRightAsWideAsTheirStringsAndTheMessageTakesTheRest) {
    enum { kLeft, kTop, kRight, kBottom };
    const auto panes = Panes();
    RECT bar;
    frame->statusBar.GetWindowRect(&bar);
    // Pane rectangles count from the bar's own left edge while the window rectangle is on the
    // screen, so the bar's width is compared and not its right coordinate.
    EXPECT_EQ(panes.back()[kRight], bar.right - bar.left - kStatusPaneMargin);
    // Pane 0 is the message pane and has no string to be measured from, so the widths are checked
    // from pane 1 on.
    for (std::size_t i = 1; i < panes.size(); ++i) {
        EXPECT_EQ(panes[i][kRight] - panes[i][kLeft],
                  HostBar().PaneWidth(LoadResourceString(kIndicators[i])))
            << "indicator " << i;
        EXPECT_EQ(panes[i - 1][kRight] + kStatusPaneMargin, panes[i][kLeft]) << "indicator " << i;
    }
    EXPECT_EQ(panes.front()[kLeft], kStatusPaneMargin);
}

TEST_F(StatusBarTest, PanesKeepTheirPlaceWhateverTheyShow) {
    const auto before = Panes();
    QWidget* bar = QtBarWidget(frame->statusBar);
    ASSERT_NE(bar, nullptr);
    const QList<QLabel*> labels = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), kPanes);
    std::vector<QRect> shown;
    for (const QLabel* label : labels) shown.push_back(label->geometry());

    frame->statusBar.UpdateIndicators(kLockCaps | kLockNum | kLockScroll | kLockKana);
    EXPECT_EQ(frame->statusBar.GetPaneText(2), "CAP");
    EXPECT_EQ(frame->statusBar.GetPaneText(3), "NUM");
    // 400 wide letters ask for far more room than the message pane has.
    frame->statusBar.SetPaneText(0, std::string(400, 'W').c_str());
    QCoreApplication::processEvents();
    EXPECT_EQ(Panes(), before);
    for (int i = 0; i < kPanes; ++i)
        EXPECT_EQ(labels[i]->geometry(), shown[std::size_t(i)]) << "pane " << i;

    frame->statusBar.UpdateIndicators(0);
    // Pane 0 is left out because it still holds the long text.
    for (int i = 1; i < kPanes; ++i) EXPECT_EQ(frame->statusBar.GetPaneText(i), "") << i;
    EXPECT_EQ(Panes(), before);
}

}  // namespace
