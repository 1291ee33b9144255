#include "core/error_message.h"

#include <string>

#include "platform/message_box.h"
#include "platform/resource_strings.h"

namespace {
void (*theLeaveFullScreen)() = nullptr;
}

void SetErrorMessageLeaveFullScreen(void (*leaveFullScreen)()) {
    theLeaveFullScreen = leaveFullScreen;
}

int ShowErrorMessage(UINT firstId, UINT secondId, UINT type, UINT helpId) {
    const std::string text = LoadResourceString(firstId) + "\n" + LoadResourceString(secondId);
    if (theLeaveFullScreen) theLeaveFullScreen();
    return AfxMessageBox(text.c_str(), type, helpId);
}
