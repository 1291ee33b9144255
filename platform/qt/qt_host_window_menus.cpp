// `QtHostWindow`'s commands and its menu bar, which shows what the owner
// decides and reports the pointer.
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <utility>

#include "platform/qt/menu_bar_style.h"
#include "platform/qt/qt_host_window.h"

// One action serves a command everywhere: the menu item, the toolbar button and SetCommandEnabled
// all find it by id. The window is its parent and destroys it.
QAction* QtHostWindow::CommandAction(unsigned id) {
    if (const auto found = m_actions.find(id); found != m_actions.end()) return found->second;
    auto* action = new QAction(this);
    action->setIconVisibleInMenu(false);
    connect(action, &QAction::triggered, this, [this, id] { m_events.OnHostCommand(id); });
    m_actions.emplace(id, action);
    return action;
}

// The index returned is also the title number in ShowMenu and in the pointer reports, so the
// popups' order in m_popups must not change.
int QtHostWindow::AddMenuPopup(const std::string& text) {
    QMenu* menu = m_menuBar->addMenu(QString::fromLatin1(text.c_str()));
    const int popup = int(m_popups.size());
    m_popups.append(menu);
    // The popup tells what the pointer does on its items and when the
    // desktop closed it (a click elsewhere, an item chosen); an item chosen
    // also runs its command through its action.
    connect(menu, &QMenu::hovered, this, [this, menu](QAction* action) {
        // The index counts separators, which are actions too: after one item and a separator, the
        // next item is 2. ShowMenu's own highlighting also emits this signal and must not come
        // back as the user's.
        if (!m_showingMenu) m_events.OnHostMenuItem(int(menu->actions().indexOf(action)), false);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        if (!m_showingMenu) m_events.OnHostMenuDismissed();
    });
    return popup;
}

void QtHostWindow::AddMenuItem(int popup, unsigned id, const std::string& text) {
    QAction* action = CommandAction(id);
    // The text belongs to the shared action, so adding an id again renames its earlier item.
    action->setText(QString::fromLatin1(text.c_str()));
    m_popups[popup]->addAction(action);
}

void QtHostWindow::AddMenuSeparator(int popup) { m_popups[popup]->addSeparator(); }

void QtHostWindow::SetMenuBarVisible(bool visible) { menuBar()->setVisible(visible); }

// Brings the menu bar to the owner's state: other popups close first, then the wanted one opens.
// Hiding and highlighting emit their signals during these calls, so m_showingMenu stays set until
// the end.
void QtHostWindow::ShowMenu(const HostMenuState& state) {
    m_showingMenu = true;
    QMenu* open = state.open && state.title >= 0 ? m_popups.value(state.title) : nullptr;
    for (QMenu* popup : std::as_const(m_popups))
        if (popup != open && popup->isVisible()) popup->hide();
    m_menuBarStyle->SetLitTitle(state.title >= 0 && !state.open
                                    ? m_popups.value(state.title)->menuAction()->text()
                                    : QString());
    if (open != nullptr) {
        // Making the title active is what opens its popup; one already open is left alone.
        if (!open->isVisible()) m_menuBar->setActiveAction(open->menuAction());
        const QList<QAction*> items = open->actions();
        // An index outside the list, such as -1, gives null, which clears the highlight.
        QAction* lit = items.value(state.item);
        if (open->activeAction() != lit) open->setActiveAction(lit);
    }
    m_menuBar->update();
    m_showingMenu = false;
}

bool QtHostWindow::ReportMenuBarPointer(QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    QAction* action = m_menuBar->actionAt(mouse->position().toPoint());
    int title = -1;
    for (int i = 0; i < m_popups.size(); ++i)
        if (action != nullptr && m_popups[i]->menuAction() == action) title = i;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (title >= 0)
            m_events.OnHostMenuTitle(title, true);
        else
            m_events.OnHostMenuDismissed();
    } else if (type == QEvent::MouseMove && title != m_pointedTitle) {
        // Leaving the titles is remembered though not reported, so coming back to the same title
        // is reported again: 0, -1, 0 gives two reports of title 0.
        m_pointedTitle = title;
        if (title >= 0) m_events.OnHostMenuTitle(title, false);
    }
    // Releases and unchanged moves are used up too, so the menu bar does not act on them itself.
    return true;
}

void QtHostWindow::SetCommandEnabled(unsigned id, bool enabled) {
    CommandAction(id)->setEnabled(enabled);
}
