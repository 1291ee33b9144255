/*
 * Draws the main window's toolbar and status bar as plain child windows instead of using the
 * system's controls. A shared base creates the child window, routes its messages to the object and
 * prepares each paint; the bars add their own drawing, and the toolbar its mouse handling. Layout
 * is kept in unscaled pixels and multiplied by the window's scale when the window is moved or
 * drawn, while mouse positions arrive already scaled. State changes mostly just invalidate the
 * window, and the next paint shows them. Toolbar clicks and hovering are reported to the owner's
 * events.
 */
#include "platform/win32/bars.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/host/xpm_image.h"
#include "platform/win32/menu_bar.h"
#include "platform/win32/page_painter.h"
#include "platform/win32/system_font.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window.h"

namespace {

constexpr wchar_t kBarClass[] = L"QuilBar";
// Desktop pixels around and between the toolbar's buttons.
constexpr int kButtonPadding = 3;
constexpr int kBarPadding = 2;
constexpr int kSeparatorWidth = 8;
// Between a status pane's frame and its text.
constexpr int kPanePadding = 1;
constexpr int kFrameWidth = 1;
// The rows of the program's toolbar images, for the height before the bar exists.
constexpr int kToolImageRows = 15;

// The padding counts twice, above and below: 15 image rows give 15 + 2 * (3 + 2) = 25.
int ToolBarHeight(int imageRows) { return imageRows + 2 * (kButtonPadding + kBarPadding); }

// The height of the status line for text of `textHeight` rows.
int StatusBarHeight(int textHeight) { return textHeight + 2 * (kFrameWidth + kStatusPaneMargin); }

// The system font's height in the device context of `window` (the screen's
// when null).
int SystemTextHeight(HWND window) {
    const HDC dc = GetDC(window);
    // The font is taken at scale 1, so the height comes out in unscaled pixels like the rest of
    // the layout.
    const HGDIOBJ previous = SelectObject(dc, SystemFont(1));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The earlier font goes back before the release, so that the system font is not left selected
    // in a context given back to Windows.
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return metrics.tmHeight;
}

std::uint32_t FaceColour() {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return HostRgb(GetRValue(face), GetGValue(face), GetBValue(face));
}

// The child window of a bar: painted and pointed at through its owner.
class BarWindow {
public:
    explicit BarWindow(Win32Window& window) : m_window(window) {
        // A function-local static runs the registration once, with the first bar; later bars reuse
        // the class.
        static const bool registered = [] {
            WNDCLASSEXW windowClass{sizeof windowClass};
            windowClass.lpfnWndProc = &BarWindow::Procedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            windowClass.lpszClassName = kBarClass;
            return RegisterClassExW(&windowClass) != 0;
        }();
        (void)registered;
        // The child starts hidden and without size; it appears only after SetGeometry and
        // SetVisible.
        m_bar = CreateWindowExW(0, kBarClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                window.ClientHandle(), nullptr, GetModuleHandleW(nullptr), nullptr);
        // Messages sent during CreateWindowExW arrive before this pointer is stored, which is why
        // Procedure gives them default handling while it is null.
        SetWindowLongPtrW(m_bar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // The window holds a raw pointer to this object, so it must go before the object does.
    virtual ~BarWindow() { DestroyWindow(m_bar); }
    BarWindow(const BarWindow&) = delete;
    BarWindow& operator=(const BarWindow&) = delete;

protected:
    // Called between BeginPaint and EndPaint with the background filled, the scaled system font
    // selected and text set transparent; area is the client area in desktop pixels.
    virtual void Paint(HDC dc, const RECT& area) = 0;
    virtual void Pointer(UINT /*message*/, int /*x*/, int /*y*/) {}
    int Scale() const { return m_window.Scale(); }

    Win32Window& m_window;
    HWND m_bar = nullptr;

private:
    static LRESULT CALLBACK Procedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* own = reinterpret_cast<BarWindow*>(GetWindowLongPtrW(bar, GWLP_USERDATA));
        if (own == nullptr) return DefWindowProcW(bar, message, wParam, lParam);
        LRESULT result = 0;
        TheWin32Host().Guard([&] { result = own->Message(message, wParam, lParam); });
        return result;
    }
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_PAINT: {
                PAINTSTRUCT paint;
                // BeginPaint also validates the dirty region; without it Windows would keep
                // sending WM_PAINT.
                const HDC dc = BeginPaint(m_bar, &paint);
                RECT area;
                GetClientRect(m_bar, &area);
                FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
                const HGDIOBJ previous = SelectObject(dc, SystemFont(Scale()));
                SetBkMode(dc, TRANSPARENT);
                Paint(dc, area);
                SelectObject(dc, previous);
                EndPaint(m_bar, &paint);
                return 0;
            }
            case WM_ERASEBKGND:
                // Claims the background is erased, because WM_PAINT fills all of it; erasing here
                // too would flicker.
                return 1;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONUP:
            case WM_MOUSEMOVE:
            case WM_MOUSELEAVE:
                // The macros keep the sign, which matters while the mouse is captured: a position
                // left of or above the bar is negative.
                Pointer(message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
                return 0;
            default:
                return DefWindowProcW(m_bar, message, wParam, lParam);
        }
    }
};

// What both bars do with their window.
template <typename Interface>
class Bar : public Interface, protected BarWindow {
public:
    explicit Bar(Win32Window& window) : BarWindow(window) {}

