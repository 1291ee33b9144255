// A host of no toolkit for the Windows-named layer's own tests: it keeps
// what the layer tells it (menu bar, bars, display mode, minimised, dialogs
// with their controls, checks and focus) and lets a test report what a
// viewer did (keys, clicks, activation) through the events the layer gave
// it. Its font has fixed metrics, so that layouts come out the same
// everywhere. Linked instead of a real host, it is TheHost().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"

// Every character is half the pixel size wide; ascent and descent share the
// pixel size plus one row of leading.
class RecordingFont : public HostFont {
public:
    explicit RecordingFont(int pixelSize) : m_pixelSize(pixelSize) {}
    int PixelSize() const override { return m_pixelSize; }
    int Ascent() const override { return m_pixelSize - m_pixelSize / 4; }
    int Descent() const override { return m_pixelSize / 4 + 1; }
    int Leading() const override { return 0; }
    int MaxWidth() const override { return m_pixelSize; }
    int TextWidth(const std::string& text) const override {
        return int(text.size()) * m_pixelSize / 2;
    }
    double CharWidth(char) const override { return m_pixelSize / 2.0; }
    std::vector<std::uint8_t> Rasterize(const std::string&, int, int, int width,
                                        int height) const override {
        return std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height));
    }

private:
    int m_pixelSize;
};

// A dialog as the layer laid it out, and what it showed since.
class RecordingDialog : public HostDialog {
public:
    RecordingDialog(const HostDialogLayout& dialogLayout, HostDialogEvents& dialogEvents)
        : layout(dialogLayout), events(dialogEvents) {}
    int RunModal() override;
    void End(int result) override;
    void SetCheck(int id, bool checked) override { checks[id] = checked; }
    void SetFocus(int id, int defaultId) override {
        focus = id;
        defaultButton = defaultId;
    }

    // A viewer's key in the dialog.
    void Key(unsigned virtualKey, unsigned modifiers = 0) {
        events.OnHostDialogKey({virtualKey, modifiers});
    }

    HostDialogLayout layout;
    HostDialogEvents& events;
    std::map<int, bool> checks;
    int focus = -1;
    int defaultButton = -1;
    bool running = false;
    bool ended = false;
    int result = 0;
};

class RecordingBar : public HostToolBar, public HostStatusBar {
public:
    void SetVisible(bool visible) override { m_visible = visible; }
    bool IsVisible() const override { return m_visible; }
    int PreferredHeight() const override { return 20; }
    void SetGeometry(const HostRect& area) override { m_area = area; }
    HostRect Geometry() const override { return m_area; }
    bool SetButtonImages(const char* const*, int, int) override { return true; }
    void AddButton(unsigned id, int, const std::string&) override { buttons.push_back(id); }
    void AddSeparator() override {}
    int PaneWidth(const std::string& text) const override { return int(text.size()) * 6 + 4; }
    int AddPane(bool) override {
        panes.emplace_back();
        return int(panes.size()) - 1;
    }
    void SetPaneArea(int, const HostRect&) override {}
    void SetPaneText(int index, const std::string& text) override {
        panes[std::size_t(index)] = text;
    }
    std::string PaneText(int index) const override { return panes[std::size_t(index)]; }

    std::vector<unsigned> buttons;
    std::vector<std::string> panes;

private:
    bool m_visible = true;
    HostRect m_area;
};

