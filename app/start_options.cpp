/*
 * Defines the shared start options and looks up a command-line word's switch as a pointer to
 * member, which the caller applies to a StartOptions object.
 */
#include "app/start_options.h"

#include <utility>

StartOptions theStartOptions;

bool StartOptions::*FindOptionSwitch(const std::string& word) {
    static const std::pair<const char*, bool StartOptions::*> kSwitches[] = {
        {"--loop", &StartOptions::loop},
        {"--bright-up", &StartOptions::brightUp},
        {"--wait-vsync", &StartOptions::waitVSync},
        {"--high-speed", &StartOptions::highSpeed},
        {"--nec", &StartOptions::nec},
    };
    // The whole word must match, case included: "--nec" is found, "--NEC" gives null.
    for (const auto& [name, member] : kSwitches)
        if (word == name) return member;
    return nullptr;
}
