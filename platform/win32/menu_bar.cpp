/*
 * Draws the menu titles on the frame and the open menu in a popup window, and turns pointer
 * messages into events for the window's owner. The pointer changes nothing on screen by itself:
 * Pointer and PopupMessage only report, and a later Show brings the state that decides what is lit
 * and open. m_pointedTitle and m_pointedItem serve just to report a change once, while m_state and
 * m_popupTitle steer the painting. Hit tests and painting measure with the same font and scale, so
 * they must change together.
 */
#include "platform/win32/menu_bar.h"

#include <algorithm>

#include "platform/win32/system_font.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window.h"

namespace {

constexpr wchar_t kPopupClass[] = L"QuilMenuPopup";
// Desktop pixels: a title's and an item's margins.
constexpr int kTitlePadding = 6;
// Smaller than kTitlePadding, so the highlight reaches past the text on both sides yet leaves a
// gap to the next title.
constexpr int kTitleInset = 3;
// Used above and below each item's text and again at the popup's top and bottom.
constexpr int kItemPadding = 3;
// Used three times across: left of the text, between text and accelerator, and right of the
// accelerator.
constexpr int kItemMargin = 18;
constexpr int kSeparatorHeight = 7;

// The static local registers the class once, however many menu bars are made. The class starts
// with the default procedure; OpenPopup puts in the real one.
void RegisterPopupClass() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{sizeof windowClass};
        windowClass.style = CS_DROPSHADOW | CS_SAVEBITS;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kPopupClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

}  // namespace

MenuBar::MenuBar(Win32Window& window) : m_window(window) { RegisterPopupClass(); }

MenuBar::~MenuBar() {
    // Destroying the window still sends messages to PopupProcedure, which is sound here because
    // the members outlive the destructor's body.
    if (m_popupWindow != nullptr) DestroyWindow(m_popupWindow);
}

// The number returned is what AddItem and AddSeparator take. Popups are never removed, so it stays
// valid.
int MenuBar::AddPopup(const std::string& text) {
    m_popups.push_back({WideFromLatin1(text), {}});
    Invalidate();
    return int(m_popups.size()) - 1;
}

// The popup number must come from AddPopup. "Open\tCtrl+O" is split into "Open" and "Ctrl+O";
// without a tab the whole text is the item's and the accelerator stays empty.
void MenuBar::AddItem(int popup, unsigned id, const std::string& text) {
    const std::wstring wide = WideFromLatin1(text);
    const std::size_t tab = wide.find(L'\t');
    m_popups[std::size_t(popup)].items.push_back(
        {id, wide.substr(0, tab), tab == std::wstring::npos ? L"" : wide.substr(tab + 1), false});
}

// A separator takes an item number too: in A, separator, B the last one is reported as item 2.
void MenuBar::AddSeparator(int popup) {
    m_popups[std::size_t(popup)].items.push_back({0, L"", L"", true});
}

int MenuBar::Height() const { return m_shown ? kRows * m_window.Scale() : 0; }

// This neither repaints nor lays out the frame, although Height changes with it.
void MenuBar::SetShown(bool shown) {
    m_shown = shown;
    if (!shown && m_popupWindow != nullptr) ShowWindow(m_popupWindow, SW_HIDE);
}

void MenuBar::Invalidate() {
    const HWND frame = m_window.Handle();
    // Menus can be filled before the frame exists; there is nothing to repaint then.
    if (frame == nullptr) return;
    RECT bar;
    GetClientRect(frame, &bar);
    bar.bottom = Height();
    InvalidateRect(frame, &bar, FALSE);
}

// The caller must have selected the system font into dc, since the widths are measured with it.
// Titles follow each other from the left: texts 20 and 30 wide at scale 1 give 0 to 32 and 32 to
// 74.
RECT MenuBar::TitleRect(HDC dc, int n) const {
    const int scale = m_window.Scale();
    int x = 0;
    RECT rect{};
    for (int i = 0; i <= n; ++i) {
        RECT text{};
        DrawTextW(dc, m_popups[std::size_t(i)].title.c_str(), -1, &text,
                  DT_CALCRECT | DT_SINGLELINE);
        const int width = text.right - text.left + 2 * kTitlePadding * scale;
        rect = {x, 0, x + width, kRows * scale};
        x += width;
    }
    return rect;
}

