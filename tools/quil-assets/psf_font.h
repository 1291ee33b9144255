// A Linux console font (PSF version 1 or 2) with its Unicode table, so that a
// character finds its glyph whatever order the font keeps its glyphs in.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class PsfFont {
public:
    // Parses the bytes of an uncompressed font; nothing when they are no PSF
    // font or are cut short.
    static std::optional<PsfFont> Parse(const std::vector<std::uint8_t>& bytes);
    // Reads a gzip-compressed font file (the form the console fonts ship in).
    static std::optional<PsfFont> LoadGzip(const std::string& path);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Glyph index of a Unicode code point; -1 when the font has no glyph for it.
    int GlyphFor(char32_t codePoint) const;
    bool PixelSet(int glyph, int x, int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    int m_glyphCount = 0;
    int m_rowBytes = 0;
    std::vector<std::uint8_t> m_glyphs;
    std::map<char32_t, int> m_unicode;
};
