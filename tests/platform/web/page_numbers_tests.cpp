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
#include "platform/web/page_bridge.h"
#include "tests/support/host_key_table.h"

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
    for (const HostKeyRow& row : kHostKeyTable) {
        const std::string code = row.pageCode;
        // F1 and the keys after it: 0x6f + n.
        if (code[0] == 'F') {
            EXPECT_EQ(row.virtualKey, 0x6f + std::stoi(code.substr(1))) << code;
            continue;
        }
        std::smatch match;
        ASSERT_TRUE(std::regex_search(script, match, std::regex("\\b" + code + ": 0x([0-9a-f]+)")))
            << code;
        EXPECT_EQ(std::stoul(match[1], nullptr, 16), row.virtualKey) << code;
    }
    EXPECT_NE(script.find("return match ? 0x6f + Number(match[1]) : 0;"), std::string::npos);
}
