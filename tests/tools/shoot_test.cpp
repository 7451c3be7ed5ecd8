// The picture tool on a fresh demo site: each picture shows what its keys open.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace {

// Runs the whole chain as a user would, so the script and both programs have to be built before
// this test.
TEST(Shoot, EveryPictureShowsTheDemoSitesContent) {
    TempDir dir;
    const std::string command = std::string("'") + SHOOT_SCRIPT + "' '" + DEMOSITE_BIN + "' '" +
                                SCREENSHOTS_BIN + "' '" + dir.path() + "out'";
    // Stops on failure, since there would be no pictures to check.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<std::pair<std::string, std::string>> pictures = {
        {"calls", "Peter Schneider"},
        {"call-lines", "Sending 0017002D.PKT (4711 bytes) via ZedZap"},
        {"line-mailer", "Ruhr Valley Point"},
        {"line-bbs", "Heinz Weber (Heinz) of Bochum"},
        {"busy-per-hour", "Busy per Hour (Node 2)"},
        {"outbound", "2:2448/2040.0"},
    };
    for (const auto& [name, text] : pictures) {
        // A missing picture reads as an empty string and fails the search below.
        const std::string svg = TempDir::read(dir / ("out/" + name + ".svg"));
        EXPECT_NE(svg.find(text), std::string::npos) << name << "\n" << svg;
        // The closing tag and its newline are 7 characters; a picture cut short does not end with
        // them.
        EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7) << name;
    }
}

}  // namespace
