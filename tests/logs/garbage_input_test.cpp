// Logs can hold anything: random lines built from the analysers' keywords, cut at
// random places, must never crash them or give an entry outside its limits.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "logs/mcmanalyzer.h"
#include "logs/raanalyzer.h"

namespace logs {
namespace {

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
                                          "\xFF\x00\x01",
                                          "x"};

std::string randomLine(std::mt19937& random) {
    std::string line;
    const int pieces = static_cast<int>(random() % 8);
    for (int i = 0; i < pieces; ++i)
        line += kPieces[random() % kPieces.size()];
    // Cut anywhere, as a line of at most 255 bytes may end.
    if (!line.empty()) line.resize(std::min<size_t>(line.size(), random() % 256));
    return line;
}

void expectWithinLimits(const TLogEntry& e, int node, int64_t end) {
    EXPECT_LE(e.Name.size(), 35u);
    EXPECT_LE(e.Date.size(), 13u);
    EXPECT_LE(e.Time.size(), 8u);
    EXPECT_LE(0, e.StartPos);
    EXPECT_LE(e.StartPos, e.EndPos);
    EXPECT_LE(e.EndPos, end);
    EXPECT_LE(e.Kind, lkBBSCall);
    EXPECT_EQ(e.Node, node);
}

TEST(GarbageInput, AnalysersStayWithinTheirLimits) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::unique_ptr<TLogEntry>> mcmEntries, raEntries;
        McmAnalyzer mcm(3, kToday,
                        [&](std::unique_ptr<TLogEntry> e) { mcmEntries.push_back(std::move(e)); });
        RaAnalyzer ra(3, kToday,
                      [&](std::unique_ptr<TLogEntry> e) { raEntries.push_back(std::move(e)); });
        int64_t offset = 0;
        for (int i = 0; i < 60; ++i) {
            const std::string line = randomLine(random);
            const int64_t bytes = static_cast<int64_t>(line.size()) + 2;
            mcm.feed(line, bytes);
            ra.feed(line, bytes);
            offset += bytes;
        }
        mcm.finish(offset);
        ra.finish(offset);
        for (const auto& e : mcmEntries)
            expectWithinLimits(*e, 3, offset);
        for (const auto& e : raEntries) {
            expectWithinLimits(*e, 3, offset);
            EXPECT_EQ(e->Kind, lkBBSCall);
        }
        if (HasFailure()) FAIL() << "round " << round;
    }
}

}  // namespace
}  // namespace logs
