// Dialogs from templates as elements over the page. Running one waits for
// its buttons without returning to the browser's event loop: the program's
// stack is put aside (Asyncify) until the viewer presses one, so the program
// stands still exactly as it does under a desktop's modal loop.
#pragma once

#include <functional>

#include "platform/host/host.h"

// Lets the page's test mode answer dialogs without a person: while set,
// every dialog that runs is passed to the answerer, which works its check
// boxes and must end it through events (a button).
using WebDialogAnswerer = std::function<void(HostDialog& dialog, HostDialogEvents& events)>;
void SetWebDialogAnswerer(WebDialogAnswerer answerer);

class WebDialog : public HostDialog {
public:
    // owner: the window the dialog opens over (null: none).
    WebDialog(const DialogResource& resource, HostWindow* owner, HostDialogEvents& events,
              const std::function<const IconResource*(unsigned)>& findIcon);
    ~WebDialog() override;

    int RunModal() override;
    void End(int result) override;
    bool GetCheck(int id, bool& checked) const override;
    bool SetCheck(int id, bool checked) override;
    void SetFocus(int id) override;

private:
    const DialogResource& m_resource;
    HostWindow* m_owner;
    HostDialogEvents& m_events;
    bool m_running = false;
    bool m_ended = false;
    int m_result = 0;
};
