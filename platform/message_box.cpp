#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <utility>

#include "platform/resource_strings.h"

namespace {

MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}

// The framework captions every box with the application name, string 57344.
constexpr UINT kAppNameString = 57344;

}  // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }

int AfxMessageBox(const char* text, UINT type, UINT) {
    if (const auto& answer = Answerer()) return answer(text, type);
    if (qApp == nullptr) return IDOK;
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(LoadResourceString(kAppNameString)),
                    QString::fromLocal8Bit(text),
                    (type & 0xF) == MB_OKCANCEL ? QMessageBox::Ok | QMessageBox::Cancel
                                                : QMessageBox::Ok);
    return box.exec() == QMessageBox::Cancel ? IDCANCEL : IDOK;
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
    return AfxMessageBox(LoadResourceString(promptId).c_str(), type, helpId);
}
