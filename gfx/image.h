// 8-bit palette-indexed images: the abstract image and the masked cell run.
#pragma once

#include <cstdint>
#include <memory>

struct FrameBuffer;

class Image {
public:
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image() = default;

    // Frees the pixels and sets flipped to 0; leaves palette alone.
    virtual void Clear();
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int CellCount() const = 0;
    // Reverses the rows of each of count cells of width x height when flag and
    // flipped differ in truth.
    virtual void FlipCells(int flag, int width, int height, int count);
    virtual void SetFlipped(int flag) = 0;

    // The colour shift that moves a loaded picture clear of entries 0..9;
    // 1 when it shifted.
    int ShiftColours(int pixelCount);

    std::unique_ptr<std::uint8_t[]> pixels;
    std::int32_t flipped = 0;      // nonzero: each cell's rows bottom row first
    std::uint8_t* palette = nullptr;  // 768 bytes of RGB triples, not owned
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

    void BuildMask(std::uint8_t key);
    void AddOutline(int thickness, std::uint8_t colour);
    // Draws one cell masked, with every fromColour pixel drawn in toColour.
    void DrawCellRecoloured(FrameBuffer& frame, int x, int y, int cell, std::uint8_t fromColour,
                            std::uint8_t toColour) const;

    std::int16_t cellCount = 0;
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::unique_ptr<std::uint8_t[]> mask;
};
