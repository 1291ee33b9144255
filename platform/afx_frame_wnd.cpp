/*
 * Implements an application's frame window on Qt, with menus, accelerators, control bars and saved
 * placement. LoadFrame builds everything from the resources of one id and then calls OnCreate.
 * Menu items, toolbar buttons and accelerator keys all end in OnCmdMsg, which tries the window and
 * then the application; given a CCmdUI, the same route asks whether a command is enabled. Control
 * bars register themselves and are stacked again whenever the client area or a bar changes.
 * Closing runs through OnClose to DestroyWindow, which hides the window and leaves its deletion to
 * the event loop.
 */
#include "platform/afx_frame_wnd.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStatusTipEvent>
#include <QWindow>
#include <algorithm>

#include "platform/afx_control_bar.h"
#include "platform/afx_win_app.h"
#include "platform/resource_strings.h"
#include "platform/user.h"

namespace {

// X11 reports the lock keys among the modifiers of each key event.
constexpr quint32 kX11LockMask = 0x02;
// Mod2, the modifier that by convention carries Num Lock.
constexpr quint32 kX11NumLockMask = 0x10;

// On platforms other than X11 this reports no locks, so the status bar's lock panes stay blank
// there.
UINT LockedKeysOf(const QKeyEvent& event) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return 0;
    const quint32 state = event.nativeModifiers();
    return ((state & kX11LockMask) != 0 ? kLockCaps : 0) |
           ((state & kX11NumLockMask) != 0 ? kLockNum : 0);
}

}  // namespace

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

// On FALSE the window has already gone through DestroyWindow and will be deleted by the event
// loop, so the caller must not delete it or go on using it.
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style) {
    CREATESTRUCT cs = {style,         CW_USEDEFAULT, CW_USEDEFAULT,
                       CW_USEDEFAULT, CW_USEDEFAULT, LoadResourceString(resourceId)};
    // Runs before anything is read from cs, so an override can change the style, title, size or
    // position.
    if (!PreCreateWindow(cs)) {
        DestroyWindow();
        return FALSE;
    }
    // The customize hint switches off Qt's default buttons, so only those the style asks for
    // appear.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (cs.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (cs.style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (cs.style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    // No document is ever open, so the title is the name alone.
    setWindowTitle(QString::fromStdString(cs.lpszName));

    if (const MenuResource* menu = FindMenuResource(resourceId)) {
        for (std::size_t p = 0; p < menu->count; ++p) {
            const PopupResource& popup = menu->popups[p];
            QMenu* qmenu = menuBar()->addMenu(QString::fromLatin1(popup.text));
            std::vector<UINT> ids;
            for (std::size_t i = 0; i < popup.count; ++i) {
                const MenuItemResource& item = popup.items[i];
                if (item.id == ID_SEPARATOR) {
                    qmenu->addSeparator();
                    continue;
                }
                QAction* action = CommandAction(item.id);
                action->setText(QString::fromLatin1(item.text));
                qmenu->addAction(action);
                ids.push_back(item.id);
                // Remembered because accelerators treat menu commands differently from other
                // commands.
                m_menuCommands.push_back(item.id);
            }
            // Items are enabled by their update handlers as the popup opens.
            connect(qmenu, &QMenu::aboutToShow, this, [this, ids] {
                for (UINT id : ids) UpdateCommand(id);
            });
            connect(qmenu, &QMenu::aboutToHide, this,
                    [this] { SetMessageText(AFX_IDS_IDLEMESSAGE); });
        }
    }
    m_accelerators = FindAcceleratorResource(resourceId);
    if (const IconResource* icon = FindIconResource(resourceId))
        setWindowIcon(QIcon(QPixmap(icon->image)));

    // The system's default size: three quarters of the screen each way.
    if (cs.cx == CW_USEDEFAULT || cs.cy == CW_USEDEFAULT) {
        // If either dimension is the default, both are replaced: an available area of 1920 x 1040
        // gives 1440 x 780.
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        cs.cx = available.width() * 3 / 4;
        cs.cy = available.height() * 3 / 4;
    }
    resize(cs.cx, cs.cy);
    // With a default coordinate the desktop chooses the position.
    if (cs.x != CW_USEDEFAULT && cs.y != CW_USEDEFAULT) move(cs.x, cs.y);

    // Called once the menus and the size are in place, so that bars created here are laid out
    // against them; -1 abandons the window.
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
        // The modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
        // Other bits of fVirt are masked out, and the first matching entry wins.
        if (entry.key != msg.wParam || (entry.fVirt & (FSHIFT | FCONTROL | FALT)) != held) continue;
        // As on Windows, a key whose command is a menu item runs nothing while
        // the mouse is captured or the item is disabled; the key is still used up.
        if (IsMenuCommand(entry.cmd) && (GetCapture() != nullptr || !UpdateCommand(entry.cmd)))
            return TRUE;
        // The key counts as used even when nothing handles the command, so it goes no further.
        OnCmdMsg(entry.cmd, nullptr);
        return TRUE;
    }
    return FALSE;
}

