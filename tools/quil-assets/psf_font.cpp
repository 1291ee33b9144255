/*
 * Turns the bytes of a console font into glyph bitmaps and a map from code points to glyph
 * indexes. LoadGzip inflates a file and hands the bytes to Parse, which reads either header form
 * into the same fields, copies the glyph rows and then walks the Unicode table behind them. After
 * that, a character goes through GlyphFor to an index and through PixelSet to single pixels,
 * whichever version the file had.
 */
#include "tools/quil-assets/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <array>

#include "data/little_endian.h"

namespace {

constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf1ModeHasSequences = 0x04;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;
constexpr std::uint16_t kPsf1SequenceStart = 0xFFFE;

constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint8_t kPsf2Separator = 0xFF;
constexpr std::uint8_t kPsf2SequenceStart = 0xFE;

// One UTF-8 character from bytes[offset], advancing offset; nothing when the
// bytes there are not a well-formed character.
std::optional<char32_t> DecodeUtf8(const std::vector<std::uint8_t>& bytes, std::size_t end,
                                   std::size_t& offset) {
    // The high bits of the lead byte give the length and its low bits start the code point; each
    // later byte adds six bits. For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives U+00E9. The
    // caller must pass an offset below end.
    const std::uint8_t lead = bytes[offset];
    int length = 0;
    char32_t codePoint = 0;
    if (lead < 0x80) {
        length = 1;
        codePoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // The whole character must lie before end, or the loop below would read past it. Failing
    // leaves offset where it was.
    if (offset + length > end) return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = bytes[offset + i];
        if ((next & 0xC0) != 0x80) return std::nullopt;
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    offset += length;
    return codePoint;
}

}  // namespace

std::optional<PsfFont> PsfFont::Parse(const std::vector<std::uint8_t>& bytes) {
    PsfFont font;
    std::size_t glyphStart = 0;
    bool hasTable = false;
    bool psf2 = false;
    // The version 1 header is four bytes: the magic, the mode and the height. The width is not
    // stored and is fixed at 8 pixels.
    if (bytes.size() >= 4 && bytes[0] == kPsf1Magic[0] && bytes[1] == kPsf1Magic[1]) {
        const std::uint8_t mode = bytes[2];
        font.m_width = 8;
        font.m_height = bytes[3];
        font.m_glyphCount = (mode & kPsf1Mode512) ? 512 : 256;
        hasTable = (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) != 0;
        glyphStart = 4;
    } else if (bytes.size() >= 32 &&
               std::equal(std::begin(kPsf2Magic), std::end(kPsf2Magic), bytes.begin())) {
        psf2 = true;
        glyphStart = ReadLe32(bytes.data() + 8);
        hasTable = (ReadLe32(bytes.data() + 12) & kPsf2HasTable) != 0;
        const std::uint32_t count = ReadLe32(bytes.data() + 16);
        const std::uint32_t glyphBytes = ReadLe32(bytes.data() + 20);
        const std::uint32_t height = ReadLe32(bytes.data() + 24);
        const std::uint32_t width = ReadLe32(bytes.data() + 28);
        // The limits keep the size computed below to at most 65536 glyphs of 512 bytes, or 32 MiB.
        // The stored glyph size must match whole-byte rows, since the row size is derived again
        // later: a 12 x 24 glyph needs (12 + 7) / 8 * 24 = 48 bytes.
        if (glyphStart < 32 || count == 0 || count > 65536 || width == 0 || width > 64 ||
            height == 0 || height > 64 || glyphBytes != (width + 7) / 8 * height) {
            return std::nullopt;
        }
        font.m_width = int(width);
        font.m_height = int(height);
        font.m_glyphCount = int(count);
    } else {
        return std::nullopt;
    }
    // A version 1 header can still bring a height of 0 here; version 2 has refused it above.
    if (font.m_height == 0) return std::nullopt;
    font.m_rowBytes = (font.m_width + 7) / 8;
    const std::size_t glyphBytes = std::size_t(font.m_rowBytes) * font.m_height;
    const std::size_t tableStart = glyphStart + glyphBytes * font.m_glyphCount;
    // In version 2 glyphStart comes from the file. As tableStart is never below it, this one test
    // keeps both ends of the copy inside the bytes.
    if (tableStart > bytes.size()) return std::nullopt;
    font.m_glyphs.assign(bytes.begin() + glyphStart, bytes.begin() + tableStart);

    // Without a table the glyphs stand in code order.
    if (!hasTable) {
        for (int glyph = 0; glyph < font.m_glyphCount; ++glyph)
            font.m_unicode.emplace(glyph, glyph);
        return font;
    }
    // Each glyph's list of code points ends with a separator; sequences of
    // combining characters after the sequence mark name no single character.
    std::size_t offset = tableStart;
    // The lists stand in glyph order. When the table ends early, the remaining glyphs simply get
    // no code points.
    for (int glyph = 0; glyph < font.m_glyphCount && offset < bytes.size(); ++glyph) {
        bool inSequence = false;
        while (offset < bytes.size()) {
            if (psf2) {
                const std::uint8_t byte = bytes[offset];
                if (byte == kPsf2Separator) {
                    ++offset;
                    break;
                }
                // The flag stays set until the separator, so everything after the first sequence
                // mark is read past but not mapped.
                if (byte == kPsf2SequenceStart) {
                    inSequence = true;
                    ++offset;
                    continue;
                }
                const auto codePoint = DecodeUtf8(bytes, bytes.size(), offset);
                if (!codePoint) return std::nullopt;
                // emplace keeps an existing entry, so a code point listed for two glyphs stays
                // with the lower index.
                if (!inSequence) font.m_unicode.emplace(*codePoint, glyph);
            } else {
                if (offset + 2 > bytes.size()) return std::nullopt;
                const std::uint16_t value = ReadLe16(bytes.data() + offset);
                offset += 2;
                if (value == kPsf1Separator) break;
                if (value == kPsf1SequenceStart) {
                    inSequence = true;
                    continue;
                }
                if (!inSequence) font.m_unicode.emplace(value, glyph);
            }
        }
    }
    return font;
}

// zlib hands over a file without a gzip header unchanged, so an uncompressed font loads this way
// too.
std::optional<PsfFont> PsfFont::LoadGzip(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 16384> chunk;
    int read = 0;
    while ((read = gzread(file, chunk.data(), unsigned(chunk.size()))) > 0) {
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
    }
    // gzread gives 0 at the end of the data and a negative value on an error; both end the loop,
    // so they are told apart here.
    const bool failed = read < 0;
    gzclose(file);
    if (failed) return std::nullopt;
    return Parse(bytes);
}

int PsfFont::GlyphFor(char32_t codePoint) const {
    const auto found = m_unicode.find(codePoint);
    return found == m_unicode.end() ? -1 : found->second;
}

// Anything out of range reads as an unset pixel, so the -1 that GlyphFor gives for an unknown
// character draws as a blank.
bool PsfFont::PixelSet(int glyph, int x, int y) const {
    if (glyph < 0 || glyph >= m_glyphCount || x < 0 || x >= m_width || y < 0 || y >= m_height) {
        return false;
    }
    // Glyph rows follow each other without gaps, and the leftmost pixel is the highest bit of its
    // byte: x = 10 is bit 5 of the row's second byte.
    const std::size_t row = (std::size_t(glyph) * m_height + y) * m_rowBytes;
    return (m_glyphs[row + x / 8] >> (7 - x % 8) & 1) != 0;
}
