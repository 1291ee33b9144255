// A dialog with nobody to answer it (no event loop runs yet): it ends at
// once with the button Enter would press. Hosts hand it out before their
// program runs.
#pragma once

#include "platform/host/host_dialog.h"

class UnattendedDialog : public HostDialog {
public:
    int RunModal() override { return m_default; }
    void End(int) override {}
    void SetCheck(int, bool) override {}
    void SetFocus(int, int defaultButton) override { m_default = defaultButton; }

private:
    int m_default = kHostIdOk;
};
