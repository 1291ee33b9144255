// The message box: Windows' own, with OK (and Cancel), placed by the rule
// every host shares (over its shown owner, else on the screen) as it is
// about to show.
#include <optional>

#include "platform/host/box_placement.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/windows_api.h"

namespace {

// A hook procedure gets no pointer of its caller's, so ShowMessageBox leaves the owner and the
// hook here for it.
struct Placement {
    Win32Window* owner = nullptr;
    HHOOK hook = nullptr;
};

Placement thePlacement;

// The box's window is activated once, just before it shows: it is placed then.
LRESULT CALLBACK PlaceOnActivation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        // PlaceBox is given sizes and places divided by the scale, and its answer is multiplied
        // back: at scale 2 a box 600 wide is passed as 300, and an x of 100 becomes 200.
        const int scale = TheWin32Host().Scale();
        RECT outer;
        GetWindowRect(box, &outer);
        const RECT work = PrimaryWorkArea();
        Win32Window* owner = thePlacement.owner;
        const HostRect area = PlaceBox(
            {(outer.right - outer.left) / scale, (outer.bottom - outer.top) / scale}, 0,
            owner != nullptr && owner->IsShownNormally() ? std::optional(owner->OuterGeometry())
                                                         : std::nullopt,
            {work.left / scale, work.top / scale, (work.right - work.left) / scale,
             (work.bottom - work.top) / scale});
        SetWindowPos(box, nullptr, area.x * scale, area.y * scale, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Removed at the first activation, so that activating the box again does not move it back.
        // The null tells ShowMessageBox that the hook is already gone.
        UnhookWindowsHookEx(thePlacement.hook);
        thePlacement.hook = nullptr;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// Returns false only for Cancel. When the host is not running no box appears and the answer is
// true.
bool Win32Host::ShowMessageBox(const HostMessageBox& box, HostWindow* owner) {
    if (!m_running) return true;
    auto* window = dynamic_cast<Win32Window*>(owner);
    UINT type = box.okCancel ? MB_OKCANCEL : MB_OK;
    if (box.okCancel && box.defaultCancel) type |= MB_DEFBUTTON2;
    if (box.warning) type |= MB_ICONEXCLAMATION;
    thePlacement.owner = window;
    // The hook covers this thread alone and is set just before the box, whose activation should be
    // the first it sees.
    thePlacement.hook = SetWindowsHookExW(WH_CBT, PlaceOnActivation, nullptr, GetCurrentThreadId());
    const bool shown = window != nullptr && window->IsShownNormally();
    const int answer =
        MessageBoxW(shown ? window->Handle() : nullptr, WideFromLocal(box.text).c_str(),
                    WideFromUtf8(box.caption).c_str(), type | MB_TASKMODAL);
    // Still set if no window was activated, for instance when the box could not be made.
    if (thePlacement.hook != nullptr) UnhookWindowsHookEx(thePlacement.hook);
    thePlacement = {};
    // Comes after the hook and record are cleared, so an exception leaving here would leave
    // neither behind.
    RethrowHandlerFailure();
    return answer != IDCANCEL;
}
