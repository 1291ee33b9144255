// The application object: start-up, the never-waiting idle loop that drives
// the frame clock, and the About command.
#pragma once

#include "platform/afx_win_app.h"

class CDemoApp : public CWinApp {
public:
    CDemoApp();

    BOOL InitInstance() override;
    int Run() override;

    void OnAppAbout();
};

extern CDemoApp theApp;
