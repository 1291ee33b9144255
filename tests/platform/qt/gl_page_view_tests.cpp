// The OpenGL page view drawn on Mesa's software renderer: the test starts its
// own Xvfb, through which Qt's offscreen platform makes GLX contexts, renders
// the view into its framebuffer and reads it back. Skipped where there is no
// Xvfb or no OpenGL.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <vector>

#include "platform/host/present_scale.h"
#include "platform/qt/direct_rendering.h"
#include "platform/qt/gl_page_view.h"
#include "platform/qt/nearest_scaler.h"
#include "tests/support/xvfb.h"

namespace {

constexpr int kPageWidth = 320;
constexpr int kPageHeight = 200;

// A page in which every pixel differs from its neighbours.
std::vector<std::uint32_t> Page() {
    std::vector<std::uint32_t> page(kPageWidth * kPageHeight);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            page[y * kPageWidth + x] =
                0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x * 7 + y * 13) & 0xFF);
    return page;
}

// Set in the child process that draws; the parent owns the display.
constexpr char kOnDisplay[] = "QUIL_GL_TEST_ON_DISPLAY";

class GlPageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty(kOnDisplay))
            GTEST_SKIP() << "run on a display by GlPageView.DrawsOnMesaUnderXvfb";
        if (!GlPageView::Available()) GTEST_SKIP() << "no OpenGL here";
    }

    // What the view shows of the page on a screen of size.
    QImage Draw(const QSize& size, ScaleFilter filter) {
        GlPageView view;
        view.SetFilter(filter);
        view.resize(size);
        view.ShowPage(m_page.data(), kPageWidth, kPageHeight, kPageWidth);
        QImage image = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        EXPECT_FALSE(view.Failed());
        return image;
    }

    const std::vector<std::uint32_t> m_page = Page();
};

// Runs the drawing tests of this program in a child on the xcb platform of
// an Xvfb of its own, with Mesa's software OpenGL.
TEST(GlPageView, DrawsOnMesaUnderXvfb) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "Xvfb is missing; scripts/setup-debian.sh --tests installs it";
    QProcess xvfb;
    const QString display = StartXvfb(xvfb, "640x480x24", 60000);
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    environment.insert(kOnDisplay, "1");
    // Mesa unloads its driver before the leak check runs, so the few blocks
    // the driver keeps have no library name a suppression could match; the
    // child does nothing but draw, and its leaks go unchecked.
    environment.insert("LSAN_OPTIONS", "detect_leaks=0");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=GlPageViewTest.*"});
    const bool finished = child.waitForFinished(300000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    xvfb.kill();
    xvfb.waitForFinished();
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains("[  SKIPPED ]")) << output.toStdString();
}

// Xvfb offers no direct rendering, so its OpenGL can only be a software
// rasteriser: the page goes the software way without a probe context, unless
// QUIL_SOFTWARE_GL=1 asks for OpenGL all the same.
TEST_F(GlPageViewTest, XvfbIsKnownToHaveNoGraphicsProcessorWithoutAProbe) {
    EXPECT_FALSE(DirectRenderingPossible());
    const QByteArray before = qgetenv("QUIL_SOFTWARE_GL");
    qunsetenv("QUIL_SOFTWARE_GL");
    EXPECT_FALSE(GlPageView::Preferred());
    qputenv("QUIL_SOFTWARE_GL", "1");
    EXPECT_TRUE(GlPageView::Preferred());
    if (before.isNull())
        qunsetenv("QUIL_SOFTWARE_GL");
    else
        qputenv("QUIL_SOFTWARE_GL", before);
}

const QSize kScreens[] = {{1024, 768}, {1920, 1080}, {1080, 1920}, {800, 600}};

QString Where(const QSize& screen, int x, int y) {
    return QString("%1x%2 at %3,%4").arg(screen.width()).arg(screen.height()).arg(x).arg(y);
}

