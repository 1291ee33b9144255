/*
 * Maps a run's key to the virtual key and modifier bits a host would report, by one switch with a
 * fixed answer for each key.
 */
#include "tools/headless-run/key_stroke.h"

#include "platform/host/host_window.h"
#include "platform/host/virtual_keys.h"

KeyStroke StrokeOf(RenderKey key) {
    switch (key) {
        case RenderKey::Space:
            return {VK_SPACE, 0};
        case RenderKey::F2:
            return {VK_F2, 0};
        case RenderKey::F4:
            return {VK_F4, 0};
        case RenderKey::F9:
            return {VK_F9, 0};
        case RenderKey::F11:
            return {VK_F11, 0};
        case RenderKey::Esc:
            return {VK_ESCAPE, 0};
        case RenderKey::P:
            return {'P', 0};
        case RenderKey::AltF4:
            // The same virtual key as plain F4; only the modifier tells them apart.
            return {VK_F4, kHostAlt};
    }
    return {0, 0};
}
