// 8-bit palette-indexed images: the abstract image and the masked cell run.
#pragma once

#include <cstdint>
#include <memory>

struct FrameBuffer;

// What the picture and font readers' Load returns: 0 for a loaded image,
// otherwise why the file was refused. 256 to 260 are the readers' own codes;
// the others refuse what this reader cannot load safely.
enum ImageLoadResult : int {
    kImageLoaded = 0,
    kNotBfnt = 256,           // the file does not start with "BFNT"
    kDepthNot7 = 257,         // the BFNT pixel depth field is not 7
    kNotBm = 259,             // the file does not start with "BM"
    kNot8BitsPerPixel = 260,  // the BMP picture is not 8 bits per pixel
    kNegativeHeight = 262,    // a BMP whose rows are stored top row first
    kImageTooLarge = 264,     // a side or the pixel data beyond what the reader takes
    // Memory cannot hold what the file describes: that file's load fails
    // like any damaged file.
    kNoMemoryForImage = 265,
    kBadCodeRange = 266,  // BFNT last code below the first, or more than 32767 glyphs
};

class Image {
public:
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image() = default;

    // Frees the pixels and sets flipped to 0; leaves palette alone. An image
    // is empty after construction and after Clear; every load clears first.
    virtual void Clear();
    // Pixels of one cell row (the row stride for a picture) and cell rows;
    // 0 for an empty image.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int CellCount() const = 0;
    // Reverses the rows of each of count cells of width x height when flag and
    // flipped differ in truth; pixels must hold width x height x count bytes.
    // Does nothing on an empty image.
    virtual void FlipCells(int flag, int width, int height, int count);
    // Puts every cell's rows into an order: nonzero bottom row first.
    virtual void SetFlipped(int flag) = 0;

    // The colour shift that moves a loaded picture clear of entries 0..9, on
    // the first `pixelCount` pixels and the palette; 1 when it shifted.
    int ShiftColours(int pixelCount);

    std::unique_ptr<std::uint8_t[]> pixels;  // owned; null when empty
    std::int32_t flipped = 0;                // nonzero: each cell's rows bottom row first
    // 768 bytes of RGB triples, not owned: set by the caller before a load,
    // which fills it from the file; null skips the file's palette.
    std::uint8_t* palette = nullptr;
};

// True when palette is null or begins with the first seven static colours.
bool HasStaticColours(const std::uint8_t* palette);

// A run of equal cells with a transparency mask (0xFF transparent, 0x00 opaque).
class MaskedImage : public Image {
public:
    ~MaskedImage() override;

    void Clear() override;
    int Width() const override { return cellWidth; }
    int Height() const override { return cellHeight; }
    int CellCount() const override { return cellCount; }
    void SetFlipped(int flag) override;

    // Makes pixels of the key colour transparent (and 0); key 0 makes the
    // 0 pixels transparent. Replaces any earlier mask.
    void BuildMask(std::uint8_t key);
    // Grows the opaque area by thickness pixels all round in the colour; the
    // image is one cell whose width is a multiple of 4, with a mask.
    void AddOutline(int thickness, std::uint8_t colour);
    // Draws one cell masked, with every `fromColour` pixel drawn in `toColour`.
    void DrawCellRecoloured(FrameBuffer& frame, int x, int y, int cell, std::uint8_t fromColour,
                            std::uint8_t toColour) const;

    std::int16_t cellCount = 0;
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::unique_ptr<std::uint8_t[]> mask;
};
