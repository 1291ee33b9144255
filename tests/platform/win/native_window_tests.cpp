/*
 * Shows real Qt windows through NativeWindow and checks their client image, painting, display mode
 * and activation. Drawing goes through a GDI device context into the client image, which a paint
 * or RepaintClient then puts on the screen; the tests read pixels from that image or from a grab
 * of the client widget. Sizes and activation arrive as Qt events, so a test lets the event loop
 * run before it looks at their effect. RecordingWindow notes the hooks NativeWindow calls, and
 * tests that count from a known point reset its records after showing the window.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenuBar>
#include <QPixmap>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/native_window.h"
#include "tools/qt-host-access/qt_host_access.h"

namespace {

class RecordingWindow : public NativeWindow {
public:
    int paints = 0;
    // One entry for each change, in order: true for gaining the activation, false for losing it.
    std::vector<bool> activations;
    std::vector<QSize> sizes;

protected:
    // Presents from inside the paint, as the main window does.
    void OnClientPaint() override {
        ++paints;
        RepaintClient(FromQRect(QtClientOf(this)->rect()));
    }
    void OnClientResize(int width, int height) override { sizes.emplace_back(width, height); }
    void OnActivationChange(bool active) override { activations.push_back(active); }
};

// Events are processed before returning, so that the resize, first paint and activation have
// reached the window when the test goes on. Each of them may add to a RecordingWindow's records.
void Show(NativeWindow& window, int width, int height) {
    QtWindowOf(&window).resize(width, height);
    QtWindowOf(&window).show();
    QtWindowOf(&window).activateWindow();
    QCoreApplication::processEvents();
}

// Sets the alpha byte to opaque, as qRgb() does, so that a comparison depends on the colour alone
// and not on an unused byte of the image format.
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

}  // namespace

TEST(NativeWindow, TheClientImageFollowsTheClientSizeAndNewAreaIsBlack) {
    RecordingWindow window;
    Show(window, 100, 80);
    ASSERT_EQ(QtClientImage(&window).size(), QtClientOf(&window)->size());
    HDC dc = GetDC(&window);
    // White marks the old area, so that kept pixels can be told from newly added black ones.
    PatBlt(dc, 0, 0, 100, 80, WHITENESS);
    ReleaseDC(&window, dc);
    QtWindowOf(&window).resize(150, 120);
    QCoreApplication::processEvents();
    // Fetched again after the resize, since the check is about the image the window has now.
    const QImage image = QtClientImage(&window);
    ASSERT_EQ(image.size(), QSize(150, 120));
    // The old area ends at (99, 79). The next two points lie just past it, in the first new column
    // and the first new row.
    EXPECT_EQ(At(image, 99, 79), qRgb(255, 255, 255));
    EXPECT_EQ(At(image, 100, 10), qRgb(0, 0, 0));
    EXPECT_EQ(At(image, 10, 80), qRgb(0, 0, 0));
    // Calling back() on an empty vector is undefined, so the test stops here if no resize was
    // reported.
    ASSERT_FALSE(window.sizes.empty());
    EXPECT_EQ(window.sizes.back(), QSize(150, 120));
}

TEST(NativeWindow, OnlyPaintsTheSystemAsksForCallTheHook) {
    RecordingWindow window;
    Show(window, 100, 80);
    // Showing the window has already painted it, perhaps more than once.
    window.paints = 0;
    // The hook presents, which repaints nothing more.
    QtClientOf(&window)->repaint();
    EXPECT_EQ(window.paints, 1);
    // A present from outside a paint shows the client image as it is.
    window.RepaintClient({0, 0, 100, 80});
    EXPECT_EQ(window.paints, 1);
    // What the client shows is the client image.
    HDC dc = GetDC(&window);
    // The square covers 10 to 14 both ways, so 12 is inside it and 16 is outside.
    PatBlt(dc, 10, 10, 5, 5, WHITENESS);
    ReleaseDC(&window, dc);
    const QImage shot = QtClientOf(&window)->grab().toImage();
    EXPECT_EQ(At(shot, 12, 12), qRgb(255, 255, 255));
    EXPECT_EQ(At(shot, 16, 12), qRgb(0, 0, 0));
}

// The window's own menu bar goes for the display mode; the bars inside the
// client area are its owner's (the frame window hides them).
TEST(NativeWindow, DisplayModeHidesTheMenuBarAndLeavingGivesTheWindowBack) {
    RecordingWindow window;
    QtWindowOf(&window).menuBar()->addMenu("&File");
    // Its parent owns and deletes it. It is made before the window is shown because a child added
    // to a visible widget stays hidden until it is shown itself.
    auto bar = new QWidget(QtClientOf(&window));
    bar->setGeometry(0, 0, 100, 20);
    Show(window, 300, 200);
    // Taken before the mode starts, to compare with the place the window gets back.
    const QRect geometry = QtWindowOf(&window).geometry();

    window.EnterDisplayMode(320, 200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.InDisplayMode());
    EXPECT_TRUE(QtWindowOf(&window).isFullScreen());
    EXPECT_TRUE(QtWindowOf(&window).menuBar()->isHidden());
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(QtDisplayPage(&window).size(), QSize(320, 200));

    window.LeaveDisplayMode();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.InDisplayMode());
    EXPECT_FALSE(QtWindowOf(&window).isFullScreen());
    EXPECT_FALSE(QtWindowOf(&window).menuBar()->isHidden());
    EXPECT_EQ(QtWindowOf(&window).geometry(), geometry);
}

TEST(NativeWindow, TheDisplayPageIsShownAt43WithBlackBorders) {
    RecordingWindow window;
    Show(window, 300, 200);
    window.EnterDisplayMode(4, 2);
    QCoreApplication::processEvents();
    // A fixed client size makes the expected pixels independent of the screen the test runs on.
    QtWindowOf(&window).resize(1000, 600);
    QCoreApplication::processEvents();
    ASSERT_EQ(QtClientOf(&window)->size(), QSize(1000, 600));
    QImage page(4, 2, QImage::Format_RGB32);
    page.fill(qRgb(0, 0, 255));
    // Different colours in two opposite corners would reveal a page that is mirrored, shifted or
    // cut off.
    page.setPixel(0, 0, qRgb(255, 0, 0));
    page.setPixel(3, 1, qRgb(0, 255, 0));
    window.ShowDisplayPage(HostImageFromQt(page));
    const QImage shot = QtClientOf(&window)->grab().toImage();
    // 800 x 600 from x 100: each page pixel 200 x 300 screen pixels.
    EXPECT_EQ(At(shot, 99, 300), qRgb(0, 0, 0));
    // The first page pixel covers x 100 to 299 and y 0 to 299, so both of its far corners are red
    // and x 300 is already blue. The last one covers x 700 to 899 and y 300 to 599.
    EXPECT_EQ(At(shot, 100, 0), qRgb(255, 0, 0));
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
    // The test counts from here, as showing the windows may have changed the activation before.
    const int losses = window.ActivationLossCount();
    window.activations.clear();
    Show(other, 100, 80);
    EXPECT_FALSE(window.IsActiveWindow());
    EXPECT_EQ(window.ActivationLossCount(), losses + 1);
    QtWindowOf(&window).activateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.IsActiveWindow());
    // Getting the activation back must not count as another loss.
    EXPECT_EQ(window.ActivationLossCount(), losses + 1);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(window.activations, (std::vector<bool>{false, true}));
}
