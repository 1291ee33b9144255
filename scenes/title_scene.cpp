#include "scenes/title_scene.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/error_message.h"
#include "data/data_file.h"
#include "data/global_order.h"
#include "display/screen_manager.h"
#include "gfx/blitters.h"
#include "gfx/fonts.h"
#include "platform/win/resource_strings.h"

TitleScene theTitleScene GLOBAL_ORDER(QUIL_GLOBAL_ORDER_TITLE_SCENE);

namespace {

// Resource strings.
constexpr UINT kProgramName = 128;
constexpr UINT kStartupFile = 61503;
constexpr UINT kLoadError = 61400;
constexpr UINT kPresents = 61601;
constexpr UINT kEntry = 61603;
constexpr UINT kHitSpace = 61605;
constexpr UINT kPrompt = 61705;

// Colour indices of the layouts.
constexpr int kBottomGradient = 10;  // 10..19 on the bottom ten rows
constexpr int kUpperGradient = 20;   // 20..41 above them
constexpr int kUpperGradientSteps = 22;
constexpr std::uint8_t kTitleColour = 42;
constexpr std::uint8_t kOutlineColour = 43;
constexpr std::uint8_t kSmallTextColour = 44;
constexpr std::uint8_t kEndingTextColour = 250;
constexpr std::uint8_t kContactColour = 253;
constexpr std::uint8_t kPromptColour = 255;
// The 8-pixel font's glyphs are drawn in this colour and recoloured.
constexpr std::uint8_t kFontColour = 7;

constexpr int kTitleMargin = 2;
constexpr int kCursorWidth = 8;
constexpr int kBlinkTicks = 20;  // 320 ms on, 320 ms off
// The tick count's corner: eight rows, enough columns for five digits.
constexpr int kCornerRows = 8;
constexpr int kCornerLastColumn = 40;

struct EndingLine {
    int row;
    UINT text;
    std::uint8_t colour;
};

constexpr EndingLine kEndingLines[] = {
    {100, 61700, kEndingTextColour}, {110, 61701, kEndingTextColour},
    {120, 61709, kEndingTextColour}, {140, 61702, kContactColour},
    {150, 61703, kContactColour},    {160, 61704, kContactColour},
    {170, kPrompt, kPromptColour},
};

// The cursor block sits on the bottom pixel row of the prompt line and the
// row below it.
constexpr int kCursorRow = 177;

}  // namespace

TitleScene::TitleScene() = default;

TitleScene::~TitleScene() { Release(); }

int TitleScene::Init() {
    Scene::Init();
    if (m_showingsLeft > 0) --m_showingsLeft;

    // The picture is read once; later showings reuse the scene palette.
    if (!m_startupImage.pixels) {
        DataFile file;
        file.Open(LoadResourceString(kStartupFile).c_str(),
                  CFile::modeRead | CFile::shareDenyWrite);
        std::uint8_t triples[768];
        m_startupImage.palette = triples;
        const int result = m_startupImage.Load(file);
        m_startupImage.palette = nullptr;
        if (result != 0) {
            ShowErrorMessage(kStartupFile, kLoadError, 0, 0);
            return -1;
        }
        theScreenManager.PlacePalette(m_palette, triples, 0, 256);
    }
    theScreenManager.SetPalette(m_palette);
    return 0;
}

void TitleScene::Release() {
    m_rowColours.reset();
    m_rowCount = 0;
    m_titleImage.Clear();
}

int TitleScene::Resize(int pitch, int height) {
    Scene::Resize(pitch, height);
    m_titleImage.SetFlipped(theScreenManager.m_frameBuffer.orientation == 1 ? 1 : 0);
    Layout();
    m_sized = 1;
    return 0;
}

