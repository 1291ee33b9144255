// The numbers the page's script shares with the browser host's C++ half:
// the kinds of the events it queues, of the dialog items it builds, the
// modifier bits and the virtual keys it reports are named in both, and must
// be the same numbers.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/host/host_window.h"
#include "platform/host/resource_records.h"
#include "platform/host/virtual_keys.h"
#include "platform/web/page_bridge.h"

namespace {

std::string PageScript() {
    std::ifstream file(QUIL_PAGE_SCRIPT);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The value of "const name = N;" in script, or -1 when it has none.
int ConstantOf(const std::string& script, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(script, match, std::regex("const " + name + " = (-?[0-9]+);")))
        return -1;
    return std::stoi(match[1]);
}

}  // namespace

TEST(PageNumbers, TheScriptNumbersEventsAndDialogItemsAsTheHostDoes) {
    const std::string script = PageScript();
    ASSERT_FALSE(script.empty()) << QUIL_PAGE_SCRIPT;
    using Event = page::PageEvent;
    const std::pair<const char*, int> numbers[] = {
        {"kEventKeyDown", Event::KeyDown},
        {"kEventKeyUp", Event::KeyUp},
        {"kEventCommand", Event::Command},
        {"kEventActivate", Event::Activate},
        {"kEventPrompt", Event::Prompt},
        {"kEventScreenResized", Event::ScreenResized},
        {"kEventMenuTitle", Event::MenuTitle},
        {"kEventMenuItem", Event::MenuItem},
        {"kEventMenuDismissed", Event::MenuDismissed},
        {"kEventDialogClick", Event::DialogClick},
        {"kEventDialogKey", Event::DialogKey},
        {"kEventDialogClose", Event::DialogClose},
        {"kDefPushButton", int(DialogItemKind::DefPushButton)},
        {"kPushButton", int(DialogItemKind::PushButton)},
        {"kAutoCheckBox", int(DialogItemKind::AutoCheckBox)},
        {"kText", int(DialogItemKind::Text)},
        {"kIcon", int(DialogItemKind::Icon)},
        {"kModifierShift", int(kHostShift)},
        {"kModifierControl", int(kHostControl)},
        {"kModifierAlt", int(kHostAlt)},
    };
    for (const auto& [name, value] : numbers) EXPECT_EQ(ConstantOf(script, name), value) << name;
}

TEST(PageNumbers, TheScriptReportsTheBrowsersKeysWithTheirVirtualKeys) {
    const std::string script = PageScript();
    const std::pair<const char*, unsigned> keys[] = {
        {"Backspace", VK_BACK},
        {"Tab", VK_TAB},
        {"Enter", VK_RETURN},
        {"ShiftLeft", VK_SHIFT},
        {"ControlLeft", VK_CONTROL},
        {"AltLeft", VK_MENU},
        {"AltRight", VK_MENU},
        {"Pause", VK_PAUSE},
        {"CapsLock", VK_CAPITAL},
        {"KanaMode", VK_KANA},
        {"Escape", VK_ESCAPE},
        {"Space", VK_SPACE},
        {"PageUp", VK_PRIOR},
        {"PageDown", VK_NEXT},
        {"End", VK_END},
        {"Home", VK_HOME},
        {"ArrowLeft", VK_LEFT},
        {"ArrowUp", VK_UP},
        {"ArrowRight", VK_RIGHT},
        {"ArrowDown", VK_DOWN},
        {"Insert", VK_INSERT},
        {"Delete", VK_DELETE},
        {"NumLock", VK_NUMLOCK},
        {"ScrollLock", VK_SCROLL},
    };
    for (const auto& [code, virtualKey] : keys) {
        std::smatch match;
        ASSERT_TRUE(std::regex_search(script, match,
                                      std::regex(std::string("\\b") + code + ": 0x([0-9a-f]+)")))
            << code;
        EXPECT_EQ(std::stoul(match[1], nullptr, 16), virtualKey) << code;
    }
    // F1 and the keys after it: 0x6f + n.
    EXPECT_NE(script.find("return 0x6f + Number(match[1]);"), std::string::npos);
    EXPECT_EQ(VK_F1, 0x6f + 1);
}
