/*
 * Checks the order of log entries and the sorted collection built on it. The order is defined on
 * the texts of date and time and on the node; packed sort keys must give the same answer faster.
 * The collection keeps one of several equal entries, the first to come, and batches, sorted runs
 * and merged runs must each end up as single insertions in the same order would. Entries therefore
 * carry serial numbers as names, which show which of the equal ones stayed. Further tests cover
 * entries that outlive their threads and the text of a list row.
 */
#include "logs/logentry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "logs/analysis.h"
#include "logs/logentrycollection.h"

namespace {

using logs::TLogEntry;

// Makes an entry that can be compared at once. The key is brought up to date last, after date and
// time are set, since compareSortKeys reads the key and not the texts.
std::unique_ptr<TLogEntry> entry(const std::string& date, const std::string& time, int node,
                                 uint8_t kind = logs::lkMailIn, const char* name = "x") {
    auto e =
        std::make_unique<TLogEntry>(static_cast<uint8_t>(2 * node - 1), static_cast<uint8_t>(node));
    e->Date = date;
    e->Time = time;
    e->Kind = kind;
    e->Name = name;
    e->updateSortKey();
    return e;
}

// Compare needs no entries in the collection, so an empty one serves to show that it orders as
// compareEntries does.
int collectionCompare(const TLogEntry& a, const TLogEntry& b) {
    logs::TLogEntryCollection c;
    return c.Compare(&a, &b);
}

TEST(LogEntryOrder, FollowsYearMonthDayTimeNode) {
    struct Case {
        const char *dateA, *timeA;
        int nodeA;
        const char *dateB, *timeB;
        int nodeB;
        int expected;
    };
    // Years compare by their two digits, so 00 comes before 99 although 2000 is the later year.
    // Days compare as texts: "9" is behind "10" because the character 9 is greater than 1. A
    // question mark is greater than any digit, which puts undated entries last. An unreadable
    // month counts as 0 and comes before January.
    const Case cases[] = {
        {"17 Jun 97", "10:00:00", 1, "18 Jun 97", "09:00:00", 1, -1},
        {"30 May 97", "10:00:00", 1, "01 Jun 97", "10:00:00", 1, -1},
        {"17 Jun 97", "09:59:59", 2, "17 Jun 97", "10:00:00", 1, -1},
        {"17 Jun 97", "10:00:00", 1, "17 Jun 97", "10:00:00", 2, -1},
        {"17 Jun 97", "10:00:00", 3, "17 Jun 97", "10:00:00", 3, 0},
        {"01 Jan 00", "10:00:00", 1, "31 Dec 99", "10:00:00", 1, -1},  // by the year digits
        {"01 Mai 97", "10:00:00", 1, "01 May 97", "10:00:00", 1, 0},   // German months
        {"01 Okt 97", "10:00:00", 1, "01 Nov 97", "10:00:00", 1, -1},
        {"01 DEZ 97", "10:00:00", 1, "01 Dec 97", "10:00:00", 1, 0},
        {"31 Dec 99", "23:59:59", 9, "?? Xxx ??", "00:00:00", 1, -1},  // placeholder last
        {"xx ??", "00:00:00", 1, "?? Xxx ??", "00:00:00", 1, -1},      // day "" before "??"
        {"17 Jun  97", "10:00:00", 1, "17 Jun 97", "10:00:00", 1, 0},  // blanks trimmed
        {"9 Jun 97", "10:00:00", 1, "10 Jun 97", "10:00:00", 1, 1},    // days as texts
        {"17 Foo 97", "10:00:00", 1, "01 Jan 97", "10:00:00", 1, -1},  // month 0
        {"17 Jun 97", "10:00", 1, "17 Jun 97", "10:00:00", 1, -1},     // the shorter first
        {"97", "10:00:00", 1, "01 Jan 97", "10:00:00", 1, -1},
        {"", "", 1, "", "", 1, 0},
    };
    for (const Case& c : cases) {
        const auto a = entry(c.dateA, c.timeA, c.nodeA);
        const auto b = entry(c.dateB, c.timeB, c.nodeB);
        const std::string what =
            std::string(c.dateA) + " " + c.timeA + " vs " + c.dateB + " " + c.timeB;
        EXPECT_EQ(logs::compareEntries(a.get(), b.get()), c.expected) << what;
        // Swapping the two must turn the sign, and equal must stay equal; a sort would go wrong
        // with an order that fails this. The comparison returns exactly -1, 0 or 1.
        EXPECT_EQ(logs::compareEntries(b.get(), a.get()), -c.expected) << what;
        EXPECT_EQ(collectionCompare(*a, *b), c.expected) << what;
        EXPECT_EQ(collectionCompare(*b, *a), -c.expected) << what;
    }
}

// A missing entry is allowed on either side and comes before any real one; two missing ones are
// equal.
TEST(LogEntryOrder, NullSortsFirst) {
    const auto a = entry("01 Jan 00", "00:00:00", 1);
    EXPECT_EQ(logs::compareEntries(nullptr, a.get()), -1);
    EXPECT_EQ(logs::compareEntries(a.get(), nullptr), 1);
    EXPECT_EQ(logs::compareEntries(nullptr, nullptr), 0);
    logs::TLogEntryCollection c;
    EXPECT_EQ(c.Compare(nullptr, a.get()), -1);
    EXPECT_EQ(c.Compare(nullptr, nullptr), 0);
}

// The packed keys must give exactly the order of the texts, for any texts.
TEST(LogEntryOrder, PackedKeysAgreeWithTheTexts) {
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(5);
    const std::string pieces[] = {"",    " ",   "0",  "1",    "9",    "17", "?", "Jun", "jun",
                                  "Mai", "Dez", "XY", "\xff", "\x01", "  ", ":", "00",  "99"};
    // Joins up to five pieces and cuts the result to the length asked for, so dates and times come
    // out empty, broken or with odd bytes as well as nearly right.
    auto text = [&](size_t maxLen) {
        std::string s;
        const int parts = static_cast<int>(random() % 6);
        for (int i = 0; i < parts; ++i)
            s += pieces[random() % std::size(pieces)];
        return s.substr(0, maxLen);
    };
    std::vector<std::unique_ptr<TLogEntry>> entries;
    for (int i = 0; i < 400; ++i)
        entries.push_back(entry(text(13), text(8), 1 + static_cast<int>(random() % 10)));
    // All 400 times 400 pairs are compared, each in both directions and each entry with itself, so
    // equal keys are tested too.
    for (const auto& a : entries) {
        for (const auto& b : entries) {
            ASSERT_EQ(logs::compareSortKeys(a->sortKey(), b->sortKey()),
                      logs::compareEntries(a.get(), b.get()))
                << "'" << a->Date << "' '" << a->Time << "' vs '" << b->Date << "' '" << b->Time
                << "'";
        }
    }
}

// Kind and name do not count for equality: the BBS call is refused though both differ from the
// mail call. Another node is enough to let the third in.
TEST(LogEntryCollection, RefusesAnEqualEntryAndKeepsTheFirst) {
    logs::TLogEntryCollection c;
    EXPECT_TRUE(c.Insert(entry("17 Jun 97", "10:00:00", 1, logs::lkMailIn, "mail")).has_value());
    EXPECT_FALSE(c.Insert(entry("17 Jun 97", "10:00:00", 1, logs::lkBBSCall, "bbs")).has_value());
    EXPECT_TRUE(c.Insert(entry("17 Jun 97", "10:00:00", 2, logs::lkBBSCall, "other node")));
    ASSERT_EQ(c.count(), 2u);
    EXPECT_EQ(c.at(0).Name, "mail");
    EXPECT_EQ(c.at(1).Name, "other node");
}

// A batch, or a batch cut into runs sorted on their own and merged, gives the collection
// one-by-one insertion gives, down to which of equal entries stays, also into a collection
// that already holds entries.
TEST(LogEntryCollection, InsertAllAndInsertRunsEqualInsertingOneByOne) {
    std::mt19937 random(9);
    // Six dates, three minutes, four seconds and three nodes give 216 different keys, so among the
    // 300 entries added later some must be equal. The serial number as name tells them apart.
    auto randomEntry = [&](int serial) {
        static const char* const dates[] = {"17 Jun 97", "18 Jun 97", "01 Jan 00",
                                            "?? Xxx ??", "Xxx ??",    "01 Mai 98"};
        char time[16];
        std::snprintf(time, sizeof time, "10:%02u:%02u", static_cast<unsigned>(random() % 3),
                      static_cast<unsigned>(random() % 4));
        return entry(dates[random() % 6], time, 1 + static_cast<int>(random() % 3), logs::lkMailIn,
                     std::to_string(serial).c_str());
    };
    for (int round = 0; round < 20; ++round) {
        logs::TLogEntryCollection single, batch, merged;
        int serial = 0;
        const int already = static_cast<int>(random() % 30);
        for (int i = 0; i < already; ++i) {
            auto e = randomEntry(serial++);
            // The copies are made first, because the last insertion gives the entry itself away.
            batch.Insert(std::make_unique<TLogEntry>(*e));
            merged.Insert(std::make_unique<TLogEntry>(*e));
            single.Insert(std::move(e));
        }
        std::vector<std::unique_ptr<TLogEntry>> more;
        // The runs take the entries in their order, each the next stretch (some none).
        std::vector<std::vector<std::unique_ptr<TLogEntry>>> parts(1 + random() % 6);
        // One cut fewer than there are parts, each from 0 to 300. Equal cuts, or a cut at either
        // end, leave a part empty.
        std::vector<int> cuts;
        for (size_t p = 1; p < parts.size(); ++p)
            cuts.push_back(static_cast<int>(random() % 301));
        std::sort(cuts.begin(), cuts.end());
        for (int i = 0; i < 300; ++i) {
            auto e = randomEntry(serial++);
            more.push_back(std::make_unique<TLogEntry>(*e));
            // The number of cuts at or below i is the part's index. With cuts at 100, 100 and 250,
            // entry 99 goes to part 0, entry 100 to part 2 and entry 250 to part 3, while part 1
            // stays empty.
            const auto part = std::upper_bound(cuts.begin(), cuts.end(), i) - cuts.begin();
            parts[static_cast<size_t>(part)].push_back(std::make_unique<TLogEntry>(*e));
            single.Insert(std::move(e));
        }
        const size_t before = batch.count();
        const size_t kept = batch.insertAll(std::move(more));
        // The result counts the entries really taken in, not the size of the batch.
        EXPECT_EQ(kept, batch.count() - before);
        std::vector<logs::SortedRun> runs;
        // The runs must stay in the order of the parts, since of equal entries the one in the
        // earlier run is kept.
        for (auto& part : parts)
            runs.push_back(logs::TLogEntryCollection::sortRun(std::move(part)));
        EXPECT_EQ(merged.insertRuns(std::move(runs)), kept);
        ASSERT_EQ(single.count(), batch.count());
        ASSERT_EQ(single.count(), merged.count());
        for (size_t i = 0; i < single.count(); ++i) {
            ASSERT_EQ(single.at(i).Name, batch.at(i).Name) << i;
            ASSERT_EQ(single.at(i).Name, merged.at(i).Name) << i;
            // Strictly ascending neighbours show both the order and that no equal entries are
            // left.
            if (i > 0) {
                ASSERT_LT(logs::compareEntries(&single.at(i - 1), &single.at(i)), 0);
            }
        }
    }
}

// Merging two runs gives the run of both batches one after the other: of equal entries
// the first batch's stays; also when the second lies wholly behind the first.
TEST(LogEntryCollection, MergeRunsEqualsSortingBothBatchesInTheirOrder) {
    std::mt19937 random(4);
    static const char* const dates[] = {"17 Jun 97", "18 Jun 97", "01 Jan 00", "?? Xxx ??"};
    for (int round = 0; round < 30; ++round) {
        // In every third round both batches have one date, with minutes 0 to 2 in the first and 30
        // to 32 in the second, so the two runs do not overlap. In the other rounds they mix and
        // share keys.
        const bool behind = round % 3 == 0;  // every entry of the second batch is later
        std::vector<std::unique_ptr<TLogEntry>> first, second, both;
        int serial = 0;
        for (int batch = 0; batch < 2; ++batch) {
            const int count = static_cast<int>(random() % 40);
            for (int i = 0; i < count; ++i) {
                char time[16];
                const unsigned minute = behind ? 30u * static_cast<unsigned>(batch) : 0u;
                std::snprintf(time, sizeof time, "10:%02u:%02u",
                              minute + static_cast<unsigned>(random() % 3),
                              static_cast<unsigned>(random() % 4));
                auto e = entry(behind ? dates[0] : dates[random() % 4], time,
                               1 + static_cast<int>(random() % 2), logs::lkMailIn,
                               std::to_string(serial++).c_str());
                // The copy goes into the joint batch before the entry is moved, and in the same
                // order, which decides which equal entry the expected run keeps.
                both.push_back(std::make_unique<TLogEntry>(*e));
                (batch == 0 ? first : second).push_back(std::move(e));
            }
        }
        const logs::SortedRun merged = logs::TLogEntryCollection::mergeRuns(
            logs::TLogEntryCollection::sortRun(std::move(first)),
            logs::TLogEntryCollection::sortRun(std::move(second)));
        const logs::SortedRun expected = logs::TLogEntryCollection::sortRun(std::move(both));
        ASSERT_EQ(merged.size(), expected.size()) << round;
        for (size_t i = 0; i < merged.size(); ++i)
            ASSERT_EQ(merged[i].entry->Name, expected[i].entry->Name) << round << " " << i;
    }
}

// A batch of a few ascending stretches (as a log's calls come, with steps back), or of many:
// in order, of equal entries the first.
TEST(LogEntryCollection, SortRunKeepsTheFirstOfEqualEntriesHoweverFewTheStepsBack) {
    std::mt19937 random(21);
    for (int round = 0; round < 40; ++round) {
        // From 1 stretch in the first round to 40 in the last: from a batch that never steps back
        // to one with many steps.
        const int stretches = 1 + round % 40;
        std::vector<std::unique_ptr<TLogEntry>> batch, copies;
        int serial = 0;
        for (int s = 0; s < stretches; ++s) {
            // Each stretch starts again within the first 20 seconds, which is mostly a step back
            // from where the last one ended.
            unsigned second = static_cast<unsigned>(random() % 20);
            for (int i = static_cast<int>(random() % 30); i > 0; --i) {
                second += static_cast<unsigned>(random() % 3);  // equal ones too
                char time[16];
                // A stretch can reach 19 + 29 * 2 = 77 seconds, so the minute is worked out as
                // well: 77 gives 10:01:17.
                std::snprintf(time, sizeof time, "10:%02u:%02u", second / 60 % 60, second % 60);
                batch.push_back(
                    entry("17 Jun 97", time, 1, logs::lkMailIn, std::to_string(serial++).c_str()));
                copies.push_back(std::make_unique<TLogEntry>(*batch.back()));
            }
        }
        // The expected result is built from the texts, so it does not lean on the packed keys.
        const auto before = [](const auto& a, const auto& b) {
            return logs::compareEntries(a.get(), b.get()) < 0;
        };
        // A stable sort leaves equal entries in the order of the batch, and unique then keeps the
        // first of each group.
        std::stable_sort(copies.begin(), copies.end(), before);
        // In a sorted list a neighbour that is not greater must be equal, so "not before" will do
        // as the test for equality.
        copies.erase(std::unique(copies.begin(), copies.end(),
                                 [&](const auto& a, const auto& b) { return !before(a, b); }),
                     copies.end());
        const logs::SortedRun run = logs::TLogEntryCollection::sortRun(std::move(batch));
        ASSERT_EQ(run.size(), copies.size()) << round;
        for (size_t i = 0; i < run.size(); ++i)
            ASSERT_EQ(run[i].entry->Name, copies[i]->Name) << round << " " << i;
    }
}

// Runs large enough to be merged in several parts, side by side: all their entries in order,
// of equal entries the one of the earliest run.
TEST(LogEntryCollection, InsertRunsInPartsSideBySideKeepsTheFirstOfEqualEntries) {
    std::mt19937 random(12);
    static const char* const dates[] = {"17 Jun 97", "18 Jun 97", "01 Jan 00", "?? Xxx ??"};
    std::vector<logs::SortedRun> runs;
    std::vector<std::unique_ptr<TLogEntry>> all;  // copies, run after run
    int serial = 0;
    for (int run = 0; run < 5; ++run) {
        std::vector<std::unique_ptr<TLogEntry>> batch;
        // Five runs of 40000 make 200000 entries.
        for (int i = 0; i < 40000; ++i) {
            char time[16];
            std::snprintf(time, sizeof time, "%02u:%02u:%02u", static_cast<unsigned>(random() % 24),
                          static_cast<unsigned>(random() % 60),
                          static_cast<unsigned>(random() % 60));
            batch.push_back(entry(dates[random() % 4], time, 1 + static_cast<int>(random() % 3),
                                  logs::lkMailIn, std::to_string(serial++).c_str()));
            all.push_back(std::make_unique<TLogEntry>(*batch.back()));
        }
        runs.push_back(logs::TLogEntryCollection::sortRun(std::move(batch)));
    }
    // By the packed keys, which agree with the texts (above) and sort far faster.
    const auto before = [](const auto& a, const auto& b) {
        return logs::compareSortKeys(a->sortKey(), b->sortKey()) < 0;
    };
    // Stable again: the copies were added run after run, so the first of equal ones is from the
    // earliest run.
    std::stable_sort(all.begin(), all.end(), before);
    all.erase(std::unique(all.begin(), all.end(),
                          [&](const auto& a, const auto& b) { return !before(a, b); }),
              all.end());
    // Checks the test's own data: without equal entries it would say nothing about which of them
    // stays.
    ASSERT_LT(all.size(), 200000u);  // there are equal entries

    logs::TLogEntryCollection merged;
    // The caller lends insertRuns the way to carry out its parts: it is given their count and a
    // function to call with a part's number.
    const size_t kept = merged.insertRuns(
        std::move(runs), [](size_t count, const std::function<void(size_t)>& part) {
            logs::runSideBySide(count, part, 4);
        });
    EXPECT_EQ(kept, all.size());
    ASSERT_EQ(merged.count(), all.size());
    size_t i = 0;
    for (const TLogEntry& e : merged) {
        ASSERT_EQ(e.Name, all[i]->Name) << i;
        ++i;
    }
}

// Entries made on threads that have ended stay whole, and are freed from another thread
// in any order (the sanitizers see any use after a free, and any slab left behind).
TEST(LogEntryStorage, EntriesOutliveTheThreadsThatMadeThem) {
    constexpr int kThreads = 4;
    constexpr int kEach = 20000;  // more than a thread's first slab holds
    // Sized before the threads start, so the outer vector never moves and each thread adds only to
    // its own inner one. That is why no lock is needed.
    std::vector<std::vector<std::unique_ptr<TLogEntry>>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&made, t] {
            for (int i = 0; i < kEach; ++i)
                made[static_cast<size_t>(t)].push_back(entry(
                    "17 Jun 97", "10:00:00", t + 1, logs::lkMailIn, std::to_string(i).c_str()));
        });
    }
    // After the joins the threads that made the entries are gone, which is the state to be tested,
    // and their vectors can be read.
    for (std::thread& t : threads)
        t.join();
    std::vector<std::unique_ptr<TLogEntry>> all;
    for (auto& batch : made)
        for (auto& e : batch)
            all.push_back(std::move(e));
    std::shuffle(all.begin(), all.end(), std::mt19937(3));
    // Each name was made from a number, so turning it into a number and back must give the same
    // text.
    for (const auto& e : all)
        ASSERT_EQ(e->Name, std::to_string(std::stoi(e->Name.str())));
    // Moving out the second half leaves empty pointers behind in all; the resize below drops them.
    std::vector<std::unique_ptr<TLogEntry>> half(
        std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2)),
        std::make_move_iterator(all.end()));
    all.resize(all.size() / 2);
    // Frees 40000 entries on a thread that made none of them, and waits for it. The other half is
    // read afterwards to show that it was not touched.
    std::thread([&half] { half.clear(); }).join();
    for (const auto& e : all)
        ASSERT_GE(e->Node, 1);
    all.clear();
}

