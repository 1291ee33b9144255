// The Win32 host: the program's windows, dialogs, fonts and
// event pump on the Windows API itself. Window procedures catch what the
// program's handlers throw; the pump throws it again above the API.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/host/host.h"
#include "platform/win32/moment_timer.h"
#include "platform/win32/windows_api.h"

class Win32Window;

class Win32Host : public Host {
public:
    int RunProgram(int argc, char** argv, const std::function<int()>& program) override;
    std::optional<std::size_t> OptionValues(const std::string& argument,
                                            std::size_t following) const override;
    std::vector<std::string> Arguments() const override { return m_arguments; }
    std::string ProgramPath() const override;
    // Windows keeps a program's files beside it: no desktop data folders.
    std::vector<std::string> DataFolders() const override { return {}; }
    std::unique_ptr<HostWindow> CreateWindow(HostWindowEvents& events) override;
    HostWindowEvents* ActiveWindow() const override;
    bool ProgramActive() const override;
    HostSize AvailableScreenSize() const override;
    unsigned LockedKeys() const override;
    double RefreshRate(const HostWindow* window) const override;
    std::unique_ptr<HostDialog> CreateDialog(const HostDialogLayout& layout, HostWindow* owner,
                                             HostDialogEvents& events) override;
    std::unique_ptr<HostFont> CreateFont(const HostFontRequest& request) override;
    bool ProcessEvents() override;
    bool WaitForEvents(std::chrono::steady_clock::time_point until) override;
    void DeleteLater(std::function<void()> deleter) override;
    void DeleteScheduledObjects() override;
    void WaitUntil(std::chrono::steady_clock::time_point moment) override;
    bool OpenFile(const std::string& path) override;
    std::string ReadSetting(const std::string& organisation, const std::string& application,
                            const std::string& key) override;

    // Screen pixels per desktop pixel (the shared window scale), chosen
    // from the primary screen when the program starts.
    int Scale() const { return m_scale; }
    // Whether RunProgram is under way (dialogs need somebody to ask).
    bool Running() const { return m_running; }
    // While a window reports its activation change: the window activated
    // or deactivated instead (null: none, or not of this thread).
    void SetActivationPartner(std::optional<HWND> partner) { m_activationPartner = partner; }
    // Runs handler, keeping what it throws for the pump to throw again.
    void Guard(const std::function<void()>& handler);
    void RethrowHandlerFailure();

    void AddWindow(Win32Window* window) { m_windows.push_back(window); }
    void RemoveWindow(Win32Window* window) { std::erase(m_windows, window); }
    const std::vector<Win32Window*>& Windows() const { return m_windows; }

private:
    std::vector<std::string> m_arguments;
    int m_scale = 1;
    bool m_running = false;
    std::optional<HWND> m_activationPartner;
    std::exception_ptr m_failure;
    std::vector<Win32Window*> m_windows;
    std::vector<std::function<void()>> m_scheduledDeletions;
    std::unique_ptr<MomentTimer> m_timer;
};

Win32Host& TheWin32Host();
// The work area of the primary screen, in screen pixels.
RECT PrimaryWorkArea();
