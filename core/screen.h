// What the frame clock and the common part of every scene use of the layers
// above them: the one frame buffer, the bitmap fonts drawn into it, and the
// display that presents it. The program's screen manager is this screen; it
// installs itself as theScreen when it is constructed, before any scene.
#pragma once

#include "core/frame_buffer.h"
#include "platform/win/gdi.h"

class Display;

class Screen {
public:
    virtual ~Screen() = default;

    // The frame buffer the scenes draw into. Its pixels exist only after the
    // current display's `SetMode`.
    virtual FrameBuffer& Frame() = 0;
    // Puts both bitmap fonts into a row order: nonzero bottom row first.
    virtual void SetFontsFlipped(int flipped) = 0;
    // Draws value in decimal with the 8-pixel font at (x, y) of the frame;
    // mode 0 opaque cells plus one blank cell, any other mode masked.
    virtual void DrawNumber(int x, int y, int value, int mode) = 0;

    // The display that presents now, owned by the screen; null while none
    // does. The operations below act on it and need it.
    virtual Display* CurrentDisplay() = 0;
    // The current display is the full-screen one and open.
    virtual bool IsFullScreen() = 0;
    virtual void ApplyDisplayPalette(HDC dc) = 0;
    virtual void ClearDisplay() = 0;
    // `PreparePresent`, then Present, with the same device context.
    virtual void PreparePresent(HDC dc) = 0;
    virtual void Present(HDC dc) = 0;
    // The area the latest Present showed, in window coordinates.
    virtual RECT* GetScreenRect() = 0;
};

// The screen of the frame clock and the scenes; null until it is constructed.
inline Screen* theScreen = nullptr;
