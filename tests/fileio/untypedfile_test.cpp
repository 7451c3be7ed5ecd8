/*
 * Line reads, raw reads, writes and seeks on one open file share a single byte position, and these
 * tests check that position to the byte. A text line ends at CR LF, after 255 bytes or at the end
 * of the file, whichever comes first. Two of the line tests go through readLines, which notes the
 * position around each line, so they can show that the ranges join without gaps. The other tests
 * open a file themselves and compare texts, offsets, error numbers or the bytes left on disk.
 */
#include "fileio/untypedfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace {

// The range covers the bytes consumed, not only the text: "A\r\n" at the start of a file gives the
// text "A", start 0 and end 3.
struct Line {
    std::string text;
    int64_t start, end;  // position() before and after the line
};

// The loop asks eof() before each read, so an empty file gives no lines at all and a final CR LF
// gives no extra empty line after it.
std::vector<Line> readLines(const std::string& path) {
    uisupport::UntypedFile file;
    EXPECT_TRUE(uisupport::FileOpenRead(file, path));
    std::vector<Line> lines;
    std::string line;
    while (!file.eof()) {
        const int64_t start = file.position();
        uisupport::FileReadLine(line, file);
        // Checked after each line, because a read that failed halfway could otherwise pass for a
        // short last line.
        EXPECT_EQ(file.ioResult(), 0);
        lines.push_back({line, start, file.position()});
    }
    return lines;
}

std::vector<std::string> textsOf(const std::vector<Line>& lines) {
    std::vector<std::string> texts;
    for (const auto& l : lines)
        texts.push_back(l.text);
    return texts;
}

