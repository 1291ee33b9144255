// One present of a 320 x 200 frame through each display into an offscreen
// window, against a bare loop that turns the same 64000 indices into RGB
// through a 256-entry table: the least any present of an 8-bit frame costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Qt's application header declares the X11 type Display, the name of the
// program's display interface; here it goes by another name.
#define Display QtX11Display
#include <QApplication>
#undef Display

#include "display/screen_manager.h"
#include "platform/win/emulated_system.h"
#include "platform/win/native_window.h"
#include "tools/qt-host-access/qt_host_access.h"

namespace {

// Measures what one present costs on each of three display set-ups, relative to a plain table
// lookup over as many pixels. BM_BareConversion is registered first and leaves its mean in Means
// under "convert"; later runs of Measure find it there and label themselves with a multiple of it.
// BM_Present keeps window, mode and palette set-up outside the timed loop. At the end main prints
// the same ratios from the map.
constexpr int kPixels = 320 * 200;

// Mean time of one iteration of each benchmark, by name, in seconds.
std::map<std::string, double>& Means() {
    static std::map<std::string, double> means;
    return means;
}

template <typename Body>
void Measure(benchmark::State& state, const std::string& name, Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // The library may call a benchmark repeatedly while settling the iteration count; each call
    // overwrites the mean, so the last one stays.
    Means()[name] = spent.count() / double(state.iterations());
    const auto reference = Means().find("convert");
    // The reference is absent when a command-line filter leaves out the bare conversion; then no
    // label is set.
    if (name != "convert" && reference != Means().end()) {
        char label[64];
        std::snprintf(label, sizeof label, "%.2f times the bare conversion",
                      Means()[name] / reference->second);
        state.SetLabel(label);
    }
}

void BM_BareConversion(benchmark::State& state) {
    std::vector<std::uint8_t> indices(kPixels);
    for (int i = 0; i < kPixels; ++i) indices[i] = static_cast<std::uint8_t>(i * 7);
    std::uint32_t table[256];
    // Opaque RGB with red i, green 255 - i and blue i / 2: entry 10 is 0xFF0AF505. BM_Present's
    // palette uses the same colours.
    for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | (i << 16) | ((255 - i) << 8) | (i / 2);
    std::vector<std::uint32_t> rgb(kPixels);
    Measure(state, "convert", [&] {
        for (int i = 0; i < kPixels; ++i) rgb[i] = table[indices[i]];
        benchmark::DoNotOptimize(rgb.data());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_BareConversion);

struct DisplayCase {
    const char* name;
    const char* system;
    bool fullScreen;
};

void BM_Present(benchmark::State& state, DisplayCase c) {
    // Set before the window and manager exist and reset after the inner block has destroyed them,
    // so each case runs wholly under its own system.
    SetEmulatedSystem(ParseEmulatedSystem(c.system, nullptr));
    {
        NativeWindow window;
        QtWindowOf(&window).resize(320, 200);
        QtWindowOf(&window).show();
        QtWindowOf(&window).activateWindow();
        QCoreApplication::processEvents();
        // Declared after the window, so it is destroyed first.
        ScreenManager manager;
        Display* display = manager.m_windowed;
        if (c.fullScreen) {
            display = &manager.m_directDrawDisplay;
            manager.m_current = display;
            manager.m_directDrawDisplay.OpenDirectDraw(&window);
        }
        if (display == nullptr || display->SetMode(&window, 320, 200, 8, 1) != 0) {
            // Measure is not reached on this path, so main has no mean to print for this display.
            state.SkipWithError("the display cannot be set up");
        } else {
            PALETTEENTRY palette[256];
            // PC_NOCOLLAPSE asks Windows not to merge an entry with an equal system colour.
            for (int i = 0; i < 256; ++i)
                palette[i] = {BYTE(i), BYTE(255 - i), BYTE(i / 2), PC_NOCOLLAPSE};
            manager.SetPalette(palette);
            display->ApplyPalette(nullptr);
            const FrameBuffer& frame = manager.m_frameBuffer;
            // The same repeating indices as the bare conversion; i = 37 gives 259, stored as 3.
            for (int i = 0; i < frame.pitch * frame.height; ++i)
                frame.pixels[i] = static_cast<std::uint8_t>(i * 7);
            Measure(state, c.name, [&] {
                // Getting and releasing the device context is inside the timed body, so its cost
                // counts as part of a present.
                HDC dc = GetDC(&window);
                display->PreparePresent(dc);
                display->Present(dc);
                ReleaseDC(&window, dc);
            });
        }
        // Runs whether or not SetMode succeeded, since DirectDraw was opened before it, and while
        // the window still exists.
        if (c.fullScreen) manager.m_directDrawDisplay.CloseDirectDraw();
    }
    ResetEmulatedSystem();
}
BENCHMARK_CAPTURE(BM_Present, DibSection, DisplayCase{"dib", "", false});
BENCHMARK_CAPTURE(BM_Present, WinG, DisplayCase{"wing", "no-dibsection", false});
BENCHMARK_CAPTURE(BM_Present, DirectDraw, DisplayCase{"ddraw", "", true});

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a value already in the environment; it must come before QApplication,
    // which reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& means = Means();
    const auto reference = means.find("convert");
    if (reference != means.end())
        for (const auto& [name, mean] : means)
            if (name != "convert")
                std::printf("present through %s: %.2f times the bare conversion of 64000 pixels\n",
                            name.c_str(), mean / reference->second);
    return 0;
}
