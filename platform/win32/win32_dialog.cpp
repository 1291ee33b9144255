#include "platform/win32/win32_dialog.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/host/box_placement.h"
#include "platform/host/xpm_image.h"
#include "platform/win32/win32_access.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window.h"

namespace {

constexpr wchar_t kDialogClass[] = L"QuilDialog";
constexpr int kIdStatic = -1;
// Runs the answerer once the dialog's loop is under way.
constexpr UINT kAnswer = WM_APP + 2;

Win32DialogAnswerer& Answerer() {
    static Win32DialogAnswerer answerer;
    return answerer;
}

// Pixels per dialog unit: a quarter of the font's average character width
// across and an eighth of its height down, as Windows measures them.
struct DialogUnits {
    explicit DialogUnits(HFONT font) {
        const HDC dc = GetDC(nullptr);
        const HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SIZE letters{};
        const wchar_t alphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        GetTextExtentPoint32W(dc, alphabet, 52, &letters);
        SelectObject(dc, previous);
        ReleaseDC(nullptr, dc);
        baseX = (letters.cx / 26 + 1) / 2;
        baseY = metrics.tmHeight;
    }
    int X(int units) const { return units * baseX / 4; }
    int Y(int units) const { return units * baseY / 8; }
    int baseX;
    int baseY;
};

HBITMAP PictureOf(const char* const* xpm) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const auto picture = ReadXpm(xpm, HostRgb(GetRValue(face), GetGValue(face), GetBValue(face)));
    if (!picture) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture->width;
    info.bmiHeader.biHeight = -picture->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr)
        std::copy(picture->pixels.begin(), picture->pixels.end(),
                  static_cast<std::uint32_t*>(bits));
    return bitmap;
}

}  // namespace

void SetWin32DialogAnswerer(Win32DialogAnswerer answerer) { Answerer() = std::move(answerer); }

Win32Dialog::Win32Dialog(const DialogResource& resource, Win32Window* owner,
                         HostDialogEvents& events,
                         const std::function<const IconResource*(unsigned)>& findIcon)
    : m_owner(owner), m_events(events) {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{sizeof windowClass};
        windowClass.lpfnWndProc = &Win32Dialog::Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kDialogClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
    const int scale = TheWin32Host().Scale();
    // Points at 96 pixels an inch.
    m_font = CreateFontW(-MulDiv(resource.pointSize, 96, 72) * scale, 0, 0, 0, FW_NORMAL, FALSE,
                         FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                         WideFromUtf8(resource.fontFace).c_str());
    const DialogUnits units(m_font);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT outer{0, 0, units.X(resource.cx), units.Y(resource.cy)};
    AdjustWindowRectEx(&outer, style, FALSE, WS_EX_DLGMODALFRAME);
    m_size = {outer.right - outer.left, outer.bottom - outer.top};
    const std::wstring caption = WideFromUtf8(resource.caption);
    m_window = CreateWindowExW(WS_EX_DLGMODALFRAME, kDialogClass, caption.c_str(), style, 0, 0,
                               m_size.cx, m_size.cy, owner != nullptr ? owner->Handle() : nullptr,
                               nullptr, GetModuleHandleW(nullptr), this);
    {
        const HDC dc = GetDC(m_window);
        const HGDIOBJ previous = SelectObject(dc, m_font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &extent);
        SelectObject(dc, previous);
        ReleaseDC(m_window, dc);
        m_captionWidth = extent.cx;
    }
    for (std::size_t i = 0; i < resource.count; ++i) {
        const DialogItemResource& item = resource.items[i];
        const std::wstring text = WideFromUtf8(item.text);
        const wchar_t* controlClass = L"BUTTON";
        DWORD controlStyle = WS_CHILD | WS_VISIBLE;
        const wchar_t* shown = text.c_str();
        HBITMAP picture = nullptr;
        switch (item.kind) {
            case DialogItemKind::DefPushButton:
                controlStyle |= BS_DEFPUSHBUTTON;
                break;
            case DialogItemKind::PushButton:
                controlStyle |= BS_PUSHBUTTON;
                break;
            case DialogItemKind::AutoCheckBox:
                controlStyle |= BS_AUTOCHECKBOX;
                break;
            case DialogItemKind::Text:
                controlClass = L"STATIC";
                controlStyle |= SS_LEFT | SS_NOPREFIX;
                break;
            case DialogItemKind::Icon: {
                controlClass = L"STATIC";
                controlStyle |= SS_BITMAP | SS_CENTERIMAGE | SS_SUNKEN;
                shown = L"";
                unsigned id = 0;
                std::from_chars(item.text, item.text + std::strlen(item.text), id);
                if (const IconResource* icon = findIcon(id)) picture = PictureOf(icon->image);
                break;
            }
        }
        const HWND control =
            CreateWindowExW(0, controlClass, shown, controlStyle, units.X(item.x), units.Y(item.y),
                            units.X(item.cx), units.Y(item.cy), m_window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)),
                            GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        // Drawn as the demo's own time drew them, as its menus and bars are:
        // a black tick in a sunken square.
        SetWindowTheme(control, L"", L"");
        if (picture != nullptr) {
            SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
            m_pictures.push_back(picture);
        }
        SetWindowSubclass(control, &Win32Dialog::ControlProcedure, 0,
                          reinterpret_cast<DWORD_PTR>(this));
        if (item.id != kIdStatic) m_items[item.id] = control;
    }
}

