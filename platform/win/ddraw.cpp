/*
 * Emulates 8-bit DirectDraw in software on one process-wide adapter record, which holds the
 * exclusive owner, its window, the display mode and the primary surface. A program takes exclusive
 * mode, sets a display mode, creates the primary with or without a back buffer, and then draws
 * through Lock, Blt, GetDC or Flip. Those calls end in Show, which turns the primary's indexed
 * pixels into RGB with its palette and hands the page to the window. Mode changes and activation
 * losses are counted, and a flip chain compares the counts it recorded with the current ones to
 * learn that it is lost.
 */
#include "platform/win/ddraw.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/host/host.h"
#include "platform/win/clock.h"
#include "platform/win/emulated_system.h"
#include "platform/win/indexed_blit.h"

namespace {

// The virtual video adapter: one display, one exclusive owner at a time.
struct VideoAdapter {
    // Not a counted reference. EndExclusiveMode clears it, and the owner's destructor calls that,
    // so it does not outlive the object.
    IDirectDraw* exclusiveOwner = nullptr;
    WindowRef window;
    bool modeSet = false;
    // Width and height are read for new surfaces only while modeSet is true; RestoreDisplayMode
    // leaves the old numbers standing.
    DWORD width = 0;
    DWORD height = 0;
    // Counts mode changes; surfaces of an older mode are lost.
    unsigned modeEpoch = 0;
    // Not counted either. The surface's destructor clears it, and until then CreateSurface refuses
    // a second primary, even when this one is lost.
    IDirectDrawSurface* primary = nullptr;
    // The visible page in RGB, kept so that showing a page allocates nothing.
    HostImage page;
    // Nobody watches: the visible page is not shown.
    bool pagesUnseen = false;
};

// Never destroyed: surfaces and DirectDraw objects held by global objects
// may still be released during exit.
VideoAdapter& adapter = *new VideoAdapter;

// The largest offscreen surface side the adapter makes.
constexpr DWORD kMaxSurfaceSide = 16384;

// The -1 stands for no window, so a chain that recorded a window's count compares as lost once the
// adapter has no window.
int WindowActivationLosses() { return adapter.window ? adapter.window->ActivationLossCount() : -1; }

void Describe8BitFormat(DDPIXELFORMAT& format) {
    format = {};
    format.dwSize = sizeof(DDPIXELFORMAT);
    format.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
    format.dwRGBBitCount = 8;
}

// Callers must fill in dwSize beforehand, even for a description that is only written to.
bool ValidDescription(const DDSURFACEDESC* description) {
    return description != nullptr && description->dwSize == kSurfaceDescSize;
}

// A rectangle of a surface, or the whole surface for null; false when it
// does not lie inside the surface.
bool SurfaceRect(const RECT* rect, const GdiBitmap& memory, HostRect& result) {
    const HostRect bounds{0, 0, memory.width, memory.height};
    if (rect == nullptr) {
        result = bounds;
        return true;
    }
    result = {rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    // A rectangle that sticks out is refused, not clipped. On a 640 pixel wide surface, left 600
    // and right 680 give a width of 80, the intersection is 40 wide, and the comparison fails.
    return !result.IsEmpty() && result.Intersected(bounds) == result;
}

void MakeMemory(GdiBitmap& memory, DWORD width, DWORD height) {
    memory.stock = true;
    memory.width = static_cast<int>(width);
    memory.height = static_cast<int>(height);
    memory.bitsPerPixel = 8;
    // Rows are padded to a multiple of 8 bytes: a width of 803 gives 810 with the low three bits
    // cleared, which is 808. Code that walks the rows must step by stride, not by width.
    memory.stride = static_cast<int>((width + 7) & ~7u);
    memory.topDown = true;
    // make_unique zeroes the array, so a new surface starts with colour index 0 everywhere.
    memory.bits =
        std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(memory.stride) * height);
}

// When object holds the exclusive mode: puts the desktop mode back and frees
// the adapter for another owner.
void EndExclusiveMode(IDirectDraw* object) {
    if (adapter.exclusiveOwner != object) return;
    // This has to run before the two fields are cleared: RestoreDisplayMode checks the owner and
    // needs the window to make it leave the display mode.
    object->RestoreDisplayMode();
    adapter.exclusiveOwner = nullptr;
    adapter.window = nullptr;
}

}  // namespace