    void SetVisible(bool visible) override { ShowWindow(m_bar, visible ? SW_SHOWNA : SW_HIDE); }
    bool IsVisible() const override {
        // Reads the bar's own style bit. IsWindowVisible would also answer false whenever a parent
        // is hidden.
        return (GetWindowLongPtrW(m_bar, GWL_STYLE) & WS_VISIBLE) != 0;
    }
    void SetGeometry(const HostRect& area) override {
        // The unscaled area is kept so that Geometry returns exactly what was set.
        m_area = area;
        MoveWindow(m_bar, area.x * Scale(), area.y * Scale(), area.width * Scale(),
                   area.height * Scale(), TRUE);
    }
    HostRect Geometry() const override { return m_area; }

protected:
    HostRect m_area;
};

class ToolBar : public Bar<HostToolBar> {
public:
    using Bar::Bar;

    int PreferredHeight() const override { return ToolBarHeight(m_buttonSize.cy); }
    bool SetButtonImages(const char* const* xpm, int buttonWidth, int buttonHeight) override {
        m_bitmap = ReadXpm(xpm, FaceColour());
        if (!m_bitmap || buttonWidth <= 0 || buttonHeight <= 0) return false;
        m_buttonSize = {buttonWidth, buttonHeight};
        return true;
    }
    // The toolbar is drawn, not a control of Windows': it has no name a
    // screen reader could read.
    void AddButton(unsigned id, int image, const std::string& /*name*/) override {
        m_buttons.push_back({id, image});
        InvalidateRect(m_bar, nullptr, FALSE);
    }
    // The image of -1 marks a separator: Paint and ButtonAt pass over it, and ButtonRect gives it
    // the separator's width.
    void AddSeparator() override { m_buttons.push_back({0, -1}); }

protected:
    void Paint(HDC dc, const RECT& /*area*/) override {
        const int scale = Scale();
        for (int i = 0; i < int(m_buttons.size()); ++i) {
            const Button& button = m_buttons[std::size_t(i)];
            if (button.image < 0 || !m_bitmap) continue;
            RECT rect = ButtonRect(i);
            const bool enabled = m_window.CommandEnabled(button.id);
            // The sunken edge needs the pointer still on the pressed button, so sliding off lifts
            // it, just as a release there triggers nothing.
            if (enabled && i == m_pressed && i == m_pointed)
                DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
            else if (enabled && i == m_pointed)
                DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
            // Starts filled with the face colour, so parts the bitmap does not cover look like
            // background.
            HostImage image(m_buttonSize.cx, m_buttonSize.cy, FaceColour());
            for (int y = 0; y < m_buttonSize.cy && y < m_bitmap->height; ++y)
                for (int x = 0; x < m_buttonSize.cx; ++x) {
                    // The images lie side by side in one strip: pixel 5 of image 2, at 16 pixels a
                    // button, is column 37.
                    const int column = button.image * m_buttonSize.cx + x;
                    if (column < m_bitmap->width) image.Row(y)[x] = m_bitmap->Pixel(column, y);
                }
            if (!enabled)
                for (std::uint32_t& pixel : image.pixels)
                    if (pixel != FaceColour()) pixel = HostRgb(0x80, 0x80, 0x80);
            // Saving the context undoes the moved origin afterwards; otherwise the next button's
            // edge would be drawn shifted.
            const int saved = SaveDC(dc);
            SetViewportOrgEx(dc, rect.left + kButtonPadding * scale,
                             rect.top + kButtonPadding * scale, nullptr);
            DrawPicture(dc, image, image.Rect(), scale);
            RestoreDC(dc, saved);
        }
    }
    void Pointer(UINT message, int x, int y) override {
        const int button = ButtonAt(x, y);
        switch (message) {
            case WM_LBUTTONDOWN:
                m_pressed = button;
                // With the capture, the release arrives here even when the mouse has left the bar.
                SetCapture(m_bar);
                break;
            case WM_LBUTTONUP: {
                const int pressed = m_pressed;
                m_pressed = -1;
                ReleaseCapture();
                // A command goes out only if press and release hit the same enabled button; the
                // test for pressed >= 0 also keeps -1 from being used as an index.
                if (pressed >= 0 && pressed == button &&
                    m_window.CommandEnabled(m_buttons[std::size_t(button)].id))
                    m_window.Events().OnHostCommand(m_buttons[std::size_t(button)].id);
                break;
            }
            case WM_MOUSEMOVE: {
                // Moving within one button changes nothing, so it causes neither a repaint nor
                // another event.
                if (button == m_pointed) return;
                // Windows drops a leave request once it has sent WM_MOUSELEAVE, so it is made anew
                // when the pointer reaches another button.
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_bar, 0};
                TrackMouseEvent(&track);
                m_pointed = button;
                m_window.Events().OnHostToolButtonPointer(
                    button >= 0 ? m_buttons[std::size_t(button)].id : 0);
                break;
            }
            case WM_MOUSELEAVE:
                if (m_pointed >= 0) m_window.Events().OnHostToolButtonPointer(0);
                m_pointed = -1;
                break;
            default:
                return;
        }
        InvalidateRect(m_bar, nullptr, FALSE);
    }

private:
    struct Button {
        unsigned id;
        int image;  // -1: a separator
    };
    // Walks the items before n to find the left edge, in desktop pixels. With 16 x 15 images at
    // scale 1, a button after one button and a separator starts at 2 + 22 + 8 = 32 and ends at 54.
    RECT ButtonRect(int n) const {
        const int scale = Scale();
        int x = kBarPadding * scale;
        for (int i = 0; i < n; ++i)
            x += m_buttons[std::size_t(i)].image < 0
                     ? kSeparatorWidth * scale
                     : (m_buttonSize.cx + 2 * kButtonPadding) * scale;
        const int top = kBarPadding * scale;
        return {x, top, x + (m_buttonSize.cx + 2 * kButtonPadding) * scale,
                top + (m_buttonSize.cy + 2 * kButtonPadding) * scale};
    }
    int ButtonAt(int x, int y) const {
        for (int i = 0; i < int(m_buttons.size()); ++i) {
            if (m_buttons[std::size_t(i)].image < 0) continue;
            const RECT rect = ButtonRect(i);
            // Right and bottom edges are excluded, so neighbouring buttons never both claim a
            // pixel.
            if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) return i;
        }
        return -1;
    }

    std::optional<HostImage> m_bitmap;
    SIZE m_buttonSize{16, 15};
    std::vector<Button> m_buttons;
    int m_pressed = -1;
    int m_pointed = -1;
};

