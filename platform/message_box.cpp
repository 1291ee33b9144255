/*
 * Answers message boxes either through an installed function or with a modal Qt box, and reports
 * the choice as IDOK or IDCANCEL. The overload taking a string id loads the text and goes the same
 * way.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <utility>

#include "platform/afx_resources.h"
#include "platform/afx_win_app.h"
#include "platform/resource_strings.h"

namespace {

// A function-local static is built on first use, so an answerer can be set even during static
// initialisation.
MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}

}  // namespace

int DefaultButton(UINT type) {
    // The type packs separate fields: the lowest four bits choose the buttons, the next four the
    // icon, the next four the default button. Each is masked out before it is compared.
    const bool okCancel = (type & 0xF) == MB_OKCANCEL;
    return okCancel && (type & 0xF00) == MB_DEFBUTTON2 ? IDCANCEL : IDOK;
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }

int AfxMessageBox(const char* text, UINT type, UINT) {
    // An installed answerer comes before the application check, so it works without a
    // QApplication.
    if (const auto& answer = Answerer()) return answer(text, type);
    if (qApp == nullptr) return IDOK;
    const QMessageBox::Icon icon =
        (type & 0xF0) == MB_ICONEXCLAMATION ? QMessageBox::Warning : QMessageBox::NoIcon;
    // The framework captions every box with the application name.
    const QString caption = QString::fromStdString(LoadResourceString(AFX_IDS_APP_TITLE));
    // Modal over the main window: the demo stands still while the box is open.
    CWnd* mainWindow = AfxGetMainWnd();
    QMessageBox box(
        icon, caption, QString::fromLocal8Bit(text),
        (type & 0xF) == MB_OKCANCEL ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
        mainWindow != nullptr ? mainWindow->GetSafeHwnd() : nullptr);
    box.setDefaultButton(DefaultButton(type) == IDCANCEL ? QMessageBox::Cancel : QMessageBox::Ok);
    // Anything but Cancel counts as OK.
    return box.exec() == QMessageBox::Cancel ? IDCANCEL : IDOK;
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
    // The temporary string lives until the full call returns, so its pointer stays valid while the
    // box is open.
    return AfxMessageBox(LoadResourceString(promptId).c_str(), type, helpId);
}
