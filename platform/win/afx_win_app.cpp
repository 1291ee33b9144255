#include "platform/win/afx_win_app.h"

#include <strings.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <new>

#include "platform/host/host.h"
#include "platform/win/afx_resources.h"
#include "platform/win/clock.h"
#include "platform/win/install_folders.h"
#include "platform/win/message_box.h"
#include "platform/win/resource_strings.h"

namespace {

CWinApp* theFrameworkApp = nullptr;

void CloseMainWindow(const CWinApp& app) {
    if (auto* window = app.m_pMainWnd != nullptr ? app.m_pMainWnd->GetSafeHwnd() : nullptr)
        window->Host().Close();
}

// The box itself may find no memory; the program ends all the same. It
// shows no icon: the main window's, which the box would take over, costs
// memory to hand to the window system again.
void ShowOutOfMemoryMessage(const CWinApp& app) {
    try {
        if (auto* window = app.m_pMainWnd != nullptr ? app.m_pMainWnd->GetSafeHwnd() : nullptr)
            window->Host().SetIcon(nullptr);
        AfxMessageBox(AFX_IDS_OUT_OF_MEMORY, MB_OK | MB_ICONEXCLAMATION);
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

namespace {

// The flags of the framework's command line, letter case free.
struct CommandLineFlag {
    const char* name;
    void (*apply)(CCommandLineInfo& info);
    bool takesFileNames;
};

const CommandLineFlag kCommandLineFlags[] = {
    {"pt", [](CCommandLineInfo& info) { info.m_nShellCommand = CCommandLineInfo::FilePrintTo; },
     true},
    {"p", [](CCommandLineInfo& info) { info.m_nShellCommand = CCommandLineInfo::FilePrint; }, true},
    {"Unregister",
     [](CCommandLineInfo& info) { info.m_nShellCommand = CCommandLineInfo::AppUnregister; }, false},
    {"Unregserver",
     [](CCommandLineInfo& info) { info.m_nShellCommand = CCommandLineInfo::AppUnregister; }, false},
    {"dde", [](CCommandLineInfo& info) { info.m_nShellCommand = CCommandLineInfo::FileDDE; },
     false},
    {"Embedding",
     [](CCommandLineInfo& info) {
         info.m_bRunEmbedded = TRUE;
         info.m_bShowSplash = FALSE;
     },
     false},
    {"Automation",
     [](CCommandLineInfo& info) {
         info.m_bRunAutomated = TRUE;
         info.m_bShowSplash = FALSE;
     },
     false},
    {"nologo", [](CCommandLineInfo& info) { info.m_bShowSplash = FALSE; }, false},
};

const CommandLineFlag* FindCommandLineFlag(const char* param) {
    for (const CommandLineFlag& flag : kCommandLineFlags)
        if (strcasecmp(param, flag.name) == 0) return &flag;
    return nullptr;
}

}  // namespace

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last) {
    if (flag) {
        if (const CommandLineFlag* known = FindCommandLineFlag(param)) known->apply(*this);
    } else if (m_strFileName.empty()) {
        m_strFileName = param;
        if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
    } else if (m_nShellCommand == FilePrintTo) {
        m_strPrinterName = param;
    }
    if (last && (m_bRunEmbedded || m_bRunAutomated) && m_nShellCommand == FileNew)
        m_nShellCommand = FileNothing;
}

bool CCommandLineInfo::IsKnownFlag(const char* param) {
    return FindCommandLineFlag(param) != nullptr;
}

bool CCommandLineInfo::TakesFileNames(const char* param) {
    const CommandLineFlag* known = FindCommandLineFlag(param);
    return known != nullptr && known->takesFileNames;
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName != nullptr ? appName : "") {
    theFrameworkApp = this;
    MapCommand(ID_APP_EXIT, [this] { OnAppExit(); });
}

CWinApp::~CWinApp() {
    if (theFrameworkApp == this) theFrameworkApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return m_nExitCode; }

BOOL CWinApp::OnIdle(LONG count) {
    if (count > 0) return FALSE;
    if (m_pMainWnd != nullptr) m_pMainWnd->OnIdleUpdateCmdUI();
    return TRUE;
}

BOOL CWinApp::IsIdleMessage() { return TRUE; }

std::optional<DWORD> CWinApp::NextDueTime() { return std::nullopt; }

BOOL CWinApp::PeekMessage() {
    // The host's pump reports whether it dispatched anything. An empty queue
    // gives the processor away until the next event or the application's
    // next work, whichever comes first; events that end the wait were
    // dispatched and count as waiting messages. A replaced clock runs as
    // fast as it is driven.
    if (!m_bMessageWaiting)
        m_bMessageWaiting = m_bQuitPosted || TheHost().ProcessEvents() ||
                            (!IsTimeSourceReplaced() && WaitForEventsOrWork());
    return m_bMessageWaiting || m_bQuitPosted;
}

bool CWinApp::WaitForEventsOrWork() {
    const std::optional<DWORD> due = NextDueTime();
    if (!due) return TheHost().WaitForEvents(std::chrono::steady_clock::time_point::max());
    // Signed difference: a due time just past the clock's wrap is still ahead.
    if (static_cast<std::int32_t>(*due - timeGetTime()) <= 0) return false;
    return TheHost().WaitForEvents(MomentOfTime(*due));
}

BOOL CWinApp::PumpMessage() {
    PeekMessage();
    m_bMessageWaiting = false;
    if (!m_bQuitPosted) return TRUE;
    m_bQuitPosted = false;
    return FALSE;
}

void CWinApp::SetRegistryKey(const char* key) {
    m_pszRegistryKey = key;
    if (m_pszAppName.empty()) m_pszAppName = LoadResourceString(AFX_IDS_APP_TITLE);
    m_pszProfileName = m_pszAppName;
}

void CWinApp::LoadStdProfileSettings(UINT maxMru) {
    m_recentFiles.clear();
    if (m_pszRegistryKey.empty()) return;
    for (UINT i = 1; i <= maxMru; ++i) {
        const std::string entry = TheHost().ReadSetting(
            m_pszRegistryKey, m_pszProfileName, "Recent File List/File" + std::to_string(i));
        if (!entry.empty()) m_recentFiles.push_back(entry);
    }
}

BOOL CWinApp::Enable3dControls() {
    // The host's controls are drawn three-dimensional already.
    return TRUE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    const std::vector<std::string> arguments = TheHost().Arguments();
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool flag = !argument.empty() && (argument[0] == '-' || argument[0] == '/');
        info.ParseParam(flag ? argument.c_str() + 1 : argument.c_str(), flag,
                        i + 1 == arguments.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
        case CCommandLineInfo::FileNew:
            OnFileNew();
            return TRUE;
        case CCommandLineInfo::FileNothing:
            return TRUE;
        default:
            return FALSE;
    }
}

void CWinApp::WinHelp(DWORD, UINT) {
    std::filesystem::path path = m_pszHelpFilePath;
    if (path.empty()) {
        const std::filesystem::path program = TheHost().ProgramPath();
        const std::string name = program.stem().string();
        path = FindHelpFile(GetInstallFolders(), name);
        // Found nowhere: the box names the page where it belongs, beside the program.
        if (path.empty()) path = program.parent_path() / (name + ".html");
    }
    if (TheHost().OpenFile(path.string())) return;
    // As the help engine did, a box says which file could not be opened.
    const std::string text = "Cannot open the help file\n" + path.string();
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void CWinApp::OnFileNew() {
    // No document types: a new document is nothing.
}

void CWinApp::OnFileOpen() {
    // No document types: nothing can be opened.
}

void CWinApp::OnAppExit() { CloseMainWindow(*this); }

CWinApp* AfxGetApp() { return theFrameworkApp; }

CWnd* AfxGetMainWnd() { return theFrameworkApp != nullptr ? theFrameworkApp->m_pMainWnd : nullptr; }

void AfxPostQuitMessage(int exitCode) {
    if (theFrameworkApp == nullptr) return;
    theFrameworkApp->m_bQuitPosted = true;
    theFrameworkApp->m_nExitCode = exitCode;
}

int AfxWinMain(CWinApp& app) {
    int exitCode = 1;
    try {
        if (app.InitInstance()) {
            exitCode = app.Run();
        } else {
            CloseMainWindow(app);
            app.ExitInstance();
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory outside a load (which fails on its own) ends
        // the program with the framework's box; the window closes as at any
        // exit.
        ShowOutOfMemoryMessage(app);
        CloseMainWindow(app);
    }
    // Windows that were destroyed delete themselves once the loop is left.
    TheHost().DeleteScheduledObjects();
    return exitCode;
}

std::optional<std::size_t> AfxHostOptionValues(const std::string& argument, std::size_t following) {
    return TheHost().OptionValues(argument, following);
}

int AfxRunProgram(int argc, char** argv, CWinApp& app) {
    return TheHost().RunProgram(argc, argv, [&app] { return AfxWinMain(app); });
}
