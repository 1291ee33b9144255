// `QtHostWindow`'s toolbar and status line: child widgets of the client area.
#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QToolBar>
#include <vector>

#include "platform/qt/gl_page_view.h"
#include "platform/qt/qt_host_window.h"
#include "platform/qt/qt_host_window_client.h"
#include "platform/qt/qt_image.h"

namespace {

// A toolbar button shows no tip; the pointer's coming and going is
// reported, and the owner chooses the prompt.
class ToolButtonPointer : public QObject {
public:
    ToolButtonPointer(QObject* parent, HostWindowEvents& events)
        : QObject(parent), m_events(events) {}
    // The command of each watched button.
    QHash<QObject*, unsigned> commands;

protected:
    // Only the tip is used up here; entering and leaving are reported and then passed on, so the
    // button still gets them. Leaving reports command 0, for no button.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ToolTip:
                return true;
            case QEvent::Enter:
                m_events.OnHostToolButtonPointer(commands.value(watched));
                break;
            case QEvent::Leave:
                m_events.OnHostToolButtonPointer(0);
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    HostWindowEvents& m_events;
};

// The widget behind a bar of either kind.
class QtBarWidgetOwner {
public:
    virtual ~QtBarWidgetOwner() = default;
    virtual QWidget* Widget() const = 0;
};

// What both bars do with their widget; the widget goes with the bar, or
// with the window when that goes first.
template <typename Interface, typename BarWidget>
class QtBar : public Interface, public QtBarWidgetOwner {
public:
    explicit QtBar(BarWidget* widget) : m_widget(widget) {
        // The bars lie over the client picture: they paint their own background.
        widget->setAutoFillBackground(true);
    }
    // The QPointer turns null when the window has already destroyed the widget, and deleting null
    // does nothing, so either may go first.
    ~QtBar() override { delete m_widget.data(); }

    QWidget* Widget() const override { return m_widget; }

    void SetVisible(bool visible) override {
        if (m_widget) m_widget->setVisible(visible);
    }
    // Asks for hidden rather than visible: a bar that was shown still counts as visible while the
    // window around it is hidden.
    bool IsVisible() const override { return m_widget != nullptr && !m_widget->isHidden(); }
    int PreferredHeight() const override {
        return m_widget != nullptr ? m_widget->sizeHint().height() : 0;
    }
    void SetGeometry(const HostRect& area) override {
        if (m_widget) m_widget->setGeometry(area.x, area.y, area.width, area.height);
    }
    HostRect Geometry() const override {
        return m_widget != nullptr ? FromQRect(m_widget->geometry()) : HostRect{};
    }

protected:
    QPointer<BarWidget> m_widget;
};

class QtToolBar : public QtBar<HostToolBar, QToolBar> {
public:
    QtToolBar(QtHostWindow& window, QToolBar* toolBar)
        : QtBar(toolBar),
          m_window(window),
          m_pointer(new ToolButtonPointer(toolBar, window.Events())) {
        toolBar->setMovable(false);
        toolBar->setFloatable(false);
        toolBar->setFocusPolicy(Qt::NoFocus);
    }