// Gives -1 off the titles, or anywhere while the bar is hidden. The right edge belongs to the next
// title, so no x hits two.
int MenuBar::TitleAt(int x, int y) const {
    if (!m_shown || y < 0 || y >= Height()) return -1;
    const HDC dc = GetDC(m_window.Handle());
    const HGDIOBJ previous = SelectObject(dc, SystemFont(m_window.Scale()));
    int found = -1;
    for (int i = 0; i < int(m_popups.size()) && found < 0; ++i) {
        const RECT rect = TitleRect(dc, i);
        if (x >= rect.left && x < rect.right) found = i;
    }
    SelectObject(dc, previous);
    ReleaseDC(m_window.Handle(), dc);
    return found;
}

void MenuBar::Paint(HDC dc, int width) {
    if (!m_shown) return;
    const RECT bar{0, 0, width, Height()};
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    const HGDIOBJ previous = SelectObject(dc, SystemFont(m_window.Scale()));
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < int(m_popups.size()); ++i) {
        RECT rect = TitleRect(dc, i);
        // The lit title in the selection's colours, as Windows' flat menus
        // show it, whether its popup is open or not.
        const bool lit = m_state.title == i;
        if (lit) {
            // Inside the title's margins, apart from its neighbours.
            RECT highlight = rect;
            InflateRect(&highlight, -kTitleInset * m_window.Scale(), 0);
            FillRect(dc, &highlight, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        DrawTextW(dc, m_popups[std::size_t(i)].title.c_str(), -1, &rect,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, previous);
}

void MenuBar::Pointer(UINT message, int x, int y) {
    const int title = TitleAt(x, y);
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A press on the bar beside the titles counts as a dismissal.
            if (title >= 0)
                m_window.Events().OnHostMenuTitle(title, true);
            else
                m_window.Events().OnHostMenuDismissed();
            break;
        case WM_MOUSEMOVE:
            // A move is reported once per title; moving off the titles is only remembered, so that
            // coming back to the same one is reported again.
            if (title != m_pointedTitle) {
                m_pointedTitle = title;
                if (title >= 0) m_window.Events().OnHostMenuTitle(title, false);
            }
            break;
        default:
            break;
    }
}

// Forgetting the title makes the pointer's return to it count as a change.
void MenuBar::PointerLeft() { m_pointedTitle = -1; }

void MenuBar::Show(const HostMenuState& state) {
    if (state == m_state) return;
    // Stored before anything is repainted, because Paint and PaintPopup read the lit title and
    // item from it.
    m_state = state;
    Invalidate();
    const int open = state.open && state.title >= 0 ? state.title : -1;
    if (open < 0) {
        if (m_popupWindow != nullptr) ShowWindow(m_popupWindow, SW_HIDE);
        m_popupTitle = -1;
        return;
    }
    // A new lit item in the same popup needs only the repaint below; measuring and placing are for
    // a change of title.
    if (open != m_popupTitle) OpenPopup(open);
    InvalidateRect(m_popupWindow, nullptr, FALSE);
}

// A text row is the font's height plus padding above and below: a font 13 high at scale 1 gives
// 19. The screen's device context serves for measuring, so no window is needed.
int MenuBar::ItemHeight(const Item& item) const {
    const int scale = m_window.Scale();
    if (item.separator) return kSeparatorHeight * scale;
    TEXTMETRICW metrics{};
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, SystemFont(scale));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return metrics.tmHeight + 2 * kItemPadding * scale;
}

// Walks down the items just as PaintPopup stacks them. With rows 19 high at scale 1, y = 3 to 21
// is item 0 and 22 starts item 1. The padding and separators give -1.
int MenuBar::ItemAt(int y) const {
    if (m_popupTitle < 0) return -1;
    const auto& items = m_popups[std::size_t(m_popupTitle)].items;
    int top = kItemPadding * m_window.Scale();
    for (int i = 0; i < int(items.size()); ++i) {
        const int height = ItemHeight(items[std::size_t(i)]);
        if (y >= top && y < top + height) return items[std::size_t(i)].separator ? -1 : i;
        top += height;
    }
    return -1;
}

