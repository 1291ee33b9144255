/*
 * Builds a dialog from a layout as real Windows controls, runs it modally and reports to its owner
 * what the viewer does. The constructor makes the window and controls, and RunModal shows them and
 * pumps messages until End is called. Procedure and ControlProcedure catch messages of the dialog
 * and its controls and turn keys, clicks and closing into HostDialogEvents calls. The controls
 * decide nothing themselves: the owner answers with SetCheck, SetFocus and End. Callbacks into the
 * owner run inside the host's Guard, and RunModal asks for a handler's failure once the dialog is
 * hidden.
 */
#include "platform/win32/win32_dialog.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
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
// Controls with this id are left out of m_items, so any number may share it and no lookup finds
// them. It also equals the starting m_focus, which therefore matches no control.
constexpr int kIdStatic = -1;
// Runs the answerer once the dialog's loop is under way.
constexpr UINT kAnswer = WM_APP + 2;

Win32DialogAnswerer& Answerer() {
    static Win32DialogAnswerer answerer;
    return answerer;
}

// Makes a bitmap of an XPM picture, with the button face colour handed to the reader. Null when
// the picture cannot be read or the bitmap cannot be made; otherwise the caller has to delete it.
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
    // One straight copy is enough: rows of 32-bit pixels have no padding, and the negative height
    // puts the top row first. The memory behind bits belongs to the bitmap.
    if (bitmap != nullptr)
        std::copy(picture->pixels.begin(), picture->pixels.end(),
                  static_cast<std::uint32_t*>(bits));
    return bitmap;
}

}  // namespace

void SetWin32DialogAnswerer(Win32DialogAnswerer answerer) { Answerer() = std::move(answerer); }

