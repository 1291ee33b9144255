// The host's top-level window: a menu bar, a client area that shows an RGB
// picture, a toolbar and a status line laid inside the client area, and a
// display mode that fills the screen with one page. Events go up through
// `HostWindowEvents`, which the window's owner implements; every call happens
// on the user-interface thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/host/host_image.h"
#include "platform/host/resource_records.h"

// Modifier keys held with a key (bits).
constexpr unsigned kHostShift = 1;
constexpr unsigned kHostControl = 2;
constexpr unsigned kHostAlt = 4;

// Lock keys whose state the desktop reports (bits, `Host::LockedKeys`).
constexpr unsigned kLockCaps = 1;
constexpr unsigned kLockNum = 2;
constexpr unsigned kLockScroll = 4;
constexpr unsigned kLockKana = 8;

// One key press or release. virtualKey uses the Windows virtual-key numbers
// (letters and digits their upper-case ASCII codes, F1 0x70 onwards); 0 for
// a key that has none.
struct HostKeyEvent {
    unsigned virtualKey = 0;
    unsigned modifiers = 0;  // `kHost*` bits
};

enum class HostCursor { Arrow, Blank };

// What the menu bar shows: the lit title (-1: none), whether its popup is
// open, and the lit item of that popup (-1: none), items counted as they
// were added, separators included.
struct HostMenuState {
    int title = -1;
    bool open = false;
    int item = -1;
    bool operator==(const HostMenuState&) const = default;
};

// What a window tells its owner. The defaults do what a window does when its
// owner does not care.
class HostWindowEvents {
public:
    virtual ~HostWindowEvents() = default;
    // The client area is about to be painted from the client picture, which
    // may be drawn into here. Not called for `RepaintClient`.
    virtual void OnHostPaint() {}
    // The client area has the new size; the client picture has it already.
    virtual void OnHostResize(int /*width*/, int /*height*/) {}
    // The window gained or lost the keyboard focus of the desktop.
    virtual void OnHostActivation(bool /*active*/) {}
    // A key went down (or up); true when it was used, false lets the host
    // treat it as it treats unhandled keys. Every key press of the window
    // comes here first, whichever of its parts has the keyboard (the client
    // area, the menu bar, an open popup), and once; the host's own menu
    // keys (Alt, mnemonics, arrows in a popup) do nothing by themselves.
    virtual bool OnHostKeyDown(const HostKeyEvent&) { return false; }
    virtual void OnHostKeyUp(const HostKeyEvent&) {}
    // The desktop asks the window to close (close box, window menu, Close);
    // true lets the host hide it, false keeps it (the owner decides itself).
    virtual bool OnHostCloseRequest() { return true; }
    // A menu item or toolbar button of command id was chosen.
    virtual void OnHostCommand(unsigned /*id*/) {}
    // The pointer pressed the title of popup number popup on the menu bar,
    // or (pressed false) moved onto it. The host opens nothing itself.
    virtual void OnHostMenuTitle(int /*popup*/, bool /*pressed*/) {}
    // The pointer moved onto item number item of the open popup (-1: off
    // its items), or (released) let its button go there.
    virtual void OnHostMenuItem(int /*item*/, bool /*released*/) {}
    // The pointer pressed outside the menu bar and the open popup, or the
    // desktop took the popup away.
    virtual void OnHostMenuDismissed() {}
    // The pointer rests on the toolbar button of command id, or (0) left the
    // buttons. The owner says what the status line shows; the host shows no
    // prompt or tip of its own.
    virtual void OnHostToolButtonPointer(unsigned /*id*/) {}
};

// A bar inside the client area. Destroying the object removes the bar.
class HostBar {
public:
    virtual ~HostBar() = default;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // The height the bar wants at its current contents.
    virtual int PreferredHeight() const = 0;
    // Position in client coordinates.
    virtual void SetGeometry(const HostRect& area) = 0;
    virtual HostRect Geometry() const = 0;
};

// Buttons that run commands; they take no keyboard focus and show no tips.
class HostToolBar : public HostBar {
public:
    // The images of the buttons, side by side in one XPM bitmap; false when
    // the bitmap cannot be read. Call before `AddButton`.
    virtual bool SetButtonImages(const char* const* xpm, int buttonWidth, int buttonHeight) = 0;
    // The button of command id showing image number image, named name for a
    // screen reader; it shares the command's enabled state with the menu item
    // of the same id.
    virtual void AddButton(unsigned id, int image, const std::string& name) = 0;
    virtual void AddSeparator() = 0;
};

// A status line of panes laid out by its owner. Each pane shows its text
// from its left edge, clipped to its area; a framed pane is sunken.
// `PreferredHeight` leaves `kStatusPaneMargin` above and below a pane.
class HostStatusBar : public HostBar {
public:
    // The width a framed pane needs to show text whole in the bar's font.
    virtual int PaneWidth(const std::string& text) const = 0;
    // Pane 0 when called first, then 1, 2, ...; empty, and nowhere until
    // `SetPaneArea` places it.
    virtual int AddPane(bool framed) = 0;
    // index must name an existing pane; area is in the bar's coordinates.
    virtual void SetPaneArea(int index, const HostRect& area) = 0;
    virtual void SetPaneText(int index, const std::string& text) = 0;
    virtual std::string PaneText(int index) const = 0;
};