void TitleScene::Layout() {
    FrameBuffer& frame = theScreenManager.m_frameBuffer;
    const int width = frame.pitch;
    const int height = frame.height;

    m_rowCount = std::max(height, 0);
    m_rowColours = std::make_unique<std::int32_t[]>(m_rowCount);
    // The bottom ten rows rise from 10 on the very bottom row; above them the
    // gradient rises from 20 to 41 on the top row. A frame lower than ten
    // rows gets only the rows it has.
    for (int j = 0; j < 10 && j < height; ++j) m_rowColours[height - 1 - j] = kBottomGradient + j;
    for (int k = 0; k <= height - 11; ++k)
        m_rowColours[height - 11 - k] = kUpperGradient + (kUpperGradientSteps * k) / (height - 10);
    for (int row = 0; row < height; ++row)
        FillSpan(frame, row, 0, width, std::uint8_t(m_rowColours[row]));

    if (!m_titleImage.pixels) BuildTitleImage();

    if (m_showingsLeft != 0)
        DrawTitleLayout();
    else
        DrawEndingLayout();
}

void TitleScene::BuildTitleImage() {
    TextSpec request{};
    request.font.lfHeight = 90;
    request.font.lfWidth = 42;
    request.font.lfQuality = PROOF_QUALITY;
    std::strcpy(request.font.lfFaceName, "Times New Roman");
    request.text = LoadResourceString(kProgramName);
    request.margin = kTitleMargin;
    request.flipped = theScreenManager.m_frameBuffer.orientation >= 0 ? 1 : 0;
    request.colour = kTitleColour;
    m_titleImage.Render(request);
    m_titleImage.BuildMask(0);
    // The outline exactly fills the margin.
    m_titleImage.AddOutline(kTitleMargin, kOutlineColour);
}

void TitleScene::DrawTitleLayout() {
    FrameBuffer& frame = theScreenManager.m_frameBuffer;
    const int width = frame.pitch;
    const int x = (width - m_titleImage.Width()) / 2;
    const int mid = width / 2;
    BlitCellMasked(frame, x, 40, m_titleImage.pixels.get(), m_titleImage.mask.get(),
                   m_titleImage.cellWidth, m_titleImage.cellHeight, 0);
    DrawText8(frame, mid, 10, LoadResourceString(kPresents).c_str(), kAlignCentre, kFontColour,
              kSmallTextColour);
    DrawText16(frame, mid, 120, LoadResourceString(kEntry).c_str(), kAlignCentre);
    DrawText8(frame, mid, 160, LoadResourceString(kHitSpace).c_str(), kAlignCentre, kFontColour,
              kSmallTextColour);
}

void TitleScene::DrawEndingLayout() {
    FrameBuffer& frame = theScreenManager.m_frameBuffer;
    const int x = (frame.pitch - m_titleImage.Width()) / 2;
    BlitCellMasked(frame, x, 10, m_titleImage.pixels.get(), m_titleImage.mask.get(),
                   m_titleImage.cellWidth, m_titleImage.cellHeight, 0);
    for (const EndingLine& line : kEndingLines)
        DrawText8(frame, 0, line.row, LoadResourceString(line.text).c_str(), kAlignLeft,
                  kFontColour, line.colour);
    m_cursorY = kCursorRow;
    m_cursorX = 8 * int(LoadResourceString(kPrompt).size());
}

void TitleScene::Step(int) {
    if (m_showingsLeft != 0) return;
    if (--m_blinkTicks != 0) return;
    FrameBuffer& frame = theScreenManager.m_frameBuffer;
    const int right = m_cursorX + kCursorWidth - 1;
    if (m_cursorShown == 0) {
        m_cursorShown = 1;
        FillRect(frame, m_cursorY, m_cursorX, right, m_cursorY + 1, kPromptColour);
    } else {
        m_cursorShown = 0;
        // A frame too low for the cursor row has nothing to repaint there.
        if (m_cursorY < m_rowCount)
            FillRect(frame, m_cursorY, m_cursorX, right, m_cursorY + 1,
                     std::uint8_t(m_rowColours[m_cursorY]));
    }
    m_blinkTicks = kBlinkTicks;
}

void TitleScene::Draw() {
    FrameBuffer& frame = theScreenManager.m_frameBuffer;
    // Removes the previous tick count before the clock prints the new one.
    for (int row = frame.height - 1; row >= frame.height - kCornerRows; --row)
        if (row >= 0 && row < m_rowCount)
            FillSpan(frame, row, 0, kCornerLastColumn, std::uint8_t(m_rowColours[row]));
}

PALETTEENTRY* TitleScene::GetPalette() { return m_palette; }