TEST_F(GlPageViewTest, NearestShowsWhatTheSoftwareScalerShows) {
    for (const QSize& screen : kScreens) {
        const QImage drawn = Draw(screen, ScaleFilter::Nearest);
        ASSERT_EQ(drawn.size(), screen);
        QImage expected(screen, QImage::Format_RGB32);
        expected.fill(Qt::black);
        const PageScale scale = ScalePage(screen.width(), screen.height(), kPageWidth, kPageHeight,
                                          ScaleFilter::Nearest);
        auto* picture = reinterpret_cast<std::uint32_t*>(expected.scanLine(scale.y)) + scale.x;
        NearestScaler().Scale(m_page.data(), kPageWidth, kPageHeight, kPageWidth, picture,
                              scale.width, scale.height,
                              static_cast<int>(expected.bytesPerLine() / 4));
        int differences = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if ((drawn.pixel(x, y) & RGB_MASK) != (expected.pixel(x, y) & RGB_MASK) &&
                    differences++ < 5)
                    ADD_FAILURE() << Where(screen, x, y).toStdString() << ": drawn " << std::hex
                                  << drawn.pixel(x, y) << ", software " << expected.pixel(x, y);
        EXPECT_EQ(differences, 0) << screen.width() << "x" << screen.height();
    }
}

TEST_F(GlPageViewTest, IntegerRowsAreAllTheSameHeightInsideBlackBars) {
    for (const QSize& screen : kScreens) {
        const QImage drawn = Draw(screen, ScaleFilter::Integer);
        const PageScale scale = ScalePage(screen.width(), screen.height(), kPageWidth, kPageHeight,
                                          ScaleFilter::Integer);
        for (int y = 0; y < screen.height(); ++y) {
            const bool inPicture = y >= scale.y && y < scale.y + scale.height;
            const int x = scale.x + scale.width / 2;
            if (!inPicture) {
                ASSERT_EQ(drawn.pixel(x, y) & RGB_MASK, 0u) << Where(screen, x, y).toStdString();
                continue;
            }
            // Every screen row of a page row is that page row's green.
            const int pageRow = (y - scale.y) / scale.prescaleY;
            ASSERT_EQ(qGreen(drawn.pixel(x, y)), pageRow & 0xFF)
                << Where(screen, x, y).toStdString();
        }
        if (scale.x == 0) continue;
        EXPECT_EQ(drawn.pixel(scale.x - 1, scale.y) & RGB_MASK, 0u);
        EXPECT_EQ(drawn.pixel(scale.x + scale.width, scale.y) & RGB_MASK, 0u);
    }
}

TEST_F(GlPageViewTest, SharpKeepsEachPagePixelAndBlendsOnlyAtItsEdges) {
    for (const QSize& screen : kScreens) {
        const QImage drawn = Draw(screen, ScaleFilter::Sharp);
        const PageScale scale =
            ScalePage(screen.width(), screen.height(), kPageWidth, kPageHeight, ScaleFilter::Sharp);
        // Along one row through the middle of page row 100: the centre of each
        // page pixel shows it exactly; any pixel shows red between its two
        // nearest page pixels' reds.
        const int y = scale.y + (2 * 100 + 1) * scale.height / (2 * kPageHeight);
        for (int column = 1; column + 1 < kPageWidth; ++column) {
            const int centre = scale.x + (2 * column + 1) * scale.width / (2 * kPageWidth);
            EXPECT_EQ(drawn.pixel(centre, y) & RGB_MASK,
                      m_page[100 * kPageWidth + column] & RGB_MASK)
                << Where(screen, centre, y).toStdString();
        }
        for (int x = scale.x; x < scale.x + scale.width; ++x) {
            const int column = PageCellUnder(x - scale.x, scale.width, kPageWidth);
            const int red = qRed(drawn.pixel(x, y));
            const int low = std::max(0, column - 1) & 0xFF,
                      high = std::min(kPageWidth - 1, column + 1) & 0xFF;
            if (low < high) {
                EXPECT_GE(red, low) << Where(screen, x, y).toStdString();
                EXPECT_LE(red, high) << Where(screen, x, y).toStdString();
            }
        }
    }
}

}  // namespace
