/*
 * Exercises the DirectDraw layer against a real Qt window: listing modes, taking the exclusive
 * level, and drawing through surfaces and a palette. The calls depend on each other in a fixed
 * order: exclusive level, then display mode, then primary surface, and the tests check the error
 * given when a step is missing. Pixels are written to a locked system memory surface, stretched to
 * the back buffer, flipped to the front and read back from the page the window shows. The
 * exclusive level is shared by all DirectDraw objects, so each test has to release what it took.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstring>
#include <vector>

#include "platform/win/ddraw.h"
#include "platform/win/emulated_system.h"
#include "tools/qt-host-access/qt_host_access.h"

namespace {

// Everything not named is zero. The size has to be kSurfaceDescSize, since Lock refuses a
// description with another dwSize.
DDSURFACEDESC Description(DWORD flags, DWORD caps) {
    DDSURFACEDESC description;
    std::memset(&description, 0, sizeof description);
    description.dwSize = kSurfaceDescSize;
    description.dwFlags = flags;
    description.ddsCaps.dwCaps = caps;
    return description;
}

constexpr DWORD kExclusive = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;

class Adapter : public ::testing::Test {
protected:
    void SetUp() override {
        QtWindowOf(&m_window).resize(200, 100);
        QtWindowOf(&m_window).show();
        QtWindowOf(&m_window).activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(DirectDrawCreate(nullptr, &m_dd, nullptr), DD_OK);
    }
    void TearDown() override {
        // A test may release the object itself and set the pointer to null, which is why it is
        // checked here.
        if (m_dd) m_dd->Release();
    }
    // Creates a front surface with one back buffer, which needs an exclusive display mode to be
    // set first. The caller owns the result. It may be null, as a failure here is recorded without
    // ending the test.
    IDirectDrawSurface* Primary() {
        DDSURFACEDESC description =
            Description(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                        DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
        description.dwBackBufferCount = 1;
        IDirectDrawSurface* surface = nullptr;
        EXPECT_EQ(m_dd->CreateSurface(&description, &surface, nullptr), DD_OK);
        return surface;
    }

    NativeWindow m_window;
    IDirectDraw* m_dd = nullptr;
};

}  // namespace

TEST_F(Adapter, ListsTheModesOfTheSystemAsRgb) {
    SetEmulatedSystem(ParseEmulatedSystem("modes=320x200x8+640x480x16+800x600x8", nullptr));
    std::vector<DDSURFACEDESC> listed;
    // The callback is a plain function pointer, so the lambda can capture nothing and the vector
    // travels through the context argument.
    m_dd->EnumDisplayModes(0, nullptr, &listed, [](DDSURFACEDESC* d, void* context) {
        static_cast<std::vector<DDSURFACEDESC>*>(context)->push_back(*d);
        return DDENUMRET_OK;
    });
    // Reset before the first ASSERT, which would otherwise leave the test early and the emulated
    // modes in force for the next one.
    ResetEmulatedSystem();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1].dwWidth, 640u);
    EXPECT_EQ(listed[1].dwHeight, 480u);
    EXPECT_EQ(listed[1].ddpfPixelFormat.dwRGBBitCount, 16u);
    for (const auto& d : listed) EXPECT_TRUE(d.ddpfPixelFormat.dwFlags & DDPF_RGB);

    int calls = 0;
    m_dd->EnumDisplayModes(0, nullptr, &calls, [](DDSURFACEDESC*, void* context) {
        ++*static_cast<int*>(context);
        return DDENUMRET_CANCEL;
    });
    EXPECT_EQ(calls, 1);
}

TEST_F(Adapter, ModesNeedTheExclusiveLevelAndAListedEightBitMode) {
    EXPECT_EQ(m_dd->SetDisplayMode(320, 200, 8), DDERR_NOEXCLUSIVEMODE);
    // Exclusive is only accepted together with full screen.
    EXPECT_EQ(m_dd->SetCooperativeLevel(&m_window, DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
    ASSERT_EQ(m_dd->SetCooperativeLevel(&m_window, kExclusive), DD_OK);
    IDirectDraw* second = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &second, nullptr), DD_OK);
    EXPECT_EQ(second->SetCooperativeLevel(&m_window, kExclusive), DDERR_EXCLUSIVEMODEALREADYSET);
    second->Release();

    // Width 321 is not a listed size, and 320x200 is refused at 16 bits. Neither failure may take
    // the window out of the desktop.
    EXPECT_EQ(m_dd->SetDisplayMode(321, 200, 8), DDERR_INVALIDMODE);
    EXPECT_EQ(m_dd->SetDisplayMode(320, 200, 16), DDERR_INVALIDMODE);
    EXPECT_FALSE(m_window.InDisplayMode());
    ASSERT_EQ(m_dd->SetDisplayMode(320, 200, 8), DD_OK);
    EXPECT_TRUE(m_window.InDisplayMode());
    EXPECT_EQ(QtDisplayPage(&m_window).size(), QSize(320, 200));
    // Releasing the exclusive owner gives the desktop back.
    m_dd->Release();
    // Keeps TearDown from releasing the object a second time.
    m_dd = nullptr;
    EXPECT_FALSE(m_window.InDisplayMode());
}

TEST_F(Adapter, SurfacesOfThePrimaryChainAndOfSystemMemory) {
    IDirectDrawSurface* surface = nullptr;
    DDSURFACEDESC offscreen =
        Description(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_SYSTEMMEMORY);
    offscreen.dwWidth = 13;
    offscreen.dwHeight = 3;
    ASSERT_EQ(m_dd->CreateSurface(&offscreen, &surface, nullptr), DD_OK);
    DDSURFACEDESC locked = Description(0, 0);
    ASSERT_EQ(surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    // Rows are padded: 13 pixels of one byte each take 16 bytes. Code that steps through rows has
    // to use the pitch, not the width.
    EXPECT_EQ(locked.lPitch, 16);
    EXPECT_NE(locked.lpSurface, nullptr);
    // A second lock fails at once even with DDLOCK_WAIT, and the first lock stays valid for the
    // Unlock that follows.
    EXPECT_EQ(surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(surface->Unlock(locked.lpSurface), DD_OK);
    EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
    DDSURFACEDESC wrongSize = Description(0, 0);
    wrongSize.dwSize = sizeof(DDSURFACEDESC) + 4;
    EXPECT_EQ(surface->Lock(nullptr, &wrongSize, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);

    // No primary surface without an exclusive display mode.
    DDSURFACEDESC primary = Description(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE);
    IDirectDrawSurface* none = nullptr;
    EXPECT_EQ(m_dd->CreateSurface(&primary, &none, nullptr), DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(m_dd->SetCooperativeLevel(&m_window, kExclusive), DD_OK);
    ASSERT_EQ(m_dd->SetDisplayMode(320, 240, 8), DD_OK);
    IDirectDrawSurface* front = Primary();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(m_dd->CreateSurface(&primary, &none, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
    // Used both ways: it first says which attached surface is wanted, then GetCaps overwrites it
    // with what that surface has.
    DDSCAPS caps = {DDSCAPS_BACKBUFFER};
    IDirectDrawSurface* back = nullptr;
    ASSERT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK);
    ASSERT_EQ(back->GetCaps(&caps), DD_OK);
    EXPECT_TRUE(caps.dwCaps & DDSCAPS_VIDEOMEMORY);

    // The whole of a 13 x 3 surface stretched over the back buffer, then shown.
    ASSERT_EQ(surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    // Pitch times height, so the padding is filled as well.
    std::memset(locked.lpSurface, 9, 16 * 3);
    surface->Unlock(locked.lpSurface);
    PALETTEENTRY entries[256] = {};
    entries[9] = {255, 0, 0, 0};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_EQ(m_dd->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
    front->SetPalette(palette);
    // 26 x 6, exactly twice 13 x 3. Right and bottom are exclusive, so (35, 15) is the last red
    // pixel and (36, 15) is still black.
    RECT target = {10, 10, 36, 16};
    ASSERT_EQ(back->Blt(&target, surface, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Reaches past the 320 x 240 page on both sides. Such a target is refused, not clipped.
    RECT outside = {300, 200, 330, 250};
    EXPECT_EQ(back->Blt(&outside, surface, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
    ASSERT_EQ(front->Flip(nullptr, 0), DD_OK);
    const QImage page = QtDisplayPage(&m_window);
    // The alpha bits are forced on because qRgb gives an opaque colour, so only red, green and
    // blue are compared.
    EXPECT_EQ(page.pixel(10, 10) | 0xFF000000u, qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(35, 15) | 0xFF000000u, qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(36, 15) | 0xFF000000u, qRgb(0, 0, 0));
    // A palette change shows at once.
    entries[9] = {0, 0, 255, 0};
    palette->SetEntries(0, 9, 1, entries + 9);
    EXPECT_EQ(QtDisplayPage(&m_window).pixel(10, 10) | 0xFF000000u, qRgb(0, 0, 255));

    // What is written to the locked visible page shows when it is unlocked;
    // unlocking a read-only lock shows nothing new.
    DDSURFACEDESC visible = {};
    visible.dwSize = kSurfaceDescSize;
    ASSERT_EQ(front->Lock(nullptr, &visible, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    // The byte does land in the surface, but the page stays black at (0, 0). The writable lock
    // below writes nothing itself, and its unlock brings this same byte to the screen, now blue
    // through entry 9.
    static_cast<std::uint8_t*>(visible.lpSurface)[0] = 9;
    EXPECT_EQ(front->Unlock(visible.lpSurface), DD_OK);
    EXPECT_EQ(QtDisplayPage(&m_window).pixel(0, 0) | 0xFF000000u, qRgb(0, 0, 0));
    ASSERT_EQ(front->Lock(nullptr, &visible, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(front->Unlock(visible.lpSurface), DD_OK);
    EXPECT_EQ(QtDisplayPage(&m_window).pixel(0, 0) | 0xFF000000u, qRgb(0, 0, 255));

    // A new mode loses the old chain for good.
    ASSERT_EQ(m_dd->SetDisplayMode(320, 200, 8), DD_OK);
    EXPECT_EQ(front->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(back->IsLost(), DDERR_SURFACELOST);
    // The chain was made for 320x240 and the mode is now 320x200, so it cannot be restored. The
    // system memory surface does not belong to the mode and is not lost.
    EXPECT_EQ(front->Restore(), DDERR_WRONGMODE);
    EXPECT_EQ(surface->IsLost(), DD_OK);

    palette->Release();
    back->Release();
    front->Release();
    surface->Release();
}
