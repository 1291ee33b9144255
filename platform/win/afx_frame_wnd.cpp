#include "platform/win/afx_frame_wnd.h"

#include "platform/host/host.h"
#include "platform/win/afx_control_bar.h"
#include "platform/win/afx_win_app.h"
#include "platform/win/resource_strings.h"
#include "platform/win/user.h"

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style) {
    CREATESTRUCT cs = {style,         CW_USEDEFAULT, CW_USEDEFAULT,
                       CW_USEDEFAULT, CW_USEDEFAULT, LoadResourceString(resourceId)};
    if (!PreCreateWindow(cs)) {
        DestroyWindow();
        return FALSE;
    }
    Host().SetFrameButtons((cs.style & WS_SYSMENU) != 0, (cs.style & WS_MINIMIZEBOX) != 0,
                           (cs.style & WS_MAXIMIZEBOX) != 0);
    Host().SetSizingBorder((cs.style & WS_THICKFRAME) != 0);
    // No document is ever open, so the title is the name alone.
    Host().SetTitle(cs.lpszName);

    const MenuResource* menu = FindMenuResource(resourceId);
    m_menu = MenuBarMode(menu);
    if (menu != nullptr) {
        for (std::size_t p = 0; p < menu->count; ++p) {
            const PopupResource& popup = menu->popups[p];
            const int number = Host().AddMenuPopup(popup.text);
            // Items are enabled by their update handlers as the popup opens.
            for (std::size_t i = 0; i < popup.count; ++i) {
                const MenuItemResource& item = popup.items[i];
                if (item.id == ID_SEPARATOR) {
                    Host().AddMenuSeparator(number);
                    continue;
                }
                MakeCommand(item.id);
                Host().AddMenuItem(number, item.id, item.text);
            }
        }
    }
    m_accelerators = FindAcceleratorResource(resourceId);
    if (const IconResource* icon = FindIconResource(resourceId)) Host().SetIcon(icon->image);

    // The system's default size: three quarters of the screen each way.
    if (cs.cx == CW_USEDEFAULT || cs.cy == CW_USEDEFAULT) {
        const HostSize available = TheHost().AvailableScreenSize();
        cs.cx = available.width * 3 / 4;
        cs.cy = available.height * 3 / 4;
    }
    Host().Resize(cs.cx, cs.cy);
    if (cs.x != CW_USEDEFAULT && cs.y != CW_USEDEFAULT) Host().Move(cs.x, cs.y);

    if (OnCreate(&cs) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    return TranslateAccelerator(*msg);
}

BOOL CFrameWnd::TranslateAccelerator(const MSG& msg) {
    // A destroyed window has no accelerators to translate through.
    if (m_accelerators == nullptr || m_destroyed) return FALSE;
    const BYTE held = BYTE(((msg.modifiers & kModifierShift) != 0 ? FSHIFT : 0) |
                           ((msg.modifiers & kModifierControl) != 0 ? FCONTROL : 0) |
                           ((msg.modifiers & kModifierAlt) != 0 ? FALT : 0));
    for (std::size_t i = 0; i < m_accelerators->count; ++i) {
        const ACCEL& entry = m_accelerators->entries[i];
        if (entry.key != msg.wParam || (entry.fVirt & (FSHIFT | FCONTROL | FALT)) != held) continue;
        // As on Windows, a key whose command is a menu item runs nothing while
        // the mouse is captured or the item is disabled; the key is still used up.
        if (m_menu.HasCommand(entry.cmd) && (GetCapture() != nullptr || !UpdateCommand(entry.cmd)))
            return TRUE;
        OnCmdMsg(entry.cmd, nullptr);
        return TRUE;
    }
    return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, CCmdUI* update) {
    if (CWnd::OnCmdMsg(id, update)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, update);
}

bool CFrameWnd::UpdateCommand(UINT id) {
    CCmdUI update(id);
    const BOOL handled = OnCmdMsg(id, &update);
    const bool enabled = update.m_bEnableChanged ? update.m_bEnabled != 0 : handled != 0;
    if (m_commands.count(id) != 0) Host().SetCommandEnabled(id, enabled);
    return enabled;
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    for (UINT id : m_commands) UpdateCommand(id);
    for (CControlBar* bar : m_controlBars)
        if (bar->GetDlgCtrlID() == AFX_IDW_STATUS_BAR)
            static_cast<CStatusBar*>(bar)->UpdateIndicators(
                (TheHost().LockedKeys() & ~kLockScroll) | (m_bScrollLock ? kLockScroll : 0));
}

void CFrameWnd::MakeCommand(UINT id) { m_commands.insert(id); }

std::string CFrameWnd::GetMessageString(UINT id) const {
    const std::string text = LoadResourceString(id);
    return text.substr(0, text.find('\n'));
}

void CFrameWnd::OnHelpIndex() {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_INDEX);
}

