/*
 * Draws one page showing the generated assets, taking them straight from the builder functions
 * instead of from files. WritePreview builds the font pixels and palettes once, then works down
 * the page with a running y that each section moves past what it drew. Canvas holds the page in
 * true colour, while Screen holds a 320 x 200 picture of palette indices that become colours when
 * Show copies it to a Canvas. Both keep references to the font vectors, which therefore have to
 * outlive them. At the end the page is enlarged, cut at the final y and saved.
 */
#include "tools/quil-assets/preview.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/resource_strings.h"
#include "tools/quil-assets/asset_palettes.h"
#include "tools/quil-assets/font_assets.h"
#include "tools/quil-assets/tunnel_map.h"

namespace {

constexpr int kScale = 2;  // every picture pixel becomes 2 x 2
constexpr int kMargin = 12;
constexpr int kLine = 10;  // label line height
constexpr int kSwatchWidth = 3;
constexpr int kSwatchHeight = 20;
constexpr int kScreenHeight = 200;
const QRgb kBackground = qRgb(40, 40, 44);
const QRgb kLabel = qRgb(230, 230, 230);

QRgb ToQRgb(const Rgb& colour) { return qRgb(colour.red, colour.green, colour.blue); }

// The title screen's background colour of a screen row: the bottom ten rows
// 10..19, above them 20 rising to 41 at the top.
int GradientColourOfRow(int row) {
    const int bottomRows = 10;
    if (row >= kScreenHeight - bottomRows) return kGradientFirst + (kScreenHeight - 1 - row);
    // k counts rows upwards from 0 just above the bottom band. Integer division spreads 22 colours
    // over 190 rows: row 189 has k = 0 and gives 20, row 0 has k = 189 and gives 20 + 4158 / 190 =
    // 41. As k stays below 190, 42 is not reached.
    const int k = kScreenHeight - bottomRows - 1 - row;
    return 20 + 22 * k / (kScreenHeight - bottomRows);
}

// The page, in coordinates before enlargement. Fill and Text both draw through Pixel, which drops
// what lies outside the image, so callers may run over an edge without harm.
class Canvas {
public:
    Canvas(int width, int height, const std::vector<std::uint8_t>& font8)
        : m_image(width, height, QImage::Format_RGB32), m_font8(font8) {
        m_image.fill(kBackground);
    }

    void Pixel(int x, int y, QRgb colour) {
        if (x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height()) {
            m_image.setPixel(x, y, colour);
        }
    }
    void Fill(int x, int y, int width, int height, QRgb colour) {
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) Pixel(x + i, y + j, colour);
        }
    }
    // Text in the built 8 x 8 font: ink in the given colour, shadow black.
    void Text(int x, int y, const std::string& text, QRgb colour = kLabel) {
        for (const char character : text) {
            // char may be signed; without the cast a code above 127 would turn negative and index
            // before the font picture. 'A' is 65, so it sits in column 1 of row 4 and its cell
            // starts at (8, 32).
            const int code = static_cast<unsigned char>(character);
            const int left = code % 16 * 8;
            const int top = code / 16 * 8;
            for (int j = 0; j < 8; ++j) {
                for (int i = 0; i < 8; ++i) {
                    const std::uint8_t value =
                        m_font8[std::size_t(top + j) * kFont8PictureWidth + left + i];
                    // Key-coloured pixels match neither test, so the page shows through around the
                    // letters.
                    if (value == kFont8GlyphColour) Pixel(x + i, y + j, colour);
                    if (value == kFont8ShadowColour) Pixel(x + i, y + j, qRgb(0, 0, 0));
                }
            }
            x += 8;
        }
    }
    // The fast transformation copies pixels without blending, which keeps the small lettering and
    // the neighbouring swatches sharp.
    QImage Scaled() const {
        return m_image.scaled(m_image.size() * kScale, Qt::IgnoreAspectRatio,
                              Qt::FastTransformation);
    }

private:
    QImage m_image;
    const std::vector<std::uint8_t>& m_font8;
};

// A glyph sheet of 16 x 16 cells over the title gradient (the sheet's rows
// take the colours of the screen rows they would cover), key colour clear.
void DrawSheet(Canvas& canvas, int x, int y, int cell, const Palette& palette,
               const std::function<std::uint8_t(int code, int i, int j)>& pixel,
               const std::function<QRgb(std::uint8_t)>& colourOf) {
    const int size = 16 * cell;
    for (int j = 0; j < size; ++j) {
        // The 200 gradient rows are fitted to the sheet's height: in a sheet of 128 rows, row 64
        // takes the colour of screen row 64 * 200 / 128 = 100.
        const QRgb background = ToQRgb(palette[GradientColourOfRow(j * kScreenHeight / size)]);
        for (int i = 0; i < size; ++i) {
            // Turns a sheet position into a code and a pixel of its glyph. With 8-pixel cells, (i,
            // j) = (20, 9) is column 2 of row 1, so code 18, pixel (4, 1).
            const std::uint8_t value = pixel(j / cell * 16 + i / cell, i % cell, j % cell);
            canvas.Pixel(x + i, y + j, value == kFontKeyColour ? background : colourOf(value));
        }
    }
}

