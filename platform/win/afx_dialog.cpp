/*
 * Runs a dialog template as a modal host dialog and copies check boxes to and from the object's
 * fields. DoModal creates the host dialog, fills it through OnInitDialog and waits; buttons, keys
 * and the close box lead to OnOK or OnCancel, which end the wait through EndDialog.
 */
#include "platform/win/afx_dialog.h"

#include "platform/win/afx_resources.h"
#include "platform/win/afx_win_app.h"
#include "platform/win/dialog_navigation.h"
#include "platform/host/host.h"

void DDX_Check(CDataExchange* exchange, int id, int& value) {
    HostDialog* dialog = exchange->m_pDlgWnd->Dialog();
    if (dialog == nullptr) return;
    bool checked = false;
    if (exchange->m_bSaveAndValidate) {
        // When the check box cannot be read, value keeps what it had.
        if (dialog->GetCheck(id, checked)) value = checked ? 1 : 0;
    } else {
        dialog->SetCheck(id, value != 0);
    }
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
    const DialogResource* resource = FindDialogResource(m_templateId);
    if (resource == nullptr) return -1;
    m_resource = resource;
    CWnd* parent = m_parent != nullptr ? m_parent : AfxGetMainWnd();
    HWND owner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    // The owner shows its last frame under the dialog, painted now in case a
    // paint was still due when the dialog came.
    if (owner != nullptr) owner->Host().PaintClient();
    m_dialog = TheHost().CreateDialog(*resource, owner != nullptr ? &owner->Host() : nullptr, *this,
                                      FindIconResource);
    // Needs m_dialog already set, as the exchange writes to the controls through it.
    OnInitDialog();
    const int result = m_dialog->RunModal();
    m_dialog.reset();
    return result;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

// The fields are read before the dialog ends, while its controls still exist; Cancel leaves them
// unchanged.
void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
    if (m_dialog) m_dialog->End(result);
}

void CDialog::OnHostButton(int id) {
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

bool CDialog::OnHostDialogKey(const HostKeyEvent& key, int focus) {
    if (m_resource == nullptr || !m_dialog) return false;
    const DialogKeyResult result = NavigateDialog(*m_resource, key, focus);
    if (result.kind == DialogKeyResult::Press) OnHostButton(result.id);
    if (result.kind == DialogKeyResult::Focus) m_dialog->SetFocus(result.id);
    // True tells the host the key was used, whether it pressed a button or moved the focus.
    return result.kind != DialogKeyResult::None;
}
