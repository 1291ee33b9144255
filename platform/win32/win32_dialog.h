// Dialogs from the Windows-named layer's templates, as windows of the host
// with Windows' own buttons, check boxes and labels. The dialog runs its
// own message loop; every key of its controls goes to its owner first
// (Enter, Esc and Tab do nothing by themselves: no IsDialogMessage).
#pragma once

#include <functional>
#include <map>

#include "platform/host/host_dialog.h"
#include "platform/win32/windows_api.h"

class Win32Window;

class Win32Dialog : public HostDialog {
public:
    Win32Dialog(const DialogResource& resource, Win32Window* owner, HostDialogEvents& events,
                const std::function<const IconResource*(unsigned)>& findIcon);
    ~Win32Dialog() override;

    int RunModal() override;
    void End(int result) override;
    bool GetCheck(int id, bool& checked) const override;
    bool SetCheck(int id, bool checked) override;
    void SetFocus(int id) override;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProcedure(HWND control, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR data);
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
    HWND CheckBox(int id) const;
    void Place();

    Win32Window* m_owner;
    HostDialogEvents& m_events;
    HWND m_window = nullptr;
    HFONT m_font = nullptr;
    std::map<int, HWND> m_items;
    std::vector<HBITMAP> m_pictures;
    SIZE m_size{};
    int m_captionWidth = 0;
    bool m_running = false;
    int m_result = 0;
};
