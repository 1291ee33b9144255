#include "gfx/fonts.h"

#include <cstring>
#include <string>

#include "core/error_message.h"
#include "data/data_file.h"
#include "data/global_order.h"
#include "gfx/bfnt_image.h"
#include "gfx/blitters.h"
#include "gfx/bmp_image.h"
#include "platform/win/resource_strings.h"

MaskedImage Font8 GLOBAL_ORDER(QUIL_GLOBAL_ORDER_FONT8);
MaskedImage Font16 GLOBAL_ORDER(QUIL_GLOBAL_ORDER_FONT16);

namespace {

constexpr UINT kFont8NameId = 61501;   // "DAT\FONT8.BMP"
constexpr UINT kFont16NameId = 61502;  // "DAT\FONT16.FNT"
constexpr UINT kLoadErrorId = 61400;   // "load error."

constexpr std::uint8_t kFontKeyColour = 245;
constexpr int kSpaceCell = 32;

// Character codes are cell numbers; a code the font has no cell for is not drawn.
bool IsCell(const MaskedImage& font, unsigned char code) { return code < font.cellCount; }

void DrawCell(FrameBuffer& frame, const MaskedImage& font, int x, int y, unsigned char code,
              bool masked) {
    if (!IsCell(font, code)) return;
    if (masked)
        BlitCellMasked(frame, x, y, font.pixels.get(), font.mask.get(), font.Width(), font.Height(),
                       code);
    else
        BlitCell(frame, x, y, font.pixels.get(), font.Width(), font.Height(), code);
}

// The start of a text of n characters of the given advance under an alignment code.
int AlignedStart(int x, int n, int advance, int align) {
    if (align == kAlignRight) return x - advance * n;
    if (align == kAlignCentre) return x - advance / 2 * n;
    return x;
}

int ShowLoadError(UINT nameId) {
    ShowErrorMessage(nameId, kLoadErrorId, 0, 0);
    return -1;
}

}  // namespace

int LoadFonts() {
    DataFile file;
    BmpImage picture;
    BfntImage glyphs;

    file.Open(LoadResourceString(kFont8NameId).c_str(), CFile::modeRead | CFile::shareDenyWrite);
    if (picture.Load(file) != 0) return ShowLoadError(kFont8NameId);
    picture.CutCells(Font8, 8, 8, kFontKeyColour);

    file.Open(LoadResourceString(kFont16NameId).c_str(), CFile::modeRead | CFile::shareDenyWrite);
    if (glyphs.Load(file) != 0) return ShowLoadError(kFont16NameId);
    glyphs.MoveTo(Font16, kFontKeyColour);
    return 0;
}

void DrawNumber(FrameBuffer& frame, int x, int y, int value, int mode) {
    const std::string digits = std::to_string(value);
    for (const char c : digits) {
        DrawCell(frame, Font8, x, y, static_cast<unsigned char>(c), mode != 0);
        x += Font8.cellWidth;
    }
    // The opaque form blanks one more position, so a shorter number does not
    // leave the last digit of a longer one behind.
    if (mode == 0) DrawCell(frame, Font8, x, y, kSpaceCell, false);
}

void DrawText16(FrameBuffer& frame, int x, int y, const char* text, int align) {
    const int n = int(std::strlen(text));
    x = AlignedStart(x, n, 16, align);
    for (int i = 0; i < n; ++i) {
        DrawCell(frame, Font16, x, y, static_cast<unsigned char>(text[i]), true);
        x += 16;
    }
}

void DrawText8(FrameBuffer& frame, int x, int y, const char* text, int align,
               std::uint8_t fromColour, std::uint8_t toColour) {
    const int n = int(std::strlen(text));
    x = AlignedStart(x, n, 8, align);
    for (int i = 0; i < n; ++i) {
        Font8.DrawCellRecoloured(frame, x, y, static_cast<unsigned char>(text[i]), fromColour,
                                 toColour);
        x += 8;
    }
}
