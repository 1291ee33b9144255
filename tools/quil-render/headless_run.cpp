/*
 * Construction installs two global hooks, one for the display pages and one that answers dialogs,
 * and destruction takes both back. In between, keys become queued Qt events that the program
 * handles when its event loop next runs, while message lines and start failures go straight to the
 * caller's stream. That stream is held by reference, so it must outlive the run.
 */
#include "tools/quil-render/headless_run.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include "app/main_frame.h"
#include "app/resources/resource_ids.h"
#include "platform/win/ddraw.h"
#include "tools/qt-host-access/qt_host_access.h"

namespace {

struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
};

KeyStroke StrokeOf(RenderKey key) {
    switch (key) {
        case RenderKey::Space:
            return {Qt::Key_Space, Qt::NoModifier, " "};
        case RenderKey::F2:
            return {Qt::Key_F2, Qt::NoModifier, ""};
        case RenderKey::F4:
            return {Qt::Key_F4, Qt::NoModifier, ""};
        case RenderKey::F9:
            return {Qt::Key_F9, Qt::NoModifier, ""};
        case RenderKey::F11:
            return {Qt::Key_F11, Qt::NoModifier, ""};
        case RenderKey::Esc:
            return {Qt::Key_Escape, Qt::NoModifier, "\x1b"};
        case RenderKey::P:
            return {Qt::Key_P, Qt::NoModifier, "p"};
        case RenderKey::AltF4:
            return {Qt::Key_F4, Qt::AltModifier, ""};
    }
    // Reached only by a value without a case above, which is then posted as an unknown key with no
    // text.
    return {Qt::Key_unknown, Qt::NoModifier, ""};
}

}  // namespace

HeadlessRun::HeadlessRun(const RenderOptions& options, std::ostream& err)
    : VirtualClockRun(options), m_err(err) {
    // The frames are read from the display's pages; nothing shows them.
    SetDisplayPagesUnseen(true);
    // The Options dialog gets the boxes asked for ticked; every dialog is
    // closed with OK.
    SetDialogAnswerer([this](QDialog& dialog) {
        // Boxes are found by object name, the id in decimal; an id this dialog lacks is skipped. A
        // click, unlike setChecked, also emits clicked, and the isChecked test keeps it from
        // unticking a box.
        for (int id : Options().optionBoxes)
            if (auto* box = dialog.findChild<QCheckBox*>(QString::number(id)))
                if (!box->isChecked()) box->click();
        // Without an OK button the dialog is accepted directly, so it does not stay open.
        if (auto* ok = dialog.findChild<QPushButton*>(QString::number(IDOK)))
            ok->click();
        else
            dialog.accept();
    });
}

HeadlessRun::~HeadlessRun() {
    // The installed answerer captures this, so it must not outlive the object.
    SetDialogAnswerer({});
    SetDisplayPagesUnseen(false);
}

void HeadlessRun::PressKey(RenderKey key) {
    CMainFrame* frame = MainFrame();
    // Without a main window the key is dropped silently.
    if (frame == nullptr) return;
    // A key goes where the window's keyboard focus is, as a real one would.
    QtHostWindow& window = QtWindowOf(frame);
    QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
    const KeyStroke stroke = StrokeOf(key);
    // Qt's queue takes ownership of both events and keeps their order, press before release.
    QCoreApplication::postEvent(
        target, new QKeyEvent(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text));
    QCoreApplication::postEvent(
        target, new QKeyEvent(QEvent::KeyRelease, stroke.key, stroke.modifiers, stroke.text));
}

void HeadlessRun::MessageLine(const std::string& line) { m_err << line << '\n'; }

void HeadlessRun::StartFailed(StartFailure failure) {
    m_err << (failure == StartFailure::NotStarted
                  ? "quil-render: the program did not start\n"
                  : "quil-render: the window never fitted its picture\n");
}
