// The working palette: scene palettes placed around the reserved colours,
// usable entries made distinct, Bright UP, and colour compaction of pictures.
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "display/screen_manager.h"
#include "gfx/image.h"

namespace {

// The usable range of the palette; the rest are the system's reserved colours.
constexpr int kFirstUsable = 10;
constexpr int kLastUsable = 245;

// How many entries of a palette hold each colour, kept up to date as
// entries change: whether a colour is taken is then one look-up.
class ColourCounts {
public:
    explicit ColourCounts(const PALETTEENTRY* palette) {
        m_counts.reserve(512);
        for (int i = 0; i < 256; ++i) ++m_counts[Key(palette[i])];
    }

    int Of(const PALETTEENTRY& colour) const {
        const auto found = m_counts.find(Key(colour));
        return found != m_counts.end() ? found->second : 0;
    }
    void Replace(const PALETTEENTRY& from, const PALETTEENTRY& to) {
        if (--m_counts[Key(from)] == 0) m_counts.erase(Key(from));
        ++m_counts[Key(to)];
    }

private:
    static std::uint32_t Key(const PALETTEENTRY& colour) {
        return std::uint32_t(colour.peRed) << 16 | std::uint32_t(colour.peGreen) << 8 |
               colour.peBlue;
    }

    std::unordered_map<std::uint32_t, int> m_counts;
};

// c + offset, or 255 - offset where the sum would pass 255.
BYTE Offset(BYTE c, int offset) {
    return static_cast<BYTE>(c + offset > 255 ? 255 - offset : c + offset);
}

// Entry n made unique in palette, whose colours counts holds (and goes on
// holding).
void MakeUnique(PALETTEENTRY* palette, int n, ColourCounts& counts) {
    const PALETTEENTRY original = palette[n];
    if (counts.Of(original) <= 1) return;
    // Candidates: k in base 8 as digits d2 d1 d0 offsets green, red and blue.
    // A candidate never equals the original (an offset of 1 to 7 always
    // changes a component), so one taken by any entry is taken by another.
    for (int k = 1; k < 512; ++k) {
        PALETTEENTRY candidate = original;
        candidate.peRed = Offset(original.peRed, (k / 8) % 8);
        candidate.peGreen = Offset(original.peGreen, k / 64);
        candidate.peBlue = Offset(original.peBlue, k % 8);
        if (counts.Of(candidate) == 0) {
            counts.Replace(original, candidate);
            palette[n] = candidate;
            return;
        }
    }
}

}  // namespace

void ScreenManager::PlacePalette(PALETTEENTRY* destination, const std::uint8_t* triples, int first,
                                 int count) {
    if (destination != m_palette) std::copy_n(m_palette, 256, destination);
    const int low = std::max(first, kFirstUsable);
    const int high = std::min(first + count - 1, kLastUsable);
    for (int i = low; i <= high; ++i) {
        const std::uint8_t* triple = triples + 3 * (i - first);
        destination[i].peRed = triple[0];
        destination[i].peGreen = triple[1];
        destination[i].peBlue = triple[2];
    }
}

void ScreenManager::MakeEntryUnique(PALETTEENTRY* palette, int n) {
    ColourCounts counts(palette);
    MakeUnique(palette, n, counts);
}

void ScreenManager::SetPalette(const PALETTEENTRY* palette) {
    if (palette != nullptr && palette != m_palette) std::copy_n(palette, 256, m_palette);
    ColourCounts counts(m_palette);
    for (int n = kLastUsable; n >= kFirstUsable; --n) MakeUnique(m_palette, n, counts);
    SendPalette(m_palette, 0, 256);
}

void ScreenManager::SendPalette(const PALETTEENTRY* palette, int first, int count) {
    if (m_current == nullptr) return;
    if (m_brighten == 0) {
        m_current->SetPaletteEntries(palette, first, count);
        return;
    }
    PALETTEENTRY brightened[256];
    std::copy_n(palette, 256, brightened);
    for (int i = std::max(first, 0); i < std::min(first + count, 256); ++i) {
        brightened[i].peRed = BrightenComponent(brightened[i].peRed);
        brightened[i].peGreen = BrightenComponent(brightened[i].peGreen);
        brightened[i].peBlue = BrightenComponent(brightened[i].peBlue);
    }
    m_current->SetPaletteEntries(brightened, first, count);
}

void ScreenManager::SetBrighten(int on, int send) {
    m_brighten = on;
    if (send) SendPalette(m_palette, 0, 256);
}

std::uint8_t ScreenManager::BrightenComponent(std::uint8_t c) {
    if (c >= 160) return c;
    if (c >= 16) return static_cast<std::uint8_t>(c + (160 - c) / 2);
    return static_cast<std::uint8_t>(4 * c);
}

int CompactColours(Image& image, int pixelCount) {
    if (pixelCount <= 0 || HasStaticColours(image.palette) || !image.pixels) return 0;
    bool used[256] = {};
    for (int i = 0; i < pixelCount; ++i) used[image.pixels[i]] = true;

    // Old values in the order 10..255, 0..9, numbered from 10 on in the same order.
    int order[256];
    for (int i = 0; i < 256; ++i) order[i] = (i + kFirstUsable) % 256;
    int oldOfNew[256];
    std::fill_n(oldOfNew, 256, -1);
    int next = 0;
    for (int value : order)
        if (used[value]) oldOfNew[order[next++]] = value;

    std::uint8_t* triples = image.palette;
    for (int index : order) {
        std::uint8_t* triple = triples + 3 * index;
        if (oldOfNew[index] < 0) {
            std::fill_n(triple, 3, 0);
        } else {
            std::copy_n(triples + 3 * oldOfNew[index], 3, triple);
        }
    }

    std::uint8_t newOfOld[256] = {};
    for (int index = 0; index < 256; ++index)
        if (oldOfNew[index] >= 0) newOfOld[oldOfNew[index]] = static_cast<std::uint8_t>(index);
    for (int i = 0; i < pixelCount; ++i) image.pixels[i] = newOfOld[image.pixels[i]];
    return 1;
}
