// Full-screen pages without OpenGL: the 320 x 200 page enlarged to its 4:3
// picture on a 1920 x 1080 screen image, by QPainter::drawImage (Qt's own
// nearest-neighbour scaling) against the program's nearest scaler writing
// straight into the screen image. The scaler's label gives its time as a
// fraction of drawImage's, measured in the same run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>

#include "platform/qt/nearest_scaler.h"
#include "platform/host/present_scale.h"

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

double drawImageSeconds = 0;

QImage Page() {
    QImage page(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) page.setPixel(x, y, qRgb(x, y, x ^ y));
    return page;
}

const PageScale kScale = ScalePage(kScreenWidth, kScreenHeight, 320, 200, ScaleFilter::Nearest);

template <typename Body>
double Seconds(benchmark::State& state, Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / double(state.iterations());
}

void BM_QPainterDrawImage(benchmark::State& state) {
    const QImage page = Page();
    QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    screen.fill(Qt::black);
    const QRect picture(kScale.x, kScale.y, kScale.width, kScale.height);
    drawImageSeconds = Seconds(state, [&] {
        QPainter painter(&screen);
        painter.drawImage(picture, page);
        benchmark::DoNotOptimize(screen.constBits());
    });
}
BENCHMARK(BM_QPainterDrawImage)->Unit(benchmark::kMicrosecond);

void BM_NearestScaler(benchmark::State& state) {
    const QImage page = Page();
    QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    screen.fill(Qt::black);
    NearestScaler scaler;
    const int stride = static_cast<int>(screen.bytesPerLine() / 4);
    const double seconds = Seconds(state, [&] {
        auto* picture = reinterpret_cast<std::uint32_t*>(screen.scanLine(kScale.y)) + kScale.x;
        scaler.Scale(reinterpret_cast<const std::uint32_t*>(page.constBits()), 320, 200,
                     static_cast<int>(page.bytesPerLine() / 4), picture, kScale.width,
                     kScale.height, stride);
        benchmark::DoNotOptimize(screen.constBits());
    });
    if (drawImageSeconds > 0) {
        char label[64];
        std::snprintf(label, sizeof label, "%.2f of drawImage's time", seconds / drawImageSeconds);
        state.SetLabel(label);
    }
}
BENCHMARK(BM_NearestScaler)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
