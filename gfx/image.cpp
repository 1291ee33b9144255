#include "gfx/image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "gfx/blitters.h"

namespace {

constexpr std::uint8_t kStaticColours[21] = {
    0, 0, 0, 128, 0, 0, 0, 128, 0, 128, 128, 0, 0, 0, 128, 128, 0, 128, 0, 128, 128,
};

// The room of the recoloured copy of one cell.
constexpr int kRecolourScratchSize = 1024;

// Copies count cells of width x height bytes from `from` to `to`, each cell's
// rows in reverse order.
void ReverseCellRows(const std::uint8_t* from, std::uint8_t* to, int width, int height, int count) {
    const std::size_t rowBytes = std::size_t(width);
    // Empty rows have nothing to move; a font file of zero-width glyphs
    // would otherwise cost a pass over up to 32767 x 65535 of them.
    if (rowBytes == 0) return;
    const std::size_t cellBytes = rowBytes * std::size_t(height);
    for (int cell = 0; cell < count; ++cell) {
        const std::uint8_t* source = from + std::size_t(cell) * cellBytes;
        std::uint8_t* target = to + std::size_t(cell) * cellBytes;
        for (int row = 0; row < height; ++row)
            std::memcpy(target + std::size_t(height - 1 - row) * rowBytes,
                        source + std::size_t(row) * rowBytes, rowBytes);
    }
}

bool SameTruth(int a, int b) { return (a != 0) == (b != 0); }

}  // namespace

void Image::Clear() {
    pixels.reset();
    flipped = 0;
}

void Image::FlipCells(int flag, int width, int height, int count) {
    if (!pixels || SameTruth(flag, flipped)) return;
    auto reversed = std::make_unique<std::uint8_t[]>(std::size_t(width) * std::size_t(height) *
                                                     std::size_t(count));
    ReverseCellRows(pixels.get(), reversed.get(), width, height, count);
    pixels = std::move(reversed);
    flipped = flag;
}

int Image::ShiftColours(int pixelCount) {
    if (HasStaticColours(palette)) return 0;
    // Entries 0..245 move up to 10..255; 246..255 wrap round to 0..9.
    std::rotate(palette, palette + 246 * 3, palette + 256 * 3);
    for (int i = 0; i < pixelCount; ++i) pixels[i] = std::uint8_t(pixels[i] + 10);
    return 1;
}

bool HasStaticColours(const std::uint8_t* palette) {
    return palette == nullptr || std::memcmp(palette, kStaticColours, sizeof kStaticColours) == 0;
}

MaskedImage::~MaskedImage() = default;

void MaskedImage::Clear() {
    Image::Clear();
    cellWidth = 0;
    cellHeight = 0;
    mask.reset();
}

void MaskedImage::SetFlipped(int flag) {
    if (!pixels || SameTruth(flag, flipped)) return;
    const int count = std::max<int>(cellCount, 0);
    auto reversed = std::make_unique<std::uint8_t[]>(std::size_t(count) * std::size_t(cellWidth) *
                                                     std::size_t(cellHeight));
    ReverseCellRows(pixels.get(), reversed.get(), cellWidth, cellHeight, count);
    if (mask) {
        // The old pixel buffer has the mask's size and becomes the new mask.
        ReverseCellRows(mask.get(), pixels.get(), cellWidth, cellHeight, count);
        mask = std::move(pixels);
    }
    pixels = std::move(reversed);
    flipped = flag;
}

void MaskedImage::BuildMask(std::uint8_t key) {
    mask.reset();
    const std::size_t count =
        std::size_t(std::max<int>(cellCount, 0)) * std::size_t(cellWidth) * std::size_t(cellHeight);
    mask = std::make_unique<std::uint8_t[]>(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (key != 0) {
            const bool transparent = pixels[i] == key;
            if (transparent) pixels[i] = 0;
            mask[i] = transparent ? 0xFF : 0x00;
        } else {
            mask[i] = pixels[i] == 0 ? 0xFF : 0x00;
        }
    }
}

void MaskedImage::AddOutline(int thickness, std::uint8_t colour) {
    const int width = cellWidth;
    const int height = cellHeight;
    const std::size_t size = std::size_t(width) * std::size_t(height);

    // Horizontal pass: each mask byte becomes the AND of its row neighbours
    // within thickness columns.
    auto across = std::make_unique<std::uint8_t[]>(size);
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* row = mask.get() + std::size_t(i) * width;
        std::uint8_t* out = across.get() + std::size_t(i) * width;
        for (int j = 0; j < width; ++j) {
            std::uint8_t value = 0xFF;
            for (int k = std::max(0, j - thickness); k <= std::min(width - 1, j + thickness); ++k)
                value &= row[k];
            out[j] = value;
        }
    }

    // Vertical pass over the result, four columns at a time: the AND of the
    // rows within thickness rows.
    auto grown = std::make_unique<std::uint8_t[]>(size);
    const int words = width / 4;
    for (int i = 0; i < height; ++i) {
        const int first = std::max(0, i - thickness);
        const int last = std::min(height - 1, i + thickness);
        std::uint8_t* out = grown.get() + std::size_t(i) * width;
        for (int w = 0; w < words; ++w) {
            std::uint32_t value = 0xFFFFFFFFu;
            for (int k = first; k <= last; ++k) {
                std::uint32_t word;
                std::memcpy(&word, across.get() + std::size_t(k) * width + 4 * w, 4);
                value &= word;
            }
            std::memcpy(out + 4 * w, &value, 4);
        }
        // Columns beyond the last whole word, for widths not a multiple of 4.
        for (int j = 4 * words; j < width; ++j) {
            std::uint8_t value = 0xFF;
            for (int k = first; k <= last; ++k) value &= across[std::size_t(k) * width + j];
            out[j] = value;
        }
    }

    // Transparent pixels are 0, so the new ring pixels become exactly the colour.
    for (std::size_t i = 0; i < size; ++i)
        if (mask[i] == 0xFF && grown[i] == 0x00) pixels[i] |= colour;
    mask = std::move(grown);
}

void MaskedImage::DrawCellRecoloured(FrameBuffer& frame, int x, int y, int cell,
                                     std::uint8_t fromColour, std::uint8_t toColour) const {
    const int cellBytes = cellWidth * cellHeight;
    // A cell that is not in the image, or too large for the scratch copy,
    // draws nothing.
    if (cell < 0 || cell >= cellCount || cellBytes > kRecolourScratchSize) return;
    std::uint8_t scratch[kRecolourScratchSize];
    const std::size_t offset = std::size_t(cell) * std::size_t(cellBytes);
    // Copy and recolour in one pass; a select rather than a conditional
    // store lets the compiler do it many bytes at a time.
    const std::uint8_t* source = pixels.get() + offset;
    std::transform(source, source + cellBytes, scratch,
                   [=](std::uint8_t p) { return p == fromColour ? toColour : p; });
    BlitCellMasked(frame, x, y, scratch, mask.get() + offset, cellWidth, cellHeight, 0);
}
