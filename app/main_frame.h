// The program's only window: it opens the data at creation, keeps the
// 320 x 200 picture area of its client area exactly that size, presents
// frames on paint, switches between window and full screen, and turns the
// commands and keys into actions. It carries the frame clock.
#pragma once

#include <cstdint>

#include "core/frame_clock.h"
#include "platform/win/afx_control_bar.h"
#include "platform/win/afx_frame_wnd.h"

class CMainFrame : public CMDIFrameWnd, public FrameClock {
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // In full screen, gives the keys that work there their actions.
    BOOL PreTranslateMessage(MSG* msg) override;

    // 1 when the picture area fits and the display was given its mode, 0 when
    // the window size was corrected instead.
    int FitPicture(int cx, int cy, int scale);
    // 1 when the current display took the mode, 0 when the window size was
    // corrected instead or the display could not take the mode.
    int SizeDisplay(int width, int height, int scale);
    void LeaveFullScreen();

    // Commands.
    void OnFullScreen();
    void OnBrighten();
    void OnStart();
    void OnOptions();

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    std::int32_t m_bFitted = 0;
    WINDOWPLACEMENT m_wpWindowed;
    std::int32_t m_bNec98 = 0;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnClose() override;

    HWND ClockWindow() override { return this; }
    void EndProgram() override;

private:
    static void EnableCommand(CCmdUI* update) { update->Enable(TRUE); }
    // Message 61401; without a windowed display the program then ends.
    void ReportFullScreenFailure();
};
