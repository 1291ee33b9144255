/*
 * Runs the program on the Windows API through a single host object. RunProgram fixes the window
 * scale and the timer, then calls the program, which pumps messages through ProcessEvents or
 * WaitForEvents. Handlers run under Guard, which holds back the first exception; the pump throws
 * it again once control is out of Windows' own calls. Objects that must not die inside their own
 * handler go to DeleteLater and are deleted at the end of a pump run or of the program. The
 * remaining calls answer questions about screen, keys, files and settings directly from the
 * system.
 */
#include "platform/win32/win32_host.h"

#include <commctrl.h>
#include <shellapi.h>

#include <filesystem>
#include <thread>
#include <utility>

#include "platform/host/unattended_dialog.h"
#include "platform/host/window_scale.h"
#include "platform/win32/bars.h"
#include "platform/win32/win32_dialog.h"
#include "platform/win32/win32_font.h"
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window.h"

// The host is built on the first call, so code that runs before RunProgram can already reach it;
// until then its scale is 1 and it has no timer.
Win32Host& TheWin32Host() {
    static Win32Host host;
    return host;
}

Host& TheHost() { return TheWin32Host(); }

RECT PrimaryWorkArea() {
    // Zeroed first, so that a failing call yields an empty rectangle and not stray values.
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// The scale and the timer must stand before program() runs: windows multiply by the scale from
// their first layout, and WaitForEvents returns at once without a timer. Deletions still scheduled
// when the program returns are run here, as no pump follows to do it.
int Win32Host::RunProgram(int argc, char** argv, const std::function<int()>& program) {
    m_arguments.assign(argv, argv + argc);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const RECT area = PrimaryWorkArea();
    m_scale = WindowScale(area.bottom - area.top, MainWindowHeight(SystemWindowRows()));
    m_timer = std::make_unique<MomentTimer>();
    m_running = true;
    const int status = program();
    m_running = false;
    DeleteScheduledObjects();
    return status;
}

std::optional<std::size_t> Win32Host::OptionValues(const std::string& /*argument*/,
                                                   std::size_t /*following*/) const {
    return std::nullopt;
}

// GetModuleFileNameW cuts a path that does not fit and returns the buffer's full size, so only a
// length below the size proves the path complete. Otherwise the buffer doubles, from 260
// characters to 520 and on. A failing call returns 0 and gives an empty path.
std::string Win32Host::ProgramPath() const {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return std::filesystem::path(path).string();
}

std::unique_ptr<HostWindow> Win32Host::CreateWindow(HostWindowEvents& events) {
    return std::make_unique<Win32Window>(events);
}

// Null when the thread's active window is not one of the registered ones, for instance a dialog.
HostWindowEvents* Win32Host::ActiveWindow() const {
    const HWND active = GetActiveWindow();
    for (Win32Window* window : m_windows)
        if (window->Handle() == active) return &window->Events();
    return nullptr;
}

bool Win32Host::ProgramActive() const {
    // While a window reports its activation change, the window on the other
    // side of it tells; the foreground window may not have changed yet.
    const HWND window = m_activationPartner ? *m_activationPartner : GetForegroundWindow();
    // Stays 0 when there is no window to ask about, and 0 is never this process's number, so the
    // answer is then false.
    DWORD process = 0;
    if (window != nullptr) GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

// Whole desktop pixels, rounded down: a work area of 1920 by 1040 at scale 2 gives 960 by 520.
HostSize Win32Host::AvailableScreenSize() const {
    const RECT area = PrimaryWorkArea();
    return {(area.right - area.left) / m_scale, (area.bottom - area.top) / m_scale};
}

unsigned Win32Host::LockedKeys() const { return Win32LockedKeys(); }

// A null window, or one of another host, casts to null, and the primary monitor is asked instead.
// 0 means that the rate is not known.
double Win32Host::RefreshRate(const HostWindow* window) const {
    const auto* own = dynamic_cast<const Win32Window*>(window);
    const HMONITOR monitor =
        MonitorFromWindow(own != nullptr ? own->Handle() : nullptr, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFOEXW info{};
    // The size tells Windows that this is the longer structure, the one with the device name
    // needed below.
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return 0;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode)) return 0;
    // 0 and 1 stand for the hardware's default rate.
    return mode.dmDisplayFrequency > 1 ? double(mode.dmDisplayFrequency) : 0;
}

std::unique_ptr<HostDialog> Win32Host::CreateDialog(const HostDialogLayout& layout,
                                                    HostWindow* owner, HostDialogEvents& events) {
    // Outside RunProgram nobody can answer, so the dialog handed out then is the unattended one.
    if (!m_running) return std::make_unique<UnattendedDialog>();
    return std::make_unique<Win32Dialog>(layout, dynamic_cast<Win32Window*>(owner), events);
}

std::unique_ptr<HostFont> Win32Host::CreateFont(const HostFontRequest& request) {
    return std::make_unique<Win32Font>(request);
}

// An exception must not unwind through Windows' code between a window procedure and the pump. Only
// the first one is kept, since later ones may merely follow from it.
void Win32Host::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        if (!m_failure) m_failure = std::current_exception();
    }
}

