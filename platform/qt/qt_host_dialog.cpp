/*
 * Builds a modal dialog from a template and passes what the user does to a HostDialogEvents.
 * DialogWindow turns keys, closing and accepting into calls on it, and never ends itself.
 * QtHostDialog creates the controls, keeps them by id and runs the modal loop. The loop lasts
 * until End is called, usually from within one of those calls, and End's result becomes
 * RunModal's. The events object must therefore outlive the dialog.
 */
#include "platform/qt/qt_host_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <map>
#include <utility>

#include "platform/qt/qt_application.h"
#include "platform/qt/qt_box_placement.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_keys.h"

namespace {

// The ids the framework gives the OK button and text labels.
constexpr int kIdOk = 1;
constexpr int kIdStatic = -1;

DialogAnswerer& Answerer() {
    static DialogAnswerer answerer;
    return answerer;
}

// Pixels per dialog unit: a quarter of the font's average character width
// across and an eighth of its height down, as Windows measures them.
struct DialogUnits {
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics metrics(font);
        const QString letters =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The 52 letters divided by 26 give twice the average width, so adding 1 and halving
        // rounds to the nearest pixel: 338 pixels give 13, then 14 / 2 = 7, for an average of 6.5.
        baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
        baseY = metrics.height();
    }
    // Multiplying first keeps the fraction until the end: with baseX 6, 3 units are 18 / 4 = 4
    // pixels, where 3 * (6 / 4) would give 3.
    int X(int units) const { return units * baseX / 4; }
    int Y(int units) const { return units * baseY / 8; }
    int baseX;
    int baseY;
};

class DialogWindow : public QDialog {
public:
    DialogWindow(HostDialogEvents& events, QWidget* parent) : QDialog(parent), m_events(events) {}

    // The close box, and an answerer's accept, go through the dialog's
    // owner, which ends the dialog itself; Enter and Esc never get here
    // (eventFilter).
    void accept() override { m_events.OnHostButton(kIdOk); }
    void reject() override { m_events.OnHostClose(); }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        PlaceOverOwner(*this);
    }
    // Enter, Esc and Tab of the dialog's controls go to the owner, which
    // decides what they do; Qt's own dialog keys do nothing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        QWidget* focus = focusWidget();
        // A control's key reaches the dialog only when the control left it.
        if (watched == this && focus != nullptr) return false;
        bool numbered = false;
        // Controls carry their id as object name. Without a focused control, or with one that has
        // no numeric name, the owner is told kIdStatic. A true answer from the owner keeps the key
        // from the control.
        const int id = focus != nullptr ? focus->objectName().toInt(&numbered) : 0;
        return m_events.OnHostDialogKey(HostKeyFromQt(*key), numbered ? id : kIdStatic);
    }

private:
    HostDialogEvents& m_events;
};

class QtHostDialog : public HostDialog {
public:
    QtHostDialog(const DialogResource& resource, QWidget* owner, HostDialogEvents& events,
                 const std::function<const IconResource*(unsigned)>& findIcon)
        : m_window(events, owner) {
        // The window filters its own events too, so that a key pressed while no control has the
        // focus still reaches the owner.
        m_window.installEventFilter(&m_window);
        m_window.setWindowTitle(QString::fromUtf8(resource.caption));
        m_window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint);
        QFont font(QString::fromUtf8(resource.fontFace));
        font.setPointSize(resource.pointSize);
        m_window.setFont(font);
        const DialogUnits units(font);
        m_window.setFixedSize(units.X(resource.cx), units.Y(resource.cy));
        for (std::size_t i = 0; i < resource.count; ++i)
            AddItem(resource.items[i], units, events, findIcon);
    }

    int RunModal() override {
        // The zero timer fires only once exec runs its loop, so the answerer finds the dialog
        // open. The lambda holds a copy of the answerer, which stays whole if SetDialogAnswerer is
        // called while it runs.
        if (const auto& answer = Answerer())
            QTimer::singleShot(0, &m_window, [this, answer] { answer(m_window); });
        const int result = m_window.exec();
        // As on Windows, the owner is active again once its modal dialog is gone.
        if (QWidget* owner = m_window.parentWidget()) owner->activateWindow();
        // A handler's exception was held back while Qt's loop ran. It is thrown last, after the
        // owner has been activated, and then no result is returned.
        QtApplication::RethrowHandlerFailure();
        return result;
    }

    // done hides the window and ends exec without calling accept or reject, so the owner gets no
    // second call from here.
    void End(int result) override { m_window.done(result); }

    // Returns false and leaves checked untouched when no check box has this id.
    bool GetCheck(int id, bool& checked) const override {
        QCheckBox* box = CheckBox(id);
        if (box == nullptr) return false;
        checked = box->isChecked();
        return true;
    }

    bool SetCheck(int id, bool checked) override {
        QCheckBox* box = CheckBox(id);
        if (box == nullptr) return false;
        box->setChecked(checked);
        return true;
    }

    void SetFocus(int id) override {
        const auto found = m_items.find(id);
        if (found != m_items.end()) found->second->setFocus(Qt::TabFocusReason);
    }

