// The main scene's texture: diagonal stripes of sixteen colours under
// sixteen moving discs that are stamped into it every tick and so leave
// trails. It also holds the main scene's palette.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bmp_image.h"
#include "platform/win/win_types.h"

constexpr int kTextureSize = 256;  // texels a side; rows and columns wrap

class Disc {
public:
    // Disc index starts at column 16 index, row 32 (index mod 8), at rest,
    // with a random point of its colour cycle.
    void Reset(int index);
    // One tick of colour and motion.
    void Update();

    std::int32_t m_x = 0;           // column, 1/128 texel
    std::int32_t m_y = 0;           // row, 1/128 texel
    std::int32_t m_vx = 0;          // 1/128 texel a tick
    std::int32_t m_vy = 0;          // 1/128 texel a tick
    std::int32_t m_radius = 8;      // texels
    std::int32_t m_wobble = 0;      // 256 steps a turn; low 8 bits used
    std::int32_t m_wobbleRate = 0;  // steps a tick
    std::int32_t m_colourTick = 0;  // 0..415, two ticks a colour
};

class DiscTexture {
public:
    static constexpr int kDiscCount = 16;

    DiscTexture() = default;
    DiscTexture(const DiscTexture&) = delete;
    DiscTexture& operator=(const DiscTexture&) = delete;
    ~DiscTexture();

    // Resets the discs and repaints the stripes; the first successful call
    // also loads the palette picture and builds the palette. -1 when the
    // picture cannot be loaded (the caller shows the message); 0 otherwise.
    int Init();
    void Release();
    void SetPhase(int phase);
    // One tick: the phase's rule, then every disc moved and stamped. 1 on the
    // tick on which the turn back to the rows completes.
    int Step();

    // Paints row r as stripes of four texels in colours 10..25.
    void PaintStripeRow(int row);
    // A filled disc of the given radius (at most 255) in one colour,
    // coordinates modulo 256.
    void StampDisc(int centreRow, int centreColumn, int radius, std::uint8_t colour);

    // 256 rows of 256 colour indices; null before the first Init.
    const std::uint8_t* Texture() const { return m_texture.get(); }
    PALETTEENTRY* Palette() { return m_palette; }

    std::int32_t m_phase = 0;
    std::int32_t m_ticks = 0;
    std::int32_t m_turnTicksA = 0;
    std::int32_t m_turnTicksB = 0;
    std::int32_t m_turnDelay = 0;  // 160 a tick up to 2048: group B waits 13 ticks
    BmpImage m_paletteImage;
    std::unique_ptr<std::uint8_t[]> m_texture;
    Disc m_discArray[kDiscCount];
    PALETTEENTRY m_palette[256] = {};

private:
    int LoadPalette();
    int Turn();
};
