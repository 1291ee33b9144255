#include "core/frame_clock.h"

#include <algorithm>
#include <utility>

#include "core/scene.h"
#include "core/screen.h"
#include "platform/win/clock.h"
#include "platform/win/gdi.h"

namespace {

constexpr DWORD kTickMs = 16;
// The tick count is printed this many rows above the bottom of the frame.
constexpr int kNumberRowsFromBottom = 8;

std::function<void(Display&)>& PresentObserver() {
    static std::function<void(Display&)> observer;
    return observer;
}

std::function<void(Scene&)>& SceneStartObserver() {
    static std::function<void(Scene&)> observer;
    return observer;
}

}  // namespace

FrameClock::FrameClock() : m_dwLastTick(timeGetTime()) {}

FrameClock::~FrameClock() = default;

void FrameClock::SetScenes(Scene* titleScene, Scene* demoScene) {
    m_titleScene = titleScene;
    m_demoScene = demoScene;
}

void FrameClock::SetPresentObserver(std::function<void(Display& display)> observer) {
    PresentObserver() = std::move(observer);
}

void FrameClock::SetSceneStartObserver(std::function<void(Scene& scene)> observer) {
    SceneStartObserver() = std::move(observer);
}

int FrameClock::DoFrame() {
    const DWORD now = timeGetTime();
    if (theCurrentScene->m_sized == 0) return 0;
    // Unsigned difference: a clock that wrapped past zero still gives the
    // time since the last tick.
    const DWORD elapsed = now - m_dwLastTick;
    if (elapsed < kTickMs) return 0;
    if (m_dwFrameGap != 0 && now - m_dwLastFrame < m_dwFrameGap) return 0;
    m_dwLastFrame = now;

    int ticks = int(elapsed / kTickMs);
    m_nTicks = ticks;
    // The remainder below one tick stays due; ticks beyond the limit are
    // dropped, so after a stall the demo falls behind instead of racing.
    m_dwLastTick += DWORD(ticks) * kTickMs;
    ticks = std::min(ticks, kMaxTicksPerFrame);

    theCurrentScene->Step(0);
    for (int i = 1; i < ticks; ++i) theCurrentScene->Step(m_bHighSpeed);

    if (m_nPendingClears != 0) {
        --m_nPendingClears;
        if (theScreen->CurrentDisplay()) {
            if (theScreen->IsFullScreen()) theScreen->ApplyDisplayPalette(nullptr);
            // The picture survives the clearing of the display's surfaces.
            theCurrentScene->SaveScreen();
            theScreen->ClearDisplay();
            theCurrentScene->RestoreScreen();
        }
    }

    theCurrentScene->Draw();
    theCurrentScene->DrawNumber(0, theScreen->Frame().height - kNumberRowsFromBottom, m_nTicks, 1);

    if (Display* display = theScreen->CurrentDisplay()) {
        HWND window = ClockWindow();
        HDC dc = GetDC(window);
        theScreen->PreparePresent(dc);
        theScreen->Present(dc);
        // No paint message follows for the area just shown.
        ValidateRect(window, theScreen->GetScreenRect());
        ReleaseDC(window, dc);
        if (const auto& observer = PresentObserver()) observer(*display);
    }

    if (theCurrentScene->m_phase > theCurrentScene->m_lastPhase) NextScene();
    return 0;
}

std::optional<DWORD> FrameClock::NextTickDue() const {
    if (theCurrentScene == nullptr || theCurrentScene->m_sized == 0) return std::nullopt;
    const DWORD tick = m_dwLastTick + kTickMs;
    if (m_dwFrameGap == 0) return tick;
    // The later of the two, on a clock that may wrap past zero.
    const DWORD frame = m_dwLastFrame + m_dwFrameGap;
    return std::int32_t(frame - tick) > 0 ? frame : tick;
}

int FrameClock::NextScene() {
    if (m_nScene == 0) {
        m_nScene = 1;
        theCurrentScene = m_demoScene;
    } else if (m_bLoop) {
        theCurrentScene = m_demoScene;
    } else {
        m_nScene = 0;
        theCurrentScene = m_titleScene;
    }

    // The scene has shown its own message; it is neither resized nor run.
    if (theCurrentScene->Init() != 0) {
        EndProgram();
        return -1;
    }
    if (const auto& observer = SceneStartObserver()) observer(*theCurrentScene);
    const FrameBuffer& frame = theScreen->Frame();
    return theCurrentScene->Resize(frame.pitch, frame.height);
}
