// The style of the Qt host's menu bar: the title the window's owner lit
// without opening its popup is drawn lit, and the menu bar keeps none of
// the style's own keyboard navigation (Alt), which the owner runs.
#pragma once

#include <QProxyStyle>
#include <QString>

class MenuBarStyle : public QProxyStyle {
public:
    // The title of this text is drawn lit; an empty text lights none.
    void SetLitTitle(const QString& text) { m_litTitle = text; }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    QString m_litTitle;
};
