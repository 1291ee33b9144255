/*
 * Ties the five switches to their check boxes and records whether OK closed the dialog.
 */
#include "app/options_dialog.h"

#include "app/resources/resource_ids.h"

COptionsDlg::COptionsDlg() : CDialog(IDD_OPTIONS) {}

void COptionsDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Check(exchange, IDC_LOOP, m_bLoop);
    DDX_Check(exchange, IDC_WAIT_VSYNC, m_bWaitVSync);
    DDX_Check(exchange, IDC_NEC98, m_bNec98);
    DDX_Check(exchange, IDC_HIGH_SPEED, m_bHighSpeed);
    DDX_Check(exchange, IDC_BRIGHT_UP, m_bBrightUp);
}

void COptionsDlg::OnOK() {
    // Stays 0 unless OK is chosen, and OnOptions then drops the edited switches.
    m_bAccepted = 1;
    CDialog::OnOK();
}
