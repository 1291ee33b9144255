// The window's display mode: a borderless window over its whole monitor
// (the screen's own mode is never changed), the page drawn at 4:3 with
// black bars. The owner hides and shows the menu bar and bars, decides when
// to give the screen back, and puts the window's place back afterwards.
#include "platform/win32/saver_support.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_window.h"

namespace {

// How often a window inside another looks at that window's size.
constexpr UINT kPlaceWatchMs = 250;
constexpr UINT_PTR kPlaceWatch = 1;

}  // namespace

void Win32Window::EnterDisplayMode(int width, int height) {
    if (!m_inDisplayMode) {
        m_inDisplayMode = true;
        if (m_place == nullptr) {
            const LONG_PTR kept =
                GetWindowLongPtrW(m_window, GWL_STYLE) & (WS_VISIBLE | WS_CLIPCHILDREN);
            SetWindowLongPtrW(m_window, GWL_STYLE, WS_POPUP | kept);
        } else {
            SetTimer(m_window, kPlaceWatch, kPlaceWatchMs, nullptr);
        }
    }
    m_displayPage = HostImage(width, height);
    FillScreen();
    InvalidateRect(m_client, nullptr, FALSE);
}

void Win32Window::FillScreen() {
    if (m_place != nullptr) {
        RECT place;
        GetClientRect(m_place, &place);
        RECT now;
        GetWindowRect(m_window, &now);
        if (IsWindowVisible(m_window) && now.right - now.left == place.right &&
            now.bottom - now.top == place.bottom)
            return;
        SetWindowPos(m_window, HWND_TOP, 0, 0, place.right, place.bottom,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
        return;
    }
    MONITORINFO info{sizeof info};
    GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &info);
    const RECT& screen = info.rcMonitor;
    SetWindowPos(m_window, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                 screen.bottom - screen.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

void Win32Window::ShowDisplayPage(const HostImage& page) {
    if (!m_inDisplayMode) return;
    m_displayPage = page;
    if (IsIconic(m_window)) return;
    RECT all;
    GetClientRect(m_client, &all);
    const HDC dc = GetDC(m_client);
    m_pagePainter.Paint(dc, m_displayPage,
                        m_pagePainter.Place(all.right, all.bottom, m_displayPage));
    ReleaseDC(m_client, dc);
}

void Win32Window::LeaveDisplayMode() {
    if (!m_inDisplayMode) return;
    m_inDisplayMode = false;
    m_displayPage = HostImage();
    if (m_place != nullptr) {
        KillTimer(m_window, kPlaceWatch);
        ShowWindow(m_window, SW_HIDE);
        return;
    }
    // An ordinary window again, neither minimised nor maximised.
    if (IsIconic(m_window) || IsZoomed(m_window)) ShowWindow(m_window, SW_RESTORE);
    const LONG_PTR kept = GetWindowLongPtrW(m_window, GWL_STYLE) & (WS_VISIBLE | WS_CLIPCHILDREN);
    SetWindowLongPtrW(m_window, GWL_STYLE, LONG_PTR(FrameStyle()) | kept);
    SetWindowPos(m_window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    LayOut();
    InvalidateRect(m_window, nullptr, FALSE);
    InvalidateRect(m_client, nullptr, FALSE);
}

void Win32Window::WatchPlace() {
    if (!IsWindow(m_place)) {
        KillTimer(m_window, kPlaceWatch);
        PlaceGone();
        return;
    }
    if (m_inDisplayMode) FillScreen();
}
