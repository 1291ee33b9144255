#include "app/demo_app.h"

#include "app/about_dialog.h"
#include "app/main_frame.h"
#include "app/resources/resource_ids.h"
#include "data/global_order.h"
#include "platform/resource_strings.h"

CDemoApp theApp GLOBAL_ORDER(QUIL_GLOBAL_ORDER_APP);

CDemoApp::CDemoApp() {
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

// The framework's idle loop, except that where it would wait for the next
// message it runs the frame clock and goes round again: the demo polls.
int CDemoApp::Run() {
    if (m_pMainWnd == nullptr) AfxPostQuitMessage(0);
    BOOL idle = TRUE;
    for (;;) {
        LONG idleCount = 0;
        while (idle && !PeekMessage()) {
            if (!OnIdle(idleCount++)) idle = FALSE;
        }
        while (PeekMessage()) {
            if (!PumpMessage()) return ExitInstance();
            if (!idle && IsIdleMessage()) idle = TRUE;
        }
        if (m_pMainWnd != nullptr) static_cast<CMainFrame*>(m_pMainWnd)->DoFrame();
    }
}

void CDemoApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
