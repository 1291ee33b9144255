// Answers every message box with OK and keeps its text, while it lives.
#pragma once

#include <string>
#include <vector>

#include "platform/win/message_box.h"

class MessageBoxes {
public:
    MessageBoxes() {
        SetMessageBoxAnswerer([this](const std::string& text, UINT) {
            texts.push_back(text);
            return IDOK;
        });
    }
    ~MessageBoxes() { SetMessageBoxAnswerer(nullptr); }
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    std::vector<std::string> texts;
};
