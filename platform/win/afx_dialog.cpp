/*
 * Runs modal dialogs from templates. DoModal lays out the template, creates the host's dialog,
 * lets OnInitDialog fill it and then blocks in RunModal, while the host's clicks and keys come
 * back through OnHostClick and OnHostDialogKey until EndDialog. The check states live in m_checks
 * and the host is told of each change; DoDataExchange copies them to and from the object's fields.
 */
#include "platform/win/afx_dialog.h"

#include "platform/host/host.h"
#include "platform/win/afx_resources.h"
#include "platform/win/afx_win_app.h"
#include "platform/win/dialog_layout.h"
#include "platform/win/dialog_navigation.h"
#include "platform/win/system_icons.h"

// Any nonzero value ticks the box, but reading back gives 0 or 1: a field of 5 returns as 1.
void DDX_Check(CDataExchange* exchange, int id, int& value) {
    CDialog* dialog = exchange->m_pDlgWnd;
    if (exchange->m_bSaveAndValidate)
        value = int(dialog->IsDlgButtonChecked(id));
    else
        dialog->CheckDlgButton(id, value != 0 ? 1 : 0);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
    const DialogResource* resource =
        m_indirect != nullptr ? m_indirect : FindDialogResource(m_templateId);
    if (resource == nullptr) return -1;
    // Set for the length of the run only; the event handlers and FocusControl do nothing towards
    // the host while it is null.
    m_resource = resource;
    CWnd* parent = m_parent != nullptr ? m_parent : AfxGetMainWnd();
    HWND owner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    // The owner shows its last frame under the dialog, painted now in case a
    // paint was still due when the dialog came.
    if (owner != nullptr) owner->Host().PaintClient();
    const auto font =
        TheHost().CreateFont({DesktopFace(resource->fontFace), FontPixelSize(resource->pointSize)});
    // A system icon takes precedence over the application's icon of the same id.
    HostDialogLayout layout = LayOutDialog(*resource, BaseUnitsOf(*font), [](unsigned id) {
        const IconResource* icon = FindSystemIcon(id);
        return icon != nullptr ? icon : FindIconResource(id);
    });
    layout.messageBox = m_bMessageBox != FALSE;
    m_dialog = TheHost().CreateDialog(layout, owner != nullptr ? &owner->Host() : nullptr, *this);
    // Must come before OnInitDialog, because CheckDlgButton ignores ids that have no entry here.
    // The entries outlast the run, so IsDlgButtonChecked still answers after DoModal returns.
    m_checks.clear();
    for (std::size_t i = 0; i < resource->count; ++i)
        if (resource->items[i].kind == DialogItemKind::AutoCheckBox)
            m_checks[resource->items[i].id] = false;
    // The host's dialog already exists here, so ticks set by OnInitDialog show from the start.
    if (OnInitDialog()) FocusControl(InitialFocus(*resource));
    const int result = m_dialog->RunModal();
    m_dialog.reset();
    m_resource = nullptr;
    m_focus = -1;
    return result;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

UINT CDialog::IsDlgButtonChecked(int id) const {
    const auto found = m_checks.find(id);
    return found != m_checks.end() && found->second ? 1 : 0;
}

void CDialog::CheckDlgButton(int id, UINT check) {
    const auto found = m_checks.find(id);
    // Entries exist for the template's check boxes alone, so other ids change nothing.
    if (found == m_checks.end()) return;
    found->second = check != 0;
    if (m_dialog) m_dialog->SetCheck(id, found->second);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    // Copies the controls into the fields before the dialog ends, so the caller finds them filled
    // when DoModal returns; OnCancel leaves the fields as they were.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Other buttons do nothing here; a derived class overrides this to handle them, for example by
// ending the dialog with their id.
void CDialog::OnPushButton(int id) {
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

void CDialog::EndDialog(int result) {
    if (m_dialog) m_dialog->End(result);
}

void CDialog::FocusControl(int id) {
    m_focus = id;
    if (!m_dialog || m_resource == nullptr) return;
    // A push button with the focus is the one Enter presses, and shows so.
    m_dialog->SetFocus(id, IsPushButton(*m_resource, id) ? id : DefaultButton(*m_resource));
}

void CDialog::OnHostClick(int id) {
    if (m_resource == nullptr) return;
    // A click moves the focus before it acts, and a click on anything but a push button or check
    // box is ignored.
    if (IsPushButton(*m_resource, id)) {
        FocusControl(id);
        OnPushButton(id);
    } else if (IsCheckBox(*m_resource, id)) {
        FocusControl(id);
        CheckDlgButton(id, IsDlgButtonChecked(id) != 0 ? 0 : 1);
    }
}

void CDialog::OnHostDialogKey(const HostKeyEvent& key) {
    if (m_resource == nullptr) return;
    // NavigateDialog decides from the template, the key and the current focus; the state changes
    // only in the cases below.
    const DialogKeyResult result = NavigateDialog(*m_resource, key, m_focus);
    switch (result.kind) {
        case DialogKeyResult::Press:
            OnPushButton(result.id);
            break;
        case DialogKeyResult::Toggle:
            CheckDlgButton(result.id, IsDlgButtonChecked(result.id) != 0 ? 0 : 1);
            break;
        case DialogKeyResult::Focus:
            FocusControl(result.id);
            break;
        case DialogKeyResult::Close:
            // Takes the same path as the close box, so an override of OnCancel sees both.
            OnHostClose();
            break;
        case DialogKeyResult::None:
            break;
    }
}
