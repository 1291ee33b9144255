#include "app/error_message.h"

#include <string>

#include "app/main_frame.h"
#include "display/screen_manager.h"
#include "platform/afx_win_app.h"
#include "platform/message_box.h"
#include "platform/resource_strings.h"

std::string ErrorMessageText(UINT firstId, UINT secondId) {
    return LoadResourceString(firstId) + "\n" + LoadResourceString(secondId);
}

int ShowErrorMessage(UINT firstId, UINT secondId, UINT type, UINT helpId) {
    const std::string text = ErrorMessageText(firstId, secondId);
    // The box cannot be seen over the full-screen display: go back to the window.
    if (theScreenManager.IsFullScreen())
        if (auto* mainFrame = static_cast<CMainFrame*>(AfxGetMainWnd())) mainFrame->OnFullScreen();
    return AfxMessageBox(text.c_str(), type, helpId);
}
