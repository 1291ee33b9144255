// A scene: one part of the programme, advanced in 16 ms ticks and drawn into
// the frame buffer by the frame clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/win/win_types.h"

class Scene {
public:
    Scene();
    virtual ~Scene();

    // Starts the scene, each time it becomes current, loading only what it
    // does not hold yet. 0 on success; nonzero only after the scene has shown
    // its own message (the caller then ends the program without running it).
    // Derived versions call the base first (phase 0, countdown 1).
    virtual int Init();
    // Frees what the scene loaded; called by the derived destructor only.
    virtual void Release() = 0;
    // Called after Init and whenever the frame's size or row order may have
    // changed. Derived versions call the base first (fonts follow the frame's
    // row order) and set `m_sized` when they accept the size. The result is unused.
    virtual int Resize(int pitch, int height);
    // One 16 ms tick; `catchUp` is 0 for a frame's first tick. Called only
    // after `m_sized` is set; ends the scene by raising `m_phase` above `m_lastPhase`.
    virtual void Step(int catchUp) = 0;
    // Draws the whole picture into the frame buffer; called once per frame
    // after the ticks, only after `m_sized` is set.
    virtual void Draw() = 0;
    // 256 entries of red, green, blue, flags, owned by the scene and valid
    // for its lifetime.
    virtual PALETTEENTRY* GetPalette() = 0;
    // Keeps a copy of the frame; a second call replaces the first copy.
    // Without memory for it nothing is kept and `RestoreScreen` does nothing.
    virtual void SaveScreen();
    // Puts the copy back (upright across a change of row order, clipped to
    // the smaller size) and frees it; without a copy the frame stays as it is.
    virtual void RestoreScreen();
    // Decimal value with the 8-pixel font; mode 0 opaque plus one blank cell,
    // any other mode masked. Clipped at the frame's edges.
    virtual void DrawNumber(int x, int y, int value, int mode);

    std::int32_t m_countdown = 0;
    std::int32_t m_phase = 0;
    std::int32_t m_lastPhase = 100;
    std::int32_t m_sized = 0;
    std::unique_ptr<std::uint8_t[]> m_savedPixels;
    std::int32_t m_savedRowOrder = 0;
    std::int32_t m_savedPitch = 0;
    std::int32_t m_savedHeight = 0;

protected:
    // Memory for SaveScreen's copy; null when none can be had.
    virtual std::unique_ptr<std::uint8_t[]> AllocateCopy(std::size_t size);
};

// The scene that the frame clock runs.
extern Scene* theCurrentScene;
