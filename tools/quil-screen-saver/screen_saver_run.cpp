/*
 * Runs the application as a saver: it sets the hooks that can end it, starts it, applies the
 * settings and hands over to RunSaverLoop. The hooks only set two flags, which the loop polls
 * between passes. A box counts as a failure, input or a closed preview as a normal end.
 */
#include "tools/quil-screen-saver/screen_saver_run.h"

#include "app/demo_app.h"
#include "app/main_frame.h"
#include "display/screen_manager.h"
#include "platform/host/host.h"
#include "platform/win/message_box.h"
#include "platform/win32/win32_access.h"
#include "tools/saver-loop/saver_loop.h"

namespace {

CMainFrame* MainFrame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }

}  // namespace

int RunScreenSaver(const ScreenSaverSettings& settings, std::uintptr_t preview) {
    bool ending = false;
    bool failed = false;
    // Set before InitInstance, so that a box raised while starting is answered too.
    SetMessageBoxAnswerer([&](const std::string&, UINT type) {
        failed = true;
        return DefaultButton(type);
    });
    if (preview != 0)
        MakeWindowsInside(preview, [&] { ending = true; });
    else
        EndOnInput([&] { ending = true; });

    // Stays 1 when InitInstance fails.
    int status = 1;
    if (theApp.InitInstance()) {
        CMainFrame* mainFrame = MainFrame();
        mainFrame->m_bLoop = 1;
        mainFrame->m_bHighSpeed = settings.highSpeed ? 1 : 0;
        mainFrame->m_bNec98 = settings.nec98 ? 1 : 0;
        theScreenManager.m_directDrawDisplay.m_waitVSync = settings.waitVSync ? 1 : 0;
        if (settings.brightUp) theScreenManager.SetBrighten(1, 1);

        status = RunSaverLoop(kSaverTitleMs, [&] { return ending || failed; });
    }
    // Windows that were destroyed delete themselves once the loop is left.
    TheHost().DeleteScheduledObjects();
    // The hooks hold references to this function's locals, so they must be gone before it returns.
    MakeWindowsInside(0, {});
    EndOnInput({});
    SetMessageBoxAnswerer({});
    return failed || status != 0 ? 1 : 0;
}
