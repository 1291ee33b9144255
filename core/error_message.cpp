/*
 * Builds message box texts from pairs of string resources and shows them; the call taking ids
 * hands its joined text to the one taking text, so both run the installed hook first.
 */
#include "core/error_message.h"

#include <string>

#include "platform/win/message_box.h"
#include "platform/win/resource_strings.h"

namespace {
void (*theLeaveFullScreen)() = nullptr;
}

void SetErrorMessageLeaveFullScreen(void (*leaveFullScreen)()) {
    theLeaveFullScreen = leaveFullScreen;
}

std::string ErrorMessageText(UINT firstId, UINT secondId) {
    return LoadResourceString(firstId) + "\n" + LoadResourceString(secondId);
}

int ShowErrorMessage(UINT firstId, UINT secondId, UINT type, UINT helpId) {
    return ShowErrorMessageText(ErrorMessageText(firstId, secondId), type, helpId);
}

int ShowErrorMessageText(const std::string& text, UINT type, UINT helpId) {
    // Must come first, because AfxMessageBox returns only after the box is closed.
    if (theLeaveFullScreen) theLeaveFullScreen();
    return AfxMessageBox(text.c_str(), type, helpId);
}
