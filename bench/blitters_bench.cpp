// The word-wise blitters against plain byte loops doing the same work, in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "gfx/blitters.h"
#include "gfx/fonts.h"

namespace {

constexpr int kPitch = 320;
constexpr int kHeight = 200;
constexpr int kPositions = 256;

// Test cells numbered 0 to 127, each size x size bytes, stored one after another with a mask of
// the same layout.
struct Cells {
    explicit Cells(int size)
        : w(size), pixels(std::size_t(size) * size * 128), mask(pixels.size()) {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // Three pixels of every five are opaque: i = 0, 1 and 3 are, 2 and 4 are not. Opaque
            // values run from 20 to 219, so they never coincide with the 0 of a transparent pixel.
            const bool opaque = (i * 7) % 5 < 3;
            pixels[i] = opaque ? std::uint8_t(i % 200 + 20) : 0;
            // A mask of 0x00 clears the destination before the pixel is ORed in; 0xFF keeps it,
            // and the pixel there is 0, so the OR changes nothing.
            mask[i] = opaque ? 0x00 : 0xFF;
        }
    }
    int w;
    // pixels must stay declared before mask, whose initialiser reads pixels.size().
    std::vector<std::uint8_t> pixels, mask;
};

// The frame buffer points into memory, so memory has to be declared, and thus built, first.
struct Frame {
    Frame() : memory(kPitch * kHeight, 0x11), frame{kHeight, kPitch, memory.data(), -1, -1, -1} {}
    std::vector<std::uint8_t> memory;
    FrameBuffer frame;
};

// Positions inside the frame, or half off its left and top edges when clipped.
void Position(int i, int size, bool clipped, int& x, int& y) {
    if (clipped) {
        // For size 8 this gives -4, -5 or -6, so the cell's left part falls outside the frame at
        // varying alignments.
        x = -size / 2 - (i % 3);
        y = (i * 13) % (kHeight - size);
    } else {
        // x is a multiple of 4 and the cell ends inside the row: with size 8, i = 9 gives 324 %
        // 312 = 12.
        x = (i * 36) % (kPitch - size) / 4 * 4;
        y = (i * 13) % (kHeight - size);
    }
}

// The same masked copy, one byte at a time, with the same clipping.
void ByteMaskedBlit(FrameBuffer& f, int x, int y, const std::uint8_t* pixels,
                    const std::uint8_t* mask, int w, int h, int cell) {
    const std::uint8_t* source = pixels + std::size_t(cell) * w * h;
    const std::uint8_t* maskBytes = mask + std::size_t(cell) * w * h;
    for (int j = 0; j < h; ++j) {
        const int row = y + j;
        if (row < 0 || row >= f.height) continue;
        for (int i = 0; i < w; ++i) {
            const int column = x + i;
            // Clipping is tested per pixel; without it a negative column would write into the end
            // of the row above.
            if (column < 0 || column >= f.pitch) continue;
            std::uint8_t& d = f.pixels[row * f.pitch + column];
            d = std::uint8_t((d & maskBytes[j * w + i]) | source[j * w + i]);
        }
    }
}

// The same masked copy with one colour replaced, one byte at a time, as a
// text line needs it.
void ByteRecolouredBlit(FrameBuffer& f, int x, int y, const std::uint8_t* pixels,
                        const std::uint8_t* mask, int w, int h, int cell, std::uint8_t fromColour,
                        std::uint8_t toColour) {
    const std::uint8_t* source = pixels + std::size_t(cell) * w * h;
    const std::uint8_t* maskBytes = mask + std::size_t(cell) * w * h;
    for (int j = 0; j < h; ++j) {
        const int row = y + j;
        if (row < 0 || row >= f.height) continue;
        for (int i = 0; i < w; ++i) {
            const int column = x + i;
            if (column < 0 || column >= f.pitch) continue;
            std::uint8_t value = source[j * w + i];
            // Only the source value is replaced, before the OR, so background pixels that already
            // hold fromColour stay as they are.
            if (value == fromColour) value = toColour;
            std::uint8_t& d = f.pixels[row * f.pitch + column];
            d = std::uint8_t((d & maskBytes[j * w + i]) | value);
        }
    }
}