// With update null this runs the command; otherwise it only asks for its state. The application is
// tried only when the window does not handle the id.
BOOL CFrameWnd::OnCmdMsg(UINT id, CCmdUI* update) {
    if (CWnd::OnCmdMsg(id, update)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, update);
}

bool CFrameWnd::UpdateCommand(UINT id) {
    CCmdUI update(id);
    const BOOL handled = OnCmdMsg(id, &update);
    // A handler that set the state decides; otherwise the command is enabled exactly when
    // something handled the query. A command nobody handles is therefore greyed out. The answer is
    // returned even for an id without an action, which accelerators rely on.
    const bool enabled = update.m_bEnableChanged ? update.m_bEnabled != 0 : handled != 0;
    if (const auto found = m_actions.find(id); found != m_actions.end())
        found->second->setEnabled(enabled);
    return enabled;
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    for (const auto& [id, action] : m_actions) UpdateCommand(id);
    // The cast goes by the id alone, so only a CStatusBar may carry AFX_IDW_STATUS_BAR.
    for (CControlBar* bar : m_controlBars)
        if (bar->GetDlgCtrlID() == AFX_IDW_STATUS_BAR)
            static_cast<CStatusBar*>(bar)->UpdateIndicators(m_lockedKeys);
}

// Creates the action on first request and returns the same one afterwards, so a menu item and a
// toolbar button for one id share their enabled state. The text is left to the menu code and the
// icon to the toolbar.
QAction* CFrameWnd::CommandAction(UINT id) {
    if (const auto found = m_actions.find(id); found != m_actions.end()) return found->second;
    auto* action = new QAction(this);
    // The status-line prompt is the string of the same id.
    action->setStatusTip(QString::fromLatin1(LoadResourceString(id).c_str()));
    // The toolbar sets an icon on the shared action, which would otherwise show up beside the menu
    // item.
    action->setIconVisibleInMenu(false);
    connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id, nullptr); });
    m_actions.emplace(id, action);
    return action;
}

bool CFrameWnd::IsMenuCommand(UINT id) const {
    return std::find(m_menuCommands.begin(), m_menuCommands.end(), id) != m_menuCommands.end();
}

void CFrameWnd::OnHelpIndex() {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_INDEX);
}

// Reports the outer rectangle, the client area plus its decorations, so that SetWindowPlacement
// can take it back unchanged.
BOOL CFrameWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
    const QRect outer = geometry() + Decorations();
    *placement = {};
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->showCmd = SW_SHOWNORMAL;
    // While the window is not on screen its position is not reliable; the flag makes
    // SetWindowPlacement restore the size alone.
    if (windowHandle() == nullptr || !windowHandle()->isExposed())
        placement->flags = WPF_POSITIONUNKNOWN;
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    placement->rcNormalPosition = {outer.left(), outer.top(), outer.left() + outer.width(),
                                   outer.top() + outer.height()};
    return TRUE;
}

// A window without its frame measures zero on all sides, so the last nonzero margins are kept and
// returned instead. A border of 4 and a title bar of 30 give left 4, top 30, right 4, bottom 4.
QMargins CFrameWnd::Decorations() const {
    const QRect outer = frameGeometry();
    const QRect client = geometry();
    const QMargins now(client.left() - outer.left(), client.top() - outer.top(),
                       outer.right() - client.right(), outer.bottom() - client.bottom());
    if (!now.isNull()) m_seenDecorations = now;
    return m_seenDecorations;
}

BOOL CFrameWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
    // The placement is the outer rectangle; the client area lies inside the
    // decorations. Placing the client itself keeps the window where it was
    // even while the desktop has not yet put the decorations back.
    const RECT& outer = placement->rcNormalPosition;
    // With those margins, an outer rectangle from (100, 100) to (508, 434) gives a client at (104,
    // 130) of 400 x 300.
    const QRect client =
        QRect(outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top) -
        Decorations();
    if ((placement->flags & WPF_POSITIONUNKNOWN) == 0)
        setGeometry(client);
    else
        resize(client.size());
    // Qt drops the client's resize event while the window is being shown, so
    // the size message is posted here whenever the client has not reported
    // its new size by the time it is handled.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (Client()->size() != m_reportedClientSize)
                OnClientResize(Client()->width(), Client()->height());
        },
        Qt::QueuedConnection);
    return TRUE;
}

