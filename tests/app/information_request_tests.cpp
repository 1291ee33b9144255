// --help and --version are answered before the framework starts; every other
// argument is left to the framework.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/information_request.h"

namespace {

TEST(InformationRequestTest, HelpAndVersionAreAnsweredOtherArgumentsAreNot) {
    struct Case {
        std::vector<std::string> arguments;
        bool answered;
        const char* firstLine;  // of the answer
    };
    // The fourth list shows that --help wins wherever it stands: after --version it still brings
    // the usage. A single dash, as in -help, does not count as a request.
    const Case cases[] = {
        {{"--help"}, true, "Usage: quil [--help | --version]"},
        {{"--version"}, true, "quil " QUIL_TEST_VERSION},
        {{"/nologo", "--help"}, true, "Usage: quil [--help | --version]"},
        {{"--version", "--help"}, true, "Usage: quil [--help | --version]"},
        {{}, false, ""},
        {{"/nologo"}, false, ""},
        {{"-help"}, false, ""},
        {{"demo.dat"}, false, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        const auto status = AnswerInformationRequest(c.arguments, out);
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        // This must stop the test on a mismatch, because the status is dereferenced below for the
        // answered cases.
        ASSERT_EQ(status.has_value(), c.answered) << shown;
        if (!c.answered) {
            EXPECT_EQ(out.str(), "") << shown;
            continue;
        }
        EXPECT_EQ(*status, 0) << shown;
        // Only the first line is compared. An answer without a newline would make find return
        // npos, and substr would then take the whole text.
        EXPECT_EQ(out.str().substr(0, out.str().find('\n')), c.firstLine) << shown;
    }
}

TEST(InformationRequestTest, TheUsageNamesTheKeysTheEnvironmentAndTheDataPlaces) {
    std::ostringstream out;
    AnswerInformationRequest({"--help"}, out);
    // Each part is looked for anywhere in the usage, so its order and layout may change freely.
    for (const char* part : {"F2, Space", "F4", "F9", "F11", "Esc", "QT_QPA_PLATFORM", "QUIL_SCALE",
                             "QUIL_SYSTEM", "XDG_DATA_DIRS", "quil.dat", "../share/quil", "DAT/"})
        EXPECT_NE(out.str().find(part), std::string::npos) << part;
}

}  // namespace
