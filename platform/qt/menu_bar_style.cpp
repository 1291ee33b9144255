/*
 * Adjusts two answers of the underlying style, the Alt navigation hint and the look of one menu
 * bar title, and passes everything else through.
 */
#include "platform/qt/menu_bar_style.h"

#include <QStyleOptionMenuItem>

int MenuBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    if (hint == SH_MenuBar_AltKeyNavigation) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void MenuBarStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuBarItem || item == nullptr || m_litTitle.isEmpty() ||
        item->text != m_litTitle) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The option is const, so the lit state goes on a copy. The text must match exactly, including
    // any mnemonic ampersand.
    QStyleOptionMenuItem lit(*item);
    lit.state |= State_Selected | State_Sunken;
    QProxyStyle::drawControl(element, &lit, painter, widget);
}
