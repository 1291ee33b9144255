/*
 * Answers from the window system Qt has chosen: on X11 by asking the server for extensions over
 * the XCB connection, on Wayland by looking for render nodes among the device files. Where neither
 * question can be put, the answer is true.
 */
#include "platform/qt/direct_rendering.h"

#include <xcb/xcb.h>

#include <QDir>
#include <QGuiApplication>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/qt/x_connection.h"

namespace {

// Whether the X server has any of the extensions; the questions go out
// together, so that the answers come back in one wait.
template <std::size_t Count>
bool HasAnyExtension(xcb_connection_t* connection, const std::array<const char*, Count>& names) {
    std::array<xcb_query_extension_cookie_t, Count> cookies{};
    for (std::size_t i = 0; i < Count; ++i)
        cookies[i] = xcb_query_extension(
            connection, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    bool present = false;
    for (const xcb_query_extension_cookie_t cookie : cookies) {
        // The loop goes on after a hit, so that each reply is collected and freed; a failed query
        // gives null and counts as absent.
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
        present = present || (reply != nullptr && reply->present != 0);
        std::free(reply);
    }
    return present;
}

}  // namespace

bool DirectRenderingPossible() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        xcb_connection_t* connection = XConnection();
        if (connection == nullptr) return true;
        return HasAnyExtension(connection, std::array{"DRI3", "DRI2", "NV-GLX"});
    }
    // Device nodes are neither plain files nor directories, so QDir lists them only with the
    // System filter; a missing directory gives an empty list, and so false.
    if (platform.startsWith(QLatin1String("wayland")))
        return !QDir(QStringLiteral("/dev/dri"))
                    .entryList({QStringLiteral("renderD*")}, QDir::System)
                    .isEmpty();
    return true;
}
