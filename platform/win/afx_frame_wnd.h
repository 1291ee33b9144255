// The framework's frame window over a `NativeWindow`: menu, accelerator table,
// icon and title from one resource id, command routing (one host command per
// id, shared by menu and toolbar), the control bars laid inside the client
// area, key messages with the accelerator table and the menu bar's modes
// (menu_bar_mode.h), the status-line prompts, and
// the window messages create, size, paint, erase and close.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/win/afx_resources.h"
#include "platform/win/afx_wnd.h"
#include "platform/win/gdi.h"
#include "platform/win/menu_bar_mode.h"
#include "platform/win/native_window.h"

class CControlBar;

// The position and size the frame asks the system to choose.
constexpr int CW_USEDEFAULT = int(0x80000000);

// Size message types.
constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;

struct CREATESTRUCT {
    DWORD style;
    int x, y, cx, cy;
    std::string lpszName;
};

// The message the close box sends; `OnClose` decides what happens.
constexpr UINT WM_CLOSE = 0x0010;

// Placement flag of our own: the placement was read before the desktop had
// placed the window, so its position is no real place to go back to.
constexpr UINT WPF_POSITIONUNKNOWN = 0x80000000;

class CFrameWnd : public NativeWindow, public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window from resource id: title string, menu, accelerator
    // table and icon of that id. FALSE when creation fails; the object then
    // deletes itself, as a destroyed window does.
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Applies the accelerator table to key messages.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Routes a command to this window, then to the application.
    BOOL OnCmdMsg(UINT id, CCmdUI* update) override;
    HWND GetSafeHwnd() override { return this; }
    void OnIdleUpdateCmdUI() override;

    // rcNormalPosition is the outer frame rectangle in screen coordinates.
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    // Moves and resizes the window; the client area gets a new size message.
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
    BOOL ShowWindow(int showCommand);
    // Sends message to the window; only WM_CLOSE is understood. 0.
    LPARAM SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void UpdateWindow();
    // Hides the window and deletes the object once the loop is left; the
    // application's main window posts the quit message.
    BOOL DestroyWindow();

    // The message pane of the status bar: string id, or a text.
    void SetMessageText(UINT id);
    void SetMessageText(const char* text);
    // Lays the control bars out in the client area.
    void RecalcLayout();
    // Control bars register themselves when they are created.
    void AddControlBar(CControlBar* bar);
    // Makes the host command of id (menu item and toolbar button).
    void MakeCommand(UINT id);
    // The status-line prompt of command id: its string up to a line feed,
    // empty for a command without one, whether it is lit by keys or by the
    // pointer.
    std::string GetMessageString(UINT id) const;

    // Standard command of the help index (F1).
    void OnHelpIndex();

protected:
    // Window messages.
    virtual int OnCreate(CREATESTRUCT* cs);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnPaint() {}
    virtual BOOL OnEraseBkgnd(HDC dc);
    virtual void OnClose();

    void OnClientPaint() override;
    void OnClientResize(int width, int height) override;
    bool OnHostKeyDown(const HostKeyEvent& key) override;
    void OnHostKeyUp(const HostKeyEvent& key) override;
    bool OnHostCloseRequest() override;
    void OnHostCommand(unsigned id) override;
    void OnHostMenuTitle(int popup, bool pressed) override;
    void OnHostMenuItem(int item, bool released) override;
    void OnHostMenuDismissed() override;
    // A window that loses the keyboard of the desktop closes its menu.
    void OnHostActivation(bool active) override;
    // The prompt of the command under the pointer, or the idle text.
    void OnHostToolButtonPointer(unsigned id) override;
    // The display mode's page covers the whole window: the shown bars go
    // while it lasts, and come back after.
    void OnDisplayModeChange(bool on) override;

private:
    // Runs the update handlers of command id into its host command.
    bool UpdateCommand(UINT id);
    BOOL TranslateAccelerator(const MSG& msg);
    // Shows what the menu bar became since it was before: the popup that
    // opened with its items' enabled states, the lit item's prompt, the
    // idle text once the menu closed; then runs command (0: none).
    void FollowMenu(const HostMenuState& before, unsigned command);
    // The decorations the desktop puts around the window: as they are now,
    // or as they were last seen while the window has none (in full screen,
    // and until the desktop decorates it again after full screen).
    HostMargins Decorations() const;

    std::set<UINT> m_commands;
    MenuBarMode m_menu{nullptr};
    const AcceleratorResource* m_accelerators = nullptr;
    std::vector<CControlBar*> m_controlBars;
    std::vector<CControlBar*> m_barsHiddenForDisplayMode;
    bool m_destroyed = false;
    HostSize m_reportedClientSize;  // the client size of the latest size message
    mutable HostMargins m_seenDecorations;
    bool m_bScrollLock = false;  // Scroll Lock's toggle state
};

// The multiple-document frame; used here without document windows.
class CMDIFrameWnd : public CFrameWnd {};