TEST(LogListLine, KindTagNodeDateTimeNameSeparatedBy0xB3) {
    struct Case {
        uint8_t kind;
        int node;
        const char* line;
    };
    // Tags are filled up to three characters to keep the columns in line, and the node is not.
    // Kind 7 is none of the known ones and is shown like the unknown kind. The literals are split
    // after the bar where a digit follows, since the hex escape would swallow it.
    const Case cases[] = {
        {logs::lkMailIn, 3,
         "In \xB3"
         "3\xB3"
         "17 Jun 97\xB3"
         "10:00:20\xB3Hans"},
        {logs::lkMailOut, 1,
         "Out\xB3"
         "1\xB3"
         "17 Jun 97\xB3"
         "10:00:20\xB3Hans"},
        {logs::lkBBSCall, 10,
         "BBS\xB3"
         "10\xB3"
         "17 Jun 97\xB3"
         "10:00:20\xB3Hans"},
        {logs::lkUnknown, 2,
         "?  \xB3"
         "2\xB3"
         "17 Jun 97\xB3"
         "10:00:20\xB3Hans"},
        {7, 2,
         "?  \xB3"
         "2\xB3"
         "17 Jun 97\xB3"
         "10:00:20\xB3Hans"},
    };
    for (const Case& c : cases) {
        const auto e = entry("17 Jun 97", "10:00:20", c.node, c.kind, "Hans");
        EXPECT_EQ(logs::logListLine(*e), c.line);
    }
    EXPECT_EQ(logs::kindWindowTag(logs::lkMailIn), "[MailIn]");
    EXPECT_EQ(logs::kindWindowTag(logs::lkMailOut), "[MailOut]");
    EXPECT_EQ(logs::kindWindowTag(logs::lkBBSCall), "[BBSCall]");
    // A kind without a tag of its own gets question marks here too.
    EXPECT_EQ(logs::kindWindowTag(9), "[???]");
}

}  // namespace
