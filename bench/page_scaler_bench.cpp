// The software paths' present without OpenGL, on a 1920 x 1080 screen: the
// 320 x 200 page enlarged to its 4:3 picture full screen, and the window's
// picture at twice its size (the window's pixel size at 1080). Each is
// drawn three ways: by `QPainter::drawImage` (Qt's own nearest-neighbour
// scaling); the way before, the scaler into a picture of its own that
// drawImage then copies unscaled into the screen; and in one pass,
// `PaintEnlarged` writing straight into the screen image. The labels give
// each time as a fraction of the way before's, measured in the same run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "platform/host/present_scale.h"
#include "platform/qt/enlarged_paint.h"
#include "platform/qt/nearest_scaler.h"

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

enum Kind { kFullScreen, kWindow };

HostImage Page() {
    HostImage page(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) page.Row(y)[x] = HostRgb(x, y, x ^ y);
    return page;
}

// Where the picture goes on the screen.
QRect Picture(Kind kind) {
    if (kind == kWindow) return QRect(40, 120, 640, 400);
    const PageScale scale = ScalePage(kScreenWidth, kScreenHeight, 320, 200, ScaleFilter::Nearest);
    return QRect(scale.x, scale.y, scale.width, scale.height);
}

std::map<Kind, double> beforeSeconds;

template <typename Body>
double Seconds(benchmark::State& state, Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / double(state.iterations());
}

void Label(benchmark::State& state, Kind kind, double seconds) {
    if (beforeSeconds[kind] <= 0) return;
    char label[64];
    std::snprintf(label, sizeof label, "%.2f of the way before", seconds / beforeSeconds[kind]);
    state.SetLabel(label);
}

void BM_ScaleThenCopy(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    const HostImage page = Page();
    const QRect picture = Picture(kind);
    QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QImage enlarged(picture.size(), QImage::Format_RGB32);
    NearestScaler scaler;
    beforeSeconds[kind] = Seconds(state, [&] {
        scaler.Scale(page.pixels.data(), page.width, page.height, page.width,
                     reinterpret_cast<std::uint32_t*>(enlarged.bits()), picture.width(),
                     picture.height(), static_cast<int>(enlarged.bytesPerLine() / 4));
        QPainter painter(&screen);
        painter.drawImage(picture.topLeft(), enlarged);
        benchmark::DoNotOptimize(screen.constBits());
    });
}
BENCHMARK(BM_ScaleThenCopy)->Arg(kFullScreen)->Arg(kWindow)->Unit(benchmark::kMicrosecond);

void BM_QPainterDrawImage(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    const HostImage page = Page();
    const QImage view(reinterpret_cast<const uchar*>(page.pixels.data()), page.width, page.height,
                      QImage::Format_RGB32);
    const QRect picture = Picture(kind);
    QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    screen.fill(Qt::black);
    Label(state, kind, Seconds(state, [&] {
              QPainter painter(&screen);
              painter.drawImage(picture, view);
              benchmark::DoNotOptimize(screen.constBits());
          }));
}
BENCHMARK(BM_QPainterDrawImage)->Arg(kFullScreen)->Arg(kWindow)->Unit(benchmark::kMicrosecond);

void BM_OnePass(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    const HostImage page = Page();
    const QRect picture = Picture(kind);
    QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    screen.fill(Qt::black);
    NearestScaler scaler;
    Label(state, kind, Seconds(state, [&] {
              QPainter painter(&screen);
              PaintEnlarged(painter, QRegion(picture), scaler, page, picture);
              benchmark::DoNotOptimize(screen.constBits());
          }));
}
BENCHMARK(BM_OnePass)->Arg(kFullScreen)->Arg(kWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
