// The main effects scene: the disc texture wrapped onto the screen through
// the screen map, bent by the depth wave and scrolled, in a fixed programme
// of 19 phases.
#pragma once

#include <cstdint>
#include <memory>

#include "core/scene.h"
#include "scenes/depth_wave.h"
#include "scenes/disc_texture.h"
#include "scenes/screen_map.h"

class DemoScene : public Scene {
public:
    static constexpr int kLastPhase = 19;

    DemoScene();
    ~DemoScene() override;

    // Restarts the programme; the first successful call also loads the
    // palette picture, the screen map and the depth table, which later calls
    // keep. -1 after showing the message of a file that cannot be loaded.
    int Init() override;
    void Release() override;
    // Accepts only 320 x 200; any other size shows "Screen size error.".
    int Resize(int pitch, int height) override;
    // One tick of the programme; the argument is not used.
    void Step(int catchUp) override;
    // Redraws the whole frame from the map, the profile and the texture.
    void Draw() override;
    PALETTEENTRY* GetPalette() override;

    // The scroll rule of the current phase; 1 when it ends the phase.
    int StepScroll();
    // Reads and decodes the screen map and builds the depth table; -1 after
    // showing the message when the map cannot be read whole.
    int LoadScreenMap();

    std::unique_ptr<std::uint8_t[]> m_map;         // decoded screen map, 128000 bytes
    std::unique_ptr<std::uint8_t[]> m_depthTable;  // 65536 bytes
    std::int32_t m_mapWidth = 0;
    std::int32_t m_mapHeight = 0;
    std::int32_t m_scrollPos = 0;    // 1/64 texture row
    std::int32_t m_scrollSpeed = 0;  // 1/64 texture row a tick
    std::int32_t m_easeTicks = 0;
    DepthWave m_wave;
    DiscTexture m_discs;
    std::int32_t m_profile[256] = {};  // this frame's depth rows by column code
    ScreenMapRows m_rows;              // the renderer's tables of this frame
};

// Ticks of each phase, set when the phase begins; index 0 is unused (Init
// sets the first countdown).
extern const std::int32_t kPhaseTicks[DemoScene::kLastPhase + 1];

extern DemoScene theDemoScene;