Win32Dialog::~Win32Dialog() {
    for (const auto& [id, control] : m_items)
        RemoveWindowSubclass(control, &Win32Dialog::ControlProcedure, 0);
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
    DeleteObject(m_font);
    for (HBITMAP picture : m_pictures) DeleteObject(picture);
}

void Win32Dialog::Place() {
    const int scale = TheWin32Host().Scale();
    const RECT work = PrimaryWorkArea();
    const bool ownerShown = m_owner != nullptr && m_owner->IsShownNormally();
    const HostRect area =
        PlaceBox({m_size.cx / scale, m_size.cy / scale}, m_captionWidth / scale,
                 ownerShown ? std::optional(m_owner->OuterGeometry()) : std::nullopt,
                 {work.left / scale, work.top / scale, (work.right - work.left) / scale,
                  (work.bottom - work.top) / scale});
    SetWindowPos(m_window, nullptr, area.x * scale, area.y * scale, area.width * scale,
                 area.height * scale, SWP_NOZORDER | SWP_NOACTIVATE);
}

int Win32Dialog::RunModal() {
    const HWND owner = m_owner != nullptr ? m_owner->Handle() : nullptr;
    Place();
    if (owner != nullptr) EnableWindow(owner, FALSE);
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
    if (Answerer()) PostMessageW(m_window, kAnswer, 0, 0);
    m_running = true;
    MSG message;
    while (m_running && GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
        TheWin32Host().DeleteScheduledObjects();
    }
    if (message.message == WM_QUIT && m_running) PostQuitMessage(int(message.wParam));
    m_running = false;
    // As on Windows, the owner is active again once its modal dialog is gone.
    if (owner != nullptr) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    ShowWindow(m_window, SW_HIDE);
    TheWin32Host().RethrowHandlerFailure();
    return m_result;
}

void Win32Dialog::End(int result) {
    if (!m_running) return;
    m_result = result;
    m_running = false;
    PostMessageW(m_window, WM_NULL, 0, 0);
}

HWND Win32Dialog::CheckBox(int id) const {
    const auto found = m_items.find(id);
    if (found == m_items.end()) return nullptr;
    return (GetWindowLongPtrW(found->second, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX
               ? found->second
               : nullptr;
}

bool Win32Dialog::GetCheck(int id, bool& checked) const {
    const HWND box = CheckBox(id);
    if (box == nullptr) return false;
    checked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return true;
}

bool Win32Dialog::SetCheck(int id, bool checked) {
    const HWND box = CheckBox(id);
    if (box == nullptr) return false;
    SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    return true;
}

void Win32Dialog::SetFocus(int id) {
    const auto found = m_items.find(id);
    if (found != m_items.end()) ::SetFocus(found->second);
}

LRESULT CALLBACK Win32Dialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* own = reinterpret_cast<Win32Dialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (own == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCCREATE) own->m_window = window;
    LRESULT result = 0;
    TheWin32Host().Guard([&] { result = own->Message(message, wParam, lParam); });
    return result;
}

LRESULT CALLBACK Win32Dialog::ControlProcedure(HWND control, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* own = reinterpret_cast<Win32Dialog*>(data);
    if (IsKeyDownMessage(message)) {
        bool used = false;
        const int id = GetDlgCtrlID(control);
        TheWin32Host().Guard([&] {
            used = own->m_events.OnHostDialogKey(HostKeyFromMessage(wParam, lParam),
                                                 own->m_items.count(id) != 0 ? id : kIdStatic);
        });
        if (used) return 0;
    }
    // Buttons want Enter, Esc and Tab too, so that they reach the owner.
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    return DefSubclassProc(control, message, wParam, lParam);
}

LRESULT Win32Dialog::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsKeyDownMessage(message)) {
        m_events.OnHostDialogKey(HostKeyFromMessage(wParam, lParam), kIdStatic);
        return 0;
    }
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
                const int id = LOWORD(wParam);
                const HWND box = CheckBox(id);
                if (box == nullptr) m_events.OnHostButton(id);
            }
            return 0;
        case WM_CLOSE:
            m_events.OnHostClose();
            return 0;
        case WM_SYSCHAR:
        case WM_CHAR:
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
            break;
        case kAnswer:
            if (const auto& answer = Answerer()) answer(*this, m_events);
            return 0;
        case WM_CTLCOLORSTATIC:
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        default:
            break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}
