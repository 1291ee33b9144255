#include "gfx/text_image.h"

#include <cstddef>
#include <vector>

#include "platform/win/afx_gdi.h"
#include "platform/win/gdi.h"

void TextImage::Clear() {
    MaskedImage::Clear();
    margin = 0;
    textWidth = 0;
}

int TextImage::Render(const TextSpec& request) {
    Clear();
    margin = request.margin;

    // A memory context like the screen; the screen's own context is held
    // only while the memory context is made.
    CDC dc;
    {
        CDC screen;
        screen.Attach(GetDC(nullptr));
        dc.CreateCompatibleDC(&screen);
        ReleaseDC(nullptr, screen.Detach());
    }
    CFont font;
    font.CreateFontIndirect(&request.font);
    dc.SelectObject(&font);

    TEXTMETRIC metrics = {};
    dc.GetTextMetrics(&metrics);
    const int count = int(request.text.size());
    const int cx = dc.GetTextExtent(request.text.c_str(), count).cx;
    // Moving the text up by the leading and making the bitmap only H rows
    // high cuts the internal leading off the top of the character cell.
    const int leading = metrics.tmInternalLeading + metrics.tmExternalLeading;
    const int H = metrics.tmHeight - leading;
    const int W = (cx + 15) / 16 * 16;

    CBitmap bitmap;
    bitmap.CreateBitmap(W, H, 1, 1, nullptr);
    HGDIOBJ previous = CDC::SelectGdiObject(dc.m_hDC, bitmap.m_hObject);
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetTextColor(RGB(255, 255, 255));
    dc.PatBlt(0, 0, W, H, BLACKNESS);
    dc.TextOut(0, -leading, request.text.c_str(), count);
    std::vector<std::uint8_t> bits(std::size_t(W) * H / 8);
    bitmap.GetBitmapBits(DWORD(bits.size()), bits.data());

    ConvertTextBits(*this, request, cx, H, W, bits.data());

    CDC::SelectGdiObject(dc.m_hDC, previous);
    dc.DeleteDC();
    return 0;
}

void ConvertTextBits(TextImage& image, const TextSpec& request, int cx, int H, int W,
                     const std::uint8_t* bits) {
    const int m = request.margin;
    image.margin = m;
    image.textWidth = cx;
    image.cellCount = 1;
    image.cellWidth = (cx + 2 * m + 3) / 4 * 4;
    image.cellHeight = 2 * m + H;
    image.mask.reset();
    // Value-initialised: the margins and everything the bits do not cover are 0.
    image.pixels =
        std::make_unique<std::uint8_t[]>(std::size_t(image.cellWidth) * image.cellHeight);
    image.flipped = request.flipped;

    const int bytesPerRow = W / 8;
    // Whole bytes only: up to seven pixels right of cx are converted too.
    const int textBytes = (cx + 7) / 8;
    for (int i = 0; i < H; ++i) {
        const int sourceRow = request.flipped != 0 ? H - 1 - i : i;
        const std::uint8_t* source = bits + std::size_t(sourceRow) * bytesPerRow;
        std::uint8_t* row = image.pixels.get() + std::size_t(m + i) * image.cellWidth;
        for (int b = 0; b < textBytes; ++b) {
            for (int bit = 0; bit < 8; ++bit) {
                const int column = m + b * 8 + bit;
                if (column >= image.cellWidth) break;
                row[column] = (source[b] & (0x80 >> bit)) != 0 ? request.colour : 0;
            }
        }
    }
}