void MenuBar::OpenPopup(int title) {
    const int scale = m_window.Scale();
    if (m_popupWindow == nullptr) {
        m_popupWindow =
            CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, L"",
                            WS_POPUP | WS_BORDER, 0, 0, 1, 1, m_window.Handle(), nullptr,
                            GetModuleHandleW(nullptr), nullptr);
        // The pointer is stored before the procedure is replaced, so PopupProcedure finds its bar
        // from its first message on.
        SetWindowLongPtrW(m_popupWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(m_popupWindow, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(&MenuBar::PopupProcedure));
    }
    m_popupTitle = title;
    // The same item number in another popup is a different item, so the first move over it must be
    // reported.
    m_pointedItem = -1;
    const auto& items = m_popups[std::size_t(title)].items;
    const HDC dc = GetDC(m_window.Handle());
    const HGDIOBJ previous = SelectObject(dc, SystemFont(scale));
    int textWidth = 0, acceleratorWidth = 0, height = 2 * kItemPadding * scale;
    // Texts and accelerators are measured as two columns, each as wide as its widest entry.
    for (const Item& item : items) {
        RECT text{}, accelerator{};
        DrawTextW(dc, item.text.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
        DrawTextW(dc, item.accelerator.c_str(), -1, &accelerator, DT_CALCRECT | DT_SINGLELINE);
        textWidth = std::max(textWidth, int(text.right));
        acceleratorWidth = std::max(acceleratorWidth, int(accelerator.right));
        height += ItemHeight(item);
    }
    const RECT titleRect = TitleRect(dc, title);
    SelectObject(dc, previous);
    ReleaseDC(m_window.Handle(), dc);
    POINT corner{titleRect.left, titleRect.bottom};
    ClientToScreen(m_window.Handle(), &corner);
    // Texts of 60 and accelerators of 40 at scale 1 give 60 + 40 + 54 = 154. The 2 added to each
    // size below make room for the one-pixel border on both sides, leaving the client area as
    // measured.
    const int width = textWidth + acceleratorWidth + 3 * kItemMargin * scale;
    SetWindowPos(m_popupWindow, HWND_TOPMOST, corner.x, corner.y, width + 2, height + 2,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void MenuBar::PaintPopup(HDC dc) {
    RECT all;
    GetClientRect(m_popupWindow, &all);
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    if (m_popupTitle < 0) return;
    const int scale = m_window.Scale();
    const HGDIOBJ previous = SelectObject(dc, SystemFont(scale));
    SetBkMode(dc, TRANSPARENT);
    const auto& items = m_popups[std::size_t(m_popupTitle)].items;
    int top = kItemPadding * scale;
    for (int i = 0; i < int(items.size()); ++i) {
        const Item& item = items[std::size_t(i)];
        const int height = ItemHeight(item);
        RECT row{0, top, all.right, top + height};
        top += height;
        if (item.separator) {
            RECT line{kItemPadding * scale, row.top + height / 2 - 1,
                      all.right - kItemPadding * scale, row.top + height / 2 + 1};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        // Lit follows the state given to Show, not the item under the pointer.
        const bool lit = i == m_state.item;
        const bool enabled = m_window.CommandEnabled(item.id);
        if (lit) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        // A disabled item can be lit as well: it gets the highlight behind it but keeps its grey
        // text.
        SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT
                                     : lit    ? COLOR_HIGHLIGHTTEXT
                                              : COLOR_MENUTEXT));
        // Both texts share this rectangle, one aligned left and the other right; OpenPopup's width
        // keeps them apart.
        RECT text = row;
        text.left += kItemMargin * scale;
        text.right -= kItemMargin * scale;
        DrawTextW(dc, item.text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        DrawTextW(dc, item.accelerator.c_str(), -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, previous);
}

LRESULT CALLBACK MenuBar::PopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* bar = reinterpret_cast<MenuBar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (bar == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    // The answer is 0 unless PopupMessage completes and sets it.
    LRESULT result = 0;
    TheWin32Host().Guard([&] { result = bar->PopupMessage(message, wParam, lParam); });
    return result;
}

LRESULT MenuBar::PopupMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // The click is still delivered, but the popup does not take activation from the frame.
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(m_popupWindow, &paint);
            PaintPopup(dc);
            EndPaint(m_popupWindow, &paint);
            return 0;
        }
        case WM_MOUSEMOVE: {
            const int item = ItemAt(GET_Y_LPARAM(lParam));
            if (item != m_pointedItem) {
                m_pointedItem = item;
                m_window.Events().OnHostMenuItem(item, false);
            }
            // Windows drops a leave request once it has fired, so each move asks again.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_popupWindow, 0};
            TrackMouseEvent(&track);
            return 0;
        }
        case WM_MOUSELEAVE:
            if (m_pointedItem >= 0) {
                m_pointedItem = -1;
                m_window.Events().OnHostMenuItem(-1, false);
            }
            return 0;
        // An item is chosen on release, not on press. On padding or a separator the item reported
        // is -1.
        case WM_LBUTTONUP:
            m_window.Events().OnHostMenuItem(ItemAt(GET_Y_LPARAM(lParam)), true);
            return 0;
        case WM_LBUTTONDOWN:
            return 0;
        default:
            return DefWindowProcW(m_popupWindow, message, wParam, lParam);
    }
}
