// The Qt host: the desktop program's windows, dialogs, fonts
// and event pump on Qt Widgets. Tests and the headless renderer run it on
// Qt's offscreen platform.
#pragma once

#include <QPointer>

#include "platform/host/host.h"

class MomentTimer;
class QWidget;

class QtHost : public Host {
public:
    int RunProgram(int argc, char** argv, const std::function<int()>& program) override;
    std::optional<std::size_t> OptionValues(const std::string& argument,
                                            std::size_t following) const override;
    std::vector<std::string> Arguments() const override;
    std::string ProgramPath() const override;
    std::vector<std::string> DataFolders() const override;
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

private:
    // Ends a wait for events; made once and owned by the application, so
    // that waiting allocates nothing.
    QPointer<MomentTimer> m_waitTimer;
};

// The widget of a window this host made, or null.
QWidget* QtWidgetOf(HostWindow* window);
