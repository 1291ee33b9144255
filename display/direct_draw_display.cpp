/*
 * Shows the frame full screen through DirectDraw. OpenDirectDraw must come first: it creates the
 * DirectDraw object and lists the display modes, from which SetMode picks one before building a
 * primary surface with one back buffer and a frame surface to draw in. Present copies the frame to
 * the back buffer and flips. A null m_backBuffer beside a valid m_frameSurface means that the
 * frame is itself the back buffer, so presenting is a flip alone. SetMode returns 0 on success,
 * while the presents and palette calls return nonzero.
 */
#include "display/direct_draw_display.h"

#include <algorithm>
#include <cstring>

#include "display/os_version.h"
#include "platform/win/kernel.h"

namespace {

// Flipping the primary surface requires exclusive mode, which DirectDraw accepts only together
// with full screen.
constexpr DWORD kCooperativeLevel = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWMODEX;

// A height surplus this large never qualifies a mode.
constexpr std::uint32_t kNoSurplus = 32767;

// Whether DDRAW.DLL loads and is the genuine library, not a replacement that
// marks itself with a "FakeDirectDraw" export.
bool HasGenuineDirectDraw() {
    // The error mode is process-wide, so it is put back right after the load. The library is
    // loaded only to be examined and is freed again.
    const UINT errorMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryA("DDRAW.DLL");
    SetErrorMode(errorMode);
    if (!IsLoadedModule(library)) return false;
    const bool fake = GetProcAddress(library, "FakeDirectDraw") != nullptr;
    FreeLibrary(library);
    return !fake;
}

// DirectDraw rejects a description whose dwSize is not filled in, so each one used here starts
// from this.
DDSURFACEDESC EmptyDescription() {
    DDSURFACEDESC description;
    std::memset(&description, 0, sizeof description);
    description.dwSize = kSurfaceDescSize;
    return description;
}

}  // namespace

DirectDrawDisplay::DirectDrawDisplay() {
    m_available = 0;
    if (!HasWin32Beyond32s() || !HasGenuineDirectDraw()) return;
    m_available = 1;
}

DirectDrawDisplay::~DirectDrawDisplay() {
    if (m_directDraw) {
        // The surfaces go before the object that created them.
        ReleaseSurfaces();
        m_directDraw->Release();
        m_directDraw = nullptr;
    }
}

// Returns 1 at once when already open, keeping the window and mode list. A failure leaves
// m_directDraw null, so IsDirectDrawOpen stays false and a later call can try again.
int DirectDrawDisplay::OpenDirectDraw(HWND window) {
    if (m_directDraw) return 1;
    m_hwnd = window;
    if (DirectDrawCreate(nullptr, &m_directDraw, nullptr) != DD_OK) {
        m_directDraw = nullptr;
        return 0;
    }
    if (m_directDraw->SetCooperativeLevel(window, kCooperativeLevel) != DD_OK) {
        m_directDraw->Release();
        m_directDraw = nullptr;
        return 0;
    }
    // Emptied first, so that reopening does not list modes twice. The enumeration calls
    // AddEnumeratedMode before it returns, with this object as the context.
    EmptyModeList();
    m_directDraw->EnumDisplayModes(0, nullptr, this, &DirectDrawDisplay::AddEnumeratedMode);
    return 1;
}

void DirectDrawDisplay::CloseDirectDraw() {
    if (!m_directDraw) return;
    ReleaseSurfaces();
    m_directDraw->RestoreDisplayMode();
    m_directDraw->Release();
    m_directDraw = nullptr;
}

bool DirectDrawDisplay::IsDirectDrawOpen() const { return m_directDraw != nullptr; }

// A static callback, hence the object in context. The bit count is meaningful only with DDPF_RGB
// set, so other modes are passed over; DDENUMRET_OK asks for the next mode.
HRESULT DirectDrawDisplay::AddEnumeratedMode(DDSURFACEDESC* description, void* context) {
    if (description->ddpfPixelFormat.dwFlags & DDPF_RGB)
        static_cast<DirectDrawDisplay*>(context)->AddMode(
            {description->dwWidth, description->dwHeight,
             description->ddpfPixelFormat.dwRGBBitCount});
    return DDENUMRET_OK;
}

