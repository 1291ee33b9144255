// How a window holds the video adapter's exclusive display mode, as Windows
// treats an exclusive full-screen program: the window keeps its place for
// the way back; when another program is activated, the window gives way
// (it is minimised and the desktop's mode comes back), and once it is
// activated again it takes the screen back. Its own boxes and dialogs do not
// count as another program. A window inside another program's window (a
// screen saver's) is never exclusive: it never gives way.
#pragma once

#include "platform/host/host_window.h"

class ExclusiveMode {
public:
    explicit ExclusiveMode(HostWindow& host) : m_host(host) {}

    bool IsOn() const { return m_on; }
    // Keeps the window's place (the first time) and fills the screen with a
    // mode of width x height.
    void Enter(int width, int height);
    // Makes the window an ordinary one again, where it stood.
    void Leave();
    // The window gained or lost activation: gives way or takes the screen
    // back. Whether the window has given way and not yet returned.
    void OnActivation(bool active);
    bool HasGivenWay() const { return m_gaveWay; }

private:
    HostWindow& m_host;
    bool m_on = false;
    bool m_gaveWay = false;
    HostRect m_place;
    bool m_placed = false;
};