// Pixels a status line keeps around and between its panes.
constexpr int kStatusPaneMargin = 2;

class HostWindow {
public:
    virtual ~HostWindow() = default;

    // Frame decorations and title bar text; icon is an XPM image (null:
    // none), which a host may show from pictures the build drew from it.
    virtual void SetFrameButtons(bool systemMenu, bool minimize, bool maximize) = 0;
    // Without a sizing border the desktop may neither resize nor maximise
    // the window: its smallest and largest sizes are the size the owner
    // gives it. The display mode lifts that while it lasts.
    virtual void SetSizingBorder(bool sizingBorder) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetIcon(const char* const* xpm) = 0;

    // Appends a popup to the menu bar; its number for `AddMenuItem`.
    virtual int AddMenuPopup(const std::string& text) = 0;
    // Appends the item of command id (text "&Name\tKey") to popup number popup.
    virtual void AddMenuItem(int popup, unsigned id, const std::string& text) = 0;
    virtual void AddMenuSeparator(int popup) = 0;
    // Shows or hides the whole menu bar.
    virtual void SetMenuBarVisible(bool visible) = 0;
    // Shows the menu bar as state says: the lit title, its popup open or
    // closed, the lit item. The owner decides every change (keys, pointer);
    // a host opens or closes no popup of its own accord.
    virtual void ShowMenu(const HostMenuState& state) = 0;
    // A command is one action shared by its menu item and toolbar button,
    // with one enabled state. Unknown ids make the command.
    virtual void SetCommandEnabled(unsigned id, bool enabled) = 0;

    // Bars laid inside the client area by the owner; owned by the caller.
    virtual std::unique_ptr<HostToolBar> CreateToolBar() = 0;
    virtual std::unique_ptr<HostStatusBar> CreateStatusBar() = 0;

    // Geometry in screen pixels. Geometry is the window without the desktop's
    // decorations (menu bar included); Decorations is how far the
    // decorations reach out on each side now (all 0 while there are none).
    virtual HostRect Geometry() const = 0;
    virtual HostMargins Decorations() const = 0;
    // Whether the desktop has placed the window on the screen yet.
    virtual bool IsPlaced() const = 0;
    virtual void SetGeometry(const HostRect& area) = 0;
    virtual void Resize(int width, int height) = 0;
    virtual void Move(int x, int y) = 0;
    virtual bool IsMinimized() const = 0;
    // Minimises the window, and shows a minimised one again as it was
    // (filling the screen in the display mode); a desktop without minimised
    // windows (the page) does neither.
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
    // Whether the window lies inside a window of another program (a screen
    // saver's), where it is never activated and fills that window alone.
    virtual bool IsInsideAnotherWindow() const { return false; }
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Asks the window to close, as its close box does (`OnHostCloseRequest`).
    virtual void Close() = 0;

    // The client area: its size and the picture it shows. The picture keeps
    // the client's size (new area black). `RepaintClient` shows area of it now
    // without `OnHostPaint`, and does nothing while a paint is under way;
    // `PaintClient` paints the whole client now, calling `OnHostPaint` first.
    virtual HostSize ClientSize() const = 0;
    virtual HostImage& ClientImage() = 0;
    virtual void RepaintClient(const HostRect& area) = 0;
    virtual void PaintClient() = 0;

    // Display mode: the window fills the screen without the desktop's
    // decorations and shows a page of width x height, scaled to a 4:3
    // picture with black borders, over its client area. The menu bar and
    // bars stay as the owner sets them; leaving makes the window an ordinary
    // one again, and the owner puts back its place and bars.
    virtual void EnterDisplayMode(int width, int height) = 0;
    // Shows page (the mode's size) now; ignored outside the display mode.
    // The window keeps a copy; pages of one size allocate nothing.
    virtual void ShowDisplayPage(const HostImage& page) = 0;
    virtual void LeaveDisplayMode() = 0;
    virtual bool InDisplayMode() const = 0;
    // The page shown in the display mode; a null image outside it.
    virtual const HostImage& DisplayPage() const = 0;
    // When the page shown last reached the screen at one of its refreshes,
    // the phase of the refreshes; the epoch when the window cannot see them.
    virtual std::chrono::steady_clock::time_point LastRefresh() const { return {}; }

    virtual bool IsActive() const = 0;
    virtual void SetCursor(HostCursor cursor) = 0;
    // Gives the window the desktop's cursor back.
    virtual void UnsetCursor() = 0;
    // Runs call from the event pump later, unless the window is gone by then.
    virtual void Post(std::function<void()> call) = 0;
};