// ---- IDirectDrawPalette

HRESULT IDirectDrawPalette::SetEntries(DWORD, DWORD first, DWORD count,
                                       const PALETTEENTRY* entries) {
    // Comparing count with 256 - first avoids the wrap that first + count could have, and the test
    // of first before it keeps the subtraction from wrapping. With first 250, a count of 6 passes
    // and 7 is refused.
    if (entries == nullptr || first > 256 || count > 256 - first) return DDERR_INVALIDPARAMS;
    std::copy_n(entries, count, m_entries + first);
    // The hardware palette changes what the visible page shows at once.
    if (m_primary) m_primary->Show();
    return DD_OK;
}

HRESULT IDirectDrawPalette::GetEntries(DWORD, DWORD first, DWORD count, PALETTEENTRY* entries) {
    if (entries == nullptr || first > 256 || count > 256 - first) return DDERR_INVALIDPARAMS;
    std::copy_n(m_entries + first, count, entries);
    return DD_OK;
}

ULONG IDirectDrawPalette::AddRef() { return ++m_references; }

ULONG IDirectDrawPalette::Release() {
    // The count is kept in a local because the member is gone after the delete.
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
}

// ---- IDirectDrawSurface

IDirectDrawSurface::~IDirectDrawSurface() {
    // The context has m_memory selected, so it goes before the memory does.
    if (m_dc) DeleteDC(m_dc);
    DetachPalette();
    // The front page releases the back buffer, but the program may hold a reference of its own
    // from GetAttachedSurface. The link back is cut first so that a surviving back buffer does not
    // point to a deleted front.
    if (m_backBuffer) {
        m_backBuffer->m_primary = nullptr;
        m_backBuffer->Release();
    }
    // When the back buffer goes first, the front forgets it and does not release it again.
    if (m_primary) m_primary->m_backBuffer = nullptr;
    if (adapter.primary == this) adapter.primary = nullptr;
}

void IDirectDrawSurface::DetachPalette() {
    if (m_palette == nullptr) return;
    // The palette may have been set on another primary since, so the link is cleared only when it
    // still names this surface.
    if (m_palette->m_primary == this) m_palette->m_primary = nullptr;
    // The member is emptied before Release, which may delete the palette.
    std::exchange(m_palette, nullptr)->Release();
}

// Mode epoch and activation losses are recorded in the front page alone, so both pages of a chain
// are judged by it and are lost or restored together.
IDirectDrawSurface* IDirectDrawSurface::Front() { return m_primary ? m_primary : this; }

bool IDirectDrawSurface::InChain() const {
    return (m_caps & (DDSCAPS_PRIMARYSURFACE | DDSCAPS_BACKBUFFER)) != 0;
}

HRESULT IDirectDrawSurface::IsLost() {
    // Offscreen surfaces do not depend on the display mode and are never lost.
    if (!InChain()) return DD_OK;
    const IDirectDrawSurface* front = Front();
    const bool lost = front->m_modeEpoch != adapter.modeEpoch ||
                      front->m_activationLosses != WindowActivationLosses();
    return lost ? DDERR_SURFACELOST : DD_OK;
}

HRESULT IDirectDrawSurface::Restore() {
    if (IsLost() == DD_OK) return DD_OK;
    IDirectDrawSurface* front = Front();
    // A chain of an older mode cannot come back; the program has to release it and create a new
    // one. Loss by deactivation can be undone, once the window is active again.
    if (front->m_modeEpoch != adapter.modeEpoch) return DDERR_WRONGMODE;
    if (!adapter.window || !adapter.window->IsActiveWindow()) return DDERR_NOEXCLUSIVEMODE;
    // The chain is back; its memory keeps whatever it held.
    front->m_activationLosses = WindowActivationLosses();
    front->Show();
    return DD_OK;
}

