// A scene: one part of the programme, advanced in 16 ms ticks and drawn into
// the frame buffer by the frame clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/win_types.h"

class Scene {
public:
    Scene();
    virtual ~Scene();

    // 0 on success; nonzero only after the scene has shown its own message.
    // Derived versions call the base first (phase 0, countdown 1).
    virtual int Init();
    virtual void Release() = 0;
    // Derived versions call the base first (fonts follow the frame's row order)
    // and set m_sized when they accept the size. The result is unused.
    virtual int Resize(int pitch, int height);
    // Called only after m_sized is set.
    virtual void Step(int catchUp) = 0;
    virtual void Draw() = 0;
    // 256 entries of red, green, blue, flags.
    virtual PALETTEENTRY* GetPalette() = 0;
    // Keeps a copy of the frame; a second call replaces the first copy.
    virtual void SaveScreen();
    // Puts the copy back (upright across a change of row order) and frees it.
    virtual void RestoreScreen();
    // Decimal value with the 8-pixel font; mode 0 opaque plus one blank cell.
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