// An 8-bit picture of the screen, drawn with the built fonts as the title
// scene lays its texts out.
class Screen {
public:
    static constexpr int kWidth = 320;

    Screen(const std::vector<std::uint8_t>& font8, const std::vector<std::uint8_t>& font16)
        : m_pixels(kWidth * kScreenHeight), m_font8(font8), m_font16(font16) {
        // The gradient has to be in place first, because the text methods write only glyph pixels
        // and leave the rest of each cell alone.
        for (int row = 0; row < kScreenHeight; ++row) {
            std::fill_n(m_pixels.begin() + row * kWidth, kWidth,
                        std::uint8_t(GradientColourOfRow(row)));
        }
    }

    // Centred on x when centre is set, as alignment 6 does: 4 pixels per
    // character to the left.
    void Text8(int x, int y, const std::string& text, std::uint8_t colour, bool centre) {
        if (centre) x -= 4 * int(text.size());
        for (const char character : text) {
            const int code = static_cast<unsigned char>(character);
            for (int j = 0; j < 8; ++j) {
                for (int i = 0; i < 8; ++i) {
                    const std::uint8_t value =
                        m_font8[std::size_t(code / 16 * 8 + j) * kFont8PictureWidth +
                                code % 16 * 8 + i];
                    // Only the ink takes the requested colour. The shadow keeps its own index,
                    // which Show later looks up in the same palette.
                    if (value != kFontKeyColour)
                        Put(x + i, y + j, value == kFont8GlyphColour ? colour : value);
                }
            }
            x += 8;
        }
    }
    void Text16Centred(int x, int y, const std::string& text) {
        // Half the text's width, at 16 pixels a character: five characters centred on 160 start at
        // 120.
        x -= 8 * int(text.size());
        for (const char character : text) {
            const int code = static_cast<unsigned char>(character);
            for (int j = 0; j < kFont16Size; ++j) {
                for (int i = 0; i < kFont16Size; ++i) {
                    const std::uint8_t value =
                        m_font16[(std::size_t(code) * kFont16Size + j) * kFont16Size + i];
                    // No recolouring as in Text8: the shades and the outline colour stored in
                    // these glyphs are already indices into the title palette.
                    if (value != kFontKeyColour) Put(x + i, y + j, value);
                }
            }
            x += kFont16Size;
        }
    }
    // A stand-in for the rendered title: the 16-pixel glyph shapes three
    // times as large in the title colour, ringed two pixels wide with the
    // outline colour.
    void BigTitle(int y, const std::string& text) {
        constexpr int kTimes = 3;
        constexpr int kRing = 2;
        // A character is 48 pixels wide, so six take 288 of the 320 columns. Seven would make left
        // -8, and Put would cut off the outer columns.
        const int width = int(text.size()) * kFont16Size * kTimes;
        const int left = (kWidth - width) / 2;
        const auto ink = [&](int x, int row) {
            // This test must come before the lookup in text, since the ring search asks about
            // positions up to four pixels outside the lettering. Those count as empty.
            if (x < 0 || row < 0 || x >= width || row >= kFont16Size * kTimes) return false;
            const int code = static_cast<unsigned char>(text[x / (kFont16Size * kTimes)]);
            const int i = x % (kFont16Size * kTimes) / kTimes;
            const int j = row / kTimes;
            // The built glyphs carry a shadow in the outline colour. It is left out here so that
            // the ring grows from the letter shape alone.
            return m_font16[(std::size_t(code) * kFont16Size + j) * kFont16Size + i] !=
                       kFontKeyColour &&
                   m_font16[(std::size_t(code) * kFont16Size + j) * kFont16Size + i] !=
                       kTitleOutlineColour;
        };
        // Starts and ends two pixels beyond the letters, where the ring around ink at the very
        // edge falls.
        for (int row = -kRing; row < kFont16Size * kTimes + kRing; ++row) {
            for (int x = -kRing; x < width + kRing; ++x) {
                bool ring = false;
                // A pixel belongs to the ring when any pixel of the 5 x 5 square around it is ink;
                // the search stops at the first hit.
                for (int dj = -kRing; dj <= kRing && !ring; ++dj)
                    for (int di = -kRing; di <= kRing && !ring; ++di) ring = ink(x + di, row + dj);
                // The square includes the pixel itself, so ink passes the ring test too and has to
                // be checked first.
                if (ink(x, row)) {
                    Put(left + x, y + row, kTitleGlyphColour);
                } else if (ring) {
                    Put(left + x, y + row, kTitleOutlineColour);
                }
            }
        }
    }
    void Show(Canvas& canvas, int x, int y, const Palette& palette) const {
        for (int j = 0; j < kScreenHeight; ++j) {
            for (int i = 0; i < kWidth; ++i)
                canvas.Pixel(x + i, y + j, ToQRgb(palette[m_pixels[j * kWidth + i]]));
        }
    }

private:
    void Put(int x, int y, std::uint8_t value) {
        // The x test matters as much as the y test: without it, x = 320 would land on the first
        // pixel of the next row.
        if (x >= 0 && y >= 0 && x < kWidth && y < kScreenHeight) m_pixels[y * kWidth + x] = value;
    }

