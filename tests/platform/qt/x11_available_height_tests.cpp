// The screen's available height asked of the X server before Qt starts: the
// height Qt's xcb platform reports, and no answer wherever Qt might scale
// or run elsewhere.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QProcess>
#include <QStandardPaths>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/x11_available_height.h"
#include "tests/support/xvfb.h"

namespace {

// The variables the function reads, set for one case and put back after.
class Environment {
public:
    // Records what each named variable held before it changes it. In both maps an empty optional
    // means the variable is unset, so a case can remove a variable as well as set one, and
    // variables not named in the map are left alone.
    explicit Environment(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name.c_str());
            // The old value is copied into a string before Apply runs, because setenv or unsetenv
            // may invalidate the pointer getenv returned.
            m_before[name] = before != nullptr ? std::optional<std::string>(before) : std::nullopt;
            Apply(name, value);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : m_before) Apply(name, value);
    }
    // A copy would put the old values back a second time, perhaps after another case had set its
    // own.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> m_before;
};

// The tests share one X server, while each opens its own connection to it. That connection plays
// the desktop: it publishes properties on the root window, and Height() then runs the function,
// which is handed only arguments and the environment.
class X11AvailableHeight : public testing::Test {
protected:
    // Without Xvfb the display name stays empty, which is what SetUp looks at to skip each test.
    static void SetUpTestSuite() {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty()) return;
        s_xvfb = new QProcess;
        s_display = StartXvfb(*s_xvfb, "1024x768x24", 60000).toStdString();
    }
    static void TearDownTestSuite() {
        // Deleting a QProcess kills a process still running and waits for it; deleting null, when
        // none was started, does nothing.
        delete s_xvfb;
        s_xvfb = nullptr;
    }
    void SetUp() override {
        if (s_display.empty())
            GTEST_SKIP() << "Xvfb is missing; scripts/setup-debian.sh --tests installs it";
        m_connection = xcb_connect(s_display.c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_connection), 0);
        // The iterator starts at the first screen. Its data belongs to the connection and must not
        // be freed.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when no connection was opened.
        if (m_connection == nullptr) return;
        for (const char* name : {"_NET_WORKAREA", "RESOURCE_MANAGER"})
            xcb_delete_property(m_connection, m_root, Atom(name));
        xcb_disconnect(m_connection);
    }

    xcb_atom_t Atom(const char* name) {
        // The 0 asks the server to create the atom if it does not exist yet. The reply is
        // allocated by xcb and is the caller's to free.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply->atom;
        std::free(reply);
        return atom;
    }
    void SetWorkArea(const std::vector<uint32_t>& area) {
        // The area holds four numbers for each desktop: x, y, width and height.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, Atom("_NET_WORKAREA"),
                            XCB_ATOM_CARDINAL, 32, area.size(), area.data());
        Sync();
    }
    void SetResources(const std::string& resources) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, XCB_ATOM_RESOURCE_MANAGER,
                            XCB_ATOM_STRING, 8, resources.size(), resources.data());
        Sync();
    }
    // Waits until the server has done what was sent.
    void Sync() {
        // The server handles a connection's requests in order, so a reply to this one means the
        // earlier ones are done. Without the wait, the function could look before a property had
        // changed.
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // The environment of a program started on the test's X server by name.
    std::map<std::string, std::optional<std::string>> OnXcb() const {
        // The empty entries clear whatever the tester's own desktop has set, so that a case
        // differs from this base only by its own changes.
        return {{"DISPLAY", s_display},
                {"QT_QPA_PLATFORM", "xcb"},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"XDG_SESSION_TYPE", std::nullopt},
                {"QT_SCREEN_SCALE_FACTORS", std::nullopt},
                {"QT_ENABLE_HIGHDPI_SCALING", std::nullopt},
                {"QT_USE_PHYSICAL_DPI", std::nullopt},
                {"QT_FONT_DPI", std::nullopt},
                {"QT_SCALE_FACTOR_ROUNDING_POLICY", std::nullopt}};
    }

    static std::optional<int> Height(std::vector<std::string> arguments = {}) {
        // Built as main gets it: the program's name, the arguments, then a null that the count
        // leaves out. Two arguments give a count of 3. The pointers lead into the by-value
        // strings, which outlive the call.
        std::vector<char*> argv{const_cast<char*>("quil")};
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        return UnscaledX11AvailableHeight(int(argv.size()) - 1, argv.data());
    }

    static inline QProcess* s_xvfb = nullptr;
    static inline std::string s_display;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

