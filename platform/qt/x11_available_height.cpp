#include "platform/qt/x11_available_height.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they go back through free
// rather than delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// A variable set to the empty string counts as not set.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Whether Qt will choose its xcb platform: asked for by name, or nothing
// asked and no Wayland session (where Qt would prefer Wayland).
bool QtChoosesXcb(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform" || argument == "-display" ||
            argument == "--display")
            return false;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') return std::string_view(platform) == "xcb";
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return !Set("WAYLAND_DISPLAY") &&
           (session == nullptr || std::string_view(session) != "wayland");
}

// Whether the environment asks Qt for a scale or a resolution of its own.
bool QtScalingAsked() {
    for (const char* name :
         {"QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI",
          "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        if (Set(name)) return true;
    return false;
}

struct Connection {
    Connection() : connection(xcb_connect(nullptr, &screenNumber)) {}
    // Even a connection that failed has to be given to xcb_disconnect, since xcb_connect returns
    // an object in that case too.
    ~Connection() { xcb_disconnect(connection); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Must stay declared before connection: members are initialized in this order, so the 0 is
    // written first and xcb_connect then stores the display's screen number over it. The other way
    // round, the 0 would wipe that number out.
    int screenNumber = 0;
    xcb_connection_t* connection;
};

// Counts number down to 0 along the server's screens; null when there are not that many. The
// screen belongs to the connection's setup data and is valid only while the connection is open.
xcb_screen_t* NumberedScreen(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; screens.rem > 0; xcb_screen_next(&screens))
        if (number-- == 0) return screens.data;
    return nullptr;
}

// Whether the desktop sets a resolution of its own (Xft.dpi among the X
// resources, or a settings manager that may publish Xft/DPI), from which
// Qt would scale.
bool DesktopSetsResolution(xcb_connection_t* connection, xcb_get_property_cookie_t resourcesCookie,
                           xcb_get_selection_owner_cookie_t ownerCookie) {
    const ReplyPtr<xcb_get_property_reply_t> resources(
        xcb_get_property_reply(connection, resourcesCookie, nullptr));
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, ownerCookie, nullptr));
    if (!resources) return true;
    const std::string_view text(static_cast<const char*>(xcb_get_property_value(resources.get())),
                                xcb_get_property_value_length(resources.get()));
    if (resources->bytes_after != 0 || text.substr(0, 8) == "Xft.dpi:" ||
        text.find("\nXft.dpi:") != std::string_view::npos)
        return true;
    return !owner || owner->owner != XCB_NONE;
}

}  // namespace

std::optional<int> UnscaledX11AvailableHeight(int argc, char** argv) {
    if (!QtChoosesXcb(argc, argv) || QtScalingAsked() || !Set("DISPLAY")) return std::nullopt;
    const Connection x;
    if (xcb_connection_has_error(x.connection) != 0) return std::nullopt;
    const xcb_screen_t* screen = NumberedScreen(x.connection, x.screenNumber);
    if (screen == nullptr) return std::nullopt;

    // The questions go out in two rounds, each waiting for the server once:
    // first what needs no answer before it, then what needs the atoms and
    // RandR's opcode.
    const std::string settingsName = "_XSETTINGS_S" + std::to_string(x.screenNumber);
    const char workAreaName[] = "_NET_WORKAREA";
    xcb_prefetch_extension_data(x.connection, &xcb_randr_id);
    const xcb_get_property_cookie_t resourcesCookie = xcb_get_property(
        x.connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 20);
    const xcb_intern_atom_cookie_t settingsCookie =
        xcb_intern_atom(x.connection, 0, settingsName.size(), settingsName.data());
    const xcb_intern_atom_cookie_t workAreaCookie =
        xcb_intern_atom(x.connection, 0, std::strlen(workAreaName), workAreaName);
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(x.connection, &xcb_randr_id);
    if (randr == nullptr || randr->present == 0) return std::nullopt;
    const ReplyPtr<xcb_intern_atom_reply_t> settingsAtom(
        xcb_intern_atom_reply(x.connection, settingsCookie, nullptr));
    const ReplyPtr<xcb_intern_atom_reply_t> workAreaAtom(
        xcb_intern_atom_reply(x.connection, workAreaCookie, nullptr));
    if (!settingsAtom || !workAreaAtom) return std::nullopt;

    const xcb_randr_query_version_cookie_t versionCookie =
        xcb_randr_query_version(x.connection, 1, 5);
    const xcb_get_selection_owner_cookie_t ownerCookie =
        xcb_get_selection_owner(x.connection, settingsAtom->atom);
    const xcb_randr_get_monitors_cookie_t monitorsCookie =
        xcb_randr_get_monitors(x.connection, screen->root, 1);
    const xcb_get_property_cookie_t workAreaCookieValue = xcb_get_property(
        x.connection, 0, screen->root, workAreaAtom->atom, XCB_ATOM_CARDINAL, 0, 1024);

    const ReplyPtr<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(x.connection, versionCookie, nullptr));
    if (DesktopSetsResolution(x.connection, resourcesCookie, ownerCookie) || !version ||
        version->major_version != 1 || version->minor_version < 5)
        return std::nullopt;
    const ReplyPtr<xcb_randr_get_monitors_reply_t> monitors(
        xcb_randr_get_monitors_reply(x.connection, monitorsCookie, nullptr));
    const ReplyPtr<xcb_get_property_reply_t> workArea(
        xcb_get_property_reply(x.connection, workAreaCookieValue, nullptr));
    // With several monitors Qt's choice of the primary one is left to Qt.
    if (!monitors || monitors->nMonitors != 1 || !workArea) return std::nullopt;
    const xcb_randr_monitor_info_t* monitor =
        xcb_randr_get_monitors_monitors_iterator(monitors.get()).data;
    // Qt takes the first four values of the work area (x, y, width, height)
    // and shows the monitor's part of it.
    if (workArea->type != XCB_ATOM_CARDINAL || workArea->format != 32 ||
        xcb_get_property_value_length(workArea.get()) < 16)
        return monitor->height;
    const auto* area = static_cast<const uint32_t*>(xcb_get_property_value(workArea.get()));
    const auto overlap = [](int start, int length, uint32_t areaStart, uint32_t areaLength) {
        return std::min(start + length, static_cast<int>(areaStart + areaLength)) -
               std::max(start, static_cast<int>(areaStart));
    };
    const int width = overlap(monitor->x, monitor->width, area[0], area[2]);
    const int height = overlap(monitor->y, monitor->height, area[1], area[3]);
    // A work area beside the monitor is left to Qt.
    if (width <= 0 || height <= 0) return std::nullopt;
    return height;
}
