/*
 * Turns a dialog template into pixel positions for a host to draw. BaseUnitsOf measures the font
 * first, and LayOutDialog then scales the dialog's size and each control's rectangle by those
 * units. The font must be the one named by DesktopFace and FontPixelSize, or text and boxes will
 * not match.
 */
#include "platform/win/dialog_layout.h"

#include <charconv>
#include <cstring>

namespace {

// a * b / c rounded to the nearest whole number, as Windows' MulDiv.
int MulDiv(int a, int b, int c) {
    // The product is widened first, so it cannot overflow an int.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Division truncates toward zero, so half is added or subtracted by sign: -42 / 4 becomes -44
    // / 4 = -11.
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const HostFont& font) {
    const int letters = font.TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Halves round up: a width of 338 gives 13, then 14 / 2 = 7.
    return {(letters / 26 + 1) / 2, font.Ascent() + font.Descent()};
}

std::string DesktopFace(const std::string& face) {
    static const char* const kWindowsFaces[] = {"MS Sans Serif", "MS Shell Dlg", "ＭＳ Ｐゴシック"};
    for (const char* windowsFace : kWindowsFaces)
        if (face == windowsFace) return "DejaVu Sans";
    return face;
}

int FontPixelSize(int pointSize) { return MulDiv(pointSize, 96, 72); }

HostDialogLayout LayOutDialog(const DialogResource& resource, const DialogBaseUnits& units,
                              const std::function<const IconResource*(unsigned)>& findIcon) {
    const auto across = [&](int value) { return MulDiv(value, units.x, 4); };
    const auto down = [&](int value) { return MulDiv(value, units.y, 8); };
    HostDialogLayout layout;
    layout.caption = resource.caption;
    layout.font.face = DesktopFace(resource.fontFace);
    layout.font.pixelSize = FontPixelSize(resource.pointSize);
    layout.size = {across(resource.cx), down(resource.cy)};
    layout.controls.reserve(resource.count);
    for (std::size_t i = 0; i < resource.count; ++i) {
        const DialogItemResource& item = resource.items[i];
        HostDialogControl control;
        control.id = item.id;
        control.kind = item.kind;
        control.text = item.text;
        control.area = {across(item.x), down(item.y), across(item.cx), down(item.cy)};
        if (item.kind == DialogItemKind::Icon) {
            unsigned icon = 0;
            // Text that is no number leaves icon at 0, which is still looked up.
            std::from_chars(item.text, item.text + std::strlen(item.text), icon);
            if (const IconResource* found = findIcon(icon)) control.icon = found->image;
            control.text.clear();
        }
        layout.controls.push_back(std::move(control));
    }
    return layout;
}