    std::vector<std::uint8_t> m_pixels;
    const std::vector<std::uint8_t>& m_font8;
    const std::vector<std::uint8_t>& m_font16;
};

// Palette entries first to last, both included. The name is held as a bare pointer, so its text
// has to outlive the range, as a string literal does.
struct Range {
    int first, last;
    const char* name;
};

// A strip of 256 swatches and, below it, one bracketed line per range.
int DrawPalette(Canvas& canvas, int x, int y, const std::string& title, const Palette& palette,
                const std::vector<Range>& ranges) {
    canvas.Text(x, y, title);
    y += kLine + 2;
    for (int i = 0; i < 256; ++i) {
        canvas.Fill(x + i * kSwatchWidth, y, kSwatchWidth, kSwatchHeight, ToQRgb(palette[i]));
    }
    // Runs to 256 so that the right end of the strip gets a tick as well; 16 entries are 48
    // pixels.
    for (int i = 0; i <= 256; i += 16)
        canvas.Fill(x + i * kSwatchWidth, y + kSwatchHeight, 1, 3, kLabel);
    y += kSwatchHeight + 5;
    for (const Range& range : ranges) {
        const int left = x + range.first * kSwatchWidth;
        // The + 1 counts the last entry: 0..9 gives a bracket 30 pixels wide, a single entry one
        // of 3.
        const int width = (range.last - range.first + 1) * kSwatchWidth;
        canvas.Fill(left, y, width, 1, kLabel);
        canvas.Fill(left, y, 1, 4, kLabel);
        canvas.Fill(left + width - 1, y, 1, 4, kLabel);
        const std::string numbers = range.first == range.last ? std::to_string(range.first)
                                                              : std::to_string(range.first) + "-" +
                                                                    std::to_string(range.last);
        canvas.Text(left + width + 4, y - 3, numbers + " " + range.name);
        y += kLine;
    }
    // The next section starts at the returned y. Heading 12, strip and ticks 25, 10 per range and
    // the margin of 12 make 89 rows for four ranges.
    return y + kMargin;
}

}  // namespace

