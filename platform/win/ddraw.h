// DirectDraw: `DirectDrawCreate` and the first IDirectDraw, IDirectDrawSurface
// and IDirectDrawPalette interfaces, over the virtual video adapter.
//
// The adapter lists the display modes of the emulated system. Setting a mode
// puts the exclusive window into its display mode (`NativeWindow`); the visible
// page of the primary surface's flipping chain is shown there through the
// primary surface's palette after every flip, blit to it and palette change.
// Surfaces of the flipping chain are lost when the exclusive window loses
// activation or the mode changes, and can be restored once the window is
// active again. Objects are reference counted: Release deletes at zero.
#pragma once

#include "platform/win/gdi.h"

using HRESULT = LONG;
using ULONG = std::uint32_t;

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_INVALIDMODE = static_cast<HRESULT>(0x88760050u);
constexpr HRESULT DDERR_EXCLUSIVEMODEALREADYSET = static_cast<HRESULT>(0x88760245u);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = static_cast<HRESULT>(0x887600E1u);
constexpr HRESULT DDERR_NOTFOUND = static_cast<HRESULT>(0x887600FFu);
constexpr HRESULT DDERR_NOTFLIPPABLE = static_cast<HRESULT>(0x88760246u);
constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x88760248u);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = static_cast<HRESULT>(0x88760234u);
constexpr HRESULT DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601AEu);
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
constexpr HRESULT DDERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021Cu);
constexpr HRESULT DDERR_WRONGMODE = static_cast<HRESULT>(0x8876024Bu);

// `SetCooperativeLevel`
constexpr DWORD DDSCL_FULLSCREEN = 0x0001;
constexpr DWORD DDSCL_EXCLUSIVE = 0x0010;
constexpr DWORD DDSCL_ALLOWMODEX = 0x0040;

// `DDSURFACEDESC::dwFlags`
constexpr DWORD DDSD_CAPS = 0x0001;
constexpr DWORD DDSD_HEIGHT = 0x0002;
constexpr DWORD DDSD_WIDTH = 0x0004;
constexpr DWORD DDSD_PITCH = 0x0008;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x0020;
constexpr DWORD DDSD_LPSURFACE = 0x0800;
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;

// `DDSCAPS::dwCaps`
constexpr DWORD DDSCAPS_BACKBUFFER = 0x0004;
constexpr DWORD DDSCAPS_COMPLEX = 0x0008;
constexpr DWORD DDSCAPS_FLIP = 0x0010;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x0020;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x0040;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x0200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x0800;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;

// `DDPIXELFORMAT::dwFlags`
constexpr DWORD DDPF_PALETTEINDEXED8 = 0x0020;
constexpr DWORD DDPF_RGB = 0x0040;

constexpr DWORD DDLOCK_WAIT = 0x0001;
// The lock only reads: unlocking leaves what the screen shows alone.
constexpr DWORD DDLOCK_READONLY = 0x0010;
constexpr DWORD DDBLT_WAIT = 0x01000000;
constexpr DWORD DDWAITVB_BLOCKBEGIN = 0x0001;
constexpr DWORD DDPCAPS_8BIT = 0x0004;

// Results of the display mode callback.
constexpr HRESULT DDENUMRET_CANCEL = 0;
constexpr HRESULT DDENUMRET_OK = 1;

// The dwSize of DDSURFACEDESC: the record's size as the 32-bit platform lays
// it out, which identifies this version of the record.
constexpr DWORD kSurfaceDescSize = 108;

struct DDSCAPS {
    DWORD dwCaps;
};

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};

struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

struct DDSURFACEDESC {
    DWORD dwSize;  // `kSurfaceDescSize`
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;  // bytes from one row to the next
    DWORD dwBackBufferCount;
    DWORD dwRefreshRate;
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    void* lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};

class IDirectDrawSurface;

using LPDDENUMMODESCALLBACK = HRESULT (*)(DDSURFACEDESC* description, void* context);

class IDirectDrawPalette {
public:
    IDirectDrawPalette(const IDirectDrawPalette&) = delete;
    IDirectDrawPalette& operator=(const IDirectDrawPalette&) = delete;

