#include "app/demo_app.h"

#include "app/about_dialog.h"
#include "app/main_frame.h"
#include "app/resources/resource_ids.h"
#include "app/resources/resource_tables.h"
#include "data/global_order.h"
#include "platform/win/clock.h"
#include "platform/win/resource_strings.h"

CDemoApp theApp GLOBAL_ORDER(QUIL_GLOBAL_ORDER_APP);

CDemoApp::CDemoApp() {
    // The program's resources come with the application object, before
    // anything looks one up.
    RegisterResources(QuilResources());
    MapCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    MapCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
}

BOOL CDemoApp::InitInstance() {
    SetRegistryKey(LoadResourceString(IDS_REGISTRY_KEY).c_str());
    Enable3dControls();
    LoadStdProfileSettings(4);

    // Creation opens the pack file, loads the fonts and starts the title
    // scene; each failure has shown its message already.
    auto* mainFrame = new CMainFrame;
    if (!mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
    m_pMainWnd = mainFrame;

    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    if (!ProcessShellCommand(commandLine)) return FALSE;

    mainFrame->ShowWindow(m_nCmdShow);
    mainFrame->UpdateWindow();
    return TRUE;
}

std::optional<DWORD> CDemoApp::NextDueTime() {
    if (m_bIdle) return timeGetTime();
    if (m_pMainWnd == nullptr) return std::nullopt;
    return static_cast<CMainFrame*>(m_pMainWnd)->NextTickDue();
}

// The framework's idle loop, except that where it would wait for the next
// message it runs the frame clock and goes round again; a look at an empty
// queue waits no longer than until the next tick is due.
int CDemoApp::Run() {
    if (m_pMainWnd == nullptr) AfxPostQuitMessage(0);
    while (RunPass()) {
    }
    return ExitInstance();
}

void CDemoApp::DoFrameOf(CMainFrame& mainFrame) { mainFrame.DoFrame(); }

BOOL CDemoApp::RunPass(const FrameStep& frameStep) {
    LONG idleCount = 0;
    while (m_bIdle && !PeekMessage()) {
        if (!OnIdle(idleCount++)) m_bIdle = FALSE;
    }
    while (PeekMessage()) {
        if (!PumpMessage()) return FALSE;
        if (!m_bIdle && IsIdleMessage()) m_bIdle = TRUE;
    }
    if (m_pMainWnd != nullptr) frameStep(*static_cast<CMainFrame*>(m_pMainWnd));
    return TRUE;
}

void CDemoApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