BOOL CFrameWnd::ShowWindow(int) {
    show();
    return TRUE;
}

// Paints at once instead of waiting for the next pass of the event loop.
void CFrameWnd::UpdateWindow() { Client()->repaint(); }

BOOL CFrameWnd::DestroyWindow() {
    // Makes repeated calls harmless, such as a second close before the event loop has deleted the
    // window.
    if (m_destroyed) return TRUE;
    m_destroyed = true;
    hide();
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        // Cleared so that the application no longer points at a window about to be deleted. Only
        // the loss of the main window ends the message loop.
        app->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    // The call often comes from one of this window's own event handlers, which must still return
    // into a living object. The window must therefore be allocated with new.
    deleteLater();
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

// Top bars stack downwards and bottom bars upwards, in the order they were added. In a client 600
// pixels high, a toolbar of 30 takes rows 0 to 29 and a status bar of 20 starts at 580. Hidden
// bars take no room.
void CFrameWnd::RecalcLayout() {
    const int width = Client()->width();
    int top = 0;
    int bottom = Client()->height();
    for (CControlBar* bar : m_controlBars) {
        QWidget* widget = bar->Widget();
        if (widget == nullptr || widget->isHidden()) continue;
        const int height = widget->sizeHint().height();
        if (bar->GetBarStyle() & CBRS_BOTTOM) {
            bottom -= height;
            widget->setGeometry(0, bottom, width, height);
        } else {
            widget->setGeometry(0, top, width, height);
            top += height;
        }
    }
}

int CFrameWnd::OnCreate(CREATESTRUCT*) { return 0; }

// An override has to call this or place the bars itself, or they keep their old width and
// position.
void CFrameWnd::OnSize(UINT, int, int) { RecalcLayout(); }

BOOL CFrameWnd::OnEraseBkgnd(HDC) {
    // The window's background colour, the system's light grey.
    ClientImage().fill(QColor(192, 192, 192));
    return TRUE;
}

void CFrameWnd::OnClose() { DestroyWindow(); }

// The background is filled first, so OnPaint draws over a clean surface and its own output is not
// erased.
void CFrameWnd::OnClientPaint() {
    HDC dc = GetDC(this);
    OnEraseBkgnd(dc);
    ReleaseDC(this, dc);
    OnPaint();
}

void CFrameWnd::OnClientResize(int width, int height) {
    // Recorded before OnSize so that the check queued by SetWindowPlacement does not report the
    // same size twice.
    m_reportedClientSize = QSize(width, height);
    if (isMinimized())
        OnSize(SIZE_MINIMIZED, 0, 0);
    else
        OnSize(SIZE_RESTORED, width, height);
}

void CFrameWnd::keyPressEvent(QKeyEvent* event) {
    m_lockedKeys = LockedKeysOf(*event);
    MSG msg = MakeKeyMessage(this, event->key(), event->modifiers());
    // Accelerators come first, so an entry for Alt+F4 would replace the closing below.
    if (PreTranslateMessage(&msg)) return;
    // What the system does with a system key nobody translated: Alt+F4 closes
    // the window, as the window manager would.
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4) {
        close();
        return;
    }
    NativeWindow::keyPressEvent(event);
}

void CFrameWnd::keyReleaseEvent(QKeyEvent* event) {
    // X11 gives the state just before the event, so the press that switches Caps Lock on still
    // reads as off; its release brings the indicator up to date.
    m_lockedKeys = LockedKeysOf(*event);
    NativeWindow::keyReleaseEvent(event);
}

void CFrameWnd::closeEvent(QCloseEvent* event) {
    // The window goes through OnClose, which decides; Qt only asks.
    event->ignore();
    OnClose();
}

// Qt sends an action's prompt here when the pointer or the menu selection reaches it, and an empty
// tip when it leaves. Returning true keeps the tip from any further handling.
bool CFrameWnd::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip.isEmpty())
            SetMessageText(AFX_IDS_IDLEMESSAGE);
        else
            SetMessageText(tip.toLatin1().constData());
        return true;
    }
    return NativeWindow::event(event);
}
