// The manual page's KEYS section holds every window's key table as the tables say
// (tools/manualkeys writes them there).

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/desktopkeys.h"
#include "uisupport/manualkeys.h"

namespace app {
namespace {

std::string manualPage() {
    std::ifstream in(LOGLENS_MANUAL, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ManualKeys, TheManualHoldsTheKeyTablesOfEveryWindow) {
    const std::string manual = manualPage();
    ASSERT_FALSE(manual.empty()) << LOGLENS_MANUAL;
    std::string error;
    const std::string rendered = uisupport::spliceManualKeys(manual, helpPages(), error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(rendered == manual)
        << "docs/loglens.1 differs from the key tables: run tools/manualkeys docs/loglens.1";
}

TEST(ManualKeys, EveryPageHasATitleOfItsOwnAndContextsNoOtherPageServes) {
    const std::vector<uisupport::HelpPage> pages = helpPages();
    std::set<std::string> titles;
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(titles.insert(pages[i].title).second) << pages[i].title;
        // The desktop's page, last, serves what the others leave.
        for (size_t j = i + 1; j + 1 < pages.size(); ++j)
            EXPECT_TRUE(pages[i].maxCtx < pages[j].minCtx || pages[j].maxCtx < pages[i].minCtx)
                << pages[i].title << " and " << pages[j].title;
    }
    EXPECT_EQ(pages.back().minCtx, 0);
    EXPECT_EQ(pages.back().maxCtx, 0xFFFF);
}

}  // namespace
}  // namespace app
