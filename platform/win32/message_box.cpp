// The message box: Windows' own, over the owner, with OK (and Cancel).
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/windows_api.h"

bool Win32Host::ShowMessageBox(const HostMessageBox& box, HostWindow* owner) {
    if (!m_running) return true;
    auto* window = dynamic_cast<Win32Window*>(owner);
    UINT type = box.okCancel ? MB_OKCANCEL : MB_OK;
    if (box.okCancel && box.defaultCancel) type |= MB_DEFBUTTON2;
    if (box.warning) type |= MB_ICONEXCLAMATION;
    const int answer = MessageBoxW(
        window != nullptr && window->IsShownNormally() ? window->Handle() : nullptr,
        WideFromLocal(box.text).c_str(), WideFromUtf8(box.caption).c_str(), type | MB_TASKMODAL);
    RethrowHandlerFailure();
    return answer != IDCANCEL;
}
