/*
 * Keeps the program's client picture and display page, and carries messages between the page and
 * the program's window events. Changes of size only mark a size message as pending; DeliverEvents,
 * called from the host's pump, later sends it and paints, then runs posted calls, then drains the
 * page's events. Painting goes through the client image, which is handed whole to the page, and
 * each shown frame is reported to the host, which paces the pump by it. The bars are thin objects
 * that remember their state and pass it on to the page.
 */
#include "platform/web/web_window.h"

#include <utility>
#include <vector>

#include "platform/host/xpm_image.h"
#include "platform/web/face_colour.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_host.h"

namespace {

// The page's menu bar is this tall; the window's geometry includes it.
constexpr int kMenuBarHeight = WebWindow::kRows.menuBar;
constexpr int kToolBarHeight = WebWindow::kRows.toolBar;
constexpr int kStatusBarHeight = WebWindow::kRows.statusLine;

// A bar of the page laid inside the client area: the part every bar shares.
template <typename Interface>
class WebBar : public Interface {
public:
    // Hides the page's bar so that it agrees with m_visible, which starts false; the owner must
    // call SetVisible to show it.
    WebBar(page::Bar bar, int height) : m_bar(bar), m_height(height) {
        page::SetBarVisible(m_bar, false);
    }
    ~WebBar() override { page::SetBarVisible(m_bar, false); }
    void SetVisible(bool visible) override {
        m_visible = visible;
        page::SetBarVisible(m_bar, visible);
    }
    bool IsVisible() const override { return m_visible; }
    int PreferredHeight() const override { return m_height; }
    void SetGeometry(const HostRect& area) override {
        m_area = area;
        page::SetBarGeometry(m_bar, area);
    }
    HostRect Geometry() const override { return m_area; }

private:
    page::Bar m_bar;
    int m_height;
    bool m_visible = false;
    HostRect m_area;
};

class WebToolBar : public WebBar<HostToolBar> {
public:
    WebToolBar() : WebBar(page::Bar::Tool, kToolBarHeight) {}

    // Cuts the strip into images of one button each, from left to right. A strip 50 wide with
    // buttons 16 wide gives three images, and the last 2 columns are dropped. On failure the
    // earlier images stay as they were.
    bool SetButtonImages(const char* const* xpm, int buttonWidth, int buttonHeight) override {
        const auto bitmap = ReadXpm(xpm, kFaceColour);
        if (!bitmap || buttonWidth <= 0 || buttonHeight <= 0) return false;
        m_images.clear();
        for (int left = 0; left + buttonWidth <= bitmap->width; left += buttonWidth) {
            HostImage image(buttonWidth, buttonHeight, kFaceColour);
            // Stops at the bitmap's last row, so a strip lower than the buttons is not read past
            // its end.
            for (int y = 0; y < buttonHeight && y < bitmap->height; ++y)
                for (int x = 0; x < buttonWidth; ++x) image.Row(y)[x] = bitmap->Pixel(left + x, y);
            m_images.push_back(std::move(image));
        }
        return true;
    }
    void AddButton(unsigned id, int image, const std::string& name) override {
        // An image index outside the strip adds no button at all.
        if (image < 0 || std::size_t(image) >= m_images.size()) return;
        page::AddToolButton(id, m_images[std::size_t(image)]);
        if (!name.empty()) page::NameToolButton(id, name);
    }
    // Id 0 with an empty image stands for a separator, so no real button may use id 0.
    void AddSeparator() override { page::AddToolButton(0, HostImage()); }

private:
    std::vector<HostImage> m_images;
};

class WebStatusBar : public WebBar<HostStatusBar> {
public:
    WebStatusBar() : WebBar(page::Bar::Status, kStatusBarHeight) {}

    int PaneWidth(const std::string& text) const override { return page::StatusPaneWidth(text); }
    int AddPane(bool framed) override {
        m_texts.emplace_back();
        // The page's index is later used on m_texts, so both must number the panes alike, from 0
        // in order of adding.
        return page::AddStatusPane(framed);
    }
    void SetPaneArea(int index, const HostRect& area) override {
        page::SetStatusPaneArea(index, area);
    }
    void SetPaneText(int index, const std::string& text) override {
        // Unchanged text is not sent to the page again. The index must come from AddPane, as it is
        // not checked.
        if (m_texts[std::size_t(index)] == text) return;
        m_texts[std::size_t(index)] = text;
        page::SetStatusPaneText(index, text);
    }
    std::string PaneText(int index) const override { return m_texts[std::size_t(index)]; }

private:
    std::vector<std::string> m_texts;
};

}  // namespace

