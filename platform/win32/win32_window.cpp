/*
 * Puts a program window together from two Windows windows: a frame, which draws the menu bar and
 * receives keys, activation and posted calls, and a client inside it, which shows the picture.
 * Both window procedures find their object through the window's user data and run its handlers
 * under the host's Guard. The owner counts in desktop pixels; sizes and positions are multiplied
 * by the host's scale on the way to Windows and divided on the way back. A new client size resizes
 * the picture at once, but reaches the owner later by a posted message.
 */
#include "platform/win32/win32_window.h"

#include <algorithm>
#include <utility>

#include "platform/win32/bars.h"
#include "platform/win32/saver_support.h"
#include "platform/win32/win32_access.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_text.h"

namespace {

constexpr wchar_t kFrameClass[] = L"QuilWindow";
constexpr wchar_t kClientClass[] = L"QuilClient";
// Wakes the window for a posted call.
constexpr UINT kPostedCall = WM_APP + 1;
// Tells the owner the client's new size from the event pump, as a desktop
// whose window manager answers a resize later does: never from inside the
// owner's own call that resized it.
constexpr UINT kClientResized = WM_APP + 3;
// The icon's number among the programs' resources (resources/quil.rc.in).
constexpr int kIconResource = 1;

// The static initialiser runs once in the process, so the classes keep the procedures of the first
// call. Both must exist before the first CreateWindowExW.
void RegisterClasses(WNDPROC frame, WNDPROC client) {
    static const bool registered = [frame, client] {
        WNDCLASSEXW windowClass{sizeof windowClass};
        windowClass.lpfnWndProc = frame;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kFrameClass;
        RegisterClassExW(&windowClass);
        // From here the structure is reused for the client, which also asks for double clicks.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = client;
        // With a cursor in the class, Windows would put it back at mouse moves over the one the
        // program chose.
        windowClass.hCursor = nullptr;
        windowClass.lpszClassName = kClientClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

// The program's icon at size, from the pictures the build drew for every
// size (the programs' icon resource): Windows picks the nearest.
HICON ProgramIcon(int size) {
    // Loaded without LR_SHARED, so the caller owns the icon and must destroy it.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource),
                                         IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

}  // namespace

// With a place to lie in, the frame becomes a child of that window, otherwise a top-level window
// with its own border. `this` travels as the creation parameter, so that the procedures can store
// the object and its handle before CreateWindowExW returns: messages already arrive during
// creation.
Win32Window::Win32Window(HostWindowEvents& events)
    : m_events(events), m_place(WindowPlace()), m_menuBar(*this) {
    RegisterClasses(&Win32Window::FrameProcedure, &Win32Window::ClientProcedure);
    if (m_place != nullptr)
        m_window = CreateWindowExW(0, kFrameClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                   m_place, nullptr, GetModuleHandleW(nullptr), this);
    else
        m_window = CreateWindowExW(0, kFrameClass, L"", FrameStyle() | WS_CLIPCHILDREN,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), this);
    m_client = CreateWindowExW(0, kClientClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               0, 0, m_window, nullptr, GetModuleHandleW(nullptr), this);
    // The client was created 0 by 0 and gets its real size here.
    LayOut();
    TheWin32Host().AddWindow(this);
}

// The user data is cleared before DestroyWindow, so that the messages it sends go to the default
// procedure and not into an object being torn down. The client goes with its parent. The icons are
// destroyed last, when no window shows them any more.
Win32Window::~Win32Window() {
    TheWin32Host().RemoveWindow(this);
    SetWindowLongPtrW(m_client, GWLP_USERDATA, 0);
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    m_destroying = true;
    DestroyWindow(m_window);
    if (m_bigIcon != nullptr) DestroyIcon(m_bigIcon);
    if (m_smallIcon != nullptr) DestroyIcon(m_smallIcon);
}

int Win32Window::Scale() const { return TheWin32Host().Scale(); }

// A command that was never set counts as enabled; the map holds only those that were changed.
bool Win32Window::CommandEnabled(unsigned id) const {
    const auto found = m_enabled.find(id);
    return found == m_enabled.end() || found->second;
}

bool Win32Window::IsShownNormally() const {
    return IsWindowVisible(m_window) && !IsIconic(m_window) && !m_inDisplayMode;
}

HostRect Win32Window::OuterGeometry() const {
    RECT outer;
    GetWindowRect(m_window, &outer);
    const int scale = Scale();
    return {outer.left / scale, outer.top / scale, (outer.right - outer.left) / scale,
            (outer.bottom - outer.top) / scale};
}

DWORD Win32Window::FrameStyle() const {
    DWORD style = WS_OVERLAPPED | WS_CAPTION;
    if (m_systemMenu) style |= WS_SYSMENU;
    if (m_minimize) style |= WS_MINIMIZEBOX;
    if (m_maximize) style |= WS_MAXIMIZEBOX;
    if (m_sizingBorder) style |= WS_THICKFRAME;
    return style;
}

// Does nothing in the display mode or inside another window, where the frame has no border of its
// own. The setters' values stay in the members, and FrameStyle reads them the next time.
void Win32Window::ApplyFrameStyle() {
    if (m_inDisplayMode || m_place != nullptr) return;
    // These bits are the window's present state, not its style. Writing the style without them
    // would make Windows take a visible or minimized window for a hidden or normal one.
    const LONG_PTR kept = GetWindowLongPtrW(m_window, GWL_STYLE) &
                          (WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_CLIPCHILDREN);
    SetWindowLongPtrW(m_window, GWL_STYLE, LONG_PTR(FrameStyle()) | kept);
    // Windows keeps the old border until SWP_FRAMECHANGED makes it work the frame out anew;
    // nothing else about the window changes here.
    SetWindowPos(m_window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Win32Window::SetFrameButtons(bool systemMenu, bool minimize, bool maximize) {
    m_systemMenu = systemMenu;
    m_minimize = minimize;
    m_maximize = maximize;
    ApplyFrameStyle();
}

void Win32Window::SetSizingBorder(bool sizingBorder) {
    m_sizingBorder = sizingBorder;
    ApplyFrameStyle();
}

void Win32Window::SetTitle(const std::string& title) {
    SetWindowTextW(m_window, WideFromUtf8(title).c_str());
}

// Only whether xpm is null counts: null takes the icons away, anything else loads them from the
// resources.
void Win32Window::SetIcon(const char* const* xpm) {
    // The program has one icon, and the build drew it in every size.
    const HICON big = xpm != nullptr ? ProgramIcon(GetSystemMetrics(SM_CXICON)) : nullptr;
    const HICON small = xpm != nullptr ? ProgramIcon(GetSystemMetrics(SM_CXSMICON)) : nullptr;
    SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    // The old icons go only after the window has been given the new ones, so that it never holds a
    // destroyed handle.
    if (m_bigIcon != nullptr) DestroyIcon(m_bigIcon);
    if (m_smallIcon != nullptr) DestroyIcon(m_smallIcon);
    m_bigIcon = big;
    m_smallIcon = small;
}

int Win32Window::AddMenuPopup(const std::string& text) {
    const int popup = m_menuBar.AddPopup(text);
    // The bar's height may have changed with the new popup, and the client has to start below it.
    LayOut();
    return popup;
}

void Win32Window::AddMenuItem(int popup, unsigned id, const std::string& text) {
    m_menuBar.AddItem(popup, id, text);
}

void Win32Window::AddMenuSeparator(int popup) { m_menuBar.AddSeparator(popup); }

void Win32Window::ShowMenu(const HostMenuState& state) { m_menuBar.Show(state); }

void Win32Window::SetMenuBarVisible(bool visible) {
    m_menuBar.SetShown(visible);
    LayOut();
}

void Win32Window::SetCommandEnabled(unsigned id, bool enabled) {
    // Setting the state a command already has costs no repaint; enabling one that was never set
    // does not even add an entry.
    if (CommandEnabled(id) == enabled) return;
    m_enabled[id] = enabled;
    // The toolbar's buttons show it.
    RedrawWindow(m_client, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_NOERASE);
}

std::unique_ptr<HostToolBar> Win32Window::CreateToolBar() { return MakeToolBar(*this); }

std::unique_ptr<HostStatusBar> Win32Window::CreateStatusBar() { return MakeStatusBar(*this); }

// The inside of the frame in desktop pixels, with the menu bar's strip counted in. A client
// rectangle starts at 0, 0, so its right and bottom are the size, and the position has to be asked
// for separately.
HostRect Win32Window::Geometry() const {
    RECT client;
    GetClientRect(m_window, &client);
    POINT origin{0, 0};
    ClientToScreen(m_window, &origin);
    const int scale = Scale();
    return {origin.x / scale, origin.y / scale, client.right / scale, client.bottom / scale};
}

// Border widths as differences of the two rectangles, after scaling. At scale 2, an outer left
// edge at 200 and an inner one at 208 become 100 and 104, a margin of 4.
HostMargins Win32Window::Decorations() const {
    if (m_inDisplayMode) return {};
    const HostRect inner = Geometry();
    const HostRect outer = OuterGeometry();
    return {inner.x - outer.x, inner.y - outer.y, outer.Right() - inner.Right(),
            outer.Bottom() - inner.Bottom()};
}

// From an inside size in desktop pixels to the whole window in screen pixels: 320 by 200 at scale
// 2 is 640 by 400 plus the border. The FALSE says that there is no Windows menu, as the menu bar
// is drawn within the inside area.
SIZE Win32Window::OuterSize(int width, int height) const {
    const int scale = Scale();
    RECT rect{0, 0, width * scale, height * scale};
    AdjustWindowRectEx(&rect, DWORD(GetWindowLongPtrW(m_window, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(m_window, GWL_EXSTYLE)));
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// The area is the window's inside. AdjustWindowRectEx grows it outward by the border, so the
// corner passed on lies above and to the left of the one given.
void Win32Window::SetGeometry(const HostRect& area) {
    const int scale = Scale();
    RECT rect{area.x * scale, area.y * scale, area.Right() * scale, area.Bottom() * scale};
    AdjustWindowRectEx(&rect, DWORD(GetWindowLongPtrW(m_window, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(m_window, GWL_EXSTYLE)));
    m_placed = true;
    SetWindowPos(m_window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::Resize(int width, int height) {
    const SIZE outer = OuterSize(width, height);
    SetWindowPos(m_window, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Places the outer corner of the frame, unlike SetGeometry, which places its inside.
void Win32Window::Move(int x, int y) {
    m_placed = true;
    SetWindowPos(m_window, nullptr, x * Scale(), y * Scale(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Win32Window::IsMinimized() const { return IsIconic(m_window) != FALSE; }

void Win32Window::Minimize() { ShowWindow(m_window, SW_MINIMIZE); }

void Win32Window::Restore() {
    ShowWindow(m_window, SW_RESTORE);
    // SW_RESTORE brings back the window's former placement, so the display mode has to take the
    // screen again.
    if (m_inDisplayMode) FillScreen();
}

void Win32Window::Show() {
    m_placed = true;
    // Inside another window it is out of sight until the display mode.
    if (m_place == nullptr) ShowWindow(m_window, SW_SHOW);
}

void Win32Window::Hide() { ShowWindow(m_window, SW_HIDE); }

// Sent, not posted: the owner has been asked and the window hidden, if it agreed, when this
// returns. What the owner throws still waits for the pump.
void Win32Window::Close() { SendMessageW(m_window, WM_CLOSE, 0, 0); }

// Puts the client below the menu bar. Moving it sends WM_SIZE when its size changes, and that
// resizes the picture.
void Win32Window::LayOut() {
    RECT client;
    GetClientRect(m_window, &client);
    // A window lower than its menu bar leaves the client a height of 0, never a negative one.
    const int menu = std::min<int>(m_menuBar.Height(), client.bottom);
    MoveWindow(m_client, 0, menu, client.right, client.bottom - menu, TRUE);
    if (menu > 0) {
        RECT bar{0, 0, client.right, menu};
        InvalidateRect(m_window, &bar, FALSE);
    }
}

// Draws a part of the picture at once, without a paint message. Calls from within OnHostPaint are
// dropped, since both callers of that handler draw the picture themselves after it returns.
void Win32Window::RepaintClient(const HostRect& area) {
    if (m_painting || area.IsEmpty() || !IsWindowVisible(m_window)) return;
    const HDC dc = GetDC(m_client);
    DrawClientImage(dc, area);
    ReleaseDC(m_client, dc);
}

// Paints now instead of at the next WM_PAINT. The owner first brings the picture up to date, then
// it is drawn, and the child windows lying over it come last.
void Win32Window::PaintClient() {
    if (!IsWindowVisible(m_window)) return;
    m_painting = true;
    m_events.OnHostPaint();
    m_painting = false;
    const HDC dc = GetDC(m_client);
    RECT all;
    GetClientRect(m_client, &all);
    PaintClientArea(dc, all);
    ReleaseDC(m_client, dc);
    // The bars lie over the picture.
    RedrawWindow(m_client, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32Window::DrawClientImage(HDC dc, const HostRect& area) {
    if (m_inDisplayMode) return;
    DrawPicture(dc, m_clientImage, area, Scale());
}

void Win32Window::PaintClientArea(HDC dc, const RECT& area) {
    if (!m_inDisplayMode) {
        const int scale = Scale();
        // Turns screen pixels into whole desktop pixels that cover them. The size is rounded up,
        // and the extra 1 makes up for a start in the middle of a desktop pixel. At scale 3,
        // screen columns 2 and 3 belong to desktop columns 0 and 1: the left edge gives 0 and the
        // width 1 + 1 = 2, where 1 would lose the second column.
        DrawClientImage(dc, {area.left / scale, area.top / scale,
                             (area.right - area.left + scale - 1) / scale + 1,
                             (area.bottom - area.top + scale - 1) / scale + 1});
        return;
    }
    RECT all;
    GetClientRect(m_client, &all);
    const PageScale scale = m_pagePainter.Place(all.right, all.bottom, m_displayPage);
    // Black around the picture.
    const int saved = SaveDC(dc);
    // Cutting the picture's place out of the clip region keeps the black off it, so it does not
    // flicker. RestoreDC lifts the cut again, or the page below could not be painted.
    ExcludeClipRect(dc, scale.x, scale.y, scale.x + scale.width, scale.y + scale.height);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RestoreDC(dc, saved);
    m_pagePainter.Paint(dc, m_displayPage, scale);
}

bool Win32Window::IsActive() const { return GetActiveWindow() == m_window; }

// WM_SETCURSOR applies the choice only when the mouse moves next, so a pointer already over the
// client is changed here at once. Every cursor but Blank is the arrow.
void Win32Window::SetCursor(HostCursor cursor) {
    m_cursor = cursor;
    m_ownCursor = true;
    POINT pointer;
    GetCursorPos(&pointer);
    if (WindowFromPoint(pointer) == m_client)
        ::SetCursor(cursor == HostCursor::Blank ? nullptr : LoadCursorW(nullptr, IDC_ARROW));
}

// From now on WM_SETCURSOR goes to the default procedure again.
void Win32Window::UnsetCursor() { m_ownCursor = false; }

// Queues the call and posts one message for it. The pump runs it later, never within Post itself,
// and calls keep their order.
void Win32Window::Post(std::function<void()> call) {
    m_posted.push_back(std::move(call));
    PostMessageW(m_window, kPostedCall, 0, 0);
}

// Runs one call for each message, so that other messages get their turn between two calls.
void Win32Window::RunPosted() {
    if (m_posted.empty()) return;
    // Taken off the queue before it runs: the call may post others, and if it throws it must not
    // run a second time.
    std::function<void()> call = std::move(m_posted.front());
    m_posted.pop_front();
    call();
}

// The owner is offered the key first. Each path ends in true, and FrameMessage answers 0 whatever
// the result, so the default procedure never sees a key and cannot act on Alt or F10.
bool Win32Window::OfferKey(UINT message, WPARAM wParam, LPARAM lParam) {
    const HostKeyEvent key = HostKeyFromMessage(wParam, lParam);
    if (!IsKeyDownMessage(message)) {
        m_events.OnHostKeyUp(key);
        return true;
    }
    if (m_events.OnHostKeyDown(key)) return true;
    // What the owner leaves, the desktop's own window keys keep: Alt+F4
    // closes (through OnHostCloseRequest). Menu mode is never entered.
    if (key.virtualKey == VK_F4 && key.modifiers == kHostAlt) {
        Close();
        return true;
    }
    return true;
}

// Ties the window to its object at WM_NCCREATE, using the pointer given to CreateWindowExW.
// Messages before that, and those after the destructor has cleared the user data, find no object
// and get the default treatment. When a handler throws, the answer to Windows is 0.
LRESULT CALLBACK Win32Window::FrameProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created =
            static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        created->m_window = window;
    }
    auto* own = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (own == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    TheWin32Host().Guard([&] { result = own->FrameMessage(message, wParam, lParam); });
    return result;
}

// Works as FrameProcedure does, but stores the client's handle.
LRESULT CALLBACK Win32Window::ClientProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created =
            static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        created->m_client = window;
    }
    auto* own = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (own == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    TheWin32Host().Guard([&] { result = own->ClientMessage(message, wParam, lParam); });
    return result;
}

// Screen saver messages are looked at first, then keys, then the rest. Messages that break out of
// the switch go on to the default procedure, among them WM_NCCREATE, which has to be answered
// there for the creation to succeed.
LRESULT Win32Window::FrameMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (EndsScreenSaver(message, lParam)) return 0;
    if (IsKeyMessage(message)) {
        OfferKey(message, wParam, lParam);
        return 0;
    }
    switch (message) {
        case WM_SYSCHAR:
        case WM_CHAR:
            return 0;
        // Windows uses the low four bits of wParam itself, so they are masked off before
        // comparing.
        case WM_SYSCOMMAND:
            // The keyboard's way into Windows' menu mode stays shut.
            if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
            break;
        case WM_SIZE:
            LayOut();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(m_window, &paint);
            RECT client;
            GetClientRect(m_window, &client);
            m_menuBar.Paint(dc, client.right);
            EndPaint(m_window, &paint);
            return 0;
        }
        // Claims that the background is erased, so that Windows does not clear it before each
        // paint and make the bar flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE: {
            m_menuBar.Pointer(message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            // A request for WM_MOUSELEAVE serves for one leave only, so it is made again at each
            // move.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_window, 0};
            TrackMouseEvent(&track);
            return 0;
        }
        case WM_MOUSELEAVE:
            m_menuBar.PointerLeft();
            return 0;
        case WM_SETFOCUS:
            return 0;
        case WM_ACTIVATE: {
            const bool active = LOWORD(wParam) != WA_INACTIVE;
            // An open menu closes before the owner hears that the window is no longer active.
            if (!active) m_events.OnHostMenuDismissed();
            TheWin32Host().SetActivationPartner(reinterpret_cast<HWND>(lParam));
            m_events.OnHostActivation(active);
            TheWin32Host().SetActivationPartner(std::nullopt);
            return 0;
        }
        // The default procedure would destroy the window while this object still holds its handle.
        // An agreed close therefore only hides it, and the destructor destroys it.
        case WM_CLOSE:
            if (m_events.OnHostCloseRequest()) Hide();
            return 0;
        case kPostedCall:
            RunPosted();
            return 0;
        case WM_TIMER:
            WatchPlace();
            return 0;
        case WM_DESTROY:
            // The window it lay inside went, and took it along.
            if (m_place != nullptr && !m_destroying) PlaceGone();
            return 0;
        case kClientResized:
            // Cleared before the call, so that a resize made by the owner within it posts a new
            // message. The size is read now, not when the message was posted: several resizes in
            // between become one report of the last.
            m_resizePending = false;
            m_events.OnHostResize(m_clientImage.width, m_clientImage.height);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

LRESULT Win32Window::ClientMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (EndsScreenSaver(message, lParam)) return 0;
    switch (message) {
        // The size is rounded down to desktop pixels: 641 screen pixels at scale 2 make 320. A
        // change too small to alter that number is not reported.
        case WM_SIZE: {
            const int scale = Scale();
            const int width = LOWORD(lParam) / scale, height = HIWORD(lParam) / scale;
            if (width == m_clientImage.width && height == m_clientImage.height) return 0;
            m_clientImage.Resize(width, height);
            // One message at a time is enough, since it reports the size found on its arrival.
            if (!m_resizePending) PostMessageW(m_window, kClientResized, 0, 0);
            m_resizePending = true;
            return 0;
        }
        // The owner draws into the picture first, and only then is the part that Windows asks for
        // copied to the screen. BeginPaint and EndPaint also mark that part as valid; without them
        // Windows would keep sending WM_PAINT.
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(m_client, &paint);
            m_painting = true;
            m_events.OnHostPaint();
            m_painting = false;
            PaintClientArea(dc, paint.rcPaint);
            EndPaint(m_client, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        // Sent as the mouse moves. TRUE ends the handling, so that no default cursor replaces the
        // one just set.
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT && m_ownCursor) {
                ::SetCursor(m_cursor == HostCursor::Blank ? nullptr
                                                          : LoadCursorW(nullptr, IDC_ARROW));
                return TRUE;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // A press outside the menu bar and its popup.
            m_events.OnHostMenuDismissed();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(m_client, message, wParam, lParam);
}

// Posts a key press and its release to the frame, where they pass through the pump and OfferKey
// like typed keys. The window must be a Win32Window, as the cast does not check it.
void PostKeyStroke(HostWindow& window, unsigned virtualKey, unsigned modifiers) {
    const HWND target = static_cast<Win32Window&>(window).Handle();
    // With Alt, as the keyboard sends it: a system key with bit 29 set.
    const bool alt = (modifiers & kHostAlt) != 0;
    // The low bits hold a repeat count of 1. The release also sets bits 30 and 31, for a key that
    // was down and is now let go. With Alt this makes 0x20000001 for the press and 0xE0000001 for
    // the release, without it 1 and 0xC0000001.
    const LPARAM flags = alt ? LPARAM(1) << 29 : 0;
    PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, flags | 1);
    PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, flags | 1 | (LPARAM(3) << 30));
}