private:
    // Null both for an unknown id and for a control of another kind, such as a push button.
    QCheckBox* CheckBox(int id) const {
        const auto found = m_items.find(id);
        return found != m_items.end() ? qobject_cast<QCheckBox*>(found->second) : nullptr;
    }

    void AddItem(const DialogItemResource& item, const DialogUnits& units, HostDialogEvents& events,
                 const std::function<const IconResource*(unsigned)>& findIcon) {
        const QString text = QString::fromUtf8(item.text);
        QWidget* control = nullptr;
        switch (item.kind) {
            case DialogItemKind::DefPushButton:
            case DialogItemKind::PushButton: {
                auto* button = new QPushButton(text, &m_window);
                button->setDefault(item.kind == DialogItemKind::DefPushButton);
                // The id is copied into the handler, which runs long after the reference to the
                // item is gone.
                const int id = item.id;
                QObject::connect(button, &QPushButton::clicked, &m_window,
                                 [&events, id] { events.OnHostButton(id); });
                control = button;
                break;
            }
            case DialogItemKind::AutoCheckBox:
                control = new QCheckBox(text, &m_window);
                break;
            case DialogItemKind::Text: {
                auto* label = new QLabel(text, &m_window);
                // Without this, QLabel would guess the format and could take text that looks like
                // markup for rich text.
                label->setTextFormat(Qt::PlainText);
                control = label;
                break;
            }
            case DialogItemKind::Icon: {
                auto* label = new QLabel(&m_window);
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                // An icon item's text is the number of its icon; text that is no number asks for
                // icon 0. When findIcon returns null, the sunken frame stays empty.
                if (const IconResource* icon = findIcon(text.toUInt()))
                    label->setPixmap(QPixmap(icon->image));
                label->setAlignment(Qt::AlignCenter);
                control = label;
                break;
            }
        }
        control->setGeometry(units.X(item.x), units.Y(item.y), units.X(item.cx), units.Y(item.cy));
        control->installEventFilter(&m_window);
        // Items with kIdStatic share that one id, so they get no name and no entry in the map;
        // SetFocus cannot reach them. If another id occurs twice, the later control takes the
        // entry.
        if (item.id != kIdStatic) {
            control->setObjectName(QString::number(item.id));
            m_items[item.id] = control;
        }
    }

    // Owns the controls as their Qt parent; m_items only points to them.
    DialogWindow m_window;
    std::map<int, QWidget*> m_items;
};

}  // namespace

// An empty answerer switches answering off for dialogs run afterwards.
void SetDialogAnswerer(DialogAnswerer answerer) { Answerer() = std::move(answerer); }

std::unique_ptr<HostDialog> QtHost::CreateDialog(
    const DialogResource& resource, HostWindow* owner, HostDialogEvents& events,
    const std::function<const IconResource*(unsigned)>& findIcon) {
    return std::make_unique<QtHostDialog>(resource, QtWidgetOf(owner), events, findIcon);
}