void DirectDrawDisplay::AddMode(const DisplayMode& mode) {
    if (m_modeCount == m_modeCapacity) {
        // Grows by four: the first mode makes room for 4, the fifth for 8. On the first call the
        // count is 0, so nothing is copied from the null array.
        const int capacity = m_modeCapacity + 4;
        auto grown = std::make_unique<DisplayMode[]>(capacity);
        std::copy_n(m_modes.get(), m_modeCount, grown.get());
        m_modes = std::move(grown);
        m_modeCapacity = capacity;
    }
    m_modes[m_modeCount++] = mode;
}

void DirectDrawDisplay::EmptyModeList() {
    m_modes.reset();
    m_modeCount = 0;
    // The capacity must drop along with the array, or AddMode would write through a null pointer.
    m_modeCapacity = 0;
}

bool DirectDrawDisplay::HasExactMode(std::uint32_t width, std::uint32_t height,
                                     std::uint32_t bits) const {
    for (int i = 0; i < m_modeCount; ++i) {
        const DisplayMode& mode = m_modes[i];
        if (mode.width == width && mode.height == height && mode.bitsPerPixel == bits) return true;
    }
    return false;
}

// Index of the mode of the same depth that is large enough and has the least height to spare, or
// -1. For 640 by 400, a 640 by 480 mode (surplus 80) beats 800 by 600 (surplus 200). Extra width
// is not weighed, and the first mode listed wins a tie.
int DirectDrawDisplay::FindBestMode(std::uint32_t width, std::uint32_t height,
                                    std::uint32_t bits) const {
    int best = -1;
    std::uint32_t bestSurplus = kNoSurplus;
    for (int i = 0; i < m_modeCount; ++i) {
        const DisplayMode& mode = m_modes[i];
        if (mode.bitsPerPixel != bits || mode.width < width || mode.height < height) continue;
        // Cannot wrap below zero: shorter modes were skipped above.
        const std::uint32_t surplus = mode.height - height;
        if (surplus < bestSurplus) {
            best = i;
            bestSurplus = surplus;
        }
    }
    return best;
}

// Nulls each pointer after releasing it, so a repeated call does nothing and the null checks in
// the other methods hold. The palette goes too, which is why SetMode creates it anew.
void DirectDrawDisplay::ReleaseSurfaces() {
    for (auto* object : {&m_ddPalette}) {
        if (*object) (*object)->Release();
        *object = nullptr;
    }
    for (auto* surface : {&m_backBuffer, &m_frameSurface, &m_primary}) {
        if (*surface) (*surface)->Release();
        *surface = nullptr;
    }
    m_pixels = nullptr;
}

HPALETTE DirectDrawDisplay::GetPaletteHandle() { return nullptr; }

RECT* DirectDrawDisplay::GetScreenRect() { return &m_screenRect; }

int DirectDrawDisplay::IsAvailable() { return m_available; }

// The surface stays locked while its DC is out, so return it through ReleaseDrawDC before
// presenting.
HDC DirectDrawDisplay::GetDrawDC() {
    HDC dc = nullptr;
    if (m_frameSurface == nullptr || m_frameSurface->GetDC(&dc) != DD_OK) return nullptr;
    return dc;
}

int DirectDrawDisplay::ReleaseDrawDC(HDC dc) {
    if (m_frameSurface == nullptr) return 0;
    return m_frameSurface->ReleaseDC(dc) == DD_OK;
}

// SetMode creates the palette but does not attach it to the primary surface; this does.
int DirectDrawDisplay::ApplyPalette(HDC) {
    if (m_primary == nullptr) return 0;
    return m_primary->SetPalette(m_ddPalette) == DD_OK;
}

int DirectDrawDisplay::PreparePresent(HDC) {
    if (m_primary == nullptr) return 0;
    // Restore brings back a lost surface's memory, not its picture, so the frame must still be
    // presented afterwards.
    if (m_primary->IsLost() == DDERR_SURFACELOST) return m_primary->Restore() == DD_OK;
    return 1;
}