// Drawing methods may call this on any surface: for a back buffer, an offscreen surface or a lost
// chain it returns without effect. A primary without a palette is shown in the system palette's
// colours.
void IDirectDrawSurface::Show() {
    if (this != adapter.primary || !adapter.modeSet || !adapter.window || IsLost() != DD_OK ||
        adapter.pagesUnseen)
        return;
    PALETTEENTRY system[256];
    for (int i = 0; i < 256; ++i) system[i] = SystemPaletteEntry(i);
    const ColourLookup lookup(m_palette ? m_palette->m_entries : system, 256);
    HostImage& page = adapter.page;
    if (page.Size() != HostSize{m_memory.width, m_memory.height})
        page = HostImage(m_memory.width, m_memory.height);
    DrawIndexed(page, page.Rect(), BitmapRows(m_memory), page.Rect(), lookup);
    adapter.window->ShowDisplayPage(page);
}

HRESULT IDirectDrawSurface::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** surface) {
    if (caps == nullptr || surface == nullptr) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if ((caps->dwCaps & DDSCAPS_BACKBUFFER) == 0 || m_backBuffer == nullptr) return DDERR_NOTFOUND;
    // The caller gets a reference of its own and must release it.
    m_backBuffer->AddRef();
    *surface = m_backBuffer;
    return DD_OK;
}

HRESULT IDirectDrawSurface::GetCaps(DDSCAPS* caps) {
    if (caps == nullptr) return DDERR_INVALIDPARAMS;
    caps->dwCaps = m_caps;
    return DD_OK;
}

HRESULT IDirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC* description) {
    if (!ValidDescription(description)) return DDERR_INVALIDPARAMS;
    std::memset(description, 0, sizeof(DDSURFACEDESC));
    description->dwSize = kSurfaceDescSize;
    description->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
    description->dwHeight = static_cast<DWORD>(m_memory.height);
    description->dwWidth = static_cast<DWORD>(m_memory.width);
    description->lPitch = m_memory.stride;
    Describe8BitFormat(description->ddpfPixelFormat);
    description->ddsCaps.dwCaps = m_caps;
    return DD_OK;
}

HRESULT IDirectDrawSurface::Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, void*) {
    // Only the whole surface can be locked; a rectangle is refused even if it covers everything.
    if (rect != nullptr || !ValidDescription(description)) return DDERR_INVALIDPARAMS;
    if (IsLost() != DD_OK) return DDERR_SURFACELOST;
    // One access at a time: a lock excludes a second lock and a device context until Unlock or
    // ReleaseDC ends it.
    if (m_locked || m_dc) return DDERR_SURFACEBUSY;
    GetSurfaceDesc(description);
    description->dwFlags |= DDSD_LPSURFACE;
    // The pointer stays good until Unlock, because Flip, which exchanges the pixel memory, refuses
    // a locked page.
    description->lpSurface = m_memory.bits.get();
    m_locked = true;
    m_lockedReadOnly = (flags & DDLOCK_READONLY) != 0;
    return DD_OK;
}

HRESULT IDirectDrawSurface::Unlock(void*) {
    // Loss is not checked here, so a surface lost while it was locked can still be unlocked; Show
    // then draws nothing.
    if (!m_locked) return DDERR_NOTLOCKED;
    m_locked = false;
    // Writes to the visible page show once it is unlocked.
    if (!m_lockedReadOnly) Show();
    return DD_OK;
}

HRESULT IDirectDrawSurface::Blt(RECT* destinationRect, IDirectDrawSurface* source, RECT* sourceRect,
                                DWORD, void*) {
    // Colour fills and effects are not offered; the program only copies.
    if (source == nullptr) return DDERR_INVALIDPARAMS;
    if (IsLost() != DD_OK || source->IsLost() != DD_OK) return DDERR_SURFACELOST;
    if (m_locked || source->m_locked) return DDERR_SURFACEBUSY;
    HostRect target, from;
    if (!SurfaceRect(destinationRect, m_memory, target) ||
        !SurfaceRect(sourceRect, source->m_memory, from))
        return DDERR_INVALIDPARAMS;
    const GdiBitmap& in = source->m_memory;
    std::uint8_t* bits = m_memory.bits.get();
    // Scaling takes the nearest source row by truncating division. From 240 rows to 480, row 479
    // reads 479 * 240 / 480 = 239, so the result stays below the source height. The product is
    // formed in 64 bits to keep it from overflowing.
    for (int y = 0; y < target.height; ++y) {
        const int sourceY =
            from.y + static_cast<int>(static_cast<long long>(y) * from.height / target.height);
        const std::uint8_t* inRow =
            in.bits.get() + static_cast<std::ptrdiff_t>(sourceY) * in.stride;
        std::uint8_t* outRow =
            bits + static_cast<std::ptrdiff_t>(target.y + y) * m_memory.stride + target.x;
        if (target.width == from.width) {
            // memmove, since source and destination may be the same surface and the two spans of a
            // row may overlap.
            std::memmove(outRow, inRow + from.x, static_cast<std::size_t>(target.width));
            continue;
        }
        // Columns are scaled as the rows are: from 320 to 640 pixels, column 639 reads column 319.
        for (int x = 0; x < target.width; ++x)
            outRow[x] = inRow[from.x + static_cast<int>(static_cast<long long>(x) * from.width /
                                                        target.width)];
    }
    Show();
    return DD_OK;
}

