/*
 * Keeps a window's geometry across full screen and minimises the window while another program is
 * active.
 */
#include "platform/win/exclusive_mode.h"

#include "platform/host/host.h"

void ExclusiveMode::Enter(int width, int height) {
    // A repeated Enter changes only the mode, keeping the place saved before full screen.
    if (!m_on) {
        m_place = m_host.Geometry();
        m_placed = m_host.IsPlaced();
        m_on = true;
        m_gaveWay = false;
    }
    m_host.EnterDisplayMode(width, height);
}

void ExclusiveMode::Leave() {
    if (!m_on) return;
    // Cleared first, so an OnActivation during the host calls below does nothing.
    m_on = false;
    m_gaveWay = false;
    m_host.LeaveDisplayMode();
    // A window the desktop had not placed yet keeps only its size.
    if (m_placed)
        m_host.SetGeometry(m_place);
    else
        m_host.Resize(m_place.width, m_place.height);
}

void ExclusiveMode::OnActivation(bool active) {
    if (!m_on || m_host.IsInsideAnotherWindow()) return;
    if (!active && !TheHost().ProgramActive()) {
        m_gaveWay = true;
        m_host.Minimize();
    } else if (active && m_gaveWay) {
        m_gaveWay = false;
        m_host.Restore();
    }
}
