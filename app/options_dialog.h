// The Options dialog: the five switches of the demo, copied in and out by
// the main window's Options command.
#pragma once

#include <cstdint>

#include "platform/win/afx_dialog.h"

class COptionsDlg : public CDialog {
public:
    COptionsDlg();

    std::int32_t m_bLoop = 0;
    std::int32_t m_bWaitVSync = 0;
    std::int32_t m_bNec98 = 0;
    std::int32_t m_bHighSpeed = 0;
    std::int32_t m_bBrightUp = 0;
    // 1 once the dialog was closed with OK.
    std::int32_t m_bAccepted = 0;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;
};
