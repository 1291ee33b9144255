#include "platform/afx_win_app.h"

#include <strings.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include "platform/afx_resources.h"
#include "platform/clock.h"
#include "platform/resource_strings.h"

namespace {

CWinApp* theFrameworkApp = nullptr;

// How long a look at an empty queue gives the processor away at most.
constexpr int kYieldMs = 1;

// Gives the processor away until an event arrives or kYieldMs have passed,
// as a thread that polls gives up its time slice; true when events ended the
// wait (they have been dispatched). Only on the real clock: a replaced clock
// runs as fast as it is driven.
bool YieldUntilEvent() {
    if (IsTimeSourceReplaced()) return false;
    static QPointer<QTimer> timer;
    static bool timedOut = false;
    if (!timer) {
        // Made once and owned by the application, so waiting allocates nothing.
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(kYieldMs);
        QObject::connect(timer, &QTimer::timeout, [] { timedOut = true; });
    }
    timedOut = false;
    timer->start();
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
    timer->stop();
    return !timedOut;
}

void CloseMainWindow(const CWinApp& app) {
    if (auto* window = app.m_pMainWnd != nullptr ? app.m_pMainWnd->GetSafeHwnd() : nullptr)
        window->close();
}

}  // namespace

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last) {
    if (flag) {
        if (strcasecmp(param, "pt") == 0) {
            m_nShellCommand = FilePrintTo;
        } else if (strcasecmp(param, "p") == 0) {
            m_nShellCommand = FilePrint;
        } else if (strcasecmp(param, "Unregister") == 0 || strcasecmp(param, "Unregserver") == 0) {
            m_nShellCommand = AppUnregister;
        } else if (strcasecmp(param, "dde") == 0) {
            m_nShellCommand = FileDDE;
        } else if (strcasecmp(param, "Embedding") == 0) {
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
        } else if (strcasecmp(param, "Automation") == 0) {
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
        } else if (strcasecmp(param, "nologo") == 0) {
            m_bShowSplash = FALSE;
        }
    } else if (m_strFileName.empty()) {
        m_strFileName = param;
        if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
    } else if (m_nShellCommand == FilePrintTo) {
        m_strPrinterName = param;
    }
    if (last && (m_bRunEmbedded || m_bRunAutomated) && m_nShellCommand == FileNew)
        m_nShellCommand = FileNothing;
}

CWinApp::CWinApp(const char* appName)
    : m_pszAppName(appName != nullptr ? appName : LoadResourceString(AFX_IDS_APP_TITLE)) {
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

BOOL CWinApp::PeekMessage() {
    // The dispatcher reports whether it dispatched anything. An empty queue
    // yields the processor briefly; events that end the wait were dispatched
    // and count as waiting messages, the end of the time does not.
    if (!m_bMessageWaiting)
        m_bMessageWaiting =
            m_bQuitPosted ||
            QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents) ||
            (QCoreApplication::instance() != nullptr && YieldUntilEvent());
    return m_bMessageWaiting || m_bQuitPosted;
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
    m_pszProfileName = m_pszAppName;
}

void CWinApp::LoadStdProfileSettings(UINT maxMru) {
    m_recentFiles.clear();
    if (m_pszRegistryKey.empty()) return;
    const QSettings settings(QString::fromStdString(m_pszRegistryKey),
                             QString::fromStdString(m_pszProfileName));
    for (UINT i = 1; i <= maxMru; ++i) {
        const QString entry =
            settings.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        if (!entry.isEmpty()) m_recentFiles.push_back(entry.toStdString());
    }
}

BOOL CWinApp::Enable3dControls() {
    // Qt's controls are drawn three-dimensional already.
    return TRUE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const std::string argument = arguments[i].toStdString();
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
    QString path = QString::fromStdString(m_pszHelpFilePath);
    if (path.isEmpty()) {
        const QFileInfo program(QCoreApplication::applicationFilePath());
        path = program.absolutePath() + QLatin1Char('/') + program.completeBaseName() +
               QStringLiteral(".html");
    }
    if (!QFileInfo::exists(path)) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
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
    if (app.InitInstance()) {
        exitCode = app.Run();
    } else {
        CloseMainWindow(app);
        app.ExitInstance();
    }
    // Windows that were destroyed delete themselves once the loop is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}