HRESULT IDirectDrawSurface::Flip(IDirectDrawSurface* target, DWORD) {
    // Only the front page has m_backBuffer, so calling Flip on the back buffer ends here.
    if (m_backBuffer == nullptr) return DDERR_NOTFLIPPABLE;
    if (target != nullptr && target != m_backBuffer) return DDERR_INVALIDPARAMS;
    if (IsLost() != DD_OK) return DDERR_SURFACELOST;
    if (m_locked || m_backBuffer->m_locked || m_dc || m_backBuffer->m_dc) return DDERR_SURFACEBUSY;
    // The pages change places: the back buffer's memory becomes visible.
    std::swap(m_memory.bits, m_backBuffer->m_memory.bits);
    // Only the pixel memory changed hands. The surface objects keep their roles, so the program
    // goes on drawing through the same back buffer pointer, which now holds the page shown before.
    Show();
    return DD_OK;
}

HRESULT IDirectDrawSurface::SetPalette(IDirectDrawPalette* palette) {
    if (IsLost() != DD_OK) return DDERR_SURFACELOST;
    // The new palette is counted before the old one is released. Setting the same palette again
    // could otherwise delete it when the surface holds its last reference.
    if (palette) palette->AddRef();
    DetachPalette();
    m_palette = palette;
    // This uncounted link lets SetEntries redraw the visible page; palettes of other surfaces have
    // no page to refresh.
    if (palette && (m_caps & DDSCAPS_PRIMARYSURFACE)) palette->m_primary = this;
    Show();
    return DD_OK;
}

HRESULT IDirectDrawSurface::GetDC(HDC* dc) {
    if (dc == nullptr) return DDERR_INVALIDPARAMS;
    *dc = nullptr;
    if (IsLost() != DD_OK) return DDERR_SURFACELOST;
    if (m_locked || m_dc) return DDERR_SURFACEBUSY;
    m_dc = CreateCompatibleDC(nullptr);
    // Selecting the surface's own bitmap makes GDI calls draw straight into its pixels, with no
    // copy back on release.
    SelectObject(m_dc, &m_memory);
    *dc = m_dc;
    return DD_OK;
}

HRESULT IDirectDrawSurface::ReleaseDC(HDC dc) {
    // The null test matters: with no context handed out m_dc is null too, and a null argument
    // would match it.
    if (dc == nullptr || dc != m_dc) return DDERR_INVALIDPARAMS;
    DeleteDC(m_dc);
    m_dc = nullptr;
    Show();
    return DD_OK;
}

ULONG IDirectDrawSurface::AddRef() { return ++m_references; }

ULONG IDirectDrawSurface::Release() {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
}

// ---- IDirectDraw

IDirectDraw::~IDirectDraw() {
    // The desktop mode comes back when the exclusive owner goes.
    EndExclusiveMode(this);
}

HRESULT IDirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
    if ((flags & DDSCL_EXCLUSIVE) == 0) {
        // Asking for a non-exclusive level also gives up exclusive mode, which puts the desktop
        // mode back if this object had changed it.
        EndExclusiveMode(this);
        m_window = window;
        return DD_OK;
    }
    if (window == nullptr || (flags & DDSCL_FULLSCREEN) == 0) return DDERR_INVALIDPARAMS;
    // The present owner may call again, for instance to name another window; only a different
    // object is turned away.
    if (adapter.exclusiveOwner != nullptr && adapter.exclusiveOwner != this)
        return DDERR_EXCLUSIVEMODEALREADYSET;
    adapter.exclusiveOwner = this;
    adapter.window = window;
    m_window = window;
    return DD_OK;
}

