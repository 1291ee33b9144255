// The browser host: the program compiled to WebAssembly, running in a page.
// The page (quil_page.js) holds the elements; this side answers the
// Windows-named layer's calls. The event pump gives the browser its turn
// once per animation frame: after each frame the program shows, or when a
// frame's time has gone by without one, the pump waits for the next
// animation frame (Asyncify keeps the program's loop as it is).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host.h"
#include "platform/web/face_metrics.h"

class WebWindow;

class WebHost : public Host {
public:
    int RunProgram(int argc, char** argv, const std::function<int()>& program) override;
    std::optional<std::size_t> OptionValues(const std::string& argument,
                                            std::size_t following) const override;
    std::vector<std::string> Arguments() const override { return m_arguments; }
    std::string ProgramPath() const override { return "/quil"; }
    // The page keeps its files beside the program in its own file system.
    std::vector<std::string> DataFolders() const override { return {}; }

    std::unique_ptr<HostWindow> CreateWindow(HostWindowEvents& events) override;
    HostWindowEvents* ActiveWindow() const override;
    // A dialog is the page's too: the program is active while the page is.
    bool ProgramActive() const override;
    // The page's viewport in desktop pixels.
    HostSize AvailableScreenSize() const override;
    unsigned LockedKeys() const override;
    double RefreshRate(const HostWindow*) const override { return 0; }

    // A message box's text is kept: what a program that ended with a
    // failure said last.
    std::unique_ptr<HostDialog> CreateDialog(const HostDialogLayout& layout, HostWindow* owner,
                                             HostDialogEvents& events) override;

    std::unique_ptr<HostFont> CreateFont(const HostFontRequest& request) override;

    bool ProcessEvents() override;
    void DeleteLater(std::function<void()> deleter) override;
    void DeleteScheduledObjects() override;
    void WaitUntil(std::chrono::steady_clock::time_point moment) override;

    bool OpenFile(const std::string& path) override;
    std::string ReadSetting(const std::string&, const std::string&, const std::string&) override {
        return {};
    }

    // The window tells the host when it was made, destroyed and shown.
    void AddWindow(WebWindow* window);
    void RemoveWindow(WebWindow* window);
    void NoteFrameShown() { m_frameShown = true; }
    // Chooses the desktop's pixel size for the page's height now
    // (WindowScale) and gives it to the page: at start, and whenever the page
    // changes size.
    void FitDesktop();
    // Off: the pump never waits for the browser (the test mode runs frames
    // as fast as it can and gives the browser its turn itself).
    void SetPacedByAnimationFrames(bool paced) { m_paced = paced; }
    // The page's test mode: when the page starts the program with the word
    // --test first, `RunProgram` runs testMode with the words after it
    // instead of the program (whose command line is then its name alone).
    using TestMode = std::function<int(const std::vector<std::string>& words)>;
    void SetTestMode(TestMode testMode) { m_testMode = std::move(testMode); }
    // The metrics of the title face the page serves (`kTitleFaceFile`), read
    // when the program starts; nothing when the page gave no face.
    const std::optional<FaceMetrics>& TitleFace() const { return m_titleFace; }

private:
    std::vector<std::string> m_arguments;
    // CSS pixels per desktop pixel, chosen from the page's height.
    int m_scale = 1;
    // The text of the latest message box: what a program that ended with a
    // failure said last.
    std::string m_lastBoxText;
    TestMode m_testMode;
    std::optional<FaceMetrics> m_titleFace;
    std::vector<WebWindow*> m_windows;
    std::vector<std::function<void()>> m_scheduledDeletions;
    bool m_paced = true;
    bool m_frameShown = false;
    std::chrono::steady_clock::time_point m_lastTurn = std::chrono::steady_clock::now();
};

WebHost& TheWebHost();

// Puts the box or dialog in the page's modal layer where the shared rule
// says: over owner while it is shown (owner null: none), else on the page.
void PlaceModalOver(HostWindow* owner);
