/*
 * Checks that a path is cut in the middle to a given width, with three dots for the gap, and does
 * not come out longer than that width.
 */
#include "uisupport/shortpath.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortenPath, KeepsAPathThatFitsAndCutsTheMiddleOfALongerOne) {
    struct Case {
        const char* path;
        size_t width;
        const char* shortened;
    };
    // Width 17 leaves 14 characters beside the dots, 7 at each end; width 20 leaves 17, and the
    // odd one goes to the tail, 8 and 9. Below 3 only dots fit.
    const Case cases[] = {
        {"/srv/fido/MCM1.LOG", 36, "/srv/fido/MCM1.LOG"},
        {"/srv/fido/MCM1.LOG", 18, "/srv/fido/MCM1.LOG"},
        {"/srv/fido/MCM1.LOG", 17, "/srv/fi...CM1.LOG"},
        {"/srv/fido/mcmail/logs/node1/MCM1.LOG", 20, "/srv/fid.../MCM1.LOG"},
        {"/srv/fido/MCM1.LOG", 4, "...G"},
        {"/srv/fido/MCM1.LOG", 5, "/...G"},
        {"/srv/fido/MCM1.LOG", 3, "..."},
        {"/srv/fido/MCM1.LOG", 2, ".."},
        {"/srv/fido/MCM1.LOG", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        const std::string shortened = uisupport::shortenPath(c.path, c.width);
        EXPECT_EQ(shortened, c.shortened) << c.path << " in " << c.width;
        EXPECT_LE(shortened.size(), c.width) << c.path << " in " << c.width;
    }
}

}  // namespace
