#include "platform/win/afx_control_bar.h"

#include <utility>

#include "platform/win/afx_frame_wnd.h"
#include "platform/win/resource_strings.h"

BOOL CControlBar::IsWindowVisible() const { return m_bar != nullptr && m_bar->IsVisible(); }

void CControlBar::GetWindowRect(RECT* rect) const {
    const HostRect area = m_bar != nullptr ? m_bar->Geometry() : HostRect{};
    *rect = {area.x, area.y, area.Right(), area.Bottom()};
}

void CControlBar::Attach(CFrameWnd* frame, std::unique_ptr<HostBar> bar, DWORD style, UINT id) {
    m_frame = frame;
    m_bar = std::move(bar);
    m_dwStyle = style;
    m_nID = id;
    m_bar->SetVisible((style & WS_VISIBLE) != 0);
    frame->AddControlBar(this);
}

BOOL CToolBar::Create(CFrameWnd* parent, DWORD style, UINT id) {
    Attach(parent, parent->Host().CreateToolBar(), style, id);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
    const ToolBarResource* resource = FindToolBarResource(resourceId);
    HostToolBar* toolBar = ToolBar();
    if (resource == nullptr || toolBar == nullptr) return FALSE;
    if (!toolBar->SetButtonImages(resource->bitmap, resource->buttonWidth, resource->buttonHeight))
        return FALSE;
    int image = 0;
    for (std::size_t i = 0; i < resource->count; ++i) {
        const UINT id = resource->buttons[i];
        if (id == ID_SEPARATOR) {
            toolBar->AddSeparator();
            continue;
        }
        m_frame->MakeCommand(id);
        toolBar->AddButton(id, image++);
    }
    m_frame->RecalcLayout();
    return TRUE;
}

BOOL CStatusBar::Create(CFrameWnd* parent, DWORD style, UINT id) {
    Attach(parent, parent->Host().CreateStatusBar(), style, id);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    HostStatusBar* statusBar = StatusBar();
    if (statusBar == nullptr || count < 1) return FALSE;
    m_indicators.assign(ids, ids + count);
    // The message pane takes the width the indicators leave, and starts with
    // the idle message; an indicator is as wide as its text, shown or not.
    m_panes.assign(1, statusBar->AddPane(LoadResourceString(AFX_IDS_IDLEMESSAGE), true, {}));
    for (int i = 1; i < count; ++i)
        m_panes.push_back(statusBar->AddPane({}, false, LoadResourceString(ids[i])));
    m_frame->RecalcLayout();
    return TRUE;
}

void CStatusBar::SetPaneText(int index, const char* text) {
    if (index < 0 || index >= int(m_panes.size())) return;
    StatusBar()->SetPaneText(m_panes[index], text);
}

std::string CStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= int(m_panes.size())) return {};
    return StatusBar()->PaneText(m_panes[index]);
}

void CStatusBar::UpdateIndicators(UINT lockedKeys) {
    for (std::size_t i = 1; i < m_indicators.size(); ++i) {
        const UINT id = m_indicators[i];
        const UINT lock = id == ID_INDICATOR_CAPS   ? kLockCaps
                          : id == ID_INDICATOR_NUM  ? kLockNum
                          : id == ID_INDICATOR_SCRL ? kLockScroll
                          : id == ID_INDICATOR_KANA ? kLockKana
                                                    : 0;
        const std::string text = (lockedKeys & lock) != 0 ? LoadResourceString(id) : std::string();
        StatusBar()->SetPaneText(m_panes[i], text);
    }
}
