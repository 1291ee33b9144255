/*
 * Wraps Qt toolbars and status bars as the control bars of a frame window, each a child of the
 * frame's client widget. Create makes the Qt widget and Attach hands it to the frame, so Create
 * must run before LoadToolBar or SetIndicators, which return FALSE while there is no widget.
 * Toolbar buttons use the frame's shared command actions, so a click travels the same path as a
 * menu choice. The status bar keeps command ids and labels in parallel lists: pane 0 carries
 * messages and the later panes show lock keys.
 */
#include "platform/afx_control_bar.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

#include "platform/afx_frame_wnd.h"
#include "platform/resource_strings.h"

namespace {

// Swallows the tool tips of the buttons it watches.
class NoToolTips : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true stops the event before the button sees it; other events pass on to the
    // button.
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::ToolTip || QObject::eventFilter(watched, event);
    }
};

}  // namespace

// Tests the bar's own hidden flag, so a bar that was asked to show counts as visible even while
// its frame is not on screen.
BOOL CControlBar::IsWindowVisible() const { return m_widget != nullptr && !m_widget->isHidden(); }

// The rectangle is relative to the client widget, with right and bottom one past the last pixel.
// Without a widget it is all zeros.
void CControlBar::GetWindowRect(RECT* rect) const {
    const QRect area = m_widget != nullptr ? m_widget->geometry() : QRect();
    *rect = {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

void CControlBar::Attach(CFrameWnd* frame, QWidget* widget, DWORD style, UINT id) {
    m_frame = frame;
    m_widget = widget;
    m_dwStyle = style;
    m_nID = id;
    // The bars lie over the client image: they paint their own background.
    widget->setAutoFillBackground(true);
    widget->setVisible((style & WS_VISIBLE) != 0);
    // This must come last: the frame lays out its bars at once, reading the widget, style and
    // hidden flag set above. The frame keeps the pointer, so the bar must live as long as the
    // frame uses it.
    frame->AddControlBar(this);
}

BOOL CToolBar::Create(CFrameWnd* parent, DWORD style, UINT id) {
    auto* toolBar = new QToolBar(parent->Client());
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setFocusPolicy(Qt::NoFocus);
    Attach(parent, toolBar, style, id);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
    const ToolBarResource* resource = FindToolBarResource(resourceId);
    auto* toolBar = static_cast<QToolBar*>(m_widget.data());
    if (resource == nullptr || toolBar == nullptr) return FALSE;
    const QPixmap bitmap(resource->bitmap);
    if (bitmap.isNull()) return FALSE;
    toolBar->setIconSize(QSize(resource->buttonWidth, resource->buttonHeight));
    // Owned by the toolbar, so the filter lives as long as the buttons that it watches.
    auto* noToolTips = new NoToolTips(toolBar);
    // Counts buttons only, because separators have no picture in the bitmap. For button,
    // separator, button the last entry takes image 1, cut from x = buttonWidth.
    int image = 0;
    for (std::size_t i = 0; i < resource->count; ++i) {
        const UINT id = resource->buttons[i];
        if (id == ID_SEPARATOR) {
            toolBar->addSeparator();
            continue;
        }
        QAction* action = m_frame->CommandAction(id);
        action->setIcon(QIcon(bitmap.copy(image * resource->buttonWidth, 0, resource->buttonWidth,
                                          resource->buttonHeight)));
        ++image;
        toolBar->addAction(action);
        QWidget* button = toolBar->widgetForAction(action);
        // A click then leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(noToolTips);
    }
    // The icons and buttons change the toolbar's preferred height, which the layout uses.
    m_frame->RecalcLayout();
    return TRUE;
}

QWidget* CToolBar::ButtonFor(UINT id) const {
    auto* toolBar = static_cast<QToolBar*>(m_widget.data());
    return toolBar != nullptr ? toolBar->widgetForAction(m_frame->CommandAction(id)) : nullptr;
}

BOOL CStatusBar::Create(CFrameWnd* parent, DWORD style, UINT id) {
    auto* statusBar = new QStatusBar(parent->Client());
    statusBar->setSizeGripEnabled(false);
    Attach(parent, statusBar, style, id);
    return TRUE;
}

// The first id is only a placeholder for the message pane; its string is never loaded.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    auto* statusBar = static_cast<QStatusBar*>(m_widget.data());
    if (statusBar == nullptr || count < 1) return FALSE;
    m_indicators.assign(ids, ids + count);
    m_panes.clear();
    for (int i = 0; i < count; ++i) {
        auto* pane = new QLabel(statusBar);
        if (i == 0) {
            // The message pane takes the width the indicators leave, and
            // starts with the idle message.
            pane->setText(QString::fromLatin1(LoadResourceString(AFX_IDS_IDLEMESSAGE).c_str()));
            statusBar->addWidget(pane, 1);
        } else {
            // An indicator is as wide as its text, shown or not.
            pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            const QString text = QString::fromLatin1(LoadResourceString(ids[i]).c_str());
            // With text 30 pixels wide and a frame of 1 pixel the minimum is 30 + 2 + 8 = 40, so
            // switching the text on or off does not move the neighbouring panes.
            pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) +
                                  2 * pane->frameWidth() + 8);
            pane->setAlignment(Qt::AlignCenter);
            statusBar->addPermanentWidget(pane);
        }
        m_panes.push_back(pane);
    }
    m_frame->RecalcLayout();
    return TRUE;
}

// An index without a pane is ignored, so messages sent before SetIndicators are dropped.
void CStatusBar::SetPaneText(int index, const char* text) {
    if (index < 0 || index >= int(m_panes.size())) return;
    m_panes[index]->setText(QString::fromLatin1(text));
}

std::string CStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= int(m_panes.size())) return {};
    return m_panes[index]->text().toStdString();
}

void CStatusBar::UpdateIndicators(UINT lockedKeys) {
    for (std::size_t i = 1; i < m_indicators.size(); ++i) {
        const UINT id = m_indicators[i];
        // An id that is not a lock key gives 0, which matches no bit, so its pane is blanked on
        // each update.
        const UINT lock = id == ID_INDICATOR_CAPS   ? kLockCaps
                          : id == ID_INDICATOR_NUM  ? kLockNum
                          : id == ID_INDICATOR_SCRL ? kLockScroll
                          : id == ID_INDICATOR_KANA ? kLockKana
                                                    : 0;
        const std::string text = (lockedKeys & lock) != 0 ? LoadResourceString(id) : std::string();
        m_panes[i]->setText(QString::fromLatin1(text.c_str()));
    }
}