int DirectDrawDisplay::SetMode(HWND window, int width, int height, int bitsPerPixel, int scale) {
    if (m_directDraw == nullptr || width <= 0 || height <= 0 || scale <= 0 || bitsPerPixel <= 0)
        return 1;
    m_scale = scale;
    m_requestedWidth = width;
    m_requestedHeight = height;
    m_hwnd = window;
    // Widths are rounded up to a multiple of four, so 638 asks for a 640 mode. The source
    // rectangle is the unscaled frame and the screen rectangle its place on the display; the blit
    // stretches one to the other.
    const int paddedWidth = (width + 3) & ~3;
    m_sourceRect = {0, 0, paddedWidth / scale, height / scale};

    const auto w = static_cast<std::uint32_t>(paddedWidth);
    const auto h = static_cast<std::uint32_t>(height);
    const auto bits = static_cast<std::uint32_t>(bitsPerPixel);
    std::uint32_t modeWidth = w, modeHeight = h;
    if (HasExactMode(w, h, bits)) {
        m_screenRect = {0, 0, paddedWidth, height};
    } else {
        const int best = FindBestMode(w, h, bits);
        if (best < 0) return 1;
        modeWidth = m_modes[best].width;
        modeHeight = m_modes[best].height;
        // Centres the picture in a larger mode: 640 by 400 in 640 by 480 gives y = 40 and a
        // rectangle from row 40 to row 440.
        const int x = static_cast<int>(modeWidth - w) / 2;
        const int y = static_cast<int>(modeHeight - h) / 2;
        m_screenRect = {x, y, x + paddedWidth, y + height};
    }

    // From here the old surfaces are gone. If a step fails before the frame surface exists, the
    // presents find a null pointer and return 0.
    ReleaseSurfaces();
    if (m_directDraw->SetCooperativeLevel(m_hwnd, kCooperativeLevel) != DD_OK) return 1;
    if (m_directDraw->SetDisplayMode(modeWidth, modeHeight, bits) != DD_OK) return 1;
    m_bitsPerPixel = bitsPerPixel;

    DDSURFACEDESC primary = EmptyDescription();
    primary.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    primary.dwBackBufferCount = 1;
    if (m_directDraw->CreateSurface(&primary, &m_primary, nullptr) != DD_OK) return 1;

    m_backBufferCaps.dwCaps = DDSCAPS_BACKBUFFER;
    if (m_primary->GetAttachedSurface(&m_backBufferCaps, &m_backBuffer) != DD_OK) return 1;

    // Overwrites the requested capabilities with the real ones. The frame may live in the back
    // buffer only if that is in system memory and neither scaling nor centring is needed, since a
    // flip can do neither.
    m_backBuffer->GetCaps(&m_backBufferCaps);
    if ((m_backBufferCaps.dwCaps & DDSCAPS_SYSTEMMEMORY) &&
        m_sourceRect.right == m_screenRect.right && m_sourceRect.bottom == m_screenRect.bottom) {
        // The reference moves rather than being shared, so ReleaseSurfaces releases it once.
        m_frameSurface = m_backBuffer;
        m_backBuffer = nullptr;
    } else {
        // With no pixel format given, the surface takes that of the display mode.
        DDSURFACEDESC frame = EmptyDescription();
        frame.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        frame.dwWidth = static_cast<DWORD>(m_sourceRect.right);
        frame.dwHeight = static_cast<DWORD>(m_sourceRect.bottom);
        frame.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
        if (m_directDraw->CreateSurface(&frame, &m_frameSurface, nullptr) != DD_OK) return 1;
    }

    if (m_ddPalette == nullptr && bitsPerPixel == 8 &&
        m_directDraw->CreatePalette(DDPCAPS_8BIT, m_paletteRef, &m_ddPalette, nullptr) != DD_OK)
        return 1;

    // Surface rows run top-down, so the sign is the opposite of DibDisplay's. In both, the row
    // order is -1 exactly when topDownOrientation equals the display's own orientation.
    m_orientation = -1;
    m_rowOrder = m_frameBufferRef->topDownOrientation == -1 ? -1 : 1;
    if (!TakeFramePixels()) return 1;
    FrameBuffer& frameBuffer = *m_frameBufferRef;
    frameBuffer.height = m_sourceRect.bottom;
    frameBuffer.rowOrder = m_rowOrder;
    frameBuffer.orientation = m_orientation;
    return 0;
}

// Locks the frame surface just long enough to read its address and row distance. It must run again
// whenever that memory changes, as FlipTo does. If the lock fails, the frame buffer is left
// unchanged.
bool DirectDrawDisplay::TakeFramePixels() {
    DDSURFACEDESC description = EmptyDescription();
    if (m_frameSurface->Lock(nullptr, &description, DDLOCK_WAIT, nullptr) != DD_OK) return false;
    m_pixels = static_cast<std::uint8_t*>(description.lpSurface);
    m_frameSurface->Unlock(description.lpSurface);
    // The frame keeps the surface's real row distance, which may exceed its width.
    m_frameBufferRef->pitch = std::max<LONG>(m_sourceRect.right, description.lPitch);
    m_frameBufferRef->pixels = m_pixels;
    return true;
}

