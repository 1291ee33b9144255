// The window's menu bar, drawn by the host: the titles along the top of the
// frame's client area and the open popup as a window of its own that takes
// no activation. It shows what ShowMenu says and reports the pointer; it
// opens and closes nothing of its own accord.
#pragma once

#include <string>
#include <vector>

#include "platform/host/host_window.h"
#include "platform/win32/windows_api.h"

class Win32Window;

class MenuBar {
public:
    // The bar's height in desktop pixels.
    static constexpr int kRows = 19;

    explicit MenuBar(Win32Window& window);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    int AddPopup(const std::string& text);
    void AddItem(int popup, unsigned id, const std::string& text);
    void AddSeparator(int popup);
    void Show(const HostMenuState& state);

    // The bar's height in screen pixels; 0 while it is hidden.
    int Height() const;
    void SetShown(bool shown);
    bool IsShown() const { return m_shown; }
    void Paint(HDC dc, int width);
    // A pointer message at x, y of the frame's client area, on the bar.
    void Pointer(UINT message, int x, int y);
    // The pointer left the bar.
    void PointerLeft();

private:
    struct Item {
        unsigned id;
        std::wstring text;         // before the tab
        std::wstring accelerator;  // after it
        bool separator;
    };
    struct Popup {
        std::wstring title;
        std::vector<Item> items;
    };

    static LRESULT CALLBACK PopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT PopupMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Title number n's rectangle on the bar, in screen pixels of the frame's client area.
    RECT TitleRect(HDC dc, int n) const;
    int TitleAt(int x, int y) const;
    int ItemHeight(const Item& item) const;
    int ItemAt(int y) const;
    void OpenPopup(int title);
    void PaintPopup(HDC dc);
    void Invalidate();

    Win32Window& m_window;
    std::vector<Popup> m_popups;
    HostMenuState m_state;
    HWND m_popupWindow = nullptr;
    int m_popupTitle = -1;  // the popup the window shows
    int m_pointedTitle = -1;
    int m_pointedItem = -1;
    bool m_shown = true;
};