    HRESULT SetEntries(DWORD flags, DWORD first, DWORD count, const PALETTEENTRY* entries);
    HRESULT GetEntries(DWORD flags, DWORD first, DWORD count, PALETTEENTRY* entries);
    ULONG AddRef();
    ULONG Release();

private:
    friend class IDirectDraw;
    friend class IDirectDrawSurface;
    IDirectDrawPalette() = default;
    ~IDirectDrawPalette() = default;

    ULONG m_references = 1;
    PALETTEENTRY m_entries[256] = {};
    // The primary surface this palette is attached to, shown again on change.
    IDirectDrawSurface* m_primary = nullptr;
};

class IDirectDrawSurface {
public:
    IDirectDrawSurface(const IDirectDrawSurface&) = delete;
    IDirectDrawSurface& operator=(const IDirectDrawSurface&) = delete;

    HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** surface);
    HRESULT GetCaps(DDSCAPS* caps);
    HRESULT GetSurfaceDesc(DDSURFACEDESC* description);
    // The whole surface only (rect must be null).
    HRESULT Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, void* event);
    HRESULT Unlock(void* surfaceMemory);
    // Copies with nearest-neighbour stretching; null rectangles mean whole surfaces.
    HRESULT Blt(RECT* destinationRect, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
                void* effects);
    // On the primary surface: the back buffer (or target) becomes visible.
    HRESULT Flip(IDirectDrawSurface* target, DWORD flags);
    HRESULT IsLost();
    HRESULT Restore();
    HRESULT SetPalette(IDirectDrawPalette* palette);
    // A memory context whose bitmap is the surface memory (8 bits, top-down).
    HRESULT GetDC(HDC* dc);
    HRESULT ReleaseDC(HDC dc);
    ULONG AddRef();
    ULONG Release();

private:
    friend class IDirectDraw;
    friend class IDirectDrawPalette;
    IDirectDrawSurface() = default;
    ~IDirectDrawSurface();
    // Lets go of the attached palette, if any.
    void DetachPalette();
    IDirectDrawSurface* Front();
    bool InChain() const;
    void Show();

    ULONG m_references = 1;
    DWORD m_caps = 0;
    // The surface memory: 8-bit top-down rows; the adapter aligns rows to 8 bytes.
    GdiBitmap m_memory;
    bool m_locked = false;
    bool m_lockedReadOnly = false;
    HDC m_dc = nullptr;
    // Flipping chain: the primary holds its back buffer; the back buffer
    // points at its primary.
    IDirectDrawSurface* m_backBuffer = nullptr;
    IDirectDrawSurface* m_primary = nullptr;
    IDirectDrawPalette* m_palette = nullptr;
    // The adapter's mode and the window's activation losses when the chain
    // was made or last restored; a change of either means the chain is lost.
    unsigned m_modeEpoch = 0;
    int m_activationLosses = 0;
};

class IDirectDraw {
public:
    IDirectDraw(const IDirectDraw&) = delete;
    IDirectDraw& operator=(const IDirectDraw&) = delete;

    HRESULT SetCooperativeLevel(HWND window, DWORD flags);
    // Calls back once per display mode (DDPF_RGB pixel formats).
    HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC* filter, void* context,
                             LPDDENUMMODESCALLBACK callback);
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel);
    HRESULT RestoreDisplayMode();
    // A primary surface with back buffers (DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP
    // | DDSCAPS_COMPLEX) in the display mode, or a system-memory surface.
    HRESULT CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, void* outer);
    HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** palette,
                          void* outer);
    // Waits for the next refresh of the screen the exclusive window is on.
    HRESULT WaitForVerticalBlank(DWORD flags, void* event);
    ULONG AddRef();
    ULONG Release();

private:
    friend HRESULT DirectDrawCreate(void* guid, IDirectDraw** object, void* outer);
    IDirectDraw() = default;
    ~IDirectDraw();

    ULONG m_references = 1;
    // The window of the cooperative level, whose screen sets the refresh.
    WindowRef m_window;
};

HRESULT DirectDrawCreate(void* guid, IDirectDraw** object, void* outer);

// For a run that nobody watches (the exporter, which reads the pages back
// itself): the visible page is no longer turned into colours and shown in
// the window. The surfaces, their memory and their results stay as they are.
void SetDisplayPagesUnseen(bool unseen);
