/*
 * Lays out a message box in dialog units and records the result as a dialog resource. The
 * constructor reads the buttons and icon from the style bits, converts pixel sizes to units, sizes
 * the box to the wider of its content and its button row, then fills the item array. The finished
 * resource points into the object's own strings and array, so it is good only while the object
 * lives.
 */
#include "platform/win/message_box_template.h"

#include <algorithm>
#include <utility>

#include "platform/win/system_icons.h"

namespace {

// In dialog units: the margin round the box and between its parts, a
// button's size and the gap between buttons.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 6;
// An icon's size in pixels.
constexpr int kIconPixels = 32;

// pixels in dialog units of base (4 or 8 units to base pixels), rounded up.
int Units(int pixels, int base, int perBase) {
    // Adding base - 1 before dividing rounds up, so the text's last pixels keep their room: 32
    // pixels at base 6 and 4 units give (128 + 5) / 6 = 22. A base of 0 gives 0 instead of
    // dividing by zero.
    return base > 0 ? (pixels * perBase + base - 1) / base : 0;
}

}  // namespace

int DefaultButton(UINT type) {
    const bool okCancel = (type & 0xF) == MB_OKCANCEL;
    // A box with OK alone has no second button, so MB_DEFBUTTON2 has no effect there.
    return okCancel && (type & 0xF00) == MB_DEFBUTTON2 ? IDCANCEL : IDOK;
}

MessageBoxTemplate::MessageBoxTemplate(std::string caption, std::string text, UINT type,
                                       const DialogBaseUnits& units, int textWidth, int lineHeight)
    : m_caption(std::move(caption)), m_text(std::move(text)) {
    const bool okCancel = (type & 0xF) == MB_OKCANCEL;
    const bool icon = (type & 0xF0) == MB_ICONEXCLAMATION;
    m_defaultId = DefaultButton(type);
    m_cancelId = okCancel ? IDCANCEL : IDOK;

    const int lines = 1 + int(std::count(m_text.begin(), m_text.end(), '\n'));
    const int textCx = Units(textWidth, units.x, 4);
    const int textCy = Units(lines * lineHeight, units.y, 8);
    const int iconCx = icon ? Units(kIconPixels, units.x, 4) : 0;
    const int iconCy = icon ? Units(kIconPixels, units.y, 8) : 0;
    const int textX = kMargin + (icon ? iconCx + kMargin : 0);
    // A text shorter than the icon stands at the icon's middle.
    const int textY = kMargin + std::max(0, (iconCy - textCy) / 2);
    const int buttons = okCancel ? 2 : 1;
    const int rowWidth = buttons * kButtonWidth + (buttons - 1) * kButtonGap;
    // Two buttons take 2 * 50 + 6 = 106 units, so with its margins such a box is at least 120
    // wide, however short the text.
    const int cx = std::max(textX + textCx + kMargin, rowWidth + 2 * kMargin);
    const int rowY = std::max(textY + textCy, kMargin + iconCy) + kMargin;
    const int cy = rowY + kButtonHeight + kMargin;
    const int rowX = (cx - rowWidth) / 2;

    std::size_t count = 0;
    if (icon) {
        m_icon = std::to_string(IDI_EXCLAMATION);
        m_items[count++] = {-1,     m_icon.c_str(),      kMargin, kMargin, iconCx,
                            iconCy, DialogItemKind::Icon};
    }
    m_items[count++] = {-1, m_text.c_str(), textX, textY, textCx, textCy, DialogItemKind::Text};
    const auto kindOf = [this](int id) {
        return id == m_defaultId ? DialogItemKind::DefPushButton : DialogItemKind::PushButton;
    };
    m_items[count++] = {IDOK, "OK", rowX, rowY, kButtonWidth, kButtonHeight, kindOf(IDOK)};
    if (okCancel)
        m_items[count++] = {
            IDCANCEL,      "Cancel",        rowX + kButtonWidth + kButtonGap, rowY, kButtonWidth,
            kButtonHeight, kindOf(IDCANCEL)};
    m_resource = {
        0, m_caption.c_str(), kMessageBoxFace, kMessageBoxPointSize, cx, cy, m_items.data(), count};
}
