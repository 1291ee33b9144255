// Modal dialogs built from dialog templates, with data exchange between
// their check boxes and the dialog object's fields. CDialog is the dialog
// manager: it lays the template out in pixels (dialog_layout.h), owns the
// focus and every check state, and decides what each key and click does
// (dialog_navigation.h); the host's dialog only shows what it is told.
#pragma once

#include <map>
#include <memory>

#include "platform/host/host_dialog.h"
#include "platform/win/afx_wnd.h"

class CDialog;

// Which way `DoDataExchange` copies: TRUE reads the controls into the fields.
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
};

// Exchanges check box id with value (0 clear, 1 ticked).
void DDX_Check(CDataExchange* exchange, int id, int& value);

class CDialog : public CWnd, private HostDialogEvents {
public:
    // parent null: the application's main window.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Builds the dialog, runs it until it ends; IDOK, IDCANCEL (or the
    // button that ended it), or -1 when the template is missing.
    virtual int DoModal();
    // Reads (save TRUE) or writes the controls through `DoDataExchange`.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // The state of check box id (0 clear, 1 ticked), and setting it; the host
    // shows it. Nothing for an id that is no check box.
    UINT IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, UINT check);
    // The control with the focus while `DoModal` runs (-1: none).
    int GetFocusId() const { return m_focus; }

protected:
    // Runs template resource, which must outlive DoModal, instead of the
    // template of the id given at construction.
    void InitModalIndirect(const DialogResource* resource) { m_indirect = resource; }
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* exchange);
    virtual void OnOK();
    virtual void OnCancel();
    // Push button id was pressed (clicked, Space or Enter): OK and Cancel go
    // to OnOK and OnCancel. The close box, Alt+F4 and Esc press Cancel.
    virtual void OnPushButton(int id);
    void EndDialog(int result);
    // Moves the focus to control id and shows it. OnInitDialog returns FALSE
    // when it has placed the focus so; TRUE gives it to the first control
    // that takes it.
    void FocusControl(int id);

    BOOL m_bMessageBox = FALSE;  // the host is told it shows a message box

private:
    void OnHostClick(int id) override;
    void OnHostClose() override { OnPushButton(IDCANCEL); }
    void OnHostDialogKey(const HostKeyEvent& key) override;

    UINT m_templateId;
    const DialogResource* m_indirect = nullptr;
    const DialogResource* m_resource = nullptr;
    CWnd* m_parent;
    std::unique_ptr<HostDialog> m_dialog;
    std::map<int, bool> m_checks;
    int m_focus = -1;
};
