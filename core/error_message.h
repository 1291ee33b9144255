// The message box through which every load failure is reported.
#pragma once

#include <string>

#include "platform/win/win_types.h"

// String `firstId`, a line feed and string `secondId`: the text of the box.
std::string ErrorMessageText(UINT firstId, UINT secondId);

// Shows string `firstId`, a line feed and string `secondId`, after leaving full
// screen through the installed hook; returns the box's result.
int ShowErrorMessage(UINT firstId, UINT secondId, UINT type, UINT helpId);
// The same box for a text of the caller's own, which begins with those two
// lines and adds what the user needs to know.
int ShowErrorMessageText(const std::string& text, UINT type, UINT helpId);

// The application's way back from full screen to the window, run before each
// box because a box cannot be seen over the full-screen display. Until one is
// installed (and for null) the box is shown as things are.
void SetErrorMessageLeaveFullScreen(void (*leaveFullScreen)());
