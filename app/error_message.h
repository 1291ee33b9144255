// The message box through which every load failure is reported.
#pragma once

#include <string>

#include "platform/win_types.h"

// String firstId, a line feed and string secondId: the text of the box.
std::string ErrorMessageText(UINT firstId, UINT secondId);

// Shows string firstId, a line feed and string secondId, after leaving full
// screen; returns the box's result.
int ShowErrorMessage(UINT firstId, UINT secondId, UINT type, UINT helpId);
