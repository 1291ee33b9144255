/*
 * Backs the frame's bars with the host's own: Create hands a new host bar to Attach, which
 * registers it with the frame, and LoadToolBar or SetIndicators then fills it and has the frame
 * lay out its bars again. That layout comes back through SetBarGeometry, where the status bar also
 * places its panes. The status bar's vectors run in parallel, with index 0 the message pane and
 * the indicators from 1 on.
 */
#include "platform/win/afx_control_bar.h"

#include <algorithm>
#include <utility>

#include "platform/win/afx_frame_wnd.h"
#include "platform/win/resource_strings.h"

BOOL CControlBar::IsWindowVisible() const { return m_bar != nullptr && m_bar->IsVisible(); }

void CControlBar::GetWindowRect(RECT* rect) const {
    const HostRect area = m_bar != nullptr ? m_bar->Geometry() : HostRect{};
    *rect = {area.x, area.y, area.Right(), area.Bottom()};
}

void CControlBar::SetBarGeometry(const HostRect& area) {
    if (m_bar != nullptr) m_bar->SetGeometry(area);
}

void CControlBar::Attach(CFrameWnd* frame, std::unique_ptr<HostBar> bar, DWORD style, UINT id) {
    m_frame = frame;
    m_bar = std::move(bar);
    m_dwStyle = style;
    m_nID = id;
    // Visibility is set before registering, because AddControlBar lays out at once and
    // RecalcLayout gives a hidden bar no room.
    m_bar->SetVisible((style & WS_VISIBLE) != 0);
    // The frame keeps a plain pointer to this bar, so the bar must stay alive for as long as the
    // frame uses it.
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
    // Counts buttons only, since separators have no picture: for button, separator, button the
    // images are 0 and 1.
    int image = 0;
    for (std::size_t i = 0; i < resource->count; ++i) {
        const UINT id = resource->buttons[i];
        if (id == ID_SEPARATOR) {
            toolBar->AddSeparator();
            continue;
        }
        // Puts the id among those OnIdleUpdateCmdUI goes through; UpdateCommand passes the enabled
        // state to the host only for such ids.
        m_frame->MakeCommand(id);
        toolBar->AddButton(id, image++, m_frame->GetMessageString(id));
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
    m_panes.assign(1, statusBar->AddPane(false));
    m_widths.assign(1, 0);
    for (int i = 1; i < count; ++i) {
        m_panes.push_back(statusBar->AddPane(true));
        // Measured from the full string, so the pane keeps its width while the indicator is blank.
        m_widths.push_back(statusBar->PaneWidth(LoadResourceString(ids[i])));
    }
    // Sized before the layout below, which stores into it by index.
    m_areas.assign(std::size_t(count), HostRect{});
    statusBar->SetPaneText(m_panes[0], LoadResourceString(AFX_IDS_IDLEMESSAGE));
    m_frame->RecalcLayout();
    // RecalcLayout skips a hidden bar, so its panes are placed here as well.
    LayOutPanes();
    return TRUE;
}

void CStatusBar::SetBarGeometry(const HostRect& area) {
    CControlBar::SetBarGeometry(area);
    LayOutPanes();
}

void CStatusBar::LayOutPanes() {
    HostStatusBar* statusBar = StatusBar();
    // Attach already triggers a layout before SetIndicators has added a pane; it ends here.
    if (statusBar == nullptr || m_panes.empty()) return;
    const HostRect bar = statusBar->Geometry();
    const int height = std::max(bar.height - 2 * kStatusPaneMargin, 0);
    // From the right edge leftwards: each indicator, then the message pane
    // in what is left.
    int right = bar.width - kStatusPaneMargin;
    // With a margin of 2, a bar 300 wide and one indicator of 40, the indicator starts at 258 and
    // right becomes 256, which leaves the message pane 254 wide from 2.
    for (std::size_t i = m_panes.size() - 1; i > 0; --i) {
        m_areas[i] = {right - m_widths[i], kStatusPaneMargin, m_widths[i], height};
        right = m_areas[i].x - kStatusPaneMargin;
    }
    // In a bar too narrow for its indicators the message pane shrinks to width 0 rather than going
    // negative.
    m_areas[0] = {kStatusPaneMargin, kStatusPaneMargin, std::max(right - kStatusPaneMargin, 0),
                  height};
    for (std::size_t i = 0; i < m_panes.size(); ++i) statusBar->SetPaneArea(m_panes[i], m_areas[i]);
}

void CStatusBar::GetItemRect(int index, RECT* rect) const {
    const HostRect area =
        index >= 0 && index < int(m_areas.size()) ? m_areas[std::size_t(index)] : HostRect{};
    *rect = {area.x, area.y, area.Right(), area.Bottom()};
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
        // An id without a lock key gets 0, so its pane stays blank.
        const UINT lock = id == ID_INDICATOR_CAPS   ? kLockCaps
                          : id == ID_INDICATOR_NUM  ? kLockNum
                          : id == ID_INDICATOR_SCRL ? kLockScroll
                          : id == ID_INDICATOR_KANA ? kLockKana
                                                    : 0;
        const std::string text = (lockedKeys & lock) != 0 ? LoadResourceString(id) : std::string();
        // This runs on each idle update, so the host is only told of a text that differs.
        if (StatusBar()->PaneText(m_panes[i]) != text) StatusBar()->SetPaneText(m_panes[i], text);
    }
}