// Runs the word-wise routine and the byte loop alternately in every iteration
// and reports their times per call and the ratio word / byte, so that a busy
// machine slows both alike.
template <class WordWise, class ByteLoop>
void Compare(benchmark::State& state, WordWise wordWise, ByteLoop byteLoop) {
    using Clock = std::chrono::steady_clock;
    Clock::duration wordTime{}, byteTime{};
    // The library's own time for an iteration covers both routines; the counters set below tell
    // them apart.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        wordWise();
        // Makes the compiler finish the pending memory writes before the clock is read, so they
        // count towards the routine that made them.
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        byteLoop();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        wordTime += t1 - t0;
        byteTime += t2 - t1;
    }
    const double n = double(state.iterations());
    state.counters["word_ns"] = std::chrono::duration<double, std::nano>(wordTime).count() / n;
    state.counters["byte_ns"] = std::chrono::duration<double, std::nano>(byteTime).count() / n;
    // Below 1 the word-wise routine is faster: 200 ns against 800 ns gives 0.25.
    state.counters["ratio"] = double(wordTime.count()) / double(byteTime.count());
}

// One timed call is a whole pass of 256 blits, so word_ns and byte_ns are per pass, not per cell.
// Both routines get the same positions and cells and draw into the same frame.
void BM_BlitCellMasked(benchmark::State& state) {
    const int size = int(state.range(0));
    const bool clipped = state.range(1) != 0;
    Cells cells(size);
    Frame target;
    auto run = [&](auto blit) {
        for (int i = 0; i < kPositions; ++i) {
            int x, y;
            Position(i, size, clipped, x, y);
            // i & 127 keeps the cell number within the 128 cells, which are gone through twice: i
            // = 200 draws cell 72.
            blit(target.frame, x, y, cells.pixels.data(), cells.mask.data(), size, size, i & 127);
        }
        benchmark::DoNotOptimize(target.memory.data());
    };
    Compare(
        state, [&] { run(BlitCellMasked); }, [&] { run(ByteMaskedBlit); });
}
BENCHMARK(BM_BlitCellMasked)->ArgNames({"size", "clipped"})->ArgsProduct({{8, 16}, {0, 1}});

void BM_FillRectFullFrame(benchmark::State& state) {
    Frame target;
    // Both fills share and advance the colour, so each writes a new value over the last one: 0
    // word-wise, 1 by bytes, then 2, wrapping after 255.
    std::uint8_t colour = 0;
    Compare(
        state,
        [&] {
            FillRect(target.frame, 0, 0, kPitch - 1, kHeight - 1, colour++);
            benchmark::DoNotOptimize(target.memory.data());
        },
        [&] {
            std::uint8_t* p = target.memory.data();
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kPitch; ++x) {
                    p[y * kPitch + x] = colour;
                    // Keeps the compiler from turning the loop into a block fill.
                    benchmark::DoNotOptimize(p);
                }
            ++colour;
        });
}
BENCHMARK(BM_FillRectFullFrame);

// At 8 pixels a character the line is exactly as wide as the 320-pixel frame. Its characters must
// stay below 128, the number of cells in the font.
const char kLine[] = "The quick brown fox jumps over the lazy ";  // 40 characters

// Fills the global Font8 with 128 cells of 64 bytes, 8192 in all. The bytes are copied because
// cells is destroyed on return.
void LoadBenchFont() {
    const Cells cells(8);
    Font8.Clear();
    Font8.cellWidth = 8;
    Font8.cellHeight = 8;
    Font8.cellCount = 128;
    Font8.pixels = std::make_unique<std::uint8_t[]>(cells.pixels.size());
    Font8.mask = std::make_unique<std::uint8_t[]>(cells.mask.size());
    std::memcpy(Font8.pixels.get(), cells.pixels.data(), cells.pixels.size());
    std::memcpy(Font8.mask.get(), cells.mask.data(), cells.mask.size());
}

void BM_DrawText8Line(benchmark::State& state) {
    // Has to come before the timing: DrawText8 is given no font, and the byte loop reads Font8's
    // pixels and mask directly.
    LoadBenchFont();
    Frame target;
    Compare(
        state,
        [&] {
            DrawText8(target.frame, 0, 100, kLine, kAlignLeft, 27, 44);
            benchmark::DoNotOptimize(target.memory.data());
        },
        [&] {
            int x = 0;
            // The character code is the cell number, so 'T' (84) starts at byte 84 * 64 = 5376.
            for (const char* c = kLine; *c; ++c, x += 8)
                ByteRecolouredBlit(target.frame, x, 100, Font8.pixels.get(), Font8.mask.get(), 8, 8,
                                   static_cast<unsigned char>(*c), 27, 44);
            benchmark::DoNotOptimize(target.memory.data());
        });
}
BENCHMARK(BM_DrawText8Line);

}  // namespace

BENCHMARK_MAIN();
