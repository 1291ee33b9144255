/*
 * Plays a fixed programme of numbered phases by combining three moving parts: the discs, the depth
 * wave and the scroll. Step advances all three, and a phase ends when its countdown runs out or
 * when one of the parts reports its rule complete. Draw turns the wave into a profile and hands it
 * to the renderer with the map, the scroll row and the disc texture. Init has to succeed before
 * Step or Draw, since both work on buffers it prepares.
 */
#include "scenes/demo_scene.h"

#include "core/error_message.h"
#include "data/data_file.h"
#include "data/global_order.h"
#include "display/screen_manager.h"
#include "gfx/sine_table.h"
#include "platform/win/message_box.h"
#include "platform/win/resource_strings.h"

namespace {

constexpr UINT kLoadErrorString = 61400;    // "load error."
constexpr UINT kSizeErrorString = 61402;    // "Screen size error."
constexpr UINT kMapFileString = 61505;      // "DAT\NELSCRN.MAP"
constexpr UINT kPaletteFileString = 61506;  // "DAT\NELPAL.BMP"
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 200;
constexpr int kCruiseSpeed = 64;

}  // namespace

// A count of 6000 is only an upper limit for phases that a rule ends sooner: phase 6 finishes
// after 256 ticks, when the wave's first amplitude has climbed to 128 on odd ticks alone. The
// shorter counts run to their end.
const std::int32_t kPhaseTicks[DemoScene::kLastPhase + 1] = {
    0,    6000, 180,  360,  600,  512,  6000, 180,  6000, 180,
    6000, 120,  6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000};

DemoScene theDemoScene GLOBAL_ORDER(QUIL_GLOBAL_ORDER_DEMO_SCENE);

DemoScene::DemoScene() { m_lastPhase = kLastPhase; }

DemoScene::~DemoScene() { Release(); }

int DemoScene::Init() {
    Scene::Init();
    m_scrollPos = 0;
    m_scrollSpeed = 0;
    m_wave.Reset();
    if (m_discs.Init() != 0) {
        ShowErrorMessage(kPaletteFileString, kLoadErrorString, 0, 0);
        return -1;
    }
    if (!m_map && LoadScreenMap() != 0) return -1;
    theScreenManager.SetPalette(GetPalette());
    return 0;
}

void DemoScene::Release() {
    m_map.reset();
    m_depthTable.reset();
    m_discs.Release();
}

int DemoScene::Resize(int pitch, int height) {
    Scene::Resize(pitch, height);
    if (pitch == kFrameWidth && height == kFrameHeight) {
        m_mapWidth = kFrameWidth;
        m_mapHeight = kFrameHeight;
        m_sized = 1;
    } else {
        AfxMessageBox(kSizeErrorString, MB_OK);
    }
    return 0;
}

void DemoScene::Step(int) {
    // Every rule runs its update for this tick before the phase may change.
    if (m_discs.Step() != 0) m_countdown = 1;
    if (m_wave.Step() != 0) m_countdown = 1;
    if (StepScroll() != 0) m_countdown = 1;
    // A finished part has set the countdown to 1, so this decrement reaches 0 and the phase
    // changes within the same tick.
    if (--m_countdown != 0) return;

    const int old = m_phase;
    m_phase = old + 1;
    if (old >= kLastPhase) {
        // Done: the frame clock moves on after this frame.
        m_phase = m_lastPhase + 1;
    } else {
        m_countdown = kPhaseTicks[m_phase];
        if (m_phase == 3) m_scrollSpeed = kCruiseSpeed;
        if (m_phase == 12) m_easeTicks = 0;
    }
    m_wave.SetPhase(m_phase);
    m_discs.SetPhase(m_phase);
}

int DemoScene::StepScroll() {
    int finished = 0;
    switch (m_phase) {
        case 2:
            if (m_scrollSpeed < kCruiseSpeed) ++m_scrollSpeed;
            break;
        case 12:
            // Eases from 64 up to 127 along half a cosine.
            ++m_easeTicks;
            m_scrollSpeed = kCruiseSpeed + ((SineTable[64] - SineTable[64 + m_easeTicks]) >> 7);
            finished = m_easeTicks > 128;
            break;
        case 18:
        case 19:
            // The countdown serves as the clock here, not yet lowered for this tick: the speed
            // drops at 6000, 5995 and so on. Phase 19 carries on from the speed phase 18 left and
            // ends at standstill.
            if (m_countdown % 5 == 0) {
                --m_scrollSpeed;
                finished = m_scrollSpeed == 0;
            }
            break;
        default:
            break;
    }
    m_scrollPos += m_scrollSpeed;
    return finished;
}

void DemoScene::Draw() {
    m_wave.Compute(m_profile);
    RenderScreenMap(theScreenManager.m_frameBuffer.pixels, m_map.get(), m_depthTable.get(),
                    m_profile, m_scrollPos >> 6, m_discs.Texture(), m_mapWidth * m_mapHeight,
                    m_rows);
}

PALETTEENTRY* DemoScene::GetPalette() { return m_discs.Palette(); }

int DemoScene::LoadScreenMap() {
    auto coded = std::make_unique<std::uint8_t[]>(kScreenMapCodedBytes);
    DataFile file;
    UINT read = 0;
    if (file.Open(LoadResourceString(kMapFileString).c_str(), CFile::modeRead)) {
        read = file.Read(coded.get(), kScreenMapCodedBytes);
    }
    // A failed open leaves read at 0 and takes the same way out as a short read. m_map is not
    // touched, so the next Init tries again.
    if (read < UINT(kScreenMapCodedBytes)) {
        ShowErrorMessage(kMapFileString, kLoadErrorString, 0, 0);
        return -1;
    }
    m_map = std::make_unique<std::uint8_t[]>(kScreenMapBytes);
    DecodeScreenMap(coded.get(), m_map.get());
    m_depthTable = std::make_unique<std::uint8_t[]>(kDepthTableBytes);
    BuildDepthTable(m_depthTable.get());
    return 0;
}