WebWindow::WebWindow(HostWindowEvents& events)
    : m_events(events), m_filter(ScaleFilterFromEnvironment()) {
    TheWebHost().AddWindow(this);
}

// Clearing the flag tells a DeliverEvents still on the stack that the window is gone; it holds its
// own share of the flag, which therefore outlives this object.
WebWindow::~WebWindow() {
    *m_alive = false;
    TheWebHost().RemoveWindow(this);
    if (m_inDisplayMode) page::LeaveDisplayMode();
    page::ShowWindow(false);
}

void WebWindow::SetTitle(const std::string& title) { page::SetTitle(title); }

int WebWindow::AddMenuPopup(const std::string& text) { return page::AddPopup(text); }

void WebWindow::AddMenuItem(int popup, unsigned id, const std::string& text) {
    page::AddMenuItem(popup, id, text);
}

// Id 0 with no text marks a separator, as in the toolbar.
void WebWindow::AddMenuSeparator(int popup) { page::AddMenuItem(popup, 0, ""); }

void WebWindow::ShowMenu(const HostMenuState& state) {
    page::ShowMenu(state.title, state.open, state.item);
}

void WebWindow::SetMenuBarVisible(bool visible) { page::SetMenuBarVisible(visible); }

std::unique_ptr<HostToolBar> WebWindow::CreateToolBar() { return std::make_unique<WebToolBar>(); }

std::unique_ptr<HostStatusBar> WebWindow::CreateStatusBar() {
    return std::make_unique<WebStatusBar>();
}

HostRect WebWindow::Geometry() const {
    // The height counts the menu bar, which lies outside the client image; Resize takes the same
    // height off again.
    return {m_x, m_y, m_clientImage.width, m_clientImage.height + kMenuBarHeight};
}

void WebWindow::SetGeometry(const HostRect& area) {
    // Moving first sets m_placed, so the resize that follows does not centre the window and undo
    // the position.
    Move(area.x, area.y);
    Resize(area.width, area.height);
}

void WebWindow::Resize(int width, int height) { SetClientSize(width, height - kMenuBarHeight); }

void WebWindow::Move(int x, int y) {
    m_placed = true;
    m_x = x;
    m_y = y;
    page::MoveWindow(x, y);
}

// The page places a window as a desktop's window manager does: centred on
// the desktop until the program puts it somewhere itself.
void WebWindow::Centre() {
    // Leaves m_placed alone, so later size changes centre again. A 640 by 480 window on an 800 by
    // 600 desktop goes to 80, 60; one larger than the desktop is held at 0 so that its top left
    // corner stays in view.
    const HostSize desktop = TheWebHost().AvailableScreenSize();
    const HostRect area = Geometry();
    m_x = std::max((desktop.width - area.width) / 2, 0);
    m_y = std::max((desktop.height - area.height) / 2, 0);
    page::MoveWindow(m_x, m_y);
}

// The new picture keeps what the old one showed, with new area black; the
// size message follows from the event pump, as a desktop's does.
void WebWindow::SetClientSize(int width, int height) {
    // Resize may pass a negative height when the window asked for is lower than the menu bar.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_clientImage.width && height == m_clientImage.height) return;
    m_clientImage.Resize(width, height);
    page::SetClientSize(width, height);
    // Must follow the image's resize, because Centre works from Geometry, which reads the image's
    // size.
    if (!m_placed) Centre();
    m_resizePending = true;
}

void WebWindow::Show() {
    // The default makes the whole window 640 by 480, menu bar included.
    if (m_clientImage.IsNull()) SetClientSize(640, 480 - kMenuBarHeight);
    m_shown = true;
    page::ShowWindow(true);
    // Set even when the size has not changed, so that each Show is followed by a size message and
    // a full paint from the pump.
    m_resizePending = true;
}

void WebWindow::Hide() {
    m_shown = false;
    page::ShowWindow(false);
}

void WebWindow::Close() {
    // Closing only hides the window, and only if the program agrees; the object lives until its
    // owner destroys it.
    if (m_events.OnHostCloseRequest()) Hide();
}

void WebWindow::RepaintClient(const HostRect&) {
    // A repaint asked for from within OnHostPaint is skipped, since PaintClient shows the finished
    // picture itself. Otherwise the whole picture is shown, whatever area was given.
    if (m_painting || !m_shown) return;
    page::ShowClient(m_clientImage);
    TheWebHost().NoteFrameShown();
}