// entries is a whole table indexed by colour number, not a list starting at first: first 10 and
// count 5 read entries 10 to 14 into the same slots. Without a palette, as in modes other than
// 8-bit, it returns 0.
int DirectDrawDisplay::SetPaletteEntries(const PALETTEENTRY* entries, int first, int count) {
    if (m_ddPalette == nullptr || first < 0 || count < 0) return 0;
    if (entries == nullptr) entries = m_paletteRef;
    return m_ddPalette->SetEntries(0, first, count, entries + first) == DD_OK;
}

int DirectDrawDisplay::BltFrameTo(IDirectDrawSurface* destination) {
    HRESULT result;
    do {
        result =
            destination->Blt(&m_screenRect, m_frameSurface, &m_sourceRect, DDBLT_WAIT, nullptr);
    } while (result == DDERR_WASSTILLDRAWING);
    // A restored surface counts as success; this frame is not shown.
    if (result == DDERR_SURFACELOST) return destination->Restore() == DD_OK;
    return result == DD_OK;
}

int DirectDrawDisplay::FlipTo(IDirectDrawSurface* target) {
    // Waits for the start of the blanking period only when asked to.
    if (m_waitVSync == 1) m_directDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
    HRESULT result;
    do {
        result = m_primary->Flip(target, 0);
    } while (result == DDERR_WASSTILLDRAWING);
    if (result == DDERR_SURFACELOST) return m_primary->Restore() == DD_OK;
    if (result != DD_OK) return 0;
    // The flip moved the frame surface's memory when it is the back buffer.
    if (m_backBuffer == nullptr) TakeFramePixels();
    return 1;
}

// Copies straight to the visible surface, with no flip and no wait for the blanking period.
int DirectDrawDisplay::PresentAll(HDC) {
    if (m_primary == nullptr || m_frameSurface == nullptr) return 0;
    return BltFrameTo(m_primary);
}

// Copies the whole frame to m_screenRect whatever rectangle is passed. A lost surface gives 0
// here; PreparePresent is what restores the primary.
int DirectDrawDisplay::PresentRect(HDC, int, int, int, int, int, int) {
    if (m_primary == nullptr || m_frameSurface == nullptr) return 0;
    return m_primary->Blt(&m_screenRect, m_frameSurface, &m_sourceRect, DDBLT_WAIT, nullptr) ==
           DD_OK;
}

int DirectDrawDisplay::PresentRectScaled(HDC dc, int x, int y, int width, int height, int sourceX,
                                         int sourceY, int, int) {
    return PresentRect(dc, x, y, width, height, sourceX, sourceY);
}

// Clears, flips and clears again, so both buffers of the chain end up black. This matters for a
// centred picture, since Present writes only inside m_screenRect and the borders keep what was
// left here. A separate frame surface is not touched.
int DirectDrawDisplay::Clear() {
    if (m_primary == nullptr || m_frameSurface == nullptr) return 0;
    IDirectDrawSurface* surface = m_backBuffer ? m_backBuffer : m_frameSurface;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) FlipTo(surface);
        DDSURFACEDESC description = EmptyDescription();
        if (surface->Lock(nullptr, &description, DDLOCK_WAIT, nullptr) != DD_OK) return 0;
        // At 8 bits a pixel is one byte, so a width of 638 clears 640 bytes. The cap at lPitch
        // keeps the last row from running past the surface.
        const auto rowBytes = std::min<std::size_t>((description.dwWidth + 3) / 4 * 4,
                                                    static_cast<std::size_t>(description.lPitch));
        auto* row = static_cast<std::uint8_t*>(description.lpSurface);
        for (DWORD y = 0; y < description.dwHeight; ++y, row += description.lPitch)
            std::memset(row, 0, rowBytes);
        surface->Unlock(description.lpSurface);
    }
    return 1;
}

// The copy must succeed before the flip; otherwise an outdated back buffer would be shown.
int DirectDrawDisplay::Present(HDC) {
    if (m_primary == nullptr || m_frameSurface == nullptr) return 0;
    if (m_backBuffer) {
        if (!BltFrameTo(m_backBuffer)) return 0;
        return FlipTo(m_backBuffer);
    }
    return FlipTo(m_frameSurface);
}

int DirectDrawDisplay::GetKind(int) { return 3; }
