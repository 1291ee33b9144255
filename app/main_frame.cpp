#include "app/main_frame.h"

#include <iostream>
#include <iterator>

#include "app/missing_pack_note.h"
#include "app/options_dialog.h"
#include "app/resources/resource_ids.h"
#include "app/start_options.h"
#include "app/version_metric.h"
#include "core/error_message.h"
#include "core/scene.h"
#include "data/pack_archive.h"
#include "display/screen_manager.h"
#include "gfx/fonts.h"
#include "platform/win/afx_win_app.h"
#include "platform/win/message_box.h"
#include "platform/win/resource_strings.h"
#include "scenes/demo_scene.h"
#include "scenes/title_scene.h"

namespace {

// The picture area and the full-screen modes.
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 200;
constexpr int kBitsPerPixel = 8;
constexpr int kNecWidth = 640;
constexpr int kNecHeight = 400;
constexpr int kNecScale = 2;

// Set by P in full screen: the next F4 there returns to the window.
int theLeaveLatch = 0;

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                            ID_INDICATOR_SCRL};

// An error box cannot be seen over the full-screen display: the main window
// goes back to the window first.
void LeaveFullScreenForMessage() {
    if (theScreenManager.IsFullScreen())
        if (auto* mainFrame = static_cast<CMainFrame*>(AfxGetMainWnd())) mainFrame->OnFullScreen();
}

void ResizeCurrentScene() {
    const FrameBuffer& frame = theScreenManager.m_frameBuffer;
    theCurrentScene->Resize(frame.pitch, frame.height);
}

}  // namespace

CMainFrame::CMainFrame() {
    theScreenManager.PrepareTables(1);
    SetScenes(&theTitleScene, &theDemoScene);
    theCurrentScene = &theTitleScene;
    SetErrorMessageLeaveFullScreen(&LeaveFullScreenForMessage);
    // The switches the program was started with, where the Options dialog
    // would put them.
    m_bLoop = theStartOptions.loop ? 1 : 0;
    m_bHighSpeed = theStartOptions.highSpeed ? 1 : 0;
    m_bNec98 = theStartOptions.nec ? 1 : 0;
    theScreenManager.m_directDrawDisplay.m_waitVSync = theStartOptions.waitVSync ? 1 : 0;

    MapCommand(ID_VIEW_FULLSCREEN, [this] { OnFullScreen(); });
    MapCommand(ID_VIEW_BRIGHTEN, [this] { OnBrighten(); });
    MapCommand(ID_FILE_START, [this] { OnStart(); });
    MapCommand(ID_FILE_OPTIONS, [this] { OnOptions(); });
    MapCommand(ID_HELP_INDEX, [this] { OnHelpIndex(); });
    for (UINT id : {ID_VIEW_FULLSCREEN, ID_VIEW_BRIGHTEN, ID_FILE_START, ID_FILE_OPTIONS})
        MapUpdateCommandUI(id, &CMainFrame::EnableCommand);
}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;

    // The fonts and the title picture are read from the pack.
    if (!thePackArchive.Open(LoadResourceString(IDS_PACK_FILE).c_str(),
                             CFile::modeRead | CFile::shareDenyWrite)) {
        // Said on standard error too, for a terminal or the journal.
        std::cerr << MissingPackLine() << '\n';
        ShowErrorMessageText(MissingPackNote(), 0, 0);
        return -1;
    }
    if (LoadFonts() != 0) return -1;
    if (theCurrentScene->Init() != 0) return -1;

    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, int(std::size(kIndicators))))
        return -1;
    return 0;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // A fixed-size window: the picture area decides its size.
    cs.style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
    return CMDIFrameWnd::PreCreateWindow(cs);
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
    CMDIFrameWnd::OnSize(type, cx, cy);
    if (cx <= 0 || cy <= 0) return;
    if (theScreenManager.IsFullScreen()) return;
    if (FitPicture(cx, cy, 1) == 0) return;
    // Without a windowed display the fitted window has no picture of its own.
    if (theScreenManager.m_current != nullptr) ResizeCurrentScene();
    // The first fit switches the program to full screen, unless it was
    // asked to stay in the window.
    if (m_bFitted == 0) {
        m_bFitted = 1;
        if (!theStartOptions.window) OnFullScreen();
        // Sent once the display the program starts in is current: entering
        // full screen gives the display the working palette as it is.
        if (theStartOptions.brightUp) theScreenManager.SetBrighten(1, 1);
    }
}

