// Modal dialogs built from dialog templates, with data exchange between
// their check boxes and the dialog object's fields.
#pragma once

#include <memory>

#include "platform/win/afx_wnd.h"
#include "platform/host/host_dialog.h"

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

    // Builds the dialog, runs it until it ends; IDOK, IDCANCEL, or -1 when the
    // template is missing.
    virtual int DoModal();
    // Reads (save TRUE) or writes the controls through `DoDataExchange`.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // The host's dialog while `DoModal` runs, else null.
    HostDialog* Dialog() const { return m_dialog.get(); }

protected:
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* exchange);
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

private:
    // OK and Cancel end the dialog through `OnOK` and `OnCancel`, and so do
    // Enter and Esc (dialog_navigation.h) and the close box (Cancel).
    void OnHostButton(int id) override;
    void OnHostClose() override { OnCancel(); }
    bool OnHostDialogKey(const HostKeyEvent& key, int focus) override;

    UINT m_templateId;
    const DialogResource* m_resource = nullptr;
    CWnd* m_parent;
    std::unique_ptr<HostDialog> m_dialog;
};
