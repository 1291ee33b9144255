#include "platform/win/message_box.h"

#include <utility>

#include "platform/win/afx_resources.h"
#include "platform/win/afx_win_app.h"
#include "platform/host/host.h"
#include "platform/win/resource_strings.h"

namespace {

MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}

}  // namespace

int DefaultButton(UINT type) {
    const bool okCancel = (type & 0xF) == MB_OKCANCEL;
    return okCancel && (type & 0xF00) == MB_DEFBUTTON2 ? IDCANCEL : IDOK;
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }

int AfxMessageBox(const char* text, UINT type, UINT) {
    if (const auto& answer = Answerer()) return answer(text, type);
    HostMessageBox box;
    // The framework captions every box with the application name.
    box.caption = LoadResourceString(AFX_IDS_APP_TITLE);
    box.text = text;
    box.okCancel = (type & 0xF) == MB_OKCANCEL;
    box.defaultCancel = DefaultButton(type) == IDCANCEL;
    box.warning = (type & 0xF0) == MB_ICONEXCLAMATION;
    // Modal over the main window: the demo stands still while the box is open.
    CWnd* mainWindow = AfxGetMainWnd();
    HWND owner = mainWindow != nullptr ? mainWindow->GetSafeHwnd() : nullptr;
    // The owner shows its last frame under the box, painted now in case a
    // paint was still due when the box came.
    if (owner != nullptr) owner->Host().PaintClient();
    return TheHost().ShowMessageBox(box, owner != nullptr ? &owner->Host() : nullptr) ? IDOK
                                                                                      : IDCANCEL;
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
    return AfxMessageBox(LoadResourceString(promptId).c_str(), type, helpId);
}
