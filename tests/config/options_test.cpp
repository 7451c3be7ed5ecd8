/*
 * Drives the command line parsers with tables of argument lists and compares each outcome with an
 * expected value. For the monitor's own options, describe() folds the Options struct into one
 * string, so a flag set by mistake shows up just like a missing one. The options of --list-calls
 * go through a parser of their own, which hands back its error as text in the result. The usage
 * and version texts are compared with loglens::kVersion, so a new version number needs no change
 * here.
 */
#include "config/options.h"
#include "version/version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// The options as one text: set flags, then the counts of /VIEW and /BPH.
std::string describe(const config::Options& o) {
    // The order of the words is fixed here and not by the arguments: /BPH=2 followed by /VIEW=2
    // gives "view=2 bph=2". A count appears only when its flag is set.
    std::string text;
    if (o.help) text += "help ";
    if (o.version) text += "version ";
    if (o.autolog) text += "autolog ";
    if (o.noErr) text += "noerr ";
    if (o.view) text += "view=" + std::to_string(o.viewCount) + " ";
    if (o.bph) text += "bph=" + std::to_string(o.bphCount) + " ";
    // Each piece ends in a space, so the last one is removed; pop_back on an empty string would be
    // undefined, hence the test.
    if (!text.empty()) text.pop_back();
    return text;
}

TEST(ParseOptions, ReadsEveryArgument) {
    struct Case {
        Args args;
        std::string expected;
    };
    // A count that is absent, zero or out of range becomes 10. The number is cut to 16 bits before
    // its range is judged, so 65539 - 65536 = 3 is accepted, while 13 is kept although it is above
    // 10. A leading $ marks hexadecimal: $B is 11.
    const Case cases[] = {
        {{}, ""},
        {{"/VIEW=3"}, "view=3"},
        {{"/VIEW3"}, "view=10"},  // the character after /VIEW is always dropped
        {{"/VIEWX"}, "view=10"},
        {{"/VIEW"}, "view=10"},
        {{"/VIEW=0"}, "view=10"},
        {{"/VIEW=13"}, "view=13"},
        {{"/view=3"}, "view=3"},
        {{"-VIEW=3"}, "view=3"},
        {{"xview:3"}, "view=3"},  // any first character is the option sign
        {{"/VIEW=254"}, "view=254"},
        {{"/VIEW=255"}, "view=10"},   // too many for the window loop: every node
        {{"/VIEW=65539"}, "view=3"},  // 16 bits kept
        {{"/VIEW=-1"}, "view=10"},
        {{"/VIEW=$B"}, "view=11"},
        {{"/BPH=2", "/VIEW=2"}, "view=2 bph=2"},
        {{"/bph"}, "bph=10"},
        {{"/BPHS=4"}, "bph=10"},
        {{"/AUTOLOG"}, "autolog"},
        {{"-autolog", "/NOERR"}, "autolog noerr"},
        {{"/AUTOLOGX", "/NOERRS", "/NO"}, ""},  // whole words only
        {{"C:\\LOG\\MCM$N.LOG", "C:\\LOG\\RA$N.LOG", "3", "/NOERR"}, "noerr"},
        {{"", "/NOERR"}, "noerr"},
        // Help and version only as the first argument, exactly as typed.
        {{"/?"}, "help"},
        {{"/?", "/AUTOLOG"}, "help"},
        {{"/AUTOLOG", "/?"}, "autolog"},
        {{"-?"}, ""},
        {{"--help"}, "help"},
        {{"--HELP"}, ""},
        {{"/NOERR", "--help"}, "noerr"},
        {{"--version", "/VIEW"}, "version"},
        {{"/VIEW", "--version"}, "view=10"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args)
            shown += a + " ";
        EXPECT_EQ(describe(config::parseOptions(c.args)), c.expected) << shown;
    }
}

TEST(ParseOptions, TakesArgvWithoutTheProgramName) {
    // The count passed to parseOptions is that of the whole array, program name included.
    const char* argv[] = {"/usr/bin/loglens", "/BPH=2", "/NOERR"};
    EXPECT_EQ(describe(config::parseOptions(3, argv)), "noerr bph=2");
    const char* help[] = {"/?", "/?"};  // argv[0] is never the help request
    EXPECT_EQ(describe(config::parseOptions(2, help)), "help");
}

TEST(UsageLines, NameTheProgramItsArgumentsAndEveryOption) {
    const std::vector<std::string> lines = config::usageLines();
    // Stops the test on a wrong count, so that front(), back() and lines[2] below have something
    // to read.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines.front(),
              "LOGLENS " + std::string(loglens::kVersion) + " - FidoNet line and log monitor");
    EXPECT_EQ(lines[2], "LOGLENS <MCM logfile> <RA logfile> <Maximal nodes> <Other parameters>");
    // The space after each name keeps a longer option that starts alike from being counted.
    for (const char* option : {"/AUTOLOG ", "/VIEW<=nodes> ", "/BPH<=nodes> ", "/NOERR "})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.starts_with(option); }),
                  1)
            << option;
    // Start-up adds the places of LOGLENS.CFG after the blank line that ends the text.
    EXPECT_EQ(lines.back(), "");
    // It goes to the normal screen, whose default width is 80.
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(config::versionLine(), "LOGLENS " + std::string(loglens::kVersion));
}

}  // namespace

namespace {

TEST(ParseListCallsOptions, TakesAFormatAndNamesWhatCannotBeFollowed) {
    using config::CallListFormat;
    struct Case {
        Args args;
        CallListFormat format;
        std::string error;
    };
    // An empty error marks a case that must succeed. Values are matched in the case shown: csv
    // passes, CSV does not.
    const Case cases[] = {
        {{}, CallListFormat::text, ""},
        {{"--format=csv"}, CallListFormat::csv, ""},
        {{"--format", "json"}, CallListFormat::json, ""},
        {{"--format=json", "--format=text"}, CallListFormat::text, ""},  // the last counts
        {{"--format=xml"},
         CallListFormat::text,
         "unknown format for --format: \"xml\" (text, csv or json)"},
        {{"--format=CSV"},
         CallListFormat::text,
         "unknown format for --format: \"CSV\" (text, csv or json)"},
        {{"--format="},
         CallListFormat::text,
         "unknown format for --format: \"\" (text, csv or json)"},
        {{"--format"}, CallListFormat::text, "--format needs a value (text, csv or json)"},
        {{"--formats=csv"},
         CallListFormat::text,
         "unknown option for --list-calls: \"--formats=csv\""},
        {{"csv"}, CallListFormat::text, "unknown option for --list-calls: \"csv\""},
    };
    for (const Case& c : cases) {
        const config::ListCallsOptions options = config::parseListCallsOptions(c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(options.error, c.error) << shown;
        // The format is compared only for accepted arguments; what it holds beside an error is
        // left open.
        if (c.error.empty()) {
            EXPECT_EQ(options.format, c.format) << shown;
        }
    }
}

}  // namespace
