/*
 * Tracks which menu title is lit, whether its popup is open and which item is lit, as keys and
 * pointer events arrive. The handlers change this shared state through Open, NextItem, Choose and
 * End, and hand a chosen command's id back to the caller instead of running it. Alt on its own is
 * recognised from a press and a release with no other key between, so KeyDown and KeyUp must see
 * the keys in the order they occur.
 */
#include "platform/win/menu_bar_mode.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/host/virtual_keys.h"
#include "platform/win/afx_resources.h"

namespace {

// The virtual key of the letter or digit after the single '&' of text
// ("&File", "E&xit"); 0 when there is none.
unsigned MnemonicOf(const char* text) {
    if (text == nullptr) return 0;
    for (const char* c = std::strchr(text, '&'); c != nullptr && c[1] != '\0';
         c = std::strchr(c + 2, '&')) {
        // A doubled '&' is literal text, and the loop steps over both characters: "A&&B&C" gives
        // 'C'. A lone '&' at the very end stops the loop, so the step does not run past the
        // terminator.
        if (c[1] == '&') continue;
        // The virtual keys of letters and digits equal their uppercase ASCII codes, so the result
        // can be compared with a key directly.
        if (std::isalnum(static_cast<unsigned char>(c[1])))
            return unsigned(std::toupper(static_cast<unsigned char>(c[1])));
        return 0;
    }
    return 0;
}

bool IsLetterOrDigit(unsigned virtualKey) {
    return (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
}

}  // namespace

MenuBarMode::MenuBarMode(const MenuResource* menu) {
    if (menu == nullptr) return;
    for (std::size_t p = 0; p < menu->count; ++p) {
        const PopupResource& resource = menu->popups[p];
        Popup& popup = m_popups.emplace_back();
        popup.mnemonic = MnemonicOf(resource.text);
        for (std::size_t i = 0; i < resource.count; ++i) {
            // The two lists stay parallel, with one index naming the same item in both. An id of 0
            // marks an entry that cannot be lit or chosen.
            popup.ids.push_back(resource.items[i].id);
            popup.letters.push_back(MnemonicOf(resource.items[i].text));
        }
    }
}

unsigned MenuBarMode::CommandAt(int item) const {
    if (!m_state.open || item < 0) return 0;
    const Popup& popup = m_popups[std::size_t(m_state.title)];
    return std::size_t(item) < popup.ids.size() ? popup.ids[std::size_t(item)] : 0;
}

// The index is not checked; it must name an existing popup.
const std::vector<unsigned>& MenuBarMode::PopupCommands(int popup) const {
    return m_popups[std::size_t(popup)].ids;
}

bool MenuBarMode::HasCommand(unsigned command) const {
    // 0 is refused first, because entries that cannot be chosen carry that id.
    return command != 0 && std::any_of(m_popups.begin(), m_popups.end(), [command](const Popup& p) {
               return std::find(p.ids.begin(), p.ids.end(), command) != p.ids.end();
           });
}

bool MenuBarMode::TakesKeyFirst(const HostKeyEvent& key) const {
    if (m_state.open) return true;
    return IsActive() && key.virtualKey == VK_ESCAPE && key.modifiers == 0;
}

bool MenuBarMode::KeyDown(const HostKeyEvent& key, unsigned& command) {
    command = 0;
    const unsigned vk = key.virtualKey;
    if (vk == VK_MENU) {
        // Alt while a popup is open closes the menu; otherwise its release
        // decides.
        if (m_state.open) {
            End();
        } else {
            m_altAlone = true;
        }
        return true;
    }
    // Any other key cancels a lone Alt, so releasing Alt after Alt+F does not toggle the menu bar.
    m_altAlone = false;
    const int titles = int(m_popups.size());
    if (titles == 0) return false;
    if (!IsActive()) {
        // Alt and a title's letter open that popup.
        if ((key.modifiers & kHostAlt) == 0 || !IsLetterOrDigit(vk)) return false;
        const int title = TitleOfMnemonic(vk);
        if (title < 0) return false;
        Open(title, true);
        return true;
    }
    if (!m_state.open) {
        switch (vk) {
            case VK_ESCAPE:
                End();
                return true;
            case VK_LEFT:
            case VK_RIGHT:
                // Adding titles - 1 steps left without going negative: with 3 titles, left from 0
                // gives 2.
                m_state.title = (m_state.title + (vk == VK_RIGHT ? 1 : titles - 1)) % titles;
                return true;
            case VK_UP:
            case VK_DOWN:
            case VK_RETURN:
                Open(m_state.title, true);
                return true;
            default:
                break;
        }
        // Once a title is lit, letters work without Alt. A key that matches no title is left to
        // the caller, and the title stays lit.
        const int title = IsLetterOrDigit(vk) ? TitleOfMnemonic(vk) : -1;
        if (title < 0) return false;
        Open(title, true);
        return true;
    }
    // A popup is open: the key is the menu's, whatever it does.
    switch (vk) {
        case VK_ESCAPE:
            // A popup opened from the keyboard gives way to its lit title;
            // one the pointer opened takes the mode with it.
            if (m_openedFromKeyboard) {
                m_state.open = false;
                m_state.item = -1;
            } else {
                End();
            }
            return true;
        case VK_LEFT:
        case VK_RIGHT:
            Open((m_state.title + (vk == VK_RIGHT ? 1 : titles - 1)) % titles, true);
            return true;
        case VK_UP:
        case VK_DOWN:
            m_state.item = NextItem(m_state.item, vk == VK_DOWN ? 1 : -1);
            return true;
        case VK_RETURN:
            // With no item lit this yields 0 and the popup stays open, yet the key still counts as
            // handled.
            command = Choose(m_state.item);
            return true;
        default:
            break;
    }
    const Popup& popup = m_popups[std::size_t(m_state.title)];
    // The first selectable item with the letter wins; items without a mnemonic hold 0, which no
    // letter or digit equals.
    for (std::size_t i = 0; i < popup.letters.size(); ++i)
        if (IsLetterOrDigit(vk) && popup.letters[i] == vk && popup.ids[i] != 0) {
            command = Choose(int(i));
            break;
        }
    return true;
}

void MenuBarMode::KeyUp(const HostKeyEvent& key) {
    if (key.virtualKey != VK_MENU || !m_altAlone) return;
    m_altAlone = false;
    // A lone Alt works as a toggle: it ends an active mode, or else lights the first title without
    // opening its popup.
    if (IsActive()) {
        End();
    } else if (!m_popups.empty()) {
        m_state = {0, false, -1};
        m_openedFromKeyboard = true;
    }
}

void MenuBarMode::TitlePointer(int popup, bool pressed) {
    if (popup < 0 || popup >= int(m_popups.size())) return;
    if (pressed) {
        // Pressing the title of the open popup closes it; pressing another title moves there with
        // no item lit.
        if (m_state.open && m_state.title == popup)
            End();
        else
            Open(popup, false);
        return;
    }
    // Moving over a title has an effect only while another popup is open. The way the menu was
    // opened carries over, and with it what Escape will do.
    if (m_state.open && m_state.title != popup) Open(popup, m_openedFromKeyboard);
}

unsigned MenuBarMode::ItemPointer(int item, bool released) {
    if (!m_state.open) return 0;
    const unsigned id = CommandAt(item);
    // Releasing over an entry with id 0, or outside the items, chooses nothing and keeps the popup
    // open.
    if (released) return id != 0 ? Choose(item) : 0;
    m_state.item = id != 0 ? item : -1;
    return 0;
}

void MenuBarMode::End() {
    m_state = {};
    m_openedFromKeyboard = false;
    m_altAlone = false;
}

void MenuBarMode::Open(int popup, bool fromKeyboard) {
    // The title has to be stored before NextItem runs, since that reads the items of the current
    // title.
    m_state = {popup, true, -1};
    m_openedFromKeyboard = fromKeyboard;
    // From the keyboard the first item is lit at once.
    if (fromKeyboard) m_state.item = NextItem(-1, 1);
}

int MenuBarMode::NextItem(int from, int step) const {
    const std::vector<unsigned>& ids = m_popups[std::size_t(m_state.title)].ids;
    const int count = int(ids.size());
    if (count == 0) return -1;
    // With nothing lit, the start lies just outside the list: among 3 items, down begins at -1 and
    // reaches 0, up begins at 3 and reaches 2.
    int item = from < 0 ? (step > 0 ? -1 : count) : from;
    // At most one full round is made, so a popup without selectable items gives -1, and one with a
    // single selectable item returns to it.
    for (int n = 0; n < count; ++n) {
        item = (item + step + count) % count;
        if (ids[std::size_t(item)] != 0) return item;
    }
    return -1;
}

int MenuBarMode::TitleOfMnemonic(unsigned virtualKey) const {
    for (std::size_t p = 0; p < m_popups.size(); ++p)
        if (m_popups[p].mnemonic == virtualKey) return int(p);
    return -1;
}

unsigned MenuBarMode::Choose(int item) {
    // The id is read before End, because CommandAt answers 0 once the popup is closed.
    const unsigned id = CommandAt(item);
    if (id == 0) return 0;
    End();
    return id;
}