Win32Dialog::Win32Dialog(const HostDialogLayout& layout, Win32Window* owner,
                         HostDialogEvents& events)
    : m_owner(owner), m_events(events) {
    // The static makes the registration run once, with the first dialog; later ones use the same
    // class.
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
    m_font = CreateFontW(-layout.font.pixelSize * scale, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, WideFromUtf8(layout.font.face).c_str());
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // The layout gives the client area, and the frame and caption are added around it. The left
    // and top edges become negative, so the outer size is taken as a difference.
    RECT outer{0, 0, layout.size.width * scale, layout.size.height * scale};
    AdjustWindowRectEx(&outer, style, FALSE, WS_EX_DLGMODALFRAME);
    m_size = {outer.right - outer.left, outer.bottom - outer.top};
    const std::wstring caption = WideFromUtf8(layout.caption);
    // Passes this along for Procedure to store at WM_NCCREATE, because messages arrive before this
    // call returns. The position is left at 0, 0 until Place sets it.
    m_window = CreateWindowExW(WS_EX_DLGMODALFRAME, kDialogClass, caption.c_str(), style, 0, 0,
                               m_size.cx, m_size.cy, owner != nullptr ? owner->Handle() : nullptr,
                               nullptr, GetModuleHandleW(nullptr), this);
    {
        // The caption's width is measured in the dialog's own font, for Place to hand to PlaceBox.
        // The earlier font is selected back before the DC is released.
        const HDC dc = GetDC(m_window);
        const HGDIOBJ previous = SelectObject(dc, m_font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &extent);
        SelectObject(dc, previous);
        ReleaseDC(m_window, dc);
        m_captionWidth = extent.cx;
    }
    for (const HostDialogControl& item : layout.controls) {
        const std::wstring text = WideFromUtf8(item.text);
        const wchar_t* controlClass = L"BUTTON";
        DWORD controlStyle = WS_CHILD | WS_VISIBLE;
        const wchar_t* shown = text.c_str();
        HBITMAP picture = nullptr;
        switch (item.kind) {
            case DialogItemKind::DefPushButton:
            case DialogItemKind::PushButton:
                // Which button is the default is the owner's to say (SetFocus).
                controlStyle |= BS_PUSHBUTTON;
                break;
            case DialogItemKind::AutoCheckBox:
                // A check box that does not tick itself: the owner ticks it.
                controlStyle |= BS_CHECKBOX;
                break;
            case DialogItemKind::Text:
                controlClass = L"STATIC";
                controlStyle |= SS_LEFT | SS_NOPREFIX;
                break;
            case DialogItemKind::Icon:
                controlClass = L"STATIC";
                controlStyle |= SS_BITMAP | SS_CENTERIMAGE | SS_SUNKEN;
                // For a bitmap label Windows takes the window text as the name of a resource, so
                // the text is left empty and the picture is set by message below.
                shown = L"";
                if (item.icon != nullptr) picture = PictureOf(item.icon);
                break;
        }
        const HWND control =
            CreateWindowExW(0, controlClass, shown, controlStyle, item.area.x * scale,
                            item.area.y * scale, item.area.width * scale, item.area.height * scale,
                            m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)),
                            GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        // Drawn as the demo's own time drew them, as its menus and bars are:
        // a black tick in a sunken square.
        SetWindowTheme(control, L"", L"");
        if (picture != nullptr) {
            SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
            // The control only shows the bitmap. The dialog still owns it and deletes it in the
            // destructor.
            m_pictures.push_back(picture);
        }
        // Each control gets a bare pointer to this dialog, so the subclass has to come off before
        // the object goes.
        SetWindowSubclass(control, &Win32Dialog::ControlProcedure, 0,
                          reinterpret_cast<DWORD_PTR>(this));
        m_controls.push_back(control);
        if (item.id != kIdStatic) m_items[item.id] = control;
    }
    // The focus is drawn whenever a control has it, not only after a key
    // has asked Windows to show it.
    SendMessageW(m_window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

// The order matters. Subclasses and the stored pointer go first, so that messages sent while the
// window is destroyed no longer reach this object. DestroyWindow takes the child controls with it,
// and only then are the font and pictures they used deleted.
Win32Dialog::~Win32Dialog() {
    for (HWND control : m_controls)
        RemoveWindowSubclass(control, &Win32Dialog::ControlProcedure, 0);
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
    DeleteObject(m_font);
    for (HBITMAP picture : m_pictures) DeleteObject(picture);
}

// Works out the position in layout pixels: what goes into PlaceBox from here is divided by the
// scale and its answer is multiplied back. A work area 1920 wide at scale 2 is passed as 960. An
// owner that is not shown normally is left out of the placing.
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
    // Disabling the owner is what makes the dialog modal: the loop below also dispatches the
    // owner's messages, but mouse and keyboard input no longer reach it.
    if (owner != nullptr) EnableWindow(owner, FALSE);
    ShowWindow(m_window, SW_SHOW);
    // Again once shown: a window manager may keep a window it maps whole on
    // the screen, but moves a shown one where it is asked.
    Place();
    SetForegroundWindow(m_window);
    ShowFocus();
    // Posted, not called, so that the answerer runs from inside the loop. Before m_running is set,
    // an End from it would be ignored.
    if (Answerer()) PostMessageW(m_window, kAnswer, 0, 0);
    m_running = true;
    MSG message;
    // There is no TranslateMessage, so this loop makes no character messages out of key presses.
    while (m_running && GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
        // Runs between messages, when the handler just dispatched has returned.
        TheWin32Host().DeleteScheduledObjects();
    }
    // This inner loop has taken the WM_QUIT, so it is posted again for the loop outside. m_running
    // still being true tells this case from an ordinary End.
    if (message.message == WM_QUIT && m_running) PostQuitMessage(int(message.wParam));
    m_running = false;
    // As on Windows, the owner is active again once its modal dialog is gone.
    if (owner != nullptr) {
        // Enabled before the dialog is hidden: with the owner still disabled, Windows could
        // activate some other program's window instead.
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    ShowWindow(m_window, SW_HIDE);
    // Comes after the owner is enabled and the dialog hidden, so a failure thrown from here leaves
    // neither undone.
    TheWin32Host().RethrowHandlerFailure();
    // The value given to End. When WM_QUIT ended the first run instead, it is still 0.
    return m_result;
}

// Only notes the result and stops the loop; the window stays until RunModal hides it. The first
// call counts, as later ones find m_running false. The empty message wakes GetMessageW should it
// be waiting, since the flag alone would go unseen until something else arrived.
void Win32Dialog::End(int result) {
    if (!m_running) return;
    m_result = result;
    m_running = false;
    PostMessageW(m_window, WM_NULL, 0, 0);
}

bool Win32Dialog::IsCheckBox(HWND control) const {
    // The low style bits hold one type number and not separate flags, so the masked value is
    // compared whole.
    return (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_CHECKBOX;
}

void Win32Dialog::SetCheck(int id, bool checked) {
    const auto found = m_items.find(id);
    // An unknown id, or one that is not a check box, is ignored.
    if (found == m_items.end() || !IsCheckBox(found->second)) return;
    SendMessageW(found->second, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Notes both ids and redraws the buttons so that the one with the id defaultButton has the default
// frame. This is looks only: Enter goes to the owner like other keys, and the owner must act on
// it.
void Win32Dialog::SetFocus(int id, int defaultButton) {
    m_focus = id;
    m_default = defaultButton;
    for (const auto& [controlId, control] : m_items) {
        const LONG_PTR kind = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
        if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON) continue;
        SendMessageW(control, BM_SETSTYLE,
                     controlId == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
    ShowFocus();
}

void Win32Dialog::ShowFocus() {
    // With no such control the dialog window itself takes the focus, and keys then arrive in
    // Message instead of ControlProcedure.
    const auto found = m_items.find(m_focus);
    ::SetFocus(found != m_items.end() ? found->second : m_window);
}

LRESULT CALLBACK Win32Dialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* own = reinterpret_cast<Win32Dialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that come before WM_NCCREATE, or after the destructor has cleared the pointer, find
    // no object and get the default treatment.
    if (own == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    // Set here because CreateWindowExW has not returned yet, while Message already needs the
    // handle for DefWindowProcW.
    if (message == WM_NCCREATE) own->m_window = window;
    LRESULT result = 0;
    // A C++ exception must not travel through the Windows code that called this procedure. If the
    // handler does not finish, the result stays 0.
    TheWin32Host().Guard([&] { result = own->Message(message, wParam, lParam); });
    return result;
}

LRESULT CALLBACK Win32Dialog::ControlProcedure(HWND control, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* own = reinterpret_cast<Win32Dialog*>(data);
    // No control acts on a key: every key goes to the owner.
    if (IsKeyMessage(message) || message == WM_CHAR || message == WM_SYSCHAR) {
        // Only presses are reported. Releases and characters are dropped as well, so a button
        // never sees the space bar that would click it.
        if (IsKeyDownMessage(message))
            TheWin32Host().Guard(
                [&] { own->m_events.OnHostDialogKey(HostKeyFromMessage(wParam, lParam)); });
        return 0;
    }
    const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
    // A button takes the focus when pressed; the focus stays where the
    // owner put it (a click it was told of has moved it there already).
    if (message == WM_LBUTTONUP && own->m_running) own->ShowFocus();
    return result;
}

LRESULT Win32Dialog::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsKeyMessage(message)) {
        if (IsKeyDownMessage(message)) m_events.OnHostDialogKey(HostKeyFromMessage(wParam, lParam));
        return 0;
    }
    switch (message) {
        case WM_COMMAND:
            // A control's notification carries its window handle in lParam; 0 there means a menu
            // or an accelerator.
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0) m_events.OnHostClick(LOWORD(wParam));
            return 0;
        case WM_CLOSE:
            // Whether to close is the owner's choice. Returning without DefWindowProcW keeps the
            // window from being destroyed while RunModal still uses it.
            m_events.OnHostClose();
            return 0;
        case WM_SETFOCUS:
            // Activated again: the focus goes back where the owner put it.
            ShowFocus();
            return 0;
        case WM_SYSCHAR:
        case WM_CHAR:
            return 0;
        case WM_SYSCOMMAND:
            // Stops Alt and F10 from entering the system menu's keyboard mode. Windows uses the
            // low four bits of wParam itself, so they are masked off before the comparison.
            if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
            break;
        case kAnswer:
            // The answerer may have been taken away since the message was posted; then nothing
            // happens.
            if (const auto& answer = Answerer()) answer(m_events);
            return 0;
        case WM_CTLCOLORSTATIC:
            // Labels are painted in the dialog's own face colour, with no box behind the letters.
            // The returned brush belongs to the system and is not to be deleted.
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        default:
            break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}
