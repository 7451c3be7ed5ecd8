// Logs can hold anything: files built from the analysers' keywords, control bytes, NUL,
// 0xFF and stray CR or LF, read as the analysis reads them, must never crash the analysers
// or give an entry outside its limits or the file.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "logs/analysis.h"
#include "logs/logentrycollection.h"
#include "support/temp_dir.h"

namespace logs {
namespace {

using namespace std::string_literals;

constexpr platform::LocalDateTime kToday{.year = 2026, .month = 12, .day = 31};

// Pieces that make the analysers take every branch, and some noise.
const std::vector<std::string> kPieces = {"+ ",
                                          "~ ",
                                          "> ",
                                          "  ",
                                          "----------",
                                          "  Mon 21 Dec 26",
                                          "12:34:56",
                                          "21 Dec ",
                                          "21-Dec ",
                                          "Calling ",
                                          ", Cost: ",
                                          "Serial: ATA",
                                          "coming up",
                                          "(",
                                          ")",
                                          "(17 Jun 1997)",
                                          "Sysop ",
                                          "Serial: CONNECT ",
                                          " transmit successful",
                                          " Aka: ",
                                          " receive successful",
                                          "Exit with errorlevel ",
                                          " to BBS",
                                          "Hang up the line",
                                          "on-line at",
                                          "User off-line",
                                          ":",
                                          " ",
                                          "\xFF\x00\x01"s,
                                          "x"};

// What ends a line in the file: CR LF, and the lone or doubled CR and LF of broken logs.
const std::vector<std::string> kLineEnds = {"\r\n", "\r\n", "\r", "\n", "\n\r", "\r\r\n"};

// NUL, the other control bytes, DEL and 0xFF.
std::string randomControlByte(std::mt19937& random) {
    const uint32_t pick = random() % 34;
    const char byte = pick < 32 ? static_cast<char>(pick) : pick == 32 ? '\x7F' : '\xFF';
    return std::string(1, byte);
}

std::string randomLog(std::mt19937& random) {
    std::string log;
    for (int line = 0; line < 60; ++line) {
        // Up to twice as long as FileReadLine takes at once, so some arrive in parts.
        const size_t length = random() % 512;
        std::string text;
        while (text.size() < length)
            text +=
                random() % 4 == 0 ? randomControlByte(random) : kPieces[random() % kPieces.size()];
        text.resize(length);
        log += text + kLineEnds[random() % kLineEnds.size()];
    }
    return log;
}

void expectWithinLimits(const TLogEntry& e, int64_t fileSize) {
    EXPECT_LE(e.Name.size(), 35u);
    EXPECT_LE(e.Date.size(), 13u);
    EXPECT_LE(e.Time.size(), 8u);
    EXPECT_LE(0, e.StartPos);
    EXPECT_LE(e.StartPos, e.EndPos);
    EXPECT_LE(e.EndPos, fileSize);
    EXPECT_EQ(e.Node, 3);
    if (e.FileIndex == 6) {
        EXPECT_EQ(e.Kind, lkBBSCall);
    } else {
        EXPECT_EQ(e.FileIndex, 5);
        EXPECT_LE(e.Kind, lkMailOut);
    }
}

TEST(GarbageInput, AnalysersReadingGarbageFilesStayWithinTheirLimits) {
    TempDir dir;
    std::mt19937 random(20261222);
    std::set<unsigned char> fed;
    size_t entriesSeen = 0;
    for (int round = 0; round < 120; ++round) {
        const std::string log = randomLog(random);
        fed.insert(log.begin(), log.end());
        NodeLogNames names;
        names[2] = dir.write("NODE3.LOG", log);  // read as node 3's McMail and BBS log
        TLogEntryCollection entries;
        analyzeLogs(perNodeLogs(names, names), 3, kToday, entries, nullptr);

        const auto size = static_cast<int64_t>(log.size());
        const TLogEntry* previous = nullptr;
        for (const TLogEntry& e : entries) {
            expectWithinLimits(e, size);
            if (previous != nullptr) {
                EXPECT_LT(entries.Compare(previous, &e), 0);
            }
            previous = &e;
        }
        entriesSeen += entries.count();
        if (HasFailure()) FAIL() << "round " << round;
    }
    // The files really held every byte they are meant to test, and calls were found.
    for (int byte = 0; byte < 0x20; ++byte)
        EXPECT_EQ(fed.count(static_cast<unsigned char>(byte)), 1u) << byte;
    EXPECT_EQ(fed.count(0x7F), 1u);
    EXPECT_EQ(fed.count(0xFF), 1u);
    EXPECT_GT(entriesSeen, 0u);
}

}  // namespace
}  // namespace logs
