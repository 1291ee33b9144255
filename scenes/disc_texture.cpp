/*
 * Keeps a texture of diagonal stripes and stamps moving, colour-cycling discs onto it every tick.
 * SetPhase prepares a phase's motion; Step adjusts the speeds, moves each disc and draws it at its
 * new place. The texture is not cleared in between, so moving discs leave trails until phase 19 or
 * a new Init repaints the stripes. Positions grow without wrapping, and the drawing code wraps
 * rows and columns. Init must have succeeded before Step, which writes straight into the texture.
 */
#include "scenes/disc_texture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/data_file.h"
#include "display/screen_manager.h"
#include "gfx/disc_table.h"
#include "gfx/sine_table.h"
#include "platform/win/resource_strings.h"

namespace {

constexpr UINT kPaletteFileString = 61506;  // "DAT\NELPAL.BMP"
constexpr int kColourTicks = 416;
constexpr std::uint8_t kFirstStripeColour = 10;
constexpr int kFirstDiscColour = 26;
// Speeds in 1/128 texel a tick.
constexpr int kRowSpeed = 160;
constexpr int kTurnDelayEnd = 2048;
constexpr int kTurnTicks = 256;
constexpr int kGroupSize = 8;

// Fills count texels from column first of one texture row, wrapping at the
// row's end; a span as wide as the row fills all of it.
void FillRowSpan(std::uint8_t* row, int first, int count, std::uint8_t colour) {
    count = std::min(count, kTextureSize);
    // The mask needs a power-of-two row length and also brings negative columns into range: in a
    // row of 256, -3 becomes 253. A span of 21 from column 250 splits into 6 texels at the end and
    // 15 at the start.
    const int start = first & (kTextureSize - 1);
    const int head = std::min(count, kTextureSize - start);
    std::memset(row + start, colour, std::size_t(head));
    std::memset(row, colour, std::size_t(count - head));
}

// Components of the row speed along a quarter turn.
int SineSpeed(int angle) { return (SineTable[angle] * kRowSpeed) >> 12; }
int CosineSpeed(int angle) { return (SineTable[angle + 64] * kRowSpeed) >> 12; }

}  // namespace

void Disc::Reset(int index) {
    // Successive discs start 16 columns apart, and their rows, 32 apart, repeat after eight: disc
    // 9 starts at column 144, row 32.
    m_x = (index % 16) * 2048;
    m_y = (index % 8) * 4096;
    m_vx = 0;
    m_vy = 0;
    m_wobble = 0;
    m_wobbleRate = 0;
    m_radius = 8;
    m_colourTick = std::rand() % kColourTicks;
}

void Disc::Update() {
    if (++m_colourTick == kColourTicks) m_colourTick = 0;
    m_y += m_vy;
    m_x += m_vx;
    m_wobble += m_wobbleRate;
}

DiscTexture::~DiscTexture() { Release(); }

int DiscTexture::Init() {
    m_phase = 0;
    m_ticks = 0;
    for (int i = 0; i < kDiscCount; ++i) m_discArray[i].Reset(i);
    if (!m_paletteImage.pixels && LoadPalette() != 0) return -1;
    if (!m_texture) m_texture = std::make_unique<std::uint8_t[]>(kTextureSize * kTextureSize);
    for (int r = 0; r < kTextureSize; ++r) PaintStripeRow(r);
    return 0;
}

int DiscTexture::LoadPalette() {
    std::uint8_t triples[768];
    DataFile file;
    const bool opened =
        file.Open(LoadResourceString(kPaletteFileString).c_str(), CFile::modeRead) != 0;
    // The image only borrows this local array, so the pointer is cleared on both ways out.
    // PlacePalette has to run while the array still exists.
    m_paletteImage.palette = triples;
    if (!opened || m_paletteImage.Load(file) != 0) {
        m_paletteImage.palette = nullptr;
        return -1;
    }
    CompactColours(m_paletteImage,
                   m_paletteImage.Width() * m_paletteImage.Height() * m_paletteImage.CellCount());
    m_paletteImage.palette = nullptr;
    theScreenManager.PlacePalette(m_palette, triples, 0, 256);
    return 0;
}

void DiscTexture::Release() { m_texture.reset(); }

void DiscTexture::SetPhase(int phase) {
    m_phase = phase;
    switch (phase) {
        case 5:
            // Turn counts up from 0 in both phases that use it. The full row speed set here
            // matches the turn's first step and keeps group B moving while it waits.
            m_turnTicksA = m_turnTicksB = m_turnDelay = 0;
            for (Disc& disc : m_discArray) disc.m_vy = kRowSpeed;
            break;
        case 6:
            // The wobble freezes where it is.
            for (Disc& disc : m_discArray) disc.m_wobbleRate = 0;
            break;
        case 18:
            m_turnTicksA = m_turnTicksB = m_turnDelay = 0;
            break;
        default:
            break;
    }
}

