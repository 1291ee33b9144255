/*
 * Builds modal dialogs from a layout of fixed areas and reports clicks, keys and the close box to
 * the caller's events object instead of acting on them. The caller answers through SetCheck,
 * SetFocus and End; End finishes the loop that RunModal is waiting in. One answerer, shared by all
 * these dialogs, can take the place of the person. Without a Qt application no widget is made and
 * an unattended dialog is returned.
 */
#include "platform/qt/qt_host_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <map>
#include <utility>

#include "platform/host/unattended_dialog.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_box_placement.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_keys.h"

namespace {

// Empty until SetDialogAnswerer fills it; an empty function tests false, which tells RunModal to
// leave the dialog to the person.
DialogAnswerer& Answerer() {
    static DialogAnswerer answerer;
    return answerer;
}

QRect ToQRect(const HostRect& area) { return QRect(area.x, area.y, area.width, area.height); }

class DialogWindow : public QDialog {
public:
    DialogWindow(HostDialogEvents& events, QWidget* parent) : QDialog(parent), m_events(events) {}

    // The close box, and an answerer's accept, go through the dialog's
    // owner, which ends the dialog itself; Qt's own dialog keys never get
    // here (eventFilter).
    void accept() override { m_events.OnHostClick(kHostIdOk); }
    void reject() override { m_events.OnHostClose(); }

    // The control the owner gave the focus, shown once the dialog is.
    QPointer<QWidget> m_focus;

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        // Comes after the base class, which may position the dialog itself, so that this placement
        // is the last.
        PlaceOverOwner(*this);
        if (m_focus) m_focus->setFocus(Qt::TabFocusReason);
    }
    // Every key of the dialog and its controls goes to the owner, which
    // decides what it does; no control and no key of Qt's own dialog acts.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
                // Accepting the override makes Qt send the key as an ordinary KeyPress instead of
                // matching it to a shortcut, such as the Alt+letter of a button's text.
                event->accept();
                return true;
            case QEvent::KeyPress:
                m_events.OnHostDialogKey(HostKeyFromQt(*static_cast<QKeyEvent*>(event)));
                return true;
            case QEvent::KeyRelease:
                return true;
            default:
                return QDialog::eventFilter(watched, event);
        }
    }

private:
    // Only a reference, as in the check boxes and button handlers: the events object must outlive
    // the dialog.
    HostDialogEvents& m_events;
};

// A check box whose click is a report: the owner decides its state.
class ReportingCheckBox : public QCheckBox {
public:
    ReportingCheckBox(const QString& text, QWidget* parent, HostDialogEvents& events, int id)
        : QCheckBox(text, parent), m_events(events), m_id(id) {}

protected:
    // Replaces Qt's own toggle. A click on an unchecked box with id 5 calls OnHostClick(5) and
    // leaves it unchecked until SetCheck(5, true). SetCheck does not come through here, so it may
    // be called from within OnHostClick.
    void nextCheckState() override { m_events.OnHostClick(m_id); }

private:
    HostDialogEvents& m_events;
    int m_id;
};

class QtHostDialog : public HostDialog {
public:
    QtHostDialog(const HostDialogLayout& layout, QWidget* owner, HostDialogEvents& events)
        : m_window(events, owner) {
        // The dialog filters itself too, for keys that arrive while no control has the focus.
        m_window.installEventFilter(&m_window);
        m_window.setWindowTitle(QString::fromStdString(layout.caption));
        m_window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint);
        QFont font(QString::fromStdString(layout.font.face));
        font.setPixelSize(layout.font.pixelSize);
        m_window.setFont(font);
        m_window.setFixedSize(layout.size.width, layout.size.height);
        for (const HostDialogControl& control : layout.controls) AddControl(control, events);
    }

    int RunModal() override {
        if (const auto& answer = Answerer())
            QTimer::singleShot(0, &m_window, [this, answer] { answer(m_window); });
        const int result = m_window.exec();
        // As on Windows, the owner is active again once its modal dialog is gone.
        if (QWidget* owner = m_window.parentWidget()) owner->activateWindow();
        QtApplication::RethrowHandlerFailure();
        return result;
    }

    // The result becomes exec's return value and so RunModal's. It does not pass through accept or
    // reject, so the owner gets no second report.
    void End(int result) override { m_window.done(result); }

    void SetCheck(int id, bool checked) override {
        const auto found = m_controls.find(id);
        if (found == m_controls.end()) return;
        if (auto* box = qobject_cast<QCheckBox*>(found->second)) box->setChecked(checked);
    }

    // Exactly the button with the id defaultButton is marked; other buttons with an id lose the
    // mark. The mark is only for show, since Enter goes to the owner like any key.
    void SetFocus(int id, int defaultButton) override {
        for (const auto& [controlId, control] : m_controls)
            if (auto* button = qobject_cast<QPushButton*>(control))
                button->setDefault(controlId == defaultButton);
        const auto found = m_controls.find(id);
        // Remembered because a call before RunModal comes while the dialog is hidden; showEvent
        // applies it again. An unknown id clears it and leaves the present focus alone.
        m_window.m_focus = found != m_controls.end() ? found->second : nullptr;
        if (m_window.m_focus) m_window.m_focus->setFocus(Qt::TabFocusReason);
    }

private:
    void AddControl(const HostDialogControl& control, HostDialogEvents& events) {
        const QString text = QString::fromStdString(control.text);
        QWidget* widget = nullptr;
        switch (control.kind) {
            case DialogItemKind::DefPushButton:
            case DialogItemKind::PushButton: {
                auto* button = new QPushButton(text, &m_window);
                // In a QDialog a button would otherwise become the default on gaining the focus,
                // overriding the choice made in SetFocus.
                button->setAutoDefault(false);
                // Copied for the handler, which outlives the layout's control.
                const int id = control.id;
                QObject::connect(button, &QPushButton::clicked, &m_window,
                                 [&events, id] { events.OnHostClick(id); });
                widget = button;
                break;
            }
            case DialogItemKind::AutoCheckBox:
                widget = new ReportingCheckBox(text, &m_window, events, control.id);
                break;
            case DialogItemKind::Text: {
                auto* label = new QLabel(text, &m_window);
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                widget = label;
                break;
            }
            case DialogItemKind::Icon: {
                auto* label = new QLabel(&m_window);
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                if (control.icon != nullptr) label->setPixmap(QPixmap(control.icon));
                label->setAlignment(Qt::AlignCenter);
                widget = label;
                break;
            }
        }
        widget->setGeometry(ToQRect(control.area));
        widget->installEventFilter(&m_window);
        // A negative id marks a control nobody looks up: it gets no object name, and SetCheck and
        // SetFocus cannot reach it. When an id repeats, the later control takes the map entry.
        if (control.id >= 0) {
            widget->setObjectName(QString::number(control.id));
            m_controls[control.id] = widget;
        }
    }

    DialogWindow m_window;
    // Does not own the widgets; they are children of m_window and go with it.
    std::map<int, QWidget*> m_controls;
};

}  // namespace

void SetDialogAnswerer(DialogAnswerer answerer) { Answerer() = std::move(answerer); }

std::unique_ptr<HostDialog> QtHost::CreateDialog(const HostDialogLayout& layout, HostWindow* owner,
                                                 HostDialogEvents& events) {
    // Qt widgets cannot be made before the application object exists or after it has gone.
    if (qApp == nullptr) return std::make_unique<UnattendedDialog>();
    return std::make_unique<QtHostDialog>(layout, QtWidgetOf(owner), events);
}
