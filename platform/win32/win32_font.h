// A font of GDI: the face Windows' font mapper chooses for the request,
// drawn without antialiasing into a monochrome mask. Text larger than
// kLargestHintedPixels is measured by the face's own advances and drawn
// from its outlines (glyph_fill.h), as the desktop build draws large text,
// so that the same face gives the same pixels; smaller text keeps GDI's
// hinted glyphs and widths, as the native controls draw them.
#pragma once

#include <map>

#include "platform/host/host_font.h"
#include "platform/win32/glyph_fill.h"
#include "platform/win32/windows_api.h"

class Win32Font : public HostFont {
public:
    static constexpr int kLargestHintedPixels = 64;

    explicit Win32Font(const HostFontRequest& request);
    ~Win32Font() override;
    Win32Font(const Win32Font&) = delete;
    Win32Font& operator=(const Win32Font&) = delete;

    int PixelSize() const override { return m_pixelSize; }
    int Ascent() const override { return m_metrics.tmAscent; }
    int Descent() const override { return m_metrics.tmDescent; }
    int Leading() const override { return m_metrics.tmExternalLeading; }
    int MaxWidth() const override { return m_metrics.tmMaxCharWidth; }
    int TextWidth(const std::string& text) const override;
    double CharWidth(char c) const override;
    std::vector<std::uint8_t> Rasterize(const std::string& text, int x, int y, int width,
                                        int height) const override;

private:
    // A character's outline and advance in font units.
    struct Glyph {
        GlyphContours contours;
        long advance = 0;
    };
    const Glyph& GlyphOf(char c) const;
    std::vector<std::uint8_t> RasterizeHinted(const std::string& text, int x, int y, int width,
                                              int height) const;

    int m_pixelSize;
    HFONT m_font = nullptr;
    HDC m_dc = nullptr;  // a memory device context holding the font
    TEXTMETRICW m_metrics{};
    // For large text: the face at one pixel a font unit, and the scale.
    HFONT m_unitFont = nullptr;
    OutlineScale m_scale;
    mutable std::map<char, Glyph> m_glyphs;
};