TEST_F(X11AvailableHeight, IsTheMonitorsHeightLessTheDesktopsPanels) {
    const Environment environment(OnXcb());
    EXPECT_EQ(Height(), 768) << "no work area published: the whole monitor";
    // Two desktops with the same area: 24 rows are taken at the top and 768 - 24 - 704 = 40 at the
    // bottom.
    SetWorkArea({0, 24, 1024, 704, 0, 24, 1024, 704});
    EXPECT_EQ(Height(), 704) << "the first desktop's work area";
    SetWorkArea({0, 0, 1024, 2000});
    EXPECT_EQ(Height(), 768) << "a work area larger than the monitor";
    // The oversized work area is still set here, so the answer stays the monitor's 768.
    SetResources("Xft.antialias:\t1\n");
    EXPECT_EQ(Height(), 768) << "X resources without a resolution";
}

TEST_F(X11AvailableHeight, WithoutQtChoosingXcbIsLeftToQt) {
    struct Case {
        const char* name;
        std::map<std::string, std::optional<std::string>> changes;
        std::vector<std::string> arguments;
    };
    const std::vector<Case> cases = {
        {"another platform asked for", {{"QT_QPA_PLATFORM", "wayland"}}, {}},
        {"xcb with options", {{"QT_QPA_PLATFORM", "xcb:option"}}, {}},
        {"a Wayland session",
         {{"QT_QPA_PLATFORM", std::nullopt}, {"WAYLAND_DISPLAY", "wayland-0"}},
         {}},
        {"a Wayland session type",
         {{"QT_QPA_PLATFORM", std::nullopt}, {"XDG_SESSION_TYPE", "wayland"}},
         {}},
        {"a platform on the command line", {}, {"-platform", "offscreen"}},
        {"a display on the command line", {}, {"--display", ":0"}},
        {"no display", {{"DISPLAY", std::nullopt}}, {}},
        {"a display that does not answer", {{"DISPLAY", ":999999"}}, {}},
        {"Qt's scale factors per screen", {{"QT_SCREEN_SCALE_FACTORS", "2"}}, {}},
        {"Qt's scaling switched", {{"QT_ENABLE_HIGHDPI_SCALING", "0"}}, {}},
        {"a font resolution for Qt", {{"QT_FONT_DPI", "144"}}, {}},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::optional<std::string>> values = OnXcb();
        for (const auto& [name, value] : c.changes) values[name] = value;
        // Lives for one turn of the loop, so the old values are back before the next case starts.
        const Environment environment(values);
        EXPECT_EQ(Height(c.arguments), std::nullopt) << c.name;
    }
    // The counterpart of the cases above: with both Wayland variables unset as well, a missing
    // platform name still gets an answer.
    const Environment environment([&] {
        auto values = OnXcb();
        values["QT_QPA_PLATFORM"] = std::nullopt;
        return values;
    }());
    EXPECT_EQ(Height(), 768) << "no platform asked for outside Wayland: Qt picks xcb";
}

TEST_F(X11AvailableHeight, ADesktopResolutionIsLeftToQt) {
    const Environment environment(OnXcb());
    SetResources("Xft.antialias:\t1\nXft.dpi:\t144\n");
    EXPECT_EQ(Height(), std::nullopt) << "Xft.dpi among the X resources";
    // Even 96 gets no answer: the entry's presence decides, not its value. The two strings put it
    // after a newline and at the very start.
    SetResources("Xft.dpi:\t96\n");
    EXPECT_EQ(Height(), std::nullopt) << "Xft.dpi as the first resource";
}

TEST_F(X11AvailableHeight, ASettingsManagerIsLeftToQt) {
    const Environment environment(OnXcb());
    // A settings manager owns the screen's settings selection.
    const xcb_window_t manager = xcb_generate_id(m_connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // The window is never mapped; it exists only because a selection needs a window as its owner.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, manager, m_root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    xcb_set_selection_owner(m_connection, manager, Atom("_XSETTINGS_S0"), XCB_CURRENT_TIME);
    Sync();
    EXPECT_EQ(Height(), std::nullopt);
    // Destroying the owner's window leaves the selection without an owner.
    xcb_destroy_window(m_connection, manager);
    Sync();
    EXPECT_EQ(Height(), 768) << "the manager gone";
}

}  // namespace