void WebWindow::PaintClient() {
    if (!m_shown) return;
    m_painting = true;
    m_events.OnHostPaint();
    m_painting = false;
    page::ShowClient(m_clientImage);
    TheWebHost().NoteFrameShown();
}

void WebWindow::EnterDisplayMode(int width, int height) {
    m_inDisplayMode = true;
    m_displayPage = HostImage(width, height);
    page::EnterDisplayMode();
    PresentDisplayPage();
}

void WebWindow::ShowDisplayPage(const HostImage& page) {
    if (!m_inDisplayMode) return;
    // A copy is kept so that PresentDisplayPage can scale it afresh when the screen changes size,
    // without asking the program.
    m_displayPage = page;
    PresentDisplayPage();
    TheWebHost().NoteFrameShown();
}

void WebWindow::PresentDisplayPage() {
    const HostSize screen = page::ScreenPixels();
    page::ShowDisplayPage(m_displayPage, ScalePage(screen.width, screen.height, m_displayPage.width,
                                                   m_displayPage.height, m_filter));
}

void WebWindow::LeaveDisplayMode() {
    if (!m_inDisplayMode) return;
    m_inDisplayMode = false;
    m_displayPage = HostImage();
    page::LeaveDisplayMode();
    // Brings a size message and a repaint of the client area in the pump's next round, if the
    // window is shown.
    m_resizePending = true;
}

// Queues the call for a later DeliverEvents, which runs calls in the order posted, even for a
// hidden window. Calls still queued when the window is destroyed never run.
void WebWindow::Post(std::function<void()> call) { m_posted.push_back(std::move(call)); }

void WebWindow::DeliverPageEvent(int kind, int a, int b) {
    switch (kind) {
        case page::PageEvent::KeyDown:
            m_events.OnHostKeyDown({unsigned(a), unsigned(b)});
            break;
        case page::PageEvent::KeyUp:
            m_events.OnHostKeyUp({unsigned(a), unsigned(b)});
            break;
        case page::PageEvent::Command:
            m_events.OnHostCommand(unsigned(a));
            break;
        case page::PageEvent::Prompt:
            // b tells whether the pointer is on the button; leaving it is reported as button 0.
            m_events.OnHostToolButtonPointer(b != 0 ? unsigned(a) : 0);
            break;
        case page::PageEvent::Activate:
            // Repeated reports of the same state are dropped. m_active starts true, so a first
            // report of being active reaches no one.
            if (m_active == (a != 0)) break;
            m_active = a != 0;
            m_events.OnHostActivation(m_active);
            break;
        case page::PageEvent::ScreenResized:
            // A page that changed size is a new desktop: its pixel size is
            // chosen again and the window placed on it anew.
            TheWebHost().FitDesktop();
            // Needs the new scale from FitDesktop, and moves the window even if the program had
            // placed it.
            Centre();
            if (m_inDisplayMode) PresentDisplayPage();
            break;
        case page::PageEvent::MenuTitle:
            m_events.OnHostMenuTitle(a, b != 0);
            break;
        case page::PageEvent::MenuItem:
            m_events.OnHostMenuItem(a, b != 0);
            break;
        case page::PageEvent::MenuDismissed:
            m_events.OnHostMenuDismissed();
            break;
    }
}

bool WebWindow::DeliverEvents() {
    bool delivered = false;
    if (m_resizePending && m_shown) {
        // Cleared before the handler runs, so a size change made inside it is kept for the next
        // round.
        m_resizePending = false;
        delivered = true;
        m_events.OnHostResize(m_clientImage.width, m_clientImage.height);
        PaintClient();
    }
    // Calls posted while these run wait for the next round.
    for (std::size_t n = m_posted.size(); n > 0; --n) {
        std::function<void()> call = std::move(m_posted.front());
        m_posted.pop_front();
        // This share keeps the flag readable after the call has destroyed the window; the function
        // then returns without touching a member.
        const std::shared_ptr<bool> alive = m_alive;
        call();
        delivered = true;
        if (!*alive) return true;
    }
    // Unlike the posted calls, this has no fixed count: events that arrive while others are
    // handled are taken in the same round, until the page has none.
    for (page::PageEvent event = page::TakeEvent(); event.kind != page::PageEvent::None;
         event = page::TakeEvent()) {
        const std::shared_ptr<bool> alive = m_alive;
        DeliverPageEvent(event.kind, event.a, event.b);
        delivered = true;
        if (!*alive) return true;
    }
    return delivered;
}