TEST(FileReadLine, SplitsAsTheLogReadersExpect) {
    using V = std::vector<std::string>;
    // The three lengths put CR LF on each side of the 255-byte limit: 253 + 2 just fits, 254 + 2
    // leaves the LF outside, and 255 is full before the CR.
    const std::string x253(253, 'x'), x254(254, 'x'), x255(255, 'x');
    struct Case {
        const char* what;
        std::string content;
        V lines;
    };
    // Only the pair CR LF ends a line; a CR or LF alone stays in the text. After 255 x the limit
    // ends the line first, so the next read meets CR LF at once and gives an empty line. With 254
    // x the CR is byte 255, and the LF left over starts the next line as text.
    const Case cases[] = {
        {"CR LF and a last line without one", "A\r\nB", V{"A", "B"}},
        {"final CR LF", "A\r\n", V{"A"}},
        {"empty lines", "\r\n\r\nC\r\n", V{"", "", "C"}},
        {"lone LF", "A\nB\r\nC", V{"A\nB", "C"}},
        {"lone CR", "A\rB\r\r\n", V{"A\rB\r"}},
        {"LF CR", "A\n\rB", V{"A\n\rB"}},
        {"empty file", "", V{}},
        {"255-byte split", std::string(300, 'y'), V{std::string(255, 'y'), std::string(45, 'y')}},
        {"exactly 255 then CR LF", x255 + "\r\nZ", V{x255, "", "Z"}},
        {"CR LF at bytes 254-255", x253 + "\r\nZ", V{x253, "Z"}},
        {"CR LF straddling 255", x254 + "\r\nZ", V{x254 + "\r", "\nZ"}},
        {"only CR LF", "\r\n", V{""}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto lines = readLines(dir.write("case.log", c.content));
        EXPECT_EQ(textsOf(lines), c.lines);
        // Positions are exact byte offsets: every line ends where the next begins
        // and the last one at the end of the file.
        int64_t expected = 0;
        for (const auto& l : lines) {
            EXPECT_EQ(l.start, expected);
            expected = l.end;
        }
        // This also holds for the empty file, where the loop does not run and expected stays 0.
        EXPECT_EQ(expected, static_cast<int64_t>(c.content.size()));
    }
}

// A log well beyond the read-ahead, with CR LF pairs falling on every offset
// of the buffer boundary.
TEST(FileReadLine, StaysExactAcrossTheReadAhead) {
    TempDir dir;
    std::string content;
    std::vector<std::string> expected;
    // The run of letters grows from 0 to 96 and starts over, so line lengths keep changing and the
    // CR LF pairs drift against a buffer of fixed size. No line comes near 255 bytes, so each text
    // comes back whole.
    for (int i = 0; content.size() < 300000; ++i) {
        std::string text = "line " + std::to_string(i) + " " +
                           std::string(static_cast<size_t>(i % 97), 'a' + i % 26);
        expected.push_back(text);
        content += text + "\r\n";
    }
    const std::string path = dir.write("big.log", content);
    const auto lines = readLines(path);
    // Fatal on a mismatch, because the indexes below are used in both lists.
    ASSERT_EQ(textsOf(lines), expected);

    // Seeking back to a recorded start reads the same line again, inside and
    // outside the current read-ahead.
    uisupport::UntypedFile file;
    ASSERT_TRUE(uisupport::FileOpenRead(file, path));
    std::string line;
    for (size_t i = 0; i < 2000; ++i)
        uisupport::FileReadLine(line, file);
    for (const size_t index :
         {size_t{1999}, size_t{1990}, size_t{0}, lines.size() - 1, size_t{1234}}) {
        ASSERT_TRUE(file.seek(lines[index].start));
        EXPECT_EQ(file.position(), lines[index].start);
        uisupport::FileReadLine(line, file);
        EXPECT_EQ(line, expected[index]);
        EXPECT_EQ(file.position(), lines[index].end);
        // The raw bytes of the recorded range are the line plus its CR LF.
        ASSERT_TRUE(file.seek(lines[index].start));
        std::string raw(static_cast<size_t>(lines[index].end - lines[index].start), '\0');
        EXPECT_EQ(file.read(raw.data(), static_cast<int64_t>(raw.size())),
                  static_cast<int64_t>(raw.size()));
        EXPECT_EQ(raw, expected[index] + "\r\n");
    }
    EXPECT_EQ(file.size(), static_cast<int64_t>(content.size()));
}

TEST(FileReadLine, LinesAndTheirRangesCoverRandomFilesExactly) {
    TempDir dir;
    // The fixed seed gives the same files in each run. Taking the remainder of the raw numbers
    // avoids the library's distributions, whose results may differ between implementations.
    std::mt19937 random(3);
    for (int round = 0; round < 40; ++round) {
        std::string content;
        const size_t size = random() % 3000;
        // The three-letter alphabet makes CR LF, CR CR LF and LF CR frequent; the five-letter one
        // gives longer stretches of text between them.
        const char* alphabet = round % 2 == 0 ? "ab\r\n " : "\r\nx";
        const size_t letters = std::char_traits<char>::length(alphabet);
        for (size_t k = 0; k < size; ++k)
            content += alphabet[random() % letters];
        // A run of 600 bytes without CR LF makes at least two reads end at the 255-byte limit,
        // wherever in a line the run starts.
        if (round % 5 == 0) content += std::string(600, 'z');
        const std::string path = dir.write("f" + std::to_string(round), content);

        uisupport::UntypedFile file;
        ASSERT_TRUE(uisupport::FileOpenRead(file, path));
        std::string_view line;
        int64_t start = 0;
        while (uisupport::fileReadLineView(line, file)) {
            const int64_t end = file.position();
            // The consumed bytes are taken from the content in memory, so the reader is compared
            // with what was written and not with a second read.
            const std::string_view range(content.data() + start, static_cast<size_t>(end - start));
            ASSERT_LE(line.size(), 255u);
            EXPECT_EQ(range.substr(0, line.size()), line);
            // Either the line ended with a CR LF, or it took all 255 bytes, or the rest.
            if (range.size() == line.size() + 2)
                EXPECT_EQ(range.substr(line.size()), "\r\n");
            else
                EXPECT_TRUE(line.size() == 255 || end == static_cast<int64_t>(content.size()));
            EXPECT_EQ(line.find("\r\n"), std::string_view::npos);
            start = end;
        }
        EXPECT_EQ(start, static_cast<int64_t>(content.size())) << round;
    }
}

// By offset: the first line takes bytes 0 to 4, the raw read 5 to 7, the write replaces 8 and 9,
// and "three" starts at 10. Data read ahead must not show in any of these positions.
TEST(UntypedFile, RawReadsAndWritesFollowTheLinePosition) {
    TempDir dir;
    const std::string path = dir.write("mixed.dat", "one\r\ntwo\r\nthree\r\n");
    uisupport::UntypedFile file;
    ASSERT_TRUE(uisupport::fileOpen(file, path, platform::OpenMode::ReadWrite));
    std::string line;
    uisupport::FileReadLine(line, file);
    EXPECT_EQ(line, "one");
    char raw[3];
    EXPECT_EQ(file.read(raw, 3), 3);
    EXPECT_EQ(std::string(raw, 3), "two");
    EXPECT_EQ(file.position(), 8);
    ASSERT_TRUE(file.write("!!"));  // over the CR LF after "two"
    EXPECT_EQ(file.position(), 10);
    uisupport::FileReadLine(line, file);
    EXPECT_EQ(line, "three");
    EXPECT_TRUE(file.eof());
    file.close();
    EXPECT_EQ(TempDir::read(path), "one\r\ntwo!!three\r\n");
}

TEST(UntypedFile, WritesLinesAndAppends) {
    TempDir dir;
    const std::string path = dir / "OUT.LOG";
    uisupport::UntypedFile file;
    ASSERT_TRUE(uisupport::FileOpenAppend(file, path));  // created
    EXPECT_TRUE(uisupport::FileWriteLine(file, "first"));
    EXPECT_TRUE(uisupport::FileWriteStr(file, "no end"));
    EXPECT_EQ(file.ioResult(), 0);
    file.close();
    // Opening "out.log" has to find OUT.LOG; a second file under the new name would start at
    // position 0 instead of 13.
    ASSERT_TRUE(uisupport::FileOpenAppend(file, dir / "out.log"));  // existing, any case
    // "first" with CR LF is 7 bytes and "no end" without one is 6. The empty line written next
    // adds just the CR LF that completes "no end".
    EXPECT_EQ(file.position(), 13);
    EXPECT_TRUE(uisupport::FileWriteLine(file, ""));
    file.close();
    EXPECT_EQ(TempDir::read(path), "first\r\nno end\r\n");

    // Opening for writing drops the old content, while opening for appending kept it.
    ASSERT_TRUE(uisupport::FileOpenWrite(file, path));
    EXPECT_TRUE(uisupport::FileWriteLine(file, "again"));
    file.close();
    EXPECT_EQ(TempDir::read(path), "again\r\n");
}

TEST(UntypedFile, LeavesTheErrorInIoResult) {
    TempDir dir;
    uisupport::UntypedFile file;
    EXPECT_FALSE(uisupport::FileOpenRead(file, dir / "missing.log"));
    EXPECT_EQ(file.ioResult(), ENOENT);
    EXPECT_FALSE(file.isOpen());
    // The object whose open just failed is used again: a successful open has to replace ENOENT
    // with 0.
    ASSERT_TRUE(uisupport::FileOpenRead(file, dir.write("r.log", "r")));
    EXPECT_EQ(file.ioResult(), 0);
    // The file is open for reading only. Which error number the write leaves is not fixed here,
    // only that it is not 0.
    EXPECT_FALSE(uisupport::FileWriteStr(file, "x"));
    EXPECT_NE(file.ioResult(), 0);
    EXPECT_FALSE(file.seek(-1));
    EXPECT_NE(file.ioResult(), 0);
}

// A log that grows while it is read: the end of the file is not remembered.
TEST(UntypedFile, SeesLinesAppendedAfterTheEnd) {
    TempDir dir;
    const std::string path = dir.write("grow.log", "a\r\n");
    uisupport::UntypedFile reader, writer;
    ASSERT_TRUE(uisupport::FileOpenRead(reader, path));
    std::string line;
    uisupport::FileReadLine(line, reader);
    EXPECT_EQ(line, "a");
    EXPECT_TRUE(reader.eof());
    ASSERT_TRUE(uisupport::FileOpenAppend(writer, path));
    // The writer stays open, so the line has to reach the file without a close before the reader
    // asks eof() again.
    ASSERT_TRUE(uisupport::FileWriteLine(writer, "b"));
    EXPECT_FALSE(reader.eof());
    uisupport::FileReadLine(line, reader);
    EXPECT_EQ(line, "b");
    EXPECT_EQ(reader.position(), 6);
}

}  // namespace
