// The Win32 host's top-level window. Its client area holds the menu bar,
// drawn by the host as the owner says (MenuBar), above a child window that
// is the host's client area: the picture, with the toolbar and status line
// as child windows laid inside it by the owner. Every key of the window
// goes to the owner first; Windows' own menu and dialog keys are not asked.
// Coordinates the owner gives and gets are desktop pixels, Scale() screen
// pixels each. Made while MakeWindowsInside names a window, the window is
// a child of it, out of sight until its display mode fills that window.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/host/host_window.h"
#include "platform/host/present_scale.h"
#include "platform/win32/menu_bar.h"
#include "platform/win32/page_painter.h"
#include "platform/win32/windows_api.h"

class Win32Window : public HostWindow {
public:
    explicit Win32Window(HostWindowEvents& events);
    ~Win32Window() override;

    HWND Handle() const { return m_window; }
    HWND ClientHandle() const { return m_client; }
    HostWindowEvents& Events() const { return m_events; }
    int Scale() const;
    bool CommandEnabled(unsigned id) const;
    // Whether the window is shown and neither minimised nor in the display mode.
    bool IsShownNormally() const;
    // The outer rectangle in desktop pixels.
    HostRect OuterGeometry() const;

    void SetFrameButtons(bool systemMenu, bool minimize, bool maximize) override;
    void SetSizingBorder(bool sizingBorder) override;
    void SetTitle(const std::string& title) override;
    void SetIcon(const char* const* xpm) override;
    int AddMenuPopup(const std::string& text) override;
    void AddMenuItem(int popup, unsigned id, const std::string& text) override;
    void AddMenuSeparator(int popup) override;
    void SetMenuBarVisible(bool visible) override;
    void ShowMenu(const HostMenuState& state) override;
    void SetCommandEnabled(unsigned id, bool enabled) override;
    std::unique_ptr<HostToolBar> CreateToolBar() override;
    std::unique_ptr<HostStatusBar> CreateStatusBar() override;
    HostRect Geometry() const override;
    HostMargins Decorations() const override;
    bool IsPlaced() const override { return m_placed; }
    void SetGeometry(const HostRect& area) override;
    void Resize(int width, int height) override;
    void Move(int x, int y) override;
    bool IsMinimized() const override;
    void Minimize() override;
    void Restore() override;
    bool IsInsideAnotherWindow() const override { return m_place != nullptr; }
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
    bool IsActive() const override;
    void SetCursor(HostCursor cursor) override;
    void UnsetCursor() override;
    void Post(std::function<void()> call) override;

    // A key message of the window or of one of its parts; true when used.
    bool OfferKey(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ClientProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT FrameMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ClientMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Lays the menu bar and the client child into the frame's client area.
    void LayOut();
    // The outer size for a client area (menu bar included) of width x height desktop pixels.
    SIZE OuterSize(int width, int height) const;
    DWORD FrameStyle() const;
    void ApplyFrameStyle();
    void PaintClientArea(HDC dc, const RECT& area);
    void DrawClientImage(HDC dc, const HostRect& area);
    // Where the display mode shows the window: its monitor, or the window
    // it lies inside.
    void FillScreen();
    void RunPosted();
    // Inside another window: follows its size, or tells the saver it went.
    void WatchPlace();

    HostWindowEvents& m_events;
    HWND m_window = nullptr;
    HWND m_client = nullptr;
    // The other program's window this one lies inside (a screen saver's
    // preview); null: a window of its own.
    HWND m_place = nullptr;
    bool m_destroying = false;
    MenuBar m_menuBar;
    HostImage m_clientImage;
    HostImage m_displayPage;
    PagePainter m_pagePainter;
    std::map<unsigned, bool> m_enabled;
    std::deque<std::function<void()>> m_posted;
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
    HostCursor m_cursor = HostCursor::Arrow;
    bool m_ownCursor = false;
    bool m_systemMenu = true, m_minimize = true, m_maximize = true;
    bool m_sizingBorder = true;
    bool m_placed = false;
    bool m_painting = false;
    bool m_resizePending = false;
    bool m_inDisplayMode = false;
};
