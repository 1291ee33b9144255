// Fuzzes the BMP reader: the input is loaded as a picture with and without a
// palette buffer, from the start of a file and from inside one, and a loaded
// picture is cut into 8 x 8 cells and flipped, as the fonts and scenes do.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/allocation_limit.h"
#include "fuzz/seed_writer.h"
#include "gfx/bmp_image.h"
#include "gfx/image.h"
#include "tests/support/image_files.h"
#include "tests/support/memory_file.h"

namespace {

// Room for the fixed-size parts beside the pixels.
constexpr std::size_t kFixedBytes = 64 * 1024;

// Bytes before the picture when it is read from inside a file.
constexpr std::size_t kLeadingBytes = 3;

fuzz::Seeds MakeSeeds() {
    using namespace image_files;
    std::vector<std::uint8_t> ramp(16 * 16);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = std::uint8_t(i);
    return {
        {"static-colours.bmp", MakeBmp(16, 16, ramp, StaticColours())},
        {"plain-colours.bmp", MakeBmp(16, 16, ramp, PlainColours())},
        {"padded.bmp", MakeBmp(10, 3, std::vector<std::uint8_t>(30, 245))},
    };
}

void LoadAndCut(const std::vector<std::uint8_t>& bytes, std::size_t start, std::uint8_t* palette,
                std::uint8_t key) {
    MemoryFile file(bytes);
    file.Seek(LONG(start), CFile::begin);
    BmpImage picture;
    picture.palette = palette;
    if (picture.Load(file) != 0) return;
    MaskedImage cells;
    picture.CutCells(cells, 8, 8, key);
    cells.SetFlipped(1);
    picture.SetFlipped(1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::WriteSeedsIfAsked(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> alone(data, data + size);
    std::vector<std::uint8_t> inside(kLeadingBytes, 0xEE);
    inside.insert(inside.end(), data, data + size);
    // The pixels and the cells each take at most the largest picture the
    // reader loads, whatever the file claims; the block read at most about
    // the file's size.
    constexpr std::size_t kLargestPicture = std::size_t(BmpImage::kMaxSide) * BmpImage::kMaxSide;
    fuzz::WithAllocationLimit(kLargestPicture + 2 * size + kFixedBytes, [&] {
        std::uint8_t palette[768] = {};
        LoadAndCut(alone, 0, nullptr, 0);
        LoadAndCut(alone, 0, palette, 245);
        LoadAndCut(inside, kLeadingBytes, palette, 0);
    });
    return 0;
}