BOOL CFrameWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
    const HostRect client = Host().Geometry();
    const HostMargins decorations = Decorations();
    *placement = {};
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->showCmd = SW_SHOWNORMAL;
    if (!Host().IsPlaced()) placement->flags = WPF_POSITIONUNKNOWN;
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    placement->rcNormalPosition = {client.x - decorations.left, client.y - decorations.top,
                                   client.Right() + decorations.right,
                                   client.Bottom() + decorations.bottom};
    return TRUE;
}

HostMargins CFrameWnd::Decorations() const {
    const HostMargins now = Host().Decorations();
    if (!now.IsNull()) m_seenDecorations = now;
    return m_seenDecorations;
}

BOOL CFrameWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
    // The placement is the outer rectangle; the client area lies inside the
    // decorations. Placing the client itself keeps the window where it was
    // even while the desktop has not yet put the decorations back.
    const RECT& outer = placement->rcNormalPosition;
    const HostMargins decorations = Decorations();
    const HostRect client = {outer.left + decorations.left, outer.top + decorations.top,
                             outer.right - outer.left - decorations.left - decorations.right,
                             outer.bottom - outer.top - decorations.top - decorations.bottom};
    if ((placement->flags & WPF_POSITIONUNKNOWN) == 0)
        Host().SetGeometry(client);
    else
        Host().Resize(client.width, client.height);
    // A host may drop the client's resize while the window is being shown,
    // so the size message is posted here whenever the client has not
    // reported its new size by the time it is handled.
    Host().Post([this] {
        const HostSize size = Host().ClientSize();
        if (size != m_reportedClientSize) OnClientResize(size.width, size.height);
    });
    return TRUE;
}

BOOL CFrameWnd::ShowWindow(int) {
    Host().Show();
    return TRUE;
}

LPARAM CFrameWnd::SendMessage(UINT message, WPARAM, LPARAM) {
    // The host asks the window as the close box does, through `OnClose`.
    if (message == WM_CLOSE) Host().Close();
    return 0;
}

void CFrameWnd::UpdateWindow() { Host().PaintClient(); }

BOOL CFrameWnd::DestroyWindow() {
    if (m_destroyed) return TRUE;
    m_destroyed = true;
    Host().Hide();
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    TheHost().DeleteLater([this] { delete this; });
    return TRUE;
}

void CFrameWnd::SetMessageText(UINT id) { SetMessageText(LoadResourceString(id).c_str()); }

void CFrameWnd::SetMessageText(const char* text) {
    for (CControlBar* bar : m_controlBars)
        if (bar->GetDlgCtrlID() == AFX_IDW_STATUS_BAR)
            static_cast<CStatusBar*>(bar)->SetPaneText(0, text);
}

void CFrameWnd::AddControlBar(CControlBar* bar) {
    m_controlBars.push_back(bar);
    RecalcLayout();
}

void CFrameWnd::RecalcLayout() {
    const HostSize client = Host().ClientSize();
    int top = 0;
    int bottom = client.height;
    for (CControlBar* bar : m_controlBars) {
        HostBar* hostBar = bar->Bar();
        if (hostBar == nullptr || !hostBar->IsVisible()) continue;
        const int height = hostBar->PreferredHeight();
        if (bar->GetBarStyle() & CBRS_BOTTOM) {
            bottom -= height;
            bar->SetBarGeometry({0, bottom, client.width, height});
        } else {
            bar->SetBarGeometry({0, top, client.width, height});
            top += height;
        }
    }
}

int CFrameWnd::OnCreate(CREATESTRUCT*) { return 0; }

void CFrameWnd::OnSize(UINT, int, int) { RecalcLayout(); }

BOOL CFrameWnd::OnEraseBkgnd(HDC) {
    // The window's background colour, the system's light grey.
    ClientImage().Fill(HostRgb(192, 192, 192));
    return TRUE;
}

