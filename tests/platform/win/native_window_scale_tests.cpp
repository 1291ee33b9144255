// The window's picture at a whole-number pixel size above 1: every client
// pixel is a square block of device pixels, also where only part of the
// client is repainted. The drawing runs in a child of this program started
// with QT_SCALE_FACTOR=2, since Qt takes the factor when its application is
// made.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include "platform/win/gdi.h"
#include "platform/win/native_window.h"
#include "tools/qt-host-access/qt_host_access.h"

namespace {

constexpr char kInChild[] = "QUIL_TEST_PIXEL_SIZE_TWO";

class PaintedWindow : public NativeWindow {
protected:
    void OnClientPaint() override { RepaintClient(FromQRect(QtClientOf(this)->rect())); }
};

void Fill(NativeWindow& window, int x, int y, int width, int height, DWORD rop) {
    HDC dc = GetDC(&window);
    PatBlt(dc, x, y, width, height, rop);
    ReleaseDC(&window, dc);
}

TEST(NativeWindowPixelSize, TwoRunsInAChild) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", "2");
    environment.insert(kInChild, "1");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PixelSizeTwo.*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains("[  SKIPPED ]")) << output.toStdString();
}

TEST(PixelSizeTwo, EveryClientPixelIsATwoByTwoBlock) {
    if (qEnvironmentVariableIsEmpty(kInChild))
        GTEST_SKIP() << "run by NativeWindowPixelSize.TwoRunsInAChild";
    PaintedWindow window;
    QtWindowOf(&window).resize(100, 80);
    QtWindowOf(&window).show();
    QCoreApplication::processEvents();
    ASSERT_EQ(QtClientOf(&window)->devicePixelRatioF(), 2.0);
    const int width = QtClientOf(&window)->width();
    const int height = QtClientOf(&window)->height();
    Fill(window, 0, 0, width, height, BLACKNESS);
    Fill(window, 10, 10, 5, 3, WHITENESS);
    window.RepaintClient({0, 0, width, height});
    // A later present of part of the client changes that part alone.
    Fill(window, 30, 20, 1, 1, WHITENESS);
    window.RepaintClient({30, 20, 1, 1});

    const QImage shot = QtClientOf(&window)->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(2 * width, 2 * height));
    const auto white = [](int x, int y) {
        return (x >= 10 && x < 15 && y >= 10 && y < 13) || (x == 30 && y == 20);
    };
    for (int y = 0; y < 2 * height; ++y)
        for (int x = 0; x < 2 * width; ++x)
            ASSERT_EQ(shot.pixel(x, y) | 0xFF000000u,
                      white(x / 2, y / 2) ? 0xFFFFFFFFu : 0xFF000000u)
                << "device pixel " << x << "," << y;
}

}  // namespace
