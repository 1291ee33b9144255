/*
 * Holds the behaviour scenes inherit and the pointer to the running one. Everything past Init
 * works through theScreen, which must exist by then. SaveScreen and RestoreScreen form a pair
 * around code that wipes the frame: the copy keeps its own pitch, height and row order, so it fits
 * a frame whose geometry has changed.
 */
#include "core/scene.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/random_seed.h"
#include "core/screen.h"

Scene* theCurrentScene = nullptr;

Scene::Scene() { SeedRandomOnce(); }

Scene::~Scene() = default;

int Scene::Init() {
    m_phase = 0;
    m_countdown = 1;
    return 0;
}

int Scene::Resize(int, int) {
    const int flip = theScreen->Frame().orientation == 1 ? 1 : 0;
    theScreen->SetFontsFlipped(flip);
    return 0;
}

void Scene::SaveScreen() {
    const FrameBuffer& frame = theScreen->Frame();
    // Freed before the early return below, so an empty frame cannot leave an older picture to
    // restore.
    m_savedPixels.reset();
    m_savedPitch = frame.pitch;
    m_savedHeight = frame.height;
    m_savedRowOrder = frame.rowOrder;
    const std::size_t size = std::size_t(std::max(frame.pitch, 0)) * std::max(frame.height, 0);
    if (frame.pixels == nullptr || size == 0) return;
    // Without memory for the copy nothing is kept, so the next restore does nothing.
    m_savedPixels = AllocateCopy(size);
    if (m_savedPixels) std::memcpy(m_savedPixels.get(), frame.pixels, size);
}

std::unique_ptr<std::uint8_t[]> Scene::AllocateCopy(std::size_t size) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]);
}

void Scene::RestoreScreen() {
    if (!m_savedPixels) return;
    FrameBuffer& frame = theScreen->Frame();
    // Rows are copied in whole groups of four bytes; a common pitch of 322 copies 320.
    const int groups = std::min(m_savedPitch, frame.pitch) / 4;
    const int rows = std::min(m_savedHeight, frame.height);
    for (int i = 0; i < rows; ++i) {
        // When the orders differ, saved row 0 of a 200-row frame goes to row 199.
        const int target = m_savedRowOrder == frame.rowOrder ? i : frame.height - 1 - i;
        std::memcpy(frame.pixels + std::size_t(target) * frame.pitch,
                    m_savedPixels.get() + std::size_t(i) * m_savedPitch, std::size_t(groups) * 4);
    }
    m_savedPixels.reset();
}

void Scene::DrawNumber(int x, int y, int value, int mode) {
    theScreen->DrawNumber(x, y, value, mode);
}