void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::OnClientPaint() {
    HDC dc = GetDC(this);
    OnEraseBkgnd(dc);
    ReleaseDC(this, dc);
    OnPaint();
}

void CFrameWnd::OnClientResize(int width, int height) {
    m_reportedClientSize = {width, height};
    if (Host().IsMinimized())
        OnSize(SIZE_MINIMIZED, 0, 0);
    else
        OnSize(SIZE_RESTORED, width, height);
}

bool CFrameWnd::OnHostKeyDown(const HostKeyEvent& key) {
    // The desktop does not report Scroll Lock; as the keyboard's toggle
    // state, it changes with each press.
    if (key.virtualKey == VK_SCROLL) m_bScrollLock = !m_bScrollLock;
    MSG msg = MakeKeyMessage(this, key);
    // Without its menu bar (full screen) the window has no menu modes.
    const bool menuShown = !InDisplayMode();
    const HostMenuState before = m_menu.State();
    unsigned command = 0;
    // An open popup has every key, and a lit title Esc; other keys go to
    // the accelerators first, and a key they use ends the menu's mode.
    if (menuShown && m_menu.TakesKeyFirst(key)) {
        m_menu.KeyDown(key, command);
        FollowMenu(before, command);
        return true;
    }
    if (PreTranslateMessage(&msg)) {
        m_menu.End();
        FollowMenu(before, 0);
        return true;
    }
    if (menuShown && m_menu.KeyDown(key, command)) {
        FollowMenu(before, command);
        return true;
    }
    // What the system does with a system key nobody translated: Alt+F4 closes
    // the window, as the window manager would.
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4) {
        Host().Close();
        return true;
    }
    return false;
}

void CFrameWnd::OnHostKeyUp(const HostKeyEvent& key) {
    if (InDisplayMode()) return;
    const HostMenuState before = m_menu.State();
    m_menu.KeyUp(key);
    FollowMenu(before, 0);
}

bool CFrameWnd::OnHostCloseRequest() {
    // The window goes through `OnClose`, which decides; the host only asks.
    OnClose();
    return false;
}

void CFrameWnd::OnHostCommand(unsigned id) { OnCmdMsg(id, nullptr); }

void CFrameWnd::OnHostMenuTitle(int popup, bool pressed) {
    const HostMenuState before = m_menu.State();
    m_menu.TitlePointer(popup, pressed);
    FollowMenu(before, 0);
}

void CFrameWnd::OnHostMenuItem(int item, bool released) {
    const HostMenuState before = m_menu.State();
    const unsigned command = m_menu.ItemPointer(item, released);
    FollowMenu(before, command);
}

void CFrameWnd::OnHostMenuDismissed() {
    const HostMenuState before = m_menu.State();
    m_menu.End();
    FollowMenu(before, 0);
}

void CFrameWnd::OnHostActivation(bool active) {
    if (!active) OnHostMenuDismissed();
    NativeWindow::OnHostActivation(active);
}

void CFrameWnd::OnDisplayModeChange(bool on) {
    if (on) {
        for (CControlBar* bar : m_controlBars) {
            if (!bar->IsWindowVisible()) continue;
            m_barsHiddenForDisplayMode.push_back(bar);
            bar->Bar()->SetVisible(false);
        }
        return;
    }
    for (CControlBar* bar : m_barsHiddenForDisplayMode) bar->Bar()->SetVisible(true);
    m_barsHiddenForDisplayMode.clear();
}

void CFrameWnd::FollowMenu(const HostMenuState& before, unsigned command) {
    const HostMenuState now = m_menu.State();
    if (now != before) {
        // Items are enabled by their update handlers as their popup opens.
        if (now.open && (!before.open || before.title != now.title))
            for (UINT id : m_menu.PopupCommands(now.title))
                if (id != ID_SEPARATOR) UpdateCommand(id);
        Host().ShowMenu(now);
        if (now.open && now.item >= 0)
            SetMessageText(GetMessageString(m_menu.CommandAt(now.item)).c_str());
        else if (before.open)
            SetMessageText(AFX_IDS_IDLEMESSAGE);
    }
    if (command != 0 && UpdateCommand(command)) OnCmdMsg(command, nullptr);
}

void CFrameWnd::OnHostToolButtonPointer(unsigned id) {
    if (id == 0)
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    else
        SetMessageText(GetMessageString(id).c_str());
}
