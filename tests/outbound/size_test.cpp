// Reading flow files and the sizes and dates of outbound entries.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>

#include "outbound/flowfile.h"
#include "outbound/outboundentry.h"
#include "platform/drivemap.h"
#include "support/temp_dir.h"

namespace outbound {
namespace {

// Each content is read in one piece and then byte by byte, so a result can't depend on where a
// chunk ends, such as between CR and LF. One leading "#" or "^" is taken off and a "~" line is
// dropped whole: "##d" gives "#d", and a mark with nothing after it gives no name.
TEST(FlowFile, NamesEndAtLfOrCrLfAndLoseTheirMarks) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> names;
    };
    // Ten characters beyond PATH_MAX, so the line can't be a usable path. The reader must drop all
    // of it, not a cut-off name, and pick up again after the next LF: "x", the long line and "y"
    // give "x" and "y".
    const std::string longLine(PATH_MAX + 10, 'a');
    const Case cases[] = {
        {"CR LF", "a.zip\r\nb.zip\r\n", {"a.zip", "b.zip"}},
        {"LF", "a.zip\nb.zip", {"a.zip", "b.zip"}},
        {"marks", "#a.zip\n^b.zip\n~c.zip\n##d\n^\n~\n", {"a.zip", "b.zip", "#d"}},
        {"empty lines", "\n\r\n\na\n", {"a"}},
        {"a lone CR stays in the line", "a\rb\n", {"a\rb"}},
        {"never cut at 255", std::string(300, 'n') + "\n", {std::string(300, 'n')}},
        {"a line longer than a path is skipped", "x\n" + longLine + "\ny", {"x", "y"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(flowFileNames(c.content), c.names) << c.what;
        // The same, fed a byte at a time.
        std::vector<std::string> names;
        FlowFileReader reader([&names](std::string_view n) { names.emplace_back(n); });
        for (char ch : c.content)
            reader.feed(std::string_view(&ch, 1));
        // Hands over a last line that has no LF. Without it "a.zip\nb.zip" would give only "a.zip"
        // here.
        reader.finish();
        EXPECT_EQ(names, c.names) << c.what << " (byte by byte)";
    }
}

class SizeTest : public ::testing::Test {
  protected:
    // The sizes differ by powers of ten, so a total shows which files were counted: 1010 is
    // DOS.ZIP and ten.bin, 110 is hundred.bin and ten.bin.
    SizeTest() {
        tmp.write("files/ten.bin", std::string(10, 'x'));
        tmp.write("files/hundred.bin", std::string(100, 'x'));
        tmp.write("c/FILES/DOS.ZIP", std::string(1000, 'x'));
        drives.add('c', tmp / "c");
    }
    std::unique_ptr<TOutboundEntry> entry(const std::string& name, const std::string& content) {
        tmp.write("OUT/" + name, content);
        return TOutboundEntry::make({2, 1, 1, 0}, tmp / "OUT/", name);
    }
    TempDir tmp;
    platform::DriveMap drives;
};

TEST_F(SizeTest, AFlowFileCountsTheRegularFilesItsPendingLinesName) {
    ASSERT_EQ(::mkfifo((tmp / "files/fifo").c_str(), 0600), 0);
    const std::string ten = tmp / "files/ten.bin";
    const std::string hundred = tmp / "files/hundred.bin";
    struct Case {
        const char* what;
        std::string content;
        int64_t size;
    };
    // "/" binds tighter than "+", so each tmp / "..." is a complete path before it is joined, and
    // a "\n" inside such a literal ends the line in the flow file.
    const Case cases[] = {
        {"CR LF", ten + "\r\n" + hundred + "\r\n", 110},
        {"LF", ten + "\n" + hundred + "\n", 110},
        {"marks", "#" + ten + "\n^" + hundred + "\n~" + ten + "\n", 110},
        {"all sent", "~" + ten + "\n~" + hundred + "\n", 0},
        {"missing files", ten + "\n" + tmp / "files/gone.bin" + "\n" + tmp / "nodir/x\n", 10},
        {"a directory and a FIFO add nothing", tmp / "files\n" + tmp / "files/fifo\n" + ten, 10},
        {"a DOS path through the drive map", "C:\\FILES\\DOS.ZIP\r\n" + ten, 1010},
        {"named twice, counted twice", ten + "\n" + ten + "\n", 20},
    };
    for (const Case& c : cases) {
        auto e = entry("00010001.FLO", c.content);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(entrySize(*e, drives), c.size) << c.what;
        // A total of 0, as in "all sent", still has a date and counts as computed.
        EXPECT_NE(entryDate(*e, drives), 0u) << c.what;
        EXPECT_TRUE(e->SizeComputed) << c.what;
    }
}

// The 42 bytes name no existing file, so reading one of these as a flow file would give 0 instead
// of 42.
TEST_F(SizeTest, PacketsAndMarkersAreTheirOwnSize) {
    for (const char* name : {"00010001.CUT", "00010001.BSY", "00010001.-01"}) {
        auto e = entry(name, std::string(42, 'p'));
        EXPECT_EQ(entrySize(*e, drives), 42) << name;
    }
}

TEST_F(SizeTest, AMissingFileKeepsSizeAndDateUncomputed) {
    // Made directly, not through entry(), which would write the file first. The entry exists all
    // the same, and only SizeComputed tells this 0 from a real total of 0.
    auto e = TOutboundEntry::make({2, 1, 1, 0}, tmp / "OUT/", "00010001.FLO");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(entrySize(*e, drives), 0);
    EXPECT_EQ(entryDate(*e, drives), 0u);
    EXPECT_FALSE(e->SizeComputed);
}

TEST_F(SizeTest, AFlowFileIsReadAgainWhenForcedOrChanged) {
    const std::string ten = tmp / "files/ten.bin";
    auto e = entry("00010001.FLO", ten + "\n");
    EXPECT_EQ(entrySize(*e, drives), 10);
    // A named file that grows does not make the unchanged flow file be read again ...
    tmp.write("files/ten.bin", std::string(15, 'x'));
    EXPECT_EQ(entrySize(*e, drives), 10);
    // ... unless forced,
    ComputeSize(*e, drives, true);
    EXPECT_EQ(e->ByteCount, 15);
    // or the flow file changed.
    tmp.write("OUT/00010001.FLO", ten + "\n" + tmp / "files/hundred.bin\n");
    EXPECT_EQ(entrySize(*e, drives), 115);
}

TEST_F(SizeTest, ATotalOfNothingCountsAsComputed) {
    const std::string later = tmp / "files/later.bin";
    auto e = entry("00010001.FLO", later + "\n");
    EXPECT_EQ(entrySize(*e, drives), 0);
    EXPECT_TRUE(e->SizeComputed);
    // The unchanged flow file is not read again at the next look, so the file that
    // appeared since is not counted until a forced look.
    tmp.write("files/later.bin", std::string(7, 'x'));
    EXPECT_EQ(entrySize(*e, drives), 0);
    ComputeSize(*e, drives, true);
    EXPECT_EQ(e->ByteCount, 7);
}

}  // namespace
}  // namespace outbound
