/*
 * Passes the program's requests to the page's JavaScript and brings its answers back as plain
 * numbers. Functions in namespace `page` turn strings, flags, rectangles and pictures into C
 * values, and the `js_` functions turn those into JavaScript values. Answers of several numbers
 * come back through an int array on the caller's stack, which the script fills by address. Most
 * calls finish before they return; the dialog wait, the two browser waits and the end of the run
 * suspend the program while the browser goes on. Pictures in RGBA share one conversion buffer, so
 * its bytes hold only until the next conversion.
 */
#include "platform/web/page_bridge.h"

#include <emscripten.h>

// The page functions, each a thin call into `QuilPage`. Pictures travel as
// RGBA bytes read straight from the program's memory.
// clang-format off
EM_JS(int, js_take_event, (int* out), {
    const event = QuilPage.events.shift();
    if (!event) return 0;
    for (let i = 0; i < 3; ++i) HEAP32[(out >> 2) + i] = event[i] || 0;
    return 1;
});
// The 1 and 2 are `PageEvent::KeyDown` and `KeyUp`. Both go to the end of the queue in one push,
// so events already waiting are taken first and nothing comes between press and release.
EM_JS(void, js_queue_key_stroke, (unsigned virtualKey, unsigned modifiers), {
    QuilPage.events.push([1, virtualKey, modifiers], [2, virtualKey, modifiers]);
});
// The page hands out the popup's number, which `js_add_menu_item` needs, so a popup has to be
// added before its items.
EM_JS(int, js_add_popup, (const char* text), { return QuilPage.addPopup(UTF8ToString(text)); });
EM_JS(void, js_add_menu_item, (int popup, unsigned id, const char* text), {
    QuilPage.addMenuItem(popup, id, UTF8ToString(text));
});
// C++ flags arrive in JavaScript as 0 or 1; `!!` makes them real booleans. `title` and `item` stay
// numbers, as -1 means none and would count as true.
EM_JS(void, js_show_menu, (int title, int open, int item), { QuilPage.showMenu(title, !!open, item); });
EM_JS(void, js_set_menu_bar_visible, (int visible), { QuilPage.setMenuBarVisible(!!visible); });
EM_JS(void, js_name_tool_button, (unsigned id, const char* name), {
    QuilPage.nameToolButton(id, UTF8ToString(name));
});
// `slice` copies the bytes, so the page may keep the button's picture after the shared RGBA buffer
// is filled with another one.
EM_JS(void, js_add_tool_button, (unsigned id, const std::uint8_t* rgba, int width, int height), {
    QuilPage.addToolButton(id, HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, js_set_bar_visible, (int bar, int visible), { QuilPage.setBarVisible(bar, !!visible); });
EM_JS(void, js_set_bar_geometry, (int bar, int x, int y, int width, int height), {
    QuilPage.setBarGeometry(bar, x, y, width, height);
});
EM_JS(int, js_add_status_pane, (int framed), { return QuilPage.addStatusPane(!!framed); });
EM_JS(void, js_set_status_pane_area, (int pane, int x, int y, int width, int height), {
    QuilPage.setStatusPaneArea(pane, x, y, width, height);
});
EM_JS(void, js_set_status_pane_text, (int pane, const char* text), {
    QuilPage.setStatusPaneText(pane, UTF8ToString(text));
});
EM_JS(int, js_status_pane_width, (const char* text), {
    return QuilPage.statusPaneWidth(UTF8ToString(text));
});
EM_JS(unsigned, js_locked_keys, (), { return QuilPage.lockedKeys(); });
EM_JS(void, js_set_desktop_scale, (int scale), { QuilPage.setDesktopScale(scale); });
EM_JS(void, js_move_window, (int x, int y), { QuilPage.moveWindow(x, y); });
EM_JS(void, js_set_title, (const char* title), { QuilPage.setTitle(UTF8ToString(title)); });
EM_JS(void, js_show_window, (int shown), { QuilPage.showWindow(!!shown); });
EM_JS(void, js_set_client_size, (int width, int height), { QuilPage.setClientSize(width, height); });
// This array is a view of the program's memory, not a copy, so it is built anew for each call. Its
// bytes change with the next conversion, and growing the WebAssembly memory can detach the buffer
// beneath it.
EM_JS(void, js_show_client, (const std::uint8_t* rgba, int width, int height), {
    QuilPage.showClient(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
});
EM_JS(void, js_enter_display_mode, (), { QuilPage.enterDisplayMode(); });
EM_JS(void, js_screen_pixels, (int* out), {
    const size = QuilPage.screenPixels();
    HEAP32[out >> 2] = size.width;
    HEAP32[(out >> 2) + 1] = size.height;
});
// Gets the pixels' address and a function that returns `HEAPU8`, not a finished view: the drawing
// happens later, and by then growing memory may have replaced `HEAPU8`. Asking for it at drawing
// time finds the current one.
EM_JS(void, js_show_display_page, (const std::uint32_t* pixels, int width, int height, int x, int y,
                                   int pictureWidth, int pictureHeight, int prescaleX, int prescaleY), {
    QuilScreen.show(() => HEAPU8, pixels, width, height,
                    {x, y, width: pictureWidth, height: pictureHeight, prescaleX, prescaleY});
});
EM_JS(void, js_leave_display_mode, (), { QuilPage.leaveDisplayMode(); });
EM_JS(void, js_open_dialog, (const char* caption, const char* face, int pixelSize, int width,
                             int height, int messageBox), {
    QuilPage.openDialog(UTF8ToString(caption), UTF8ToString(face), pixelSize, width, height,
                        !!messageBox);
});
// An icon of width 0 becomes null and its address is not read. Any other icon is copied, since the
// next item's icon overwrites the same buffer.
EM_JS(void, js_add_dialog_item, (int id, const char* text, int x, int y, int width, int height,
                                 int kind, const std::uint8_t* icon, int iconWidth, int iconHeight), {
    QuilPage.addDialogItem({id, text: UTF8ToString(text), x, y, width, height, kind,
                            icon: iconWidth > 0 ? {rgba: HEAPU8.slice(icon, icon + iconWidth * iconHeight * 4),
                                                   width: iconWidth, height: iconHeight} : null});
});
EM_JS(void, js_show_dialog, (), { QuilPage.showDialog(); });
// The C++ caller stays suspended during the `await`, so its array behind `out` is still there when
// the event arrives. `HEAP32` is looked up only after the wait and so is the current view even if
// memory grew meanwhile.
EM_ASYNC_JS(void, js_wait_dialog_event, (int* out), {
    const event = await QuilPage.waitDialogEvent();
    for (let i = 0; i < 3; ++i) HEAP32[(out >> 2) + i] = event[i] || 0;
});
EM_JS(void, js_set_dialog_check, (int id, int checked), { QuilPage.setDialogCheck(id, !!checked); });
EM_JS(void, js_set_dialog_focus, (int id, int defaultButton), {
    QuilPage.setDialogFocus(id, defaultButton);
});
EM_JS(void, js_close_dialog, (), { QuilPage.closeDialog(); });
// `HEAP32` counts in four-byte steps, hence `out >> 2`: address 1000 is index 250, and the three
// numbers fill bytes 1000 to 1011. Storing into it cuts off a fraction, so 12.7 would arrive as
// 12.
EM_JS(void, js_measure_modal, (int* out), {
    const frame = QuilPage.measureModal();
    HEAP32[out >> 2] = frame.width;
    HEAP32[(out >> 2) + 1] = frame.height;
    HEAP32[(out >> 2) + 2] = frame.captionWidth;
});
EM_JS(void, js_place_modal, (int x, int y, int width), { QuilPage.placeModal(x, y, width); });
EM_JS(void, js_show_ended, (const char* text), { QuilPage.showEnded(UTF8ToString(text)); });
EM_JS(void, js_measure_font, (const char* face, int pixelSize, int* out), {
    const metrics = QuilPage.fontMetrics(UTF8ToString(face), pixelSize);
    HEAP32[out >> 2] = metrics.ascent;
    HEAP32[(out >> 2) + 1] = metrics.descent;
    HEAP32[(out >> 2) + 2] = metrics.leading;
});
// Returns a double, so a fraction of a pixel in the advance survives, unlike in the measurements
// that pass through `HEAP32`.
EM_JS(double, js_text_advance, (const char* face, int pixelSize, int stretch, const char* text), {
    return QuilPage.textAdvance(UTF8ToString(face), pixelSize, stretch, UTF8ToString(text));
});
// `set` copies as many bytes as `drawText` returns, so that must not exceed width * height * 4,
// the size of the caller's buffer.
EM_JS(void, js_draw_text, (const char* face, int pixelSize, int stretch, const char* text, int x,
                           int y, int width, int height, std::uint8_t* out), {
    HEAPU8.set(QuilPage.drawText(UTF8ToString(face), pixelSize, stretch, UTF8ToString(text), x, y,
                                 width, height), out);
});
// Browsers hold back animation frames for a page in the background, so this wait can last until
// the page is visible again.
EM_ASYNC_JS(void, js_wait_animation_frame, (), {
    await new Promise((resolve) => requestAnimationFrame(resolve));
});
EM_ASYNC_JS(void, js_yield_briefly, (), { await new Promise((resolve) => setTimeout(resolve, 0)); });
EM_JS(void, js_viewport_size, (int* out), {
    HEAP32[out >> 2] = window.innerWidth;
    HEAP32[(out >> 2) + 1] = window.innerHeight;
});
EM_JS(void, js_open_url, (const char* url), { QuilPage.openUrl(UTF8ToString(url)); });
// Calls `QuilLoader`, not `QuilPage`, as it reports what stops the program before it starts.
EM_JS(void, js_show_start_error, (const char* text), { QuilLoader.showError(UTF8ToString(text)); });
EM_JS(void, js_record_frame, (const std::uint8_t* bytes, int count), {
    QuilPage.recordFrame(HEAPU8.slice(bytes, bytes + count));
});
// The summary is decoded before the wait begins; the program goes on only once the page's promise
// is fulfilled.
EM_ASYNC_JS(void, js_finish_run, (const char* summary, double frameMs, int measuredFrames), {
    await QuilPage.finishRun(UTF8ToString(summary), {frameMs, measuredFrames});
});
// clang-format on

namespace page {

namespace {

// RGBA bytes of an 0xFFRRGGBB picture, as the page's canvas takes them. One
// buffer serves every call, reallocated only for a larger picture: the page
// has copied the bytes by the time its function returns.
const std::uint8_t* RgbaOf(const HostImage& image) {
    // Static, so the returned address outlives the call. Two results cannot be used side by side:
    // the second conversion overwrites the first and may move the buffer.
    static std::vector<std::uint8_t> rgba;
    rgba.resize(image.pixels.size() * 4);
    std::uint8_t* out = rgba.data();
    // Shifts pick the colours out from the top: 0xFF336699 becomes the bytes 33 66 99 FF. The
    // alpha byte is written as a constant, so the picture's own top byte is ignored.
    for (const std::uint32_t pixel : image.pixels) {
        *out++ = std::uint8_t(pixel >> 16);
        *out++ = std::uint8_t(pixel >> 8);
        *out++ = std::uint8_t(pixel);
        *out++ = 0xFF;
    }
    return rgba.data();
}

}  // namespace

// Takes one event without waiting. With an empty queue the script leaves `fields` untouched and
// returns 0, and the default event has kind `None`, which tells a caller emptying the queue to
// stop.
PageEvent TakeEvent() {
    int fields[3] = {};
    if (!js_take_event(fields)) return {};
    return {fields[0], fields[1], fields[2]};
}

void QueueKeyStroke(unsigned virtualKey, unsigned modifiers) {
    js_queue_key_stroke(virtualKey, modifiers);
}

int AddPopup(const std::string& text) { return js_add_popup(text.c_str()); }

void AddMenuItem(int popup, unsigned id, const std::string& text) {
    js_add_menu_item(popup, id, text.c_str());
}

void ShowMenu(int title, bool open, int item) { js_show_menu(title, open, item); }

void SetMenuBarVisible(bool visible) { js_set_menu_bar_visible(visible); }

void NameToolButton(unsigned id, const std::string& name) { js_name_tool_button(id, name.c_str()); }

// The script reads width * height * 4 bytes, while the buffer holds four for each entry in
// `pixels`, so the picture's size must agree with its pixel count.
void AddToolButton(unsigned id, const HostImage& image) {
    js_add_tool_button(id, RgbaOf(image), image.width, image.height);
}

void SetBarVisible(Bar bar, bool visible) { js_set_bar_visible(int(bar), visible); }

void SetBarGeometry(Bar bar, const HostRect& area) {
    js_set_bar_geometry(int(bar), area.x, area.y, area.width, area.height);
}

int AddStatusPane(bool framed) { return js_add_status_pane(framed); }

void SetStatusPaneArea(int pane, const HostRect& area) {
    js_set_status_pane_area(pane, area.x, area.y, area.width, area.height);
}

void SetStatusPaneText(int pane, const std::string& text) {
    js_set_status_pane_text(pane, text.c_str());
}

int StatusPaneWidth(const std::string& text) { return js_status_pane_width(text.c_str()); }
unsigned LockedKeys() { return js_locked_keys(); }
void SetDesktopScale(int scale) { js_set_desktop_scale(scale); }
void MoveWindow(int x, int y) { js_move_window(x, y); }

void SetTitle(const std::string& title) { js_set_title(title.c_str()); }
void ShowWindow(bool shown) { js_show_window(shown); }
void SetClientSize(int width, int height) { js_set_client_size(width, height); }

// A null image makes no call at all, so the page keeps what it showed before.
void ShowClient(const HostImage& image) {
    if (image.IsNull()) return;
    js_show_client(RgbaOf(image), image.width, image.height);
}

void EnterDisplayMode() { js_enter_display_mode(); }

HostSize ScreenPixels() {
    int fields[2] = {};
    js_screen_pixels(fields);
    return {fields[0], fields[1]};
}

// Passes the image's own 0xFFRRGGBB words without `RgbaOf`, which spares a conversion for each
// frame. The address must therefore stay valid after the return: freeing or resizing `pixels`
// before the page has drawn would pull them away from under it.
void ShowDisplayPage(const HostImage& image, const PageScale& scale) {
    if (image.IsNull()) return;
    js_show_display_page(image.pixels.data(), image.width, image.height, scale.x, scale.y,
                         scale.width, scale.height, scale.prescaleX, scale.prescaleY);
}

void LeaveDisplayMode() { js_leave_display_mode(); }

void OpenDialog(const std::string& caption, const std::string& face, int pixelSize,
                const HostSize& size, bool messageBox) {
    js_open_dialog(caption.c_str(), face.c_str(), pixelSize, size.width, size.height, messageBox);
}

void AddDialogItem(int id, const std::string& text, const HostRect& area, int kind,
                   const HostImage& icon) {
    js_add_dialog_item(id, text.c_str(), area.x, area.y, area.width, area.height, kind,
                       RgbaOf(icon), icon.width, icon.height);
}

void ShowDialog() { js_show_dialog(); }

// Unlike `TakeEvent`, returns only when there is an event, and the browser handles input
// meanwhile.
PageEvent WaitDialogEvent() {
    int fields[3] = {};
    js_wait_dialog_event(fields);
    return {fields[0], fields[1], fields[2]};
}
void SetDialogCheck(int id, bool checked) { js_set_dialog_check(id, checked); }
void SetDialogFocus(int id, int defaultButton) { js_set_dialog_focus(id, defaultButton); }
void CloseDialog() { js_close_dialog(); }

ModalFrame MeasureModal() {
    int fields[3] = {};
    js_measure_modal(fields);
    return {{fields[0], fields[1]}, fields[2]};
}

// The area's height is not sent; only the place and the width reach the page.
void PlaceModal(const HostRect& area) { js_place_modal(area.x, area.y, area.width); }
void ShowEnded(const std::string& text) { js_show_ended(text.c_str()); }

FacePixelMetrics MeasureFont(const std::string& face, int pixelSize) {
    int fields[3] = {};
    js_measure_font(face.c_str(), pixelSize, fields);
    return {fields[0], fields[1], fields[2]};
}

double TextAdvance(const std::string& face, int pixelSize, int stretch, const std::string& text) {
    return js_text_advance(face.c_str(), pixelSize, stretch, text.c_str());
}

std::vector<std::uint8_t> DrawText(const std::string& face, int pixelSize, int stretch,
                                   const std::string& text, int x, int y, int width, int height) {
    // The casts come before the multiplication because the product can pass the range of int:
    // 20000 x 30000 pixels take 2,400,000,000 bytes. Width and height must not be negative, since
    // the cast would turn them into huge sizes.
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    // With a width or height of 0 there is nothing to draw, and the empty vector is returned
    // without asking the page.
    if (!rgba.empty())
        js_draw_text(face.c_str(), pixelSize, stretch, text.c_str(), x, y, width, height,
                     rgba.data());
    return rgba;
}

void WaitAnimationFrame() { js_wait_animation_frame(); }
void YieldBriefly() { js_yield_briefly(); }

HostSize ViewportSize() {
    int fields[2] = {};
    js_viewport_size(fields);
    return {fields[0], fields[1]};
}

void OpenUrl(const std::string& url) { js_open_url(url.c_str()); }

void ShowStartError(const std::string& text) { js_show_start_error(text.c_str()); }

// The script copies the bytes before it returns, so the caller may reuse the vector for its next
// frame.
void RecordFrame(const std::vector<std::uint8_t>& bytes) {
    js_record_frame(bytes.data(), int(bytes.size()));
}

void FinishRun(const std::string& summary, double frameMs, int measuredFrames) {
    js_finish_run(summary.c_str(), frameMs, measuredFrames);
}

}  // namespace page
