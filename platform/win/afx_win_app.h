// The application object of the framework: start-up (registry key, standard
// settings, command line), the pieces of the message loop, the quit message
// and the exit code, the help file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/afx_cmd_target.h"
#include "platform/win/afx_wnd.h"
#include "platform/win/win_types.h"

// The framework's reading of the command line.
class CCommandLineInfo {
public:
    enum Command { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing };

    virtual ~CCommandLineInfo() = default;
    // One argument; flag is TRUE when it started with '-' or '/' (removed).
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);
    // Whether `ParseParam` gives a flag of that name (without its '-' or '/')
    // a meaning; any other flag it passes over.
    static bool IsKnownFlag(const char* param);
    // Whether a flag of that name is followed by file names (printing).
    static bool TakesFileNames(const char* param);

    Command m_nShellCommand = FileNew;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    std::string m_strFileName;
    std::string m_strPrinterName;
};

constexpr int SW_SHOWNORMAL = 1;
constexpr UINT HELP_INDEX = 3;

class CWinApp : public CCmdTarget {
public:
    // Without a name the application takes string AFX_IDS_APP_TITLE when it
    // first needs its name (the resources are registered by then).
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // The message loop; its result is the program's exit code.
    virtual int Run() = 0;
    // The exit code carried by the quit message.
    virtual int ExitInstance();
    // Idle-time work with a count of calls since the last message; FALSE
    // when no more is wanted until the next message.
    virtual BOOL OnIdle(LONG count);
    // Whether the messages just dispatched end idle time.
    virtual BOOL IsIdleMessage();
    // The clock time (timeGetTime) at which the application has work due
    // whether a message comes or not; none when only a message brings work.
    // Work due now or before makes a look at an empty queue return at once.
    virtual std::optional<DWORD> NextDueTime();

    // Whether a message is waiting. The host cannot look at its queue without
    // dispatching, so a look dispatches the events waiting then, and the
    // `PumpMessage` that follows reports them; a posted quit is a waiting message.
    // When nothing is waiting, the look gives the processor away until an
    // event arrives or `NextDueTime` comes (not under a replaced clock).
    BOOL PeekMessage();
    // Removes the waiting messages, dispatching them; FALSE when the quit
    // message was among them.
    BOOL PumpMessage();

    void SetRegistryKey(const char* key);
    // Reads the framework's standard settings: the recent-file list of up to
    // `maxMru` entries. Nothing is written back.
    void LoadStdProfileSettings(UINT maxMru = 4);
    BOOL Enable3dControls();
    void ParseCommandLine(CCommandLineInfo& info);
    // FALSE when the request cannot be carried out: this framework keeps no
    // documents, so only New (which does nothing) and no request succeed.
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    // Opens the help file (`m_pszHelpFilePath`) in the desktop's browser; when it
    // does not exist or cannot be opened, a message box names it.
    void WinHelp(DWORD data, UINT command = HELP_INDEX);

    // Standard commands.
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();

    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    std::string m_pszAppName;
    std::string m_pszRegistryKey;
    std::string m_pszProfileName;
    // Empty: the page named after the program where it is installed
    // (`FindHelpFile`).
    std::string m_pszHelpFilePath;
    std::vector<std::string> m_recentFiles;

private:
    friend void AfxPostQuitMessage(int exitCode);
    // Gives the processor away until an event or `NextDueTime`; true when
    // events were dispatched.
    bool WaitForEventsOrWork();
    bool m_bQuitPosted = false;
    int m_nExitCode = 0;
    bool m_bMessageWaiting = false;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Posts the quit message: the loop ends at its next look at the queue. A
// later call replaces the exit code.
void AfxPostQuitMessage(int exitCode);

// The framework's entry for the application object: `InitInstance`, then Run;
// a start that fails ends the program at once with exit code 1.
int AfxWinMain(CWinApp& app);
// The program's entry: makes the host's application of the process from the
// command line, then runs `AfxWinMain`.
int AfxRunProgram(int argc, char** argv, CWinApp& app);
// Whether argument is an option of the host's own (Qt's -platform, say),
// which AfxRunProgram's host takes out of the command line: how many of the
// following arguments it takes as values, or nothing.
std::optional<std::size_t> AfxHostOptionValues(const std::string& argument, std::size_t following);