HRESULT IDirectDraw::EnumDisplayModes(DWORD, DDSURFACEDESC* filter, void* context,
                                      LPDDENUMMODESCALLBACK callback) {
    if (callback == nullptr || (filter != nullptr && !ValidDescription(filter)))
        return DDERR_INVALIDPARAMS;
    for (const EmulatedDisplayMode& mode : CurrentEmulatedSystem().displayModes) {
        // Width and height are the only filter fields looked at, each only when its flag is set.
        // Modes of other colour depths are listed too, though SetDisplayMode accepts 8 bits only.
        if (filter && (filter->dwFlags & DDSD_WIDTH) && filter->dwWidth != mode.width) continue;
        if (filter && (filter->dwFlags & DDSD_HEIGHT) && filter->dwHeight != mode.height) continue;
        // Built afresh for each mode, so whatever the callback writes into it does not reach the
        // next one.
        DDSURFACEDESC description = {};
        description.dwSize = kSurfaceDescSize;
        description.dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
        description.dwWidth = mode.width;
        description.dwHeight = mode.height;
        // Bytes per row, rounded up to a multiple of 8: 300 pixels of 8 bits give 304.
        description.lPitch = static_cast<LONG>((mode.width * mode.bitsPerPixel / 8 + 7) & ~7u);
        description.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        description.ddpfPixelFormat.dwFlags =
            DDPF_RGB | (mode.bitsPerPixel == 8 ? DDPF_PALETTEINDEXED8 : 0);
        description.ddpfPixelFormat.dwRGBBitCount = mode.bitsPerPixel;
        if (callback(&description, context) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
}

HRESULT IDirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
    if (adapter.exclusiveOwner != this || !adapter.window) return DDERR_NOEXCLUSIVEMODE;
    const auto& modes = CurrentEmulatedSystem().displayModes;
    // The adapter shows palette-indexed pages only.
    if (bitsPerPixel != 8 ||
        std::find(modes.begin(), modes.end(), EmulatedDisplayMode{width, height, bitsPerPixel}) ==
            modes.end())
        return DDERR_INVALIDMODE;
    adapter.modeSet = true;
    adapter.width = width;
    adapter.height = height;
    // Setting the same mode again counts as a change too, so an existing chain is lost and must be
    // released before a new primary can be made.
    ++adapter.modeEpoch;
    adapter.window->EnterDisplayMode(static_cast<int>(width), static_cast<int>(height));
    return DD_OK;
}

HRESULT IDirectDraw::RestoreDisplayMode() {
    if (adapter.exclusiveOwner != this) return DDERR_NOEXCLUSIVEMODE;
    if (!adapter.modeSet) return DD_OK;
    // Cleared before the window leaves the mode, so that a Show from here on draws nothing.
    adapter.modeSet = false;
    ++adapter.modeEpoch;
    if (adapter.window) adapter.window->LeaveDisplayMode();
    return DD_OK;
}

HRESULT IDirectDraw::CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface,
                                   void* outer) {
    if (surface == nullptr) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (outer != nullptr || !ValidDescription(description) ||
        (description->dwFlags & DDSD_CAPS) == 0)
        return DDERR_INVALIDPARAMS;
    const DWORD caps = description->ddsCaps.dwCaps;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        // The primary takes its size from the current mode, not from the description, so the mode
        // must be set first.
        if (adapter.primary != nullptr) return DDERR_PRIMARYSURFACEALREADYEXISTS;
        if (adapter.exclusiveOwner != this || !adapter.modeSet) return DDERR_NOEXCLUSIVEMODE;
        const bool flipping = (caps & DDSCAPS_FLIP) != 0;
        // One back buffer: the two pages of the adapter.
        if (flipping &&
            ((caps & DDSCAPS_COMPLEX) == 0 || (description->dwFlags & DDSD_BACKBUFFERCOUNT) == 0 ||
             description->dwBackBufferCount != 1))
            return DDERR_INVALIDPARAMS;
        const DWORD memory = CurrentEmulatedSystem().flipChainInSystemMemory ? DDSCAPS_SYSTEMMEMORY
                                                                             : DDSCAPS_VIDEOMEMORY;
        auto primary = new IDirectDrawSurface;
        primary->m_caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER | memory |
                          (flipping ? DDSCAPS_FLIP | DDSCAPS_COMPLEX : 0);
        MakeMemory(primary->m_memory, adapter.width, adapter.height);
        // Records the state in which the chain is valid; IsLost compares these two values. The
        // back buffer needs no copy, as it is judged through its front.
        primary->m_modeEpoch = adapter.modeEpoch;
        primary->m_activationLosses = WindowActivationLosses();
        if (flipping) {
            auto back = new IDirectDrawSurface;
            back->m_caps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX | memory;
            MakeMemory(back->m_memory, adapter.width, adapter.height);
            back->m_primary = primary;
            primary->m_backBuffer = back;
        }
        adapter.primary = primary;
        primary->Show();
        *surface = primary;
        return DD_OK;
    }
    // Offscreen surfaces need both sides, from 1 to 16384, which keeps the conversions to int and
    // the row size in range. They are 8-bit whatever pixel format was asked for.
    if ((description->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) ||
        description->dwWidth == 0 || description->dwHeight == 0 ||
        description->dwWidth > kMaxSurfaceSide || description->dwHeight > kMaxSurfaceSide)
        return DDERR_INVALIDPARAMS;
    auto offscreen = new IDirectDrawSurface;
    offscreen->m_caps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN;
    MakeMemory(offscreen->m_memory, description->dwWidth, description->dwHeight);
    *surface = offscreen;
    return DD_OK;
}

