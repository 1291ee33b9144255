// Modal dialogs built from dialog templates, with data exchange between
// their check boxes and the dialog object's fields.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/afx_wnd.h"

class QDialog;
class QWidget;
class CDialog;

// Which way DoDataExchange copies: TRUE reads the controls into the fields.
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
};

// Exchanges check box id with value (0 clear, 1 ticked).
void DDX_Check(CDataExchange* exchange, int id, int& value);

class CDialog : public CWnd {
public:
    // parent null: the application's main window.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Builds the dialog, runs it until it ends; IDOK, IDCANCEL, or -1 when the
    // template is missing.
    virtual int DoModal();
    // Reads (save TRUE) or writes the controls through DoDataExchange.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // The control of id, while the dialog exists.
    QWidget* GetDlgItem(int id) const;

protected:
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* exchange);
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

private:
    class Window;
    UINT m_templateId;
    CWnd* m_parent;
    std::unique_ptr<Window> m_window;
    std::map<int, QWidget*> m_items;
};

// Lets tests answer dialogs without a person: while set, every modal dialog
// is passed to the answerer once its modal loop runs; the answerer works its
// controls and must end it (OK, Cancel or close).
using DialogAnswerer = std::function<void(QDialog& dialog)>;
void SetDialogAnswerer(DialogAnswerer answerer);
