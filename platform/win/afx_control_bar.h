// The control bars of a frame window: the toolbar at the top and the status
// bar at the bottom of its client area. They stay where they are created:
// neither can float or be docked elsewhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/afx_resources.h"
#include "platform/win/afx_wnd.h"

class CFrameWnd;

// Where a bar lies.
constexpr DWORD CBRS_TOP = 0x2000;
constexpr DWORD CBRS_BOTTOM = 0x8000;

class CControlBar : public CWnd {
public:
    BOOL IsWindowVisible() const;
    BOOL IsFloating() const { return FALSE; }
    // Outer rectangle in the frame's client coordinates.
    void GetWindowRect(RECT* rect) const;
    DWORD GetBarStyle() const { return m_dwStyle; }
    UINT GetDlgCtrlID() const { return m_nID; }
    // The host's bar, once created.
    HostBar* Bar() const { return m_bar.get(); }
    // Puts the bar at area of the frame's client area; the bar lays out
    // what it holds.
    virtual void SetBarGeometry(const HostRect& area);

protected:
    // Puts bar into the frame's client area and registers it.
    void Attach(CFrameWnd* frame, std::unique_ptr<HostBar> bar, DWORD style, UINT id);

    std::unique_ptr<HostBar> m_bar;
    CFrameWnd* m_frame = nullptr;
    DWORD m_dwStyle = 0;
    UINT m_nID = 0;
};

// Buttons of 16 x 15 pixels from a toolbar resource; no tool tips.
class CToolBar : public CControlBar {
public:
    BOOL Create(CFrameWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT id = AFX_IDW_TOOLBAR);
    // The buttons of toolbar resource id, each the frame's command of its id.
    BOOL LoadToolBar(UINT resourceId);

private:
    HostToolBar* ToolBar() const { return static_cast<HostToolBar*>(Bar()); }
};

// The message pane, then one indicator pane per indicator id; an indicator
// shows its string while its lock is on. The panes' widths are measured
// once from their texts in the bar's font: the indicators, framed, stand at
// the right as wide as their strings, shown or not, and the message pane,
// without a frame, takes what they leave. A text longer than its pane is
// cut at the pane's edge.
class CStatusBar : public CControlBar {
public:
    BOOL Create(CFrameWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT id = AFX_IDW_STATUS_BAR);
    // ids[0] is the message pane (ID_SEPARATOR); the others are indicators.
    BOOL SetIndicators(const UINT* ids, int count);
    void SetPaneText(int index, const char* text);
    std::string GetPaneText(int index) const;
    // Shows or blanks each indicator after its lock state (`kLock*` bits).
    void UpdateIndicators(UINT lockedKeys);
    void SetBarGeometry(const HostRect& area) override;
    // Where pane index lies in the bar; empty for no such pane.
    void GetItemRect(int index, RECT* rect) const;

private:
    HostStatusBar* StatusBar() const { return static_cast<HostStatusBar*>(Bar()); }
    void LayOutPanes();

    std::vector<UINT> m_indicators;
    std::vector<int> m_panes;   // the host's pane of each indicator id
    std::vector<int> m_widths;  // each indicator's width; the message pane's 0
    std::vector<HostRect> m_areas;
};
