// Dialogs laid out by the Windows-named layer, as windows of the host with
// Windows' own buttons, check boxes and labels at the layout's pixels. The
// dialog runs its own message loop; every key goes to its owner and no
// control acts on one (no IsDialogMessage); a click is reported, and the
// check states, the focus and the default button are drawn as the owner
// says.
#pragma once

#include <map>
#include <vector>

#include "platform/host/host_dialog.h"
#include "platform/win32/windows_api.h"

class Win32Window;

class Win32Dialog : public HostDialog {
public:
    Win32Dialog(const HostDialogLayout& layout, Win32Window* owner, HostDialogEvents& events);
    ~Win32Dialog() override;

    int RunModal() override;
    void End(int result) override;
    void SetCheck(int id, bool checked) override;
    void SetFocus(int id, int defaultButton) override;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProcedure(HWND control, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR data);
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
    bool IsCheckBox(HWND control) const;
    void ShowFocus();
    void Place();

    Win32Window* m_owner;
    HostDialogEvents& m_events;
    HWND m_window = nullptr;
    HFONT m_font = nullptr;
    std::map<int, HWND> m_items;
    std::vector<HWND> m_controls;
    std::vector<HBITMAP> m_pictures;
    SIZE m_size{};
    int m_captionWidth = 0;
    // The control the owner gave the focus (-1: none), and the push button
    // shown as the one Enter presses.
    int m_focus = -1;
    int m_default = -1;
    bool m_running = false;
    int m_result = 0;
};
