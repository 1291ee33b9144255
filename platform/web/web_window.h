// The page as the host's one top-level window: the menu bar, the client area
// with the toolbar and status line laid inside it, the picture, and the
// display mode as a layer over the whole page (the browser's full screen
// once the viewer has pressed a key or clicked, since a page may ask for it
// only then).
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "platform/host/host_window.h"
#include "platform/host/present_scale.h"
#include "platform/host/window_scale.h"

class WebWindow : public HostWindow {
public:
    // The window's rows: its one-pixel border above and below, and the bars
    // at the heights the page draws them.
    static constexpr MainWindowRows kRows{2, 22, 28, 22};

    explicit WebWindow(HostWindowEvents& events);
    ~WebWindow() override;

    HostWindowEvents& Events() { return m_events; }
    bool IsShown() const { return m_shown; }
    // Delivers what waits: the size message, posted calls, the page's events.
    // True when anything was delivered.
    bool DeliverEvents();

    void SetFrameButtons(bool, bool, bool) override {}
    // The page lays the window out at its fitted size; nothing resizes it.
    void SetSizingBorder(bool) override {}
    void SetTitle(const std::string& title) override;
    void SetIcon(const char* const*) override {}

    int AddMenuPopup(const std::string& text) override;
    void AddMenuItem(int popup, unsigned id, const std::string& text) override;
    void AddMenuSeparator(int popup) override;
    void SetMenuBarVisible(bool visible) override;
    void ShowMenu(const HostMenuState& state) override;
    void SetCommandEnabled(unsigned, bool) override {}

    std::unique_ptr<HostToolBar> CreateToolBar() override;
    std::unique_ptr<HostStatusBar> CreateStatusBar() override;

    HostRect Geometry() const override;
    HostMargins Decorations() const override { return {}; }
    // Until the program moves it, the page keeps the window centred, as a
    // window manager places a new window: where it stands is not yet known.
    bool IsPlaced() const override { return m_placed; }
    void SetGeometry(const HostRect& area) override;
    void Resize(int width, int height) override;
    void Move(int x, int y) override;
    bool IsMinimized() const override { return false; }
    // The page has no minimised windows.
    void Minimize() override {}
    void Restore() override {}
    void Show() override;
    void Hide() override;
    void Close() override;

    HostSize ClientSize() const override { return m_clientImage.Size(); }
    HostImage& ClientImage() override { return m_clientImage; }
    void RepaintClient(const HostRect& area) override;
    void PaintClient() override;

    void EnterDisplayMode(int width, int height) override;
    void ShowDisplayPage(const HostImage& page) override;
    void LeaveDisplayMode() override;
    bool InDisplayMode() const override { return m_inDisplayMode; }
    const HostImage& DisplayPage() const override { return m_displayPage; }

    bool IsActive() const override { return m_active; }
    void SetCursor(HostCursor) override {}
    void UnsetCursor() override {}
    void Post(std::function<void()> call) override;

private:
    void SetClientSize(int width, int height);
    // Shows the kept page scaled to the screen's present size.
    void PresentDisplayPage();
    void DeliverPageEvent(int kind, int a, int b);
    void Centre();

    HostWindowEvents& m_events;
    HostImage m_clientImage;
    HostImage m_displayPage;
    ScaleFilter m_filter;
    int m_x = 0;
    int m_y = 0;
    bool m_shown = false;
    bool m_placed = false;  // the program has moved the window itself
    bool m_inDisplayMode = false;
    bool m_active = true;
    bool m_painting = false;
    bool m_resizePending = false;
    std::deque<std::function<void()>> m_posted;
    // Shared with the posted calls, which run only while it lives.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