void Win32Host::RethrowHandlerFailure() {
    if (!m_failure) return;
    // Emptied before throwing, so that a failure is reported once and the next one can be stored.
    std::exception_ptr failure = std::exchange(m_failure, nullptr);
    std::rethrow_exception(failure);
}

// Dispatches until the queue is empty, a quit message comes or a handler has failed; after a
// failure the remaining messages stay queued for the next call. The result tells whether a message
// was dispatched.
bool Win32Host::ProcessEvents() {
    bool dispatched = false;
    MSG message;
    // Windows' own key handling (menu mode, dialog keys, WM_CHAR) is never
    // asked: no TranslateMessage, no IsDialogMessage.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Posted again so that an outer loop sees the quit too, when this pump runs inside
            // another.
            PostQuitMessage(int(message.wParam));
            break;
        }
        DispatchMessageW(&message);
        dispatched = true;
        if (m_failure) break;
    }
    // No handler of this loop is on the stack any more, so the objects can go. It comes before the
    // rethrow, which would otherwise skip it.
    DeleteScheduledObjects();
    RethrowHandlerFailure();
    return dispatched;
}

bool Win32Host::WaitForEvents(std::chrono::steady_clock::time_point until) {
    if (!m_timer) return false;
    // The largest time point means no deadline: the timer is then neither aimed nor waited for.
    const bool forever = until == std::chrono::steady_clock::time_point::max();
    if (!forever) m_timer->Aim(until);
    const HANDLE handle = m_timer->Handle();
    // With a deadline the timer is handle 0 and input reports as WAIT_OBJECT_0 + 1. Without one no
    // handle is passed, and input itself reports as WAIT_OBJECT_0, hence the second test below.
    const DWORD woken =
        MsgWaitForMultipleObjects(forever ? 0 : 1, &handle, FALSE, INFINITE, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0 && !forever) {
        // The deadline has come: messages that are already there are still handled, but the result
        // stays false.
        ProcessEvents();
        return false;
    }
    return ProcessEvents();
}

void Win32Host::DeleteLater(std::function<void()> deleter) {
    m_scheduledDeletions.push_back(std::move(deleter));
}

void Win32Host::DeleteScheduledObjects() {
    // Taken out of the member first, because a deleter may call DeleteLater and so grow the list
    // under the loop. What it adds waits for the next run.
    std::vector<std::function<void()>> deletions = std::move(m_scheduledDeletions);
    m_scheduledDeletions.clear();
    for (auto& deleter : deletions) deleter();
}

// Sleeps without pumping, so the windows answer nothing until the moment has come.
void Win32Host::WaitUntil(std::chrono::steady_clock::time_point moment) {
    std::this_thread::sleep_until(moment);
}

bool Win32Host::OpenFile(const std::string& path) {
    const std::wstring file = WideFromLocal(path);
    // Missing files and folders are refused here, before the shell is asked.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns a number, not a real handle: above 32 is success, the rest are error
    // codes.
    return result > 32;
}

// Reads the value from the current user's registry. A string comes back as UTF-8 and a number as
// decimal text, so a DWORD of 5 gives "5". A missing value, or one of another type, gives an empty
// string.
std::string Win32Host::ReadSetting(const std::string& organisation, const std::string& application,
                                   const std::string& key) {
    const std::wstring subKey = WideFromUtf8("Software\\" + organisation + "\\" + application);
    DWORD type = 0;
    DWORD size = 0;
    const std::wstring name = WideFromUtf8(key);
    // Without a buffer this only finds out the type and the size in bytes.
    if (RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(),
                     RRF_RT_REG_SZ | RRF_RT_REG_DWORD, &type, nullptr, &size) != ERROR_SUCCESS)
        return {};
    if (type == REG_DWORD) {
        DWORD value = 0;
        size = sizeof value;
        RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr,
                     &value, &size);
        return std::to_string(value);
    }
    // The size counts bytes with the terminator: "abc" takes 8 bytes, so 4 characters, which the
    // wcslen below cuts back to 3.
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr,
                     value.data(), &size) != ERROR_SUCCESS)
        return {};
    value.resize(wcslen(value.c_str()));
    // The first conversion only measures; the second one fills the string.
    std::string text(std::size_t(WideCharToMultiByte(CP_UTF8, 0, value.data(), int(value.size()),
                                                     nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, value.data(), int(value.size()), text.data(), int(text.size()),
                        nullptr, nullptr);
    return text;
}
