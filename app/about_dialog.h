// The About box: the program's name, version and maker.
#pragma once

#include "platform/win/afx_dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