    // Takes one strip with the button pictures side by side. It must come before AddButton, which
    // cuts each icon out of m_bitmap by m_buttonSize. A strip that cannot be read gives false and
    // leaves the size as it was.
    bool SetButtonImages(const char* const* xpm, int buttonWidth, int buttonHeight) override {
        m_bitmap = QPixmap(xpm);
        if (m_bitmap.isNull() || !m_widget) return false;
        m_buttonSize = QSize(buttonWidth, buttonHeight);
        m_widget->setIconSize(m_buttonSize);
        return true;
    }
    void AddButton(unsigned id, int image, const std::string& name) override {
        if (!m_widget) return;
        // The menu item of this id uses the same action, so both are enabled, disabled and
        // triggered alike.
        QAction* action = m_window.CommandAction(id);
        // With buttons 16 pixels wide, image 3 is cut from x = 48 to 63.
        action->setIcon(QIcon(m_bitmap.copy(image * m_buttonSize.width(), 0, m_buttonSize.width(),
                                            m_buttonSize.height())));
        m_widget->addAction(action);
        // The toolbar makes the button during addAction, so it can be looked up only afterwards.
        // The button has a focus policy of its own; the toolbar's does not cover it, and a click
        // would take the keyboard focus.
        QWidget* button = m_widget->widgetForAction(action);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAccessibleName(QString::fromStdString(name));
        m_pointer->commands.insert(button, id);
        button->installEventFilter(m_pointer);
    }
    void AddSeparator() override {
        if (m_widget) m_widget->addSeparator();
    }

private:
    QtHostWindow& m_window;
    ToolButtonPointer* m_pointer;
    QPixmap m_bitmap;
    QSize m_buttonSize;
};

// Pixels between a pane's frame and its text.
constexpr int kPanePadding = 1;

// The status line: a bar of panes placed where its owner says, each a
// label that cuts its text at its edge.
class QtStatusBar : public QtBar<HostStatusBar, QWidget> {
public:
    explicit QtStatusBar(QWidget* statusBar) : QtBar(statusBar) {
        // A throwaway label measures the frame, since PaneWidth and PreferredHeight need its width
        // before a pane exists.
        QLabel framed;
        framed.setFrameStyle(kFrame);
        m_frameWidth = framed.frameWidth();
    }

    // The text's advance plus frame and padding on both sides: a text of 40 pixels in a frame of 1
    // needs 40 + 2 * (1 + 1) = 44.
    int PaneWidth(const std::string& text) const override {
        if (!m_widget) return 0;
        return m_widget->fontMetrics().horizontalAdvance(QString::fromLatin1(text.c_str())) +
               2 * (m_frameWidth + kPanePadding);
    }
    // Returns the pane's index for the other pane calls. Panes are only ever appended, so an index
    // keeps its meaning.
    int AddPane(bool framed) override {
        auto* pane = new QLabel(m_widget);
        if (framed) {
            pane->setFrameStyle(kFrame);
            // Without an indent of its own, a framed QLabel derives one from the font, and the
            // text would no longer fit the width PaneWidth gives.
            pane->setIndent(kPanePadding);
        }
        pane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        pane->setTextFormat(Qt::PlainText);
        pane->setGeometry(0, 0, 0, 0);
        pane->show();
        m_panes.push_back(pane);
        return int(m_panes.size()) - 1;
    }
    void SetPaneArea(int index, const HostRect& area) override {
        m_panes[std::size_t(index)]->setGeometry(ToQRect(area));
    }
    void SetPaneText(int index, const std::string& text) override {
        m_panes[std::size_t(index)]->setText(QString::fromLatin1(text.c_str()));
    }
    std::string PaneText(int index) const override {
        return m_panes[std::size_t(index)]->text().toLatin1().toStdString();
    }
    // Replaces the size hint used for other bars: the panes are placed by hand, and a plain widget
    // without a layout has no hint to give.
    int PreferredHeight() const override {
        if (!m_widget) return 0;
        return m_widget->fontMetrics().height() + 2 * (m_frameWidth + kStatusPaneMargin);
    }

private:
    static constexpr int kFrame = QFrame::Panel | QFrame::Sunken;

    int m_frameWidth = 0;
    std::vector<QLabel*> m_panes;
};

}  // namespace

// The cast goes sideways from the bar interface to the owner base that QtBar adds. A null bar or
// one of another kind gives null, and so does a bar whose widget is already gone.
QWidget* QtWidgetOfBar(HostBar* bar) {
    auto* owner = dynamic_cast<QtBarWidgetOwner*>(bar);
    return owner != nullptr ? owner->Widget() : nullptr;
}

std::unique_ptr<HostToolBar> QtHostWindow::CreateToolBar() {
    return std::make_unique<QtToolBar>(*this, new QToolBar(m_client));
}

std::unique_ptr<HostStatusBar> QtHostWindow::CreateStatusBar() {
    return std::make_unique<QtStatusBar>(new QWidget(m_client));
}

void QtHostWindow::RepaintBars() {
    // The OpenGL view can be a child of the client too, but it is no bar and is left out. update()
    // only queues the paints.
    for (QWidget* bar : m_client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (bar != m_glView) bar->update();
}