int CMainFrame::FitPicture(int cx, int cy, int scale) {
    int top = 0;
    int height = cy;
    RECT bar;
    if (m_wndToolBar.IsWindowVisible() && !m_wndToolBar.IsFloating()) {
        m_wndToolBar.GetWindowRect(&bar);
        top = bar.bottom - bar.top;
        height -= top;
    }
    if (m_wndStatusBar.IsWindowVisible() && !m_wndStatusBar.IsFloating()) {
        m_wndStatusBar.GetWindowRect(&bar);
        height -= bar.bottom - bar.top;
    }
    const int margin = GetVersionMetric();
    if (Display* windowed = theScreenManager.m_windowed) {
        windowed->m_x = margin;
        windowed->m_y = top;
    }
    return SizeDisplay(cx - 2 * margin, height - margin, scale);
}

int CMainFrame::SizeDisplay(int width, int height, int scale) {
    if ((width == kPictureWidth && height == kPictureHeight) || theScreenManager.IsFullScreen()) {
        // Without a windowed display there is nothing to give the mode to:
        // the area fits, and the window shows no picture.
        Display* display = theScreenManager.m_current;
        if (display == nullptr) return 1;
        return display->SetMode(this, width, height, kBitsPerPixel, scale) == 0 ? 1 : 0;
    }
    // Correct the window by the difference; the size message this causes fits.
    WINDOWPLACEMENT placement;
    GetWindowPlacement(&placement);
    placement.rcNormalPosition.right += kPictureWidth - width;
    placement.rcNormalPosition.bottom += kPictureHeight - height;
    SetWindowPlacement(&placement);
    return 0;
}

void CMainFrame::OnPaint() {
    // Paint shows the frame as it stands; nothing is drawn for it. A display
    // without a surface has nothing to show.
    Display* display = theScreenManager.m_current;
    if (display == nullptr || display->m_pixels == nullptr) return;
    HDC dc = GetDC(this);
    display->PreparePresent(dc);
    display->Present(dc);
    ValidateRect(this, display->GetScreenRect());
    ReleaseDC(this, dc);
}

BOOL CMainFrame::OnEraseBkgnd(HDC) { return TRUE; }

void CMainFrame::OnFullScreen() {
    theCurrentScene->SaveScreen();
    bool modeFailed = false;
    if (theScreenManager.IsFullScreen()) {
        // Without a windowed display there is no window picture to go back to.
        if (theScreenManager.m_windowed == nullptr) return;
        LeaveFullScreen();
    } else {
        const int width = m_bNec98 ? kNecWidth : kPictureWidth;
        const int height = m_bNec98 ? kNecHeight : kPictureHeight;
        const int scale = m_bNec98 ? kNecScale : 1;
        GetWindowPlacement(&m_wpWindowed);

        DirectDrawDisplay& directDraw = theScreenManager.m_directDrawDisplay;
        bool opened = false;
        if (directDraw.IsAvailable()) {
            theScreenManager.HideCursor(this);
            theScreenManager.m_current = &directDraw;
            opened = directDraw.OpenDirectDraw(this) != 0;
            if (!opened) {
                theScreenManager.m_current = theScreenManager.m_windowed;
                theScreenManager.RestoreCursor();
            }
        }
        if (!opened) {
            ReportFullScreenFailure();
            return;
        }
        // A mode the display refuses leaves full screen again, with the same
        // message as a display that cannot be opened.
        if (SizeDisplay(width, height, scale) == 0) {
            LeaveFullScreen();
            modeFailed = true;
            // Without a windowed display there is no frame to resize the scene to.
            if (theScreenManager.m_windowed == nullptr) {
                ReportFullScreenFailure();
                return;
            }
        } else {
            m_nPendingClears = 2;
        }
    }
    ResizeCurrentScene();
    theCurrentScene->RestoreScreen();
    if (modeFailed) ReportFullScreenFailure();
}

