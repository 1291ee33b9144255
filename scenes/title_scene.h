// The scene that opens and closes the demo: the title screen on its first
// showing, the ending screen with a blinking prompt cursor on every later one.
// The picture is built in Resize; per tick only the cursor blinks and per
// frame only the corner under the tick count is repainted.
#pragma once

#include <cstdint>
#include <memory>

#include "core/scene.h"
#include "gfx/bmp_image.h"
#include "gfx/text_image.h"
#include "platform/win/win_types.h"

class TitleScene : public Scene {
public:
    TitleScene();
    ~TitleScene() override;

    // -1 after showing the message when DAT\STARTUP.BMP cannot be loaded.
    int Init() override;
    void Release() override;
    int Resize(int pitch, int height) override;
    void Step(int catchUp) override;
    void Draw() override;
    PALETTEENTRY* GetPalette() override;

    // Non-zero: title layout; 0: ending layout.
    std::int32_t m_showingsLeft = 2;
    TextImage m_titleImage;
    // Only its palette is used.
    BmpImage m_startupImage;
    // Background colour of each frame row, top row first.
    std::unique_ptr<std::int32_t[]> m_rowColours;
    std::int32_t m_rowCount = 0;  // entries of `m_rowColours`
    PALETTEENTRY m_palette[256] = {};
    std::int32_t m_cursorX = 0;
    std::int32_t m_cursorY = 0;
    std::int32_t m_cursorShown = 0;  // 1 while painted in colour 255
    std::int32_t m_blinkTicks = 1;   // ticks until the next toggle

private:
    void Layout();
    void BuildTitleImage();
    void DrawTitleLayout();
    void DrawEndingLayout();
};

extern TitleScene theTitleScene;