// Panes are only ever appended, so an index from AddPane stays valid. The other methods use it
// unchecked.
class StatusBar : public Bar<HostStatusBar> {
public:
    using Bar::Bar;

    int PreferredHeight() const override { return StatusBarHeight(SystemTextHeight(m_bar)); }
    int PaneWidth(const std::string& text) const override {
        const std::wstring wide = WideFromLatin1(text);
        const HDC dc = GetDC(m_bar);
        const HGDIOBJ previous = SelectObject(dc, SystemFont(1));
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
        SelectObject(dc, previous);
        ReleaseDC(m_bar, dc);
        // Adds the frame and padding that Paint takes off again on both sides: text 40 pixels wide
        // needs a pane of 44.
        return size.cx + 2 * (kFrameWidth + kPanePadding);
    }
    int AddPane(bool framed) override {
        m_panes.push_back({framed, {}, {}});
        return int(m_panes.size()) - 1;
    }
    void SetPaneArea(int index, const HostRect& area) override {
        m_panes[std::size_t(index)].area = area;
        InvalidateRect(m_bar, nullptr, FALSE);
    }
    void SetPaneText(int index, const std::string& text) override {
        // Setting the same text again costs no repaint.
        if (m_panes[std::size_t(index)].text == text) return;
        m_panes[std::size_t(index)].text = text;
        InvalidateRect(m_bar, nullptr, FALSE);
    }
    std::string PaneText(int index) const override { return m_panes[std::size_t(index)].text; }

protected:
    void Paint(HDC dc, const RECT& /*area*/) override {
        const int scale = Scale();
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        for (const Pane& pane : m_panes) {
            RECT rect{pane.area.x * scale, pane.area.y * scale, pane.area.Right() * scale,
                      pane.area.Bottom() * scale};
            if (pane.framed) DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
            RECT text = rect;
            // Insets grow with the scale: at 2, the text loses 4 pixels at each side but only 2
            // above and below.
            InflateRect(&text, -(kFrameWidth + kPanePadding) * scale, -kFrameWidth * scale);
            const std::wstring wide = WideFromLatin1(pane.text);
            // DT_NOPREFIX draws an ampersand as itself instead of underlining the next letter.
            DrawTextW(dc, wide.c_str(), int(wide.size()), &text,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }

private:
    struct Pane {
        bool framed;
        HostRect area;
        std::string text;
    };
    std::vector<Pane> m_panes;
};

}  // namespace

// The returned bar owns its child window but only refers to the main window, which must outlive
// it.
std::unique_ptr<HostToolBar> MakeToolBar(Win32Window& window) {
    return std::make_unique<ToolBar>(window);
}

std::unique_ptr<HostStatusBar> MakeStatusBar(Win32Window& window) {
    return std::make_unique<StatusBar>(window);
}

MainWindowRows SystemWindowRows() {
    // Needs no window to exist: the toolbar's height comes from the assumed image rows, and the
    // status text is measured on the screen's context.
    return {GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME), MenuBar::kRows,
            ToolBarHeight(kToolImageRows), StatusBarHeight(SystemTextHeight(nullptr))};
}