void CMainFrame::ReportFullScreenFailure() {
    AfxMessageBox(IDS_FULL_SCREEN_FAILED, MB_OK, UINT(-1));
    // Without a windowed display nothing else can show the picture.
    if (theScreenManager.m_windowed == nullptr) EndProgram();
}

void CMainFrame::LeaveFullScreen() {
    theScreenManager.m_directDrawDisplay.CloseDirectDraw();
    theScreenManager.m_current = theScreenManager.m_windowed;
    if (Display* windowed = theScreenManager.m_windowed) {
        windowed->AttachFrameBuffer();
    } else {
        // Without a windowed display the frame buffer points nowhere: the
        // full-screen surface is gone.
        FrameBuffer& frame = theScreenManager.m_frameBuffer;
        frame.pixels = nullptr;
        frame.pitch = 0;
        frame.height = 0;
    }
    theScreenManager.SendPalette(theScreenManager.m_palette, 0, 256);
    theScreenManager.RestoreCursor();
    // The size message this causes fits the picture area again.
    SetWindowPlacement(&m_wpWindowed);
}

void CMainFrame::OnClose() {
    if (theScreenManager.IsFullScreen()) LeaveFullScreen();
    CMDIFrameWnd::OnClose();
}

void CMainFrame::EndProgram() {
    SendMessage(WM_CLOSE);
    // A program that could not load its data reports failure.
    AfxPostQuitMessage(1);
}

void CMainFrame::OnBrighten() {
    theScreenManager.SetBrighten(theScreenManager.m_brighten ? 0 : 1, 1);
    theScreenManager.SetPalette(theCurrentScene->GetPalette());
}

void CMainFrame::OnStart() { NextScene(); }

void CMainFrame::OnOptions() {
    COptionsDlg dialog;
    DirectDrawDisplay& directDraw = theScreenManager.m_directDrawDisplay;
    dialog.m_bLoop = m_bLoop;
    dialog.m_bBrightUp = theScreenManager.m_brighten;
    dialog.m_bWaitVSync = directDraw.m_waitVSync;
    dialog.m_bHighSpeed = m_bHighSpeed;
    dialog.m_bNec98 = m_bNec98;
    dialog.DoModal();
    if (dialog.m_bAccepted) {
        m_bLoop = dialog.m_bLoop;
        m_bNec98 = dialog.m_bNec98;
        m_bHighSpeed = dialog.m_bHighSpeed;
        // Sending the palette again shows the new brightness at once.
        theScreenManager.SetBrighten(dialog.m_bBrightUp, 1);
        directDraw.m_waitVSync = dialog.m_bWaitVSync;
    }
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
    // In full screen the mouse is captured, so the accelerator table runs no
    // menu command: the keys that work there act here, then go on.
    if (theScreenManager.IsFullScreen()) {
        if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_F4) {
            theScreenManager.RestoreCursor();
        } else if (msg->message == WM_KEYDOWN) {
            switch (msg->wParam) {
                case VK_ESCAPE:
                    theScreenManager.RestoreCursor();
                    break;
                case VK_SPACE:
                case VK_F2:
                    OnStart();
                    break;
                case VK_F11:
                    OnBrighten();
                    break;
                case 'P':
                    theLeaveLatch = 1;
                    break;
                case VK_F4:
                    // With the capture released the table runs Full Screen.
                    // Without a windowed display there is no window to go back
                    // to: the capture stays, and the key runs nothing.
                    if (theLeaveLatch && theScreenManager.m_windowed != nullptr)
                        theScreenManager.RestoreCursor();
                    break;
                default:
                    theLeaveLatch = 0;
                    break;
            }
        }
    }
    return CMDIFrameWnd::PreTranslateMessage(msg);
}
