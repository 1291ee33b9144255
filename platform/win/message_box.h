// The framework's message box: modal, captioned with the application name,
// built as a dialog (message_box_template.h) and run by the dialog manager.
#pragma once

#include <functional>
#include <string>

#include "platform/win/message_box_template.h"
#include "platform/win/win_types.h"

// Shows text with the buttons of type; returns the button pressed.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
// The same for resource string `promptId`.
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = UINT(-1));

// Lets tests answer message boxes without a person: while set, every box is
// passed to the answerer instead of being shown, and its result is returned.
using MessageBoxAnswerer = std::function<int(const std::string& text, UINT type)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
