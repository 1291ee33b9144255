#include "platform/win/message_box.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "platform/host/host.h"
#include "platform/win/afx_dialog.h"
#include "platform/win/afx_resources.h"
#include "platform/win/resource_strings.h"

namespace {

MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}

// The box's dialog: every button ends it with its own id; Esc and the close
// box answer Cancel, or OK where there is no Cancel.
class CMessageBoxDialog : public CDialog {
public:
    explicit CMessageBoxDialog(const MessageBoxTemplate& box) : CDialog(0), m_box(box) {
        InitModalIndirect(&box.Resource());
        m_bMessageBox = TRUE;
    }

protected:
    // The focus starts on the default button.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        FocusControl(m_box.DefaultId());
        return FALSE;
    }
    void OnPushButton(int id) override { EndDialog(id == IDCANCEL ? m_box.CancelId() : id); }

private:
    const MessageBoxTemplate& m_box;
};

}  // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }

int AfxMessageBox(const char* text, UINT type, UINT) {
    if (const auto& answer = Answerer()) return answer(text, type);
    const auto font =
        TheHost().CreateFont({DesktopFace(kMessageBoxFace), FontPixelSize(kMessageBoxPointSize)});
    int width = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        width = std::max(width, font->TextWidth(line));
    // The framework captions every box with the application name.
    const MessageBoxTemplate box(LoadResourceString(AFX_IDS_APP_TITLE), text, type,
                                 BaseUnitsOf(*font), width, font->Ascent() + font->Descent());
    // Modal over the main window: the demo stands still while the box is open.
    CMessageBoxDialog dialog(box);
    return dialog.DoModal();
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
    return AfxMessageBox(LoadResourceString(promptId).c_str(), type, helpId);
}