int DiscTexture::Step() {
    ++m_ticks;
    int result = 0;
    switch (m_phase) {
        case 3:
            if (m_discArray[0].m_vy < kRowSpeed) {
                const int speed = m_discArray[0].m_vy + 1;
                for (Disc& disc : m_discArray) disc.m_vy = speed;
            }
            break;
        case 4:
            // Each still disc starts wobbling with a chance of 1 in 16 a tick.
            for (Disc& disc : m_discArray) {
                if (disc.m_wobbleRate == 0 && std::rand() % 16 == 0) {
                    disc.m_wobbleRate = std::rand() % 4 + 1;
                }
            }
            break;
        case 5:
        case 18:
            result = Turn();
            break;
        case 19:
            if (m_discArray[0].m_vy > 0) {
                const int speed = m_discArray[0].m_vy - 1;
                for (Disc& disc : m_discArray) disc.m_vy = speed;
            }
            // Four rows every other tick: the stripes are whole again after 128 ticks.
            if (m_ticks % 2 == 0) {
                // m_ticks runs on from Init, but 128 consecutive ticks hold 64 even ones, so r
                // takes each value once wherever it starts. Painting before the stamping below
                // keeps the discs on top.
                const int r = (m_ticks / 2) % 64;
                for (int quarter = 0; quarter < 4; ++quarter) PaintStripeRow(r + 64 * quarter);
            }
            break;
        default:
            break;
    }
    for (Disc& disc : m_discArray) {
        disc.Update();
        // The wobble moves a disc up to 16 columns either side of its track.
        const int column = (SineTable[disc.m_wobble & 255] >> 8) + (disc.m_x >> 7);
        // The colour tick runs from 0 to 415, so each colour lasts two ticks and the range is 26
        // to 233, clear of the stripes' colours.
        StampDisc(disc.m_y >> 7, column, disc.m_radius,
                  std::uint8_t((disc.m_colourTick >> 1) + kFirstDiscColour));
    }
    return result;
}

// A quarter turn of both groups' motion, group B 13 ticks behind group A:
// in phase 5 from along the rows to along the columns, in phase 18 back.
int DiscTexture::Turn() {
    const auto steer = [this](int first, int angle) {
        const int sine = SineSpeed(angle);
        const int cosine = CosineSpeed(angle);
        for (int i = first; i < first + kGroupSize; ++i) {
            m_discArray[i].m_vx = m_phase == 5 ? sine : cosine;
            m_discArray[i].m_vy = m_phase == 5 ? cosine : sine;
        }
    };
    if (++m_turnTicksA <= kTurnTicks) steer(0, m_turnTicksA >> 2);
    // The sum passes 2048 on the 13th tick, at 2080, so group B first steers on the 14th.
    if (m_turnDelay < kTurnDelayEnd) {
        m_turnDelay += kRowSpeed;
        return 0;
    }
    if (++m_turnTicksB <= kTurnTicks) {
        steer(kGroupSize, m_turnTicksB >> 2);
        // Group B finishes last; its column speed first becomes 0 at angle 64, on its 256th turn
        // tick. Phase 5 reports nothing and runs out its countdown.
        if (m_phase == 18 && m_discArray[kGroupSize].m_vx == 0) return 1;
    }
    return 0;
}

void DiscTexture::PaintStripeRow(int row) {
    const int r = row & 255;
    std::uint8_t* texels = m_texture.get() + r * kTextureSize;
    for (int k = 0; k < 64; ++k) {
        // Shifting the colour by one cell a row makes the stripes diagonal. Colours 10 to 25 recur
        // every 64 texels and 16 rows, so the pattern joins at the texture's edges.
        std::memset(texels + 4 * k, kFirstStripeColour + (r + k) % 16, 4);
    }
}

void DiscTexture::StampDisc(int centreRow, int centreColumn, int radius, std::uint8_t colour) {
    const std::uint8_t* halfWidths = DiscTable + DiscTableRowOffset(radius);
    std::uint8_t* texture = m_texture.get();
    const auto fill = [&](int row, int halfWidth) {
        FillRowSpan(texture + (row & 255) * kTextureSize, centreColumn - halfWidth,
                    2 * halfWidth + 1, colour);
    };
    for (int k = 0; k < radius; ++k) {
        // Entry 0 is the outermost row and entry radius the centre one: radius 8 gives 17 rows,
        // filled in pairs from the outside in.
        fill(centreRow - radius + k, halfWidths[k]);
        fill(centreRow + radius - k, halfWidths[k]);
    }
    fill(centreRow, halfWidths[radius]);
}
