/*
 * Lays a picture out as a BMP in one pass: headers, 256 colours, then the pixel rows. The sizes
 * and offsets are computed beforehand because nothing goes back to patch a field, so the calls
 * must keep this order.
 */
#include "tools/quil-assets/bmp_writer.h"

#include "tools/quil-assets/byte_writer.h"

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kColourTableSize = 256 * 4;
constexpr std::int32_t kPixelsPerMetre = 2835;  // 72 dots per inch

}  // namespace

std::vector<std::uint8_t> EncodeBmp8(int width, int height, const std::vector<std::uint8_t>& pixels,
                                     const Palette& palette) {
    // Rounds the width up to a multiple of 4: 4 stays 4, while 5 gives 8 / 4 * 4 = 8, so 3 zeros
    // follow each row.
    const std::uint32_t stride = std::uint32_t(width + 3) / 4 * 4;
    const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + kColourTableSize;
    const std::uint32_t imageSize = stride * std::uint32_t(height);

    ByteWriter out;
    out.Bytes("BM", 2);
    out.U32(pixelOffset + imageSize);
    out.U32(0);
    out.U32(pixelOffset);

    out.U32(kInfoHeaderSize);
    out.U32(std::uint32_t(width));
    out.U32(std::uint32_t(height));
    out.U16(1);  // planes
    out.U16(8);  // bits per pixel
    out.U32(0);  // uncompressed
    out.U32(imageSize);
    out.U32(kPixelsPerMetre);
    out.U32(kPixelsPerMetre);
    out.U32(256);  // colours used
    out.U32(0);    // all colours important

    for (const Rgb& colour : palette) {
        out.U8(colour.blue);
        out.U8(colour.green);
        out.U8(colour.red);
        out.U8(0);
    }
    // A positive height in the header means bottom row first.
    for (int row = height - 1; row >= 0; --row) {
        out.Bytes(pixels.data() + std::size_t(row) * width, std::size_t(width));
        out.Zeros(stride - std::uint32_t(width));
    }
    return out.Take();
}
