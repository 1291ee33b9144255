#include "app/error_message.h"

#include <string>

#include "platform/message_box.h"
#include "platform/resource_strings.h"

int ShowErrorMessage(UINT firstId, UINT secondId, UINT type, UINT helpId) {
    const std::string text = LoadResourceString(firstId) + "\n" + LoadResourceString(secondId);
    return AfxMessageBox(text.c_str(), type, helpId);
}
