#include "tools/quil-screen-saver/screen_saver_run.h"

#include <optional>

#include "app/demo_app.h"
#include "app/main_frame.h"
#include "display/screen_manager.h"
#include "platform/host/host.h"
#include "platform/win/clock.h"
#include "platform/win/message_box.h"
#include "platform/win32/win32_access.h"

namespace {

CMainFrame* MainFrame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }

}  // namespace

int RunScreenSaver(const ScreenSaverSettings& settings, std::uintptr_t preview) {
    bool ending = false;
    bool failed = false;
    SetMessageBoxAnswerer([&](const std::string&, UINT type) {
        failed = true;
        return DefaultButton(type);
    });
    if (preview != 0)
        MakeWindowsInside(preview, [&] { ending = true; });
    else
        EndOnInput([&] { ending = true; });

    int status = 1;
    if (theApp.InitInstance()) {
        CMainFrame* mainFrame = MainFrame();
        mainFrame->m_bLoop = 1;
        mainFrame->m_bHighSpeed = settings.highSpeed ? 1 : 0;
        mainFrame->m_bNec98 = settings.nec98 ? 1 : 0;
        theScreenManager.m_directDrawDisplay.m_waitVSync = settings.waitVSync ? 1 : 0;
        if (settings.brightUp) theScreenManager.SetBrighten(1, 1);

        std::optional<DWORD> fullScreenSince;  // ms
        bool startPressed = false;
        const auto frameStep = [&](CMainFrame& frame) {
            if (!startPressed && theScreenManager.IsFullScreen()) {
                const DWORD now = timeGetTime();
                if (!fullScreenSince) fullScreenSince = now;
                if (now - *fullScreenSince >= kScreenSaverTitleMs) {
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
            if (closing || (!ending && !failed) || MainFrame() == nullptr) continue;
            // Closing leaves full screen and posts the quit message.
            closing = true;
            MainFrame()->SendMessage(WM_CLOSE);
        }
        status = theApp.ExitInstance();
    }
    // Windows that were destroyed delete themselves once the loop is left.
    TheHost().DeleteScheduledObjects();
    MakeWindowsInside(0, {});
    EndOnInput({});
    SetMessageBoxAnswerer({});
    return failed || status != 0 ? 1 : 0;
}
