// Dialogs (message boxes included) as elements over the page, laid out as
// the program says. Running one waits for what the viewer does without
// returning to the browser's event loop: the program's stack is put aside
// (Asyncify) until the viewer acts, so the program stands still exactly as
// it does under a desktop's modal loop.
#pragma once

#include <functional>

#include "platform/host/host.h"

// Lets the page's test mode answer dialogs without a person: while set,
// every dialog that runs is passed to the answerer, which must end it
// through events (clicks on its controls).
using WebDialogAnswerer = std::function<void(HostDialogEvents& events)>;
void SetWebDialogAnswerer(WebDialogAnswerer answerer);

class WebDialog : public HostDialog {
public:
    // owner: the window the dialog opens over (null: none).
    WebDialog(const HostDialogLayout& layout, HostWindow* owner, HostDialogEvents& events);
    ~WebDialog() override;

    int RunModal() override;
    void End(int result) override;
    void SetCheck(int id, bool checked) override;
    void SetFocus(int id, int defaultButton) override;

private:
    HostWindow* m_owner;
    HostDialogEvents& m_events;
    bool m_running = false;
    bool m_ended = false;
    int m_result = 0;
};