class RecordingWindow : public HostWindow {
public:
    explicit RecordingWindow(HostWindowEvents& windowEvents) : events(windowEvents) {}
    void SetFrameButtons(bool, bool, bool) override {}
    void SetSizingBorder(bool) override {}
    void SetTitle(const std::string&) override {}
    void SetIcon(const char* const*) override {}
    int AddMenuPopup(const std::string&) override { return popups++; }
    void AddMenuItem(int, unsigned, const std::string&) override {}
    void AddMenuSeparator(int) override {}
    void SetMenuBarVisible(bool visible) override { menuBarVisible = visible; }
    void ShowMenu(const HostMenuState& state) override { menu = state; }
    void SetCommandEnabled(unsigned, bool) override {}
    std::unique_ptr<HostToolBar> CreateToolBar() override;
    std::unique_ptr<HostStatusBar> CreateStatusBar() override;
    HostRect Geometry() const override { return geometry; }
    HostMargins Decorations() const override { return {}; }
    bool IsPlaced() const override { return placed; }
    void SetGeometry(const HostRect& area) override;
    void Resize(int width, int height) override;
    void Move(int x, int y) override {
        geometry.x = x;
        geometry.y = y;
    }
    bool IsMinimized() const override { return minimized; }
    void Minimize() override { minimized = true; }
    void Restore() override { minimized = false; }
    bool IsInsideAnotherWindow() const override { return insideAnother; }
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
    void Close() override {
        if (events.OnHostCloseRequest()) shown = false;
    }
    HostSize ClientSize() const override { return {m_client.width, m_client.height}; }
    HostImage& ClientImage() override { return m_client; }
    void RepaintClient(const HostRect&) override {}
    void PaintClient() override { events.OnHostPaint(); }
    void EnterDisplayMode(int width, int height) override;
    void ShowDisplayPage(const HostImage& page) override {
        if (inDisplayMode) m_page = page;
    }
    void LeaveDisplayMode() override;
    bool InDisplayMode() const override { return inDisplayMode; }
    const HostImage& DisplayPage() const override { return m_page; }
    bool IsActive() const override { return active; }
    void SetCursor(HostCursor) override {}
    void UnsetCursor() override {}
    void Post(std::function<void()> call) override { call(); }

    // A viewer's doings: the desktop's focus comes or goes (to another
    // program when programActive is false as well), a key goes down.
    void Activate(bool active);

    HostWindowEvents& events;
    int popups = 0;
    HostMenuState menu;
    bool menuBarVisible = true;
    HostRect geometry{100, 100, 324, 260};
    bool placed = true;
    bool minimized = false;
    bool insideAnother = false;
    bool shown = false;
    bool inDisplayMode = false;
    bool active = true;
    RecordingBar* toolBar = nullptr;
    RecordingBar* statusBar = nullptr;

private:
    HostImage m_client{320, 200};
    HostImage m_page;
};

class RecordingHost : public Host {
public:
    int RunProgram(int, char**, const std::function<int()>& program) override { return program(); }
    std::optional<std::size_t> OptionValues(const std::string&, std::size_t) const override {
        return std::nullopt;
    }
    std::vector<std::string> Arguments() const override { return {"quil"}; }
    std::string ProgramPath() const override { return "/nowhere/quil"; }
    std::vector<std::string> DataFolders() const override { return {}; }
    std::unique_ptr<HostWindow> CreateWindow(HostWindowEvents& events) override;
    HostWindowEvents* ActiveWindow() const override;
    bool ProgramActive() const override { return programActive; }
    HostSize AvailableScreenSize() const override { return {1280, 720}; }
    unsigned LockedKeys() const override { return 0; }
    double RefreshRate(const HostWindow*) const override { return 0; }
    std::unique_ptr<HostDialog> CreateDialog(const HostDialogLayout& layout, HostWindow* owner,
                                             HostDialogEvents& events) override;
    std::unique_ptr<HostFont> CreateFont(const HostFontRequest& request) override {
        return std::make_unique<RecordingFont>(request.pixelSize);
    }
    bool ProcessEvents() override { return false; }
    void DeleteLater(std::function<void()> deleter) override { m_deleters.push_back(deleter); }
    void DeleteScheduledObjects() override;
    void WaitUntil(std::chrono::steady_clock::time_point) override {}
    bool OpenFile(const std::string&) override { return false; }
    std::string ReadSetting(const std::string&, const std::string&, const std::string&) override {
        return {};
    }

    // What a viewer does while a dialog runs; it must end the dialog (else
    // RunModal ends with -1, as a dialog nobody answers cannot).
    std::function<void(RecordingDialog&)> whileDialogRuns;
    // The dialogs that ran, latest last, as they were when they ended.
    std::vector<RecordingDialog> dialogs;
    std::vector<RecordingWindow*> windows;
    bool programActive = true;

private:
    std::vector<std::function<void()>> m_deleters;
};

RecordingHost& TheRecordingHost();
