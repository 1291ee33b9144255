// The calls from the browser host into its page (quil_page.js): the page
// owns the elements (menu bar, toolbar, status line, picture, dialogs) and
// queues what the viewer does until the event pump takes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host_image.h"
#include "platform/host/present_scale.h"
#include "platform/web/face_metrics.h"

namespace page {

// What the viewer did, in the order it happened. The page's script names
// the same numbers (tests/platform/web checks them).
struct PageEvent {
    // `ScreenResized`: the page changed size (the window resized, a phone turned).
    // `MenuDismissed`: a press outside the menu bar and its open popup.
    // `DialogClick` (a push button or check box), `DialogKey`, `DialogClose`
    // (its close box): in the open dialog.
    enum Kind {
        None = 0,
        KeyDown = 1,
        KeyUp = 2,
        Command = 3,
        Activate = 4,
        Prompt = 5,
        ScreenResized = 6,
        MenuTitle = 7,
        MenuItem = 8,
        MenuDismissed = 9,
        DialogClick = 10,
        DialogKey = 11,
        DialogClose = 12,
    };
    int kind = None;
    // key: virtual key; command, prompt, dialog click: id; activate: 1
    // active, 0 not; menu title: popup; menu item: item (-1: none)
    int a = 0;
    // key: modifier bits; prompt: 1 pointer on it, 0 left it; menu title: 1
    // pressed, 0 pointer on it; menu item: 1 released, 0 pointer on it
    int b = 0;
};
// The oldest waiting event; kind None when there is none.
PageEvent TakeEvent();
// Queues a press and release of a key as if the viewer typed it (test mode).
void QueueKeyStroke(unsigned virtualKey, unsigned modifiers);

// The page's menu bar; the popup's number.
int AddPopup(const std::string& text);
// An item of popup for command id; an empty text is a separator. The
// program knows the items' commands by their numbers in the popup; the page
// names the command's toolbar button by its item when it has no prompt.
void AddMenuItem(int popup, unsigned id, const std::string& text);
// Lights title (-1: none), shows its popup when open, lights item (-1: none).
void ShowMenu(int title, bool open, int item);
void SetMenuBarVisible(bool visible);
// The name a screen reader gives toolbar button id: its command's prompt.
void NameToolButton(unsigned id, const std::string& name);
// A toolbar button (id 0: a gap) showing image.
void AddToolButton(unsigned id, const HostImage& image);

enum class Bar { Tool = 0, Status = 1 };
void SetBarVisible(Bar bar, bool visible);
void SetBarGeometry(Bar bar, const HostRect& area);
// The status line's panes: a new one (its number), its place in the bar,
// its text, and the width a framed pane needs for a text.
int AddStatusPane(bool framed);
void SetStatusPaneArea(int pane, const HostRect& area);
void SetStatusPaneText(int pane, const std::string& text);
int StatusPaneWidth(const std::string& text);
// The lock keys (`kLock*` bits) as the viewer's latest key or pointer event
// found them.
unsigned LockedKeys();

// The emulated desktop over the page: each of its pixels is scale CSS
// pixels along each side; the window stands at x, y of it.
void SetDesktopScale(int scale);
void MoveWindow(int x, int y);

void SetTitle(const std::string& title);
void ShowWindow(bool shown);
void SetClientSize(int width, int height);
// Shows image as the client area, or as the full-screen page.
void ShowClient(const HostImage& image);
void EnterDisplayMode();
// The full-screen layer's size in device pixels.
HostSize ScreenPixels();
// Shows image as the full-screen page: the picture where scale puts it,
// black around it. The page draws the newest image at its next animation
// frame, from image's own pixels, which stay until the next call or
// `LeaveDisplayMode`.
void ShowDisplayPage(const HostImage& image, const PageScale& scale);
void LeaveDisplayMode();

// A modal dialog: opened with its controls, shown, placed, run until
// closed. Sizes and places are pixels of the dialog's client area; the text
// is in face at pixelSize.
void OpenDialog(const std::string& caption, const std::string& face, int pixelSize,
                const HostSize& size, bool messageBox);
void AddDialogItem(int id, const std::string& text, const HostRect& area, int kind,
                   const HostImage& icon);
// Puts the dialog opened last in the modal layer, not yet visible.
void ShowDialog();
// Waits for what the viewer does in the shown dialog: a `DialogClick`,
// `DialogKey` or `DialogClose` event.
PageEvent WaitDialogEvent();
void SetDialogCheck(int id, bool checked);
void SetDialogFocus(int id, int defaultButton);
void CloseDialog();
// The box or dialog in the modal layer: its size with its frame and the
// width its caption's text takes, in desktop pixels; then where it opens
// and how wide it is (at least as wide as it is laid out), which makes it
// visible.
struct ModalFrame {
    HostSize size;
    int captionWidth;
};
ModalFrame MeasureModal();
void PlaceModal(const HostRect& area);

// The program has ended: the page says so, with text below (a load error's
// message; empty for none) and a button that starts it again.
void ShowEnded(const std::string& text);

// Font metrics and text of the page's font engine, stretch in percent.
FacePixelMetrics MeasureFont(const std::string& face, int pixelSize);
double TextAdvance(const std::string& face, int pixelSize, int stretch, const std::string& text);
// White text on black, the baseline at y; RGBA bytes of width x height.
std::vector<std::uint8_t> DrawText(const std::string& face, int pixelSize, int stretch,
                                   const std::string& text, int x, int y, int width, int height);

// Gives the browser its turn: until the next animation frame, or (fast)
// just long enough for the page to run what waits.
void WaitAnimationFrame();
void YieldBriefly();
// The viewport's size in CSS pixels.
HostSize ViewportSize();
void OpenUrl(const std::string& url);
// The page's own error text, for what stops the program before it starts;
// in the test mode the page's title too.
void ShowStartError(const std::string& text);

// Test mode: one frame's bytes for its digest, and the end of the run.
void RecordFrame(const std::vector<std::uint8_t>& bytes);
void FinishRun(const std::string& summary, double frameMs, int measuredFrames);

}  // namespace page