bool WritePreview(const ConsoleFonts& fonts, const std::string& path) {
    const auto font8 = BuildFont8Picture(fonts.font8x8);
    const auto font16 = BuildFont16Glyphs(fonts.font8x16);
    const Palette title = TitlePalette();
    const Palette main = MainPalette();
    const Palette system = StaticPalette();

    // The 22 * 8 leaves room for labels to the right of the strip, where those of ranges ending at
    // 255 go.
    const int width = 2 * kMargin + 256 * kSwatchWidth + 22 * 8;
    // Tall enough for every part; the picture is cut to what was drawn.
    const int height = 1500;
    // The sections below end at y = 1037. Anything added must stay within the height, because
    // Pixel drops the rest without an error.
    Canvas canvas(width, height, font8);
    int y = kMargin;

    canvas.Text(kMargin, y, "FONT8.BMP (colour 7 and 44)");
    canvas.Text(kMargin + 2 * 128 + 2 * kMargin + 8, y, "FONT16.FNT");
    y += kLine + 2;
    const auto font8Pixel = [&](int code, int i, int j) {
        return font8[std::size_t(code / 16 * 8 + j) * kFont8PictureWidth + code % 16 * 8 + i];
    };
    const auto systemColour = [&](std::uint8_t value) { return ToQRgb(system[value]); };
    // Ink is swapped for the small text colour just as Text8 does it, so the second sheet shows
    // the font as the title scene uses it.
    const auto titleColour = [&](std::uint8_t value) {
        return ToQRgb(title[value == kFont8GlyphColour ? kSmallTextColour : value]);
    };
    DrawSheet(canvas, kMargin, y, 8, title, font8Pixel, systemColour);
    DrawSheet(canvas, kMargin, y + 128 + 4, 8, title, font8Pixel, titleColour);
    const auto font16Pixel = [&](int code, int i, int j) {
        return font16[(std::size_t(code) * kFont16Size + j) * kFont16Size + i];
    };
    DrawSheet(canvas, kMargin + 2 * 128 + 2 * kMargin, y, 16, title, font16Pixel,
              [&](std::uint8_t value) { return ToQRgb(title[value]); });
    // The two FONT8 sheets end 260 rows down, 4 below the FONT16 sheet, so 8 rows of the margin
    // are left under them.
    y += 256 + kMargin;

    // Both screens of the title scene, with the program's own texts.
    canvas.Text(kMargin, y, "Title screen (stand-in title)");
    canvas.Text(2 * kMargin + Screen::kWidth, y, "Ending screen");
    y += kLine + 2;
    Screen opening(font8, font16);
    // With its ring the title covers rows 38 to 89, clear of the texts at rows 10 and 120.
    opening.BigTitle(40, LoadResourceString(128));
    opening.Text8(160, 10, LoadResourceString(61601), kSmallTextColour, true);
    opening.Text16Centred(160, 120, LoadResourceString(61603));
    opening.Text8(160, 160, LoadResourceString(61605), kSmallTextColour, true);
    opening.Show(canvas, kMargin, y, title);
    Screen ending(font8, font16);
    ending.BigTitle(10, LoadResourceString(128));
    const struct {
        int row;
        UINT id;
        std::uint8_t colour;
    } endingLines[] = {{100, 61700, 250}, {110, 61701, 250}, {120, 61709, 250}, {140, 61702, 253},
                       {150, 61703, 253}, {160, 61704, 253}, {170, 61705, 255}};
    for (const auto& line : endingLines)
        ending.Text8(0, line.row, LoadResourceString(line.id), line.colour, false);
    ending.Show(canvas, 2 * kMargin + Screen::kWidth, y, title);
    y += kScreenHeight + kMargin;

    y = DrawPalette(
        canvas, kMargin, y, "STARTUP.BMP after loading", title,
        {{0, 9, "reserved"},
         {kGradientFirst, kGradientLast, "gradient (41 top of screen)"},
         {kTitleGlyphColour, kTitleGlyphColour, "title"},
         {kTitleOutlineColour, kTitleOutlineColour, "title outline"},
         {kSmallTextColour, kSmallTextColour, "small text"},
         {kFont16ShadeFirst, kFont16ShadeFirst + kFont16ShadeCount - 1, "FONT16 shades"},
         {246, 255, "reserved"}});
    y = DrawPalette(canvas, kMargin, y, "NELPAL.BMP after loading and compaction", main,
                    {{0, 9, "reserved"},
                     {kStripeFirst, kStripeFirst + kStripeCount - 1, "stripes"},
                     {kDiscFirst, kDiscFirst + kDiscCount - 1, "discs"},
                     {246, 255, "reserved"}});
    y = DrawPalette(canvas, kMargin, y, "FONT8.BMP", Font8Palette(),
                    {{0, 9, "reserved"},
                     {kFont8GlyphColour, kFont8GlyphColour, "glyph"},
                     {kFontKeyColour, kFontKeyColour, "key"},
                     {246, 255, "reserved"}});

    canvas.Text(kMargin, y, "NELSCRN.MAP u (angle)");
    canvas.Text(kMargin + kMapWidth + kMargin, y, "d (distance)");
    y += kLine + 2;
    for (int row = 0; row < 2 * kMapHalfHeight; ++row) {
        // The lower half as the program mirrors it.
        const bool lower = row >= kMapHalfHeight;
        for (int x = 0; x < kMapWidth; ++x) {
            // Row 100 repeats row 99 and row 199 repeats row 0, so TunnelCode is asked for the top
            // half alone. The angle is flipped, 200 becoming 55, while d stays because mirrored
            // pixels are equally far from the centre.
            MapCode code = TunnelCode(x, lower ? 2 * kMapHalfHeight - 1 - row : row);
            if (lower) code.u = std::uint8_t(255 - code.u);
            canvas.Pixel(kMargin + x, y + row, qRgb(code.u, code.u, code.u));
            canvas.Pixel(2 * kMargin + kMapWidth + x, y + row, qRgb(code.d, code.d, code.d));
        }
    }
    y += 2 * kMapHalfHeight + kMargin;

    // The cut follows the enlargement, so its size is in enlarged pixels: y = 1037 keeps 2074
    // rows. The result of save is the function's result.
    return canvas.Scaled()
        .copy(0, 0, width * kScale, y * kScale)
        .save(QString::fromStdString(path), "PNG");
}