HRESULT IDirectDraw::CreatePalette(DWORD flags, const PALETTEENTRY* entries,
                                   IDirectDrawPalette** palette, void* outer) {
    if (palette == nullptr) return DDERR_INVALIDPARAMS;
    *palette = nullptr;
    if (outer != nullptr || (flags & DDPCAPS_8BIT) == 0 || entries == nullptr)
        return DDERR_INVALIDPARAMS;
    auto result = new IDirectDrawPalette;
    // All 256 entries are copied, so the caller's array must be that long and may go away
    // afterwards.
    std::copy_n(entries, 256, result->m_entries);
    *palette = result;
    return DD_OK;
}

HRESULT IDirectDraw::WaitForVerticalBlank(DWORD, void*) {
    // A replaced clock does not advance during a wait, so there is no refresh to wait for.
    if (IsTimeSourceReplaced()) return DD_OK;
    double hertz = 60.0;
    const double rate = TheHost().RefreshRate(m_window ? &m_window->Host() : nullptr);
    // A rate of 1 or less is taken as unknown and leaves the 60 Hz default.
    if (rate > 1.0) hertz = rate;
    // The next refresh: a whole number of refresh intervals after the last
    // one a window saw reach its screen, or else after the clock's epoch.
    using namespace std::chrono;
    const steady_clock::time_point phase =
        m_window ? m_window->Host().LastRefresh() : steady_clock::time_point();
    const auto interval = duration_cast<steady_clock::duration>(duration<double>(1.0 / hertz));
    const auto since = steady_clock::now() - phase;
    // The division counts whole intervals since the phase, and one more gives the next refresh. At
    // 60 Hz, 40 ms after it, 40 / 16.67 truncates to 2, so the wait ends 3 intervals, or 50 ms,
    // after the phase. Exactly on a refresh, it waits a full interval.
    TheHost().WaitUntil(phase + (since / interval + 1) * interval);
    return DD_OK;
}

ULONG IDirectDraw::AddRef() { return ++m_references; }

ULONG IDirectDraw::Release() {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
}

HRESULT DirectDrawCreate(void*, IDirectDraw** object, void* outer) {
    if (object == nullptr) return DDERR_INVALIDPARAMS;
    *object = nullptr;
    if (outer != nullptr) return DDERR_INVALIDPARAMS;
    // An emulated system without DirectDraw fails here, with the caller's pointer already set to
    // null.
    if (!CurrentEmulatedSystem().hasDirectDraw) return DDERR_GENERIC;
    *object = new IDirectDraw;
    return DD_OK;
}

// Turning pages visible again draws nothing by itself; the next Show brings the page up.
void SetDisplayPagesUnseen(bool unseen) { adapter.pagesUnseen = unseen; }
