// The frame clock and scene sequencer of the main window: fixed 16 ms ticks,
// at most ten per frame, one present per frame that ran a tick, and the
// switch to the next scene when the current one has ended.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/win/native_window.h"
#include "platform/win/win_types.h"

class Display;
class Scene;

class FrameClock {
public:
    // At most this many ticks are run in one frame; the rest are dropped.
    static constexpr int kMaxTicksPerFrame = 10;

    FrameClock();
    virtual ~FrameClock();

    // Runs the due ticks, draws and presents. Always 0.
    int DoFrame();
    // The clock time (`timeGetTime`) at which `DoFrame` next finds a tick due
    // (and, with `m_dwFrameGap`, the gap since the last present passed); none
    // while the current scene has not accepted the frame size.
    std::optional<DWORD> NextTickDue() const;
    // Starts the scene after the current one; the result of its Resize.
    int NextScene();

    // Called after each present of a frame with the display that showed it,
    // before any switch to the next scene (the headless renderer records the
    // frames here). An empty function removes it.
    static void SetPresentObserver(std::function<void(Display& display)> observer);
    // Called by `NextScene` with each scene it has started (after its Init
    // succeeded, before its Resize). An empty function removes it.
    static void SetSceneStartObserver(std::function<void(Scene& scene)> observer);

    DWORD m_dwLastTick;       // ms, wraps at 32 bits: time up to which ticks have run
    DWORD m_dwLastFrame = 0;  // ms: when the latest frame was drawn
    // ms: the shortest time between two frames; 0, every frame that has a
    // tick due. The ticks stay 16 ms: a longer gap runs more of them a frame.
    DWORD m_dwFrameGap = 0;
    std::int32_t m_nTicks = 0;          // ticks found due in the latest frame, before the limit
    std::int32_t m_nPendingClears = 0;  // frames left that clear the display first
    std::int32_t m_nScene = 0;          // 0 title or ending, 1 main scene
    std::int32_t m_bLoop = 0;
    std::int32_t m_bHighSpeed = 0;

protected:
    // The scenes the sequencer switches between, given by the window that
    // owns the clock (the program's title and main scene; tests give their
    // own). Set before the first `NextScene`.
    void SetScenes(Scene* titleScene, Scene* demoScene);

    // The window frames are presented into.
    virtual HWND ClockWindow() = 0;
    // A scene failed to start: end the program as Exit does (leaving full
    // screen first). The failed scene is not run.
    virtual void EndProgram() = 0;

private:
    Scene* m_titleScene = nullptr;
    Scene* m_demoScene = nullptr;
};
