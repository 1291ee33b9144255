// A message box as the Windows dialog manager builds one: a dialog template
// made from the box's caption, text and style. The icon (if the style names
// one) stands at the top left and the text beside it; the buttons of the
// style (MB_OK: OK; MB_OKCANCEL: OK, Cancel) stand centred in a row below,
// the one MB_DEFBUTTON* names the default. The box's font is the desktop's
// message font, whose base units size the text.
#pragma once

#include <array>
#include <string>

#include "platform/host/resource_records.h"
#include "platform/win/dialog_layout.h"
#include "platform/win/win_types.h"

// The desktop's message box font.
constexpr const char* kMessageBoxFace = "MS Sans Serif";
constexpr int kMessageBoxPointSize = 8;

class MessageBoxTemplate {
public:
    // text in the box's font, whose base units are units and whose text
    // lines (split at line feeds) are textWidth pixels wide at most and
    // lineHeight pixels high each.
    MessageBoxTemplate(std::string caption, std::string text, UINT type,
                       const DialogBaseUnits& units, int textWidth, int lineHeight);
    MessageBoxTemplate(const MessageBoxTemplate&) = delete;
    MessageBoxTemplate& operator=(const MessageBoxTemplate&) = delete;

    const DialogResource& Resource() const { return m_resource; }
    // The button that Enter presses while the focus is on no button: the
    // default one.
    int DefaultId() const { return m_defaultId; }
    // What Esc and the close box answer: Cancel, or OK in a box with no
    // Cancel button.
    int CancelId() const { return m_cancelId; }

private:
    std::string m_caption;
    std::string m_text;
    std::string m_icon;
    std::array<DialogItemResource, 4> m_items{};
    DialogResource m_resource{};
    int m_defaultId = IDOK;
    int m_cancelId = IDOK;
};

// The button of a box of type that Enter presses: OK, or Cancel when the
// second button is the default.
int DefaultButton(UINT type);
