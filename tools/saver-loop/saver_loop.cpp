/*
 * Drives the application pass by pass until RunPass returns false. Each frame step counts the
 * title's time from the first full-screen frame and presses Start once when it is over. Between
 * passes toEnd is asked, and its first yes closes the window.
 */
#include "tools/saver-loop/saver_loop.h"

#include <optional>

#include "app/demo_app.h"
#include "app/main_frame.h"
#include "display/screen_manager.h"
#include "platform/win/clock.h"

namespace {

CMainFrame* MainFrame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }

}  // namespace

int RunSaverLoop(unsigned titleMs, const std::function<bool()>& toEnd) {
    std::optional<DWORD> fullScreenSince;  // ms
    bool startPressed = false;
    const auto frameStep = [&](CMainFrame& frame) {
        if (!startPressed && theScreenManager.IsFullScreen()) {
            const DWORD now = timeGetTime();
            if (!fullScreenSince) fullScreenSince = now;
            // Unsigned subtraction stays right when timeGetTime wraps to 0.
            if (now - *fullScreenSince >= titleMs) {
                startPressed = true;
                frame.OnStart();
                // A scene that failed to start has closed the window.
                if (MainFrame() == nullptr) return;
            }
        }
        frame.DoFrame();
    };
    bool closing = false;
    while (theApp.RunPass(frameStep)) {
        // Once closing, passes just run on to the quit message, so WM_CLOSE is sent only once.
        if (closing || MainFrame() == nullptr || !toEnd()) continue;
        // Closing leaves full screen and posts the quit message.
        closing = true;
        MainFrame()->SendMessage(WM_CLOSE);
    }
    return theApp.ExitInstance();
}
