// Fuzzes the BFNT reader: the input is loaded as a font with and without a
// palette buffer, and a loaded font is flipped, handed to a cell image and
// flipped there, as the font loader does.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/allocation_limit.h"
#include "fuzz/seed_writer.h"
#include "gfx/bfnt_image.h"
#include "gfx/image.h"
#include "tests/support/image_files.h"
#include "tests/support/memory_file.h"

namespace {

// Room for the fixed-size parts beside the glyphs.
constexpr std::size_t kFixedBytes = 64 * 1024;
// The glyph data the fuzzer lets the reader load: twice the program's own
// font. The reader's own bound is 16 MiB, which a header of a few bytes can
// claim and which would cost each such input the zeros of 16 MiB.
constexpr std::int64_t kFuzzGlyphBytes = 128 * 1024;

fuzz::Seeds MakeSeeds() {
    using namespace image_files;
    std::vector<std::uint8_t> glyphs(8 * 16 * 4);
    for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = std::uint8_t(i * 7);
    const Colours plain = PlainColours();
    const Colours fixed = StaticColours();
    return {
        {"plain.fnt", MakeBfnt(8, 16, 65, 68, glyphs)},
        {"palette.fnt", MakeBfnt(8, 16, 32, 35, glyphs, 0, &plain)},
        {"static-palette.fnt", MakeBfnt(8, 16, 32, 35, glyphs, 0, &fixed)},
        {"extension.fnt", MakeBfnt(8, 16, 0, 3, glyphs, 12)},
    };
}

void LoadAndMove(const std::vector<std::uint8_t>& bytes, std::uint8_t* palette, std::uint8_t key) {
    MemoryFile file(bytes);
    BfntImage font;
    font.palette = palette;
    if (font.Load(file, kFuzzGlyphBytes) != 0) return;
    font.SetFlipped(1);
    MaskedImage glyphs;
    font.MoveTo(glyphs, key);
    glyphs.SetFlipped(1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    // The glyphs, their flipped copy and their mask each take at most the
    // glyph data the reader loads, whatever the file claims.
    fuzz::WithAllocationLimit(std::size_t(kFuzzGlyphBytes) + kFixedBytes, [&] {
        std::uint8_t palette[768] = {};
        LoadAndMove(bytes, nullptr, 0);
        LoadAndMove(bytes, palette, 245);
    });
    return 0;
}
