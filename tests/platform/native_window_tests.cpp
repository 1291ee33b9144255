/*
 * Drives a NativeWindow through Qt and checks the image behind its client area, the moments its
 * paint hook runs, its full-screen display mode and its count of lost activations. A recording
 * subclass notes the hook calls, and a helper sizes, shows and activates each window before a test
 * looks at it. Tests draw with GDI calls or hand over a display page, then read pixels back from
 * the client image or from a grab of the client widget. Changes of size, mode or activation need
 * the event loop to run before their results are checked.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenuBar>
#include <QPixmap>
#include <vector>

#include "platform/gdi.h"
#include "platform/native_window.h"

namespace {

// The records start at construction and so include what showing the window causes; a test that
// counts clears them after Show.
class RecordingWindow : public NativeWindow {
public:
    int paints = 0;
    std::vector<bool> activations;
    std::vector<QSize> sizes;

protected:
    // Presents from inside the paint, as the main window does.
    void OnClientPaint() override {
        ++paints;
        RepaintClient(Client()->rect());
    }
    void OnClientResize(int width, int height) override { sizes.emplace_back(width, height); }
    void OnActivationChange(bool active) override { activations.push_back(active); }
};

void Show(NativeWindow& window, int width, int height) {
    window.resize(width, height);
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
}

// Forces alpha to 255 so that only red, green and blue decide the comparison with qRgb values,
// which are opaque.
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

}  // namespace

TEST(NativeWindow, TheClientImageFollowsTheClientSizeAndNewAreaIsBlack) {
    RecordingWindow window;
    Show(window, 100, 80);
    ASSERT_EQ(window.ClientImage().size(), window.Client()->size());
    HDC dc = GetDC(&window);
    PatBlt(dc, 0, 0, 100, 80, WHITENESS);
    ReleaseDC(&window, dc);
    window.resize(150, 120);
    QCoreApplication::processEvents();
    const QImage& image = window.ClientImage();
    ASSERT_EQ(image.size(), QSize(150, 120));
    // The old area ends at column 99 and row 79, so this is its last white pixel; the next two lie
    // in the first new column and the first new row.
    EXPECT_EQ(At(image, 99, 79), qRgb(255, 255, 255));
    EXPECT_EQ(At(image, 100, 10), qRgb(0, 0, 0));
    EXPECT_EQ(At(image, 10, 80), qRgb(0, 0, 0));
    ASSERT_FALSE(window.sizes.empty());
    // Only the last entry counts, since showing the window may have recorded sizes too.
    EXPECT_EQ(window.sizes.back(), QSize(150, 120));
}

TEST(NativeWindow, OnlyPaintsTheSystemAsksForCallTheHook) {
    RecordingWindow window;
    Show(window, 100, 80);
    // Showing the window has already painted it, so the count starts again here.
    window.paints = 0;
    // The hook presents, which repaints nothing more.
    window.Client()->repaint();
    EXPECT_EQ(window.paints, 1);
    // A present from outside a paint shows the client image as it is.
    window.RepaintClient(QRect(0, 0, 100, 80));
    EXPECT_EQ(window.paints, 1);
    // What the client shows is the client image.
    HDC dc = GetDC(&window);
    PatBlt(dc, 10, 10, 5, 5, WHITENESS);
    ReleaseDC(&window, dc);
    const QImage shot = window.Client()->grab().toImage();
    // The white square covers 10 to 14 in both directions: 12 is inside it, 16 just past it.
    EXPECT_EQ(At(shot, 12, 12), qRgb(255, 255, 255));
    EXPECT_EQ(At(shot, 16, 12), qRgb(0, 0, 0));
}

TEST(NativeWindow, DisplayModeHidesTheBarsAndLeavingGivesTheWindowBack) {
    RecordingWindow window;
    window.menuBar()->addMenu("&File");
    auto bar = new QWidget(window.Client());
    bar->setGeometry(0, 0, 100, 20);
    // Hidden before the mode is entered, so leaving must keep it hidden: only what the mode itself
    // hid may come back.
    auto hiddenBar = new QWidget(window.Client());
    hiddenBar->hide();
    Show(window, 300, 200);
    const QRect geometry = window.geometry();

    window.EnterDisplayMode(320, 200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.InDisplayMode());
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_TRUE(window.menuBar()->isHidden());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(window.DisplayPage().size(), QSize(320, 200));

    window.LeaveDisplayMode();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.InDisplayMode());
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_FALSE(window.menuBar()->isHidden());
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(hiddenBar->isHidden());
    EXPECT_EQ(window.geometry(), geometry);
}

TEST(NativeWindow, TheDisplayPageIsShownAt43WithBlackBorders) {
    RecordingWindow window;
    Show(window, 300, 200);
    window.EnterDisplayMode(4, 2);
    QCoreApplication::processEvents();
    // A fixed size makes the borders predictable whatever the screen measures.
    window.resize(1000, 600);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.Client()->size(), QSize(1000, 600));
    QImage page(4, 2, QImage::Format_RGB32);
    page.fill(qRgb(0, 0, 255));
    // Two opposite corners differ from the blue fill, so a mirrored or shifted picture would show.
    page.setPixel(0, 0, qRgb(255, 0, 0));
    page.setPixel(3, 1, qRgb(0, 255, 0));
    window.ShowDisplayPage(page);
    const QImage shot = window.Client()->grab().toImage();
    // 800 x 600 from x 100: each page pixel 200 x 300 screen pixels.
    EXPECT_EQ(At(shot, 99, 300), qRgb(0, 0, 0));
    EXPECT_EQ(At(shot, 100, 0), qRgb(255, 0, 0));
    // The red page pixel covers columns 100 to 299 and rows 0 to 299; one column further is blue.
    EXPECT_EQ(At(shot, 299, 299), qRgb(255, 0, 0));
    EXPECT_EQ(At(shot, 300, 299), qRgb(0, 0, 255));
    EXPECT_EQ(At(shot, 899, 599), qRgb(0, 255, 0));
    EXPECT_EQ(At(shot, 900, 300), qRgb(0, 0, 0));
    window.LeaveDisplayMode();
}

TEST(NativeWindow, CountsLossesOfActivation) {
    RecordingWindow window, other;
    Show(window, 100, 80);
    ASSERT_TRUE(window.IsActiveWindow());
    // Showing windows may already have cost activations, so the test compares with this starting
    // count.
    const int losses = window.ActivationLossCount();
    window.activations.clear();
    Show(other, 100, 80);
    EXPECT_FALSE(window.IsActiveWindow());
    EXPECT_EQ(window.ActivationLossCount(), losses + 1);
    window.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.IsActiveWindow());
    // Regaining activation leaves the count alone; only the loss to the other window was added.
    EXPECT_EQ(window.ActivationLossCount(), losses + 1);
    EXPECT_EQ(window.activations, (std::vector<bool>{false, true}));
}
