// The application object: start-up, the idle loop that drives the frame
// clock, and the About command.
#pragma once

#include <functional>

#include "platform/win/afx_win_app.h"

class CMainFrame;

class CDemoApp : public CWinApp {
public:
    CDemoApp();

    BOOL InitInstance() override;
    // The frame clock's next tick, or now while idle work is wanted.
    std::optional<DWORD> NextDueTime() override;
    // Runs `RunPass` until the quit message comes.
    int Run() override;

    // What a pass does with the main window once the messages are done.
    using FrameStep = std::function<void(CMainFrame& mainFrame)>;
    static void DoFrameOf(CMainFrame& mainFrame);
    // One pass of the idle loop, never waiting on its own account (a look
    // that finds no message gives the processor away until the next event
    // or `NextDueTime`): idle work while no message waits, every waiting
    // message, then `frameStep` (`DoFrame`) while a main window exists. FALSE
    // once the quit message came; the exit code is then ExitInstance's. The
    // desktop loop, the headless renderer (which moves its virtual clock
    // around `DoFrame`) and a host that calls the program once per display
    // frame all drive this pass.
    BOOL RunPass(const FrameStep& frameStep = DoFrameOf);

    void OnAppAbout();

private:
    // The idle loop's flag: idle work is wanted until the next message. Kept
    // between passes, so that the loop can run one pass at a time.
    BOOL m_bIdle = TRUE;
};

extern CDemoApp theApp;
