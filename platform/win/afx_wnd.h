// The framework's window: the common base of the frame window, the control
// bars and the dialogs, as far as the framework routes messages through it.
#pragma once

#include "platform/win/afx_cmd_target.h"
#include "platform/win/afx_virtual_keys.h"
#include "platform/win/native_window.h"

// Window styles.
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

class CWnd : public CCmdTarget {
public:
    // The top-level window this object is, or null when it is none.
    virtual HWND GetSafeHwnd() { return nullptr; }
    // A key message before it is dispatched; TRUE when it was handled here.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Idle time: bring the enabled state of commands and the indicators up to date.
    virtual void OnIdleUpdateCmdUI() {}
};
