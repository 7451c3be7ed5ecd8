/*
 * Checks the owning collections by applying the same edits to a plain vector and comparing the
 * two, by index and by iterator. Items count themselves in a counter held by the test, which shows
 * both leaks and early destruction. Random edits use fixed seeds, so a failure repeats. Sorted
 * collections are compared with a stable sort that puts the later of two equal keys first, and the
 * string collection with a list written out in byte order. Each counter is declared before the
 * collection that uses it, because items still write to it while the collection is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tv/text/collection.h"
#include "tv/text/sortedcollection.h"
#include "tv/text/stringcollection.h"

namespace {

// An item that counts how many of its kind are alive, so tests see what was destroyed.
struct Item {
    // In the body, live is the int reference passed in and hides the member pointer of the same
    // name, so this increments the test's counter. The destructor has no such parameter and has to
    // dereference the pointer.
    Item(int key, int seq, int& live) : key(key), seq(seq), live(&live) { ++live; }
    ~Item() { --*live; }
    // Without copies, each constructor call matches one destructor call and an item's address
    // identifies it, which the indexOf and remove tests rely on.
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;
    int key;
    int seq;  // order of insertion
    int* live;
};

// Sorts items by their int key. The inherited constructors let a test pass true to accept equal
// keys.
class ItemCollection : public tv::TSortedCollection<Item, int> {
  public:
    using TSortedCollection::TSortedCollection;
    // Compares instead of subtracting, since a - b can overflow for keys of opposite sign.
    int Compare(const int& a, const int& b) const override { return a < b ? -1 : (a > b ? 1 : 0); }
    int KeyOf(const Item& item) const override { return item.key; }
};

using Pair = std::pair<int, int>;  // key, seq

// Reads through count() and at(), while iterated() below walks the iterators. Comparing both with
// the same model shows that index lookup and traversal agree.
template <class C>
std::vector<Pair> contents(const C& c) {
    std::vector<Pair> out;
    for (size_t i = 0; i < c.count(); ++i)
        out.emplace_back(c.at(i).key, c.at(i).seq);
    return out;
}

template <class C>
std::vector<Pair> iterated(const C& c) {
    std::vector<Pair> out;
    for (const Item& x : c)
        out.emplace_back(x.key, x.seq);
    return out;
}

// Expected order of a sorted collection with duplicates: by key, and among equal keys the
// later insertion first. Stable-sorting the reversed insertion sequence gives exactly that.
std::vector<Pair> expectedOrder(std::vector<Pair> inserted) {
    // For example (1,0), (0,1), (1,2) reverses to (1,2), (0,1), (1,0) and sorts to (0,1), (1,2),
    // (1,0): of the two items with key 1, the later one leads.
    std::reverse(inserted.begin(), inserted.end());
    std::stable_sort(inserted.begin(), inserted.end(),
                     [](const Pair& a, const Pair& b) { return a.first < b.first; });
    return inserted;
}

TEST(TCollectionTest, PositionalEditsFollowAVectorModel) {
    int live = 0;
    {
        tv::TCollection<Item> c;
        std::vector<Pair> model;
        std::mt19937 rng(7);
        int seq = 0;
        // Mostly insertions so the collection grows over many blocks, with removals mixed in.
        for (int step = 0; step < 20000; ++step) {
            // Values 0 to 5 insert anywhere, 6 appends, 7 and 8 destroy an item, and 9 takes one
            // out. That is about seven insertions to three removals, so the collection keeps
            // growing.
            int op = static_cast<int>(rng() % 10);
            if (step % 2000 == 0) {
                // A batch behind the last item, filling the last block and more.
                std::vector<std::unique_ptr<Item>> batch;
                // The size is drawn once, from 0 to 1099, so an empty batch is possible too. The
                // first batch comes at step 0, into an empty collection.
                for (size_t n = rng() % 1100; n > 0; --n) {
                    batch.push_back(std::make_unique<Item>(seq, seq, live));
                    model.emplace_back(seq, seq);
                    ++seq;
                }
                c.atInsertAll(std::move(batch));
                ASSERT_EQ(c.count(), model.size());
                continue;
            }
            // An empty model forces an insertion whatever op says; the removal branches below
            // would otherwise take a remainder by zero.
            if (model.empty() || op < 6) {
                // The + 1 makes the position behind the last item a possible choice, which is a
                // valid place to insert.
                size_t at = rng() % (model.size() + 1);
                c.atInsert(at, std::make_unique<Item>(seq, seq, live));
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), {seq, seq});
                ++seq;
            } else if (op < 7) {
                // insert returns the index of the new item. The model has not grown yet, so its
                // size is that index.
                EXPECT_EQ(c.insert(std::make_unique<Item>(seq, seq, live)), model.size());
                model.emplace_back(seq, seq);
                ++seq;
            } else if (op < 9) {
                size_t at = rng() % model.size();
                c.atFree(at);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            } else {
                size_t at = rng() % model.size();
                // The removed item lives in out until this branch ends, so it is already destroyed
                // when live is compared below.
                std::unique_ptr<Item> out = c.atRemove(at);
                ASSERT_NE(out, nullptr);
                EXPECT_EQ(out->seq, model[at].second);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            }
            ASSERT_EQ(c.count(), model.size());
            ASSERT_EQ(live, static_cast<int>(model.size()));
        }
        EXPECT_GT(c.count(), 4000u);  // several blocks
        EXPECT_EQ(contents(c), model);
        EXPECT_EQ(iterated(c), model);

        // Shrinking to a few items, front and back, keeps everything reachable.
        while (c.count() > 3) {
            // Each removal flips the parity of the count, so the removals alternate between the
            // front and the back.
            size_t at = (c.count() % 2 == 0) ? 0 : c.count() - 1;
            c.atFree(at);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        }
        EXPECT_EQ(contents(c), model);
        EXPECT_EQ(live, 3);
    }
    EXPECT_EQ(live, 0);  // the collection destroyed what it still owned
}

TEST(TCollectionTest, AtRemoveHandsOverOwnershipAndFreeAllDestroys) {
    int live = 0;
    tv::TCollection<Item> c;
    for (int i = 0; i < 1000; ++i)
        c.insert(std::make_unique<Item>(i, i, live));
    // The address is noted before the removal to show that the same object is handed over, not a
    // copy.
    Item* addressOf500 = &c.at(500);
    std::unique_ptr<Item> taken = c.atRemove(500);
    EXPECT_EQ(taken.get(), addressOf500);
    EXPECT_EQ(c.at(500).seq, 501);
    c.freeAll();
    EXPECT_EQ(c.count(), 0u);
    EXPECT_EQ(live, 1);  // only the removed item survives
    EXPECT_EQ(taken->seq, 500);
    c.atInsert(0, std::move(taken));
    EXPECT_EQ(c.at(0).seq, 500);
}

TEST(TCollectionTest, ReferencesSurviveGrowthAndIndexOfFindsItems) {
    int live = 0;
    tv::TCollection<Item> c;
    c.insert(std::make_unique<Item>(0, 0, live));
    Item* first = &c.at(0);
    // Each insertion at the front pushes the earlier items back by one, so item i ends at index
    // 2999 - i and the first one at 2999. The pointer taken before the loop must still be valid
    // after all these moves.
    for (int i = 1; i < 3000; ++i)
        c.atInsert(0, std::make_unique<Item>(i, i, live));
    EXPECT_EQ(first->seq, 0);
    EXPECT_EQ(c.indexOf(first), 2999u);
    EXPECT_EQ(c.indexOf(&c.at(1234)), 1234u);
    // It has the same key and seq as the first item, so indexOf and remove can tell them apart
    // only by address.
    Item stranger(0, 0, live);
    EXPECT_EQ(c.indexOf(&stranger), tv::TCollection<Item>::npos);
    EXPECT_EQ(c.remove(&stranger), nullptr);
    EXPECT_TRUE(c.free(first));
    EXPECT_EQ(c.count(), 2999u);
    // The freed item was the last one, so the other indexes stand: seq 7 is at 2999 - 7 = 2992.
    EXPECT_EQ(c.firstThat([](const Item& x) { return x.seq == 7; }), &c.at(2992));
    EXPECT_EQ(c.firstThat([](const Item& x) { return x.seq < 0; }), nullptr);
    long sum = 0;
    c.forEach([&](const Item& x) { sum += x.seq; });
    // The freed item had seq 0, so the sum is still that of 1 to 2999.
    EXPECT_EQ(sum, 2999L * 3000 / 2);
}

// Each death statement runs in a child process, so the collection here keeps its one item
// throughout. Index 1 is therefore out of range for at, while atInsert would accept it as the end
// and needs 2 to fail.
TEST(TCollectionDeathTest, BadIndexStops) {
    int live = 0;
    tv::TCollection<Item> c;
    c.insert(std::make_unique<Item>(1, 1, live));
    EXPECT_DEATH(c.at(1), "out of range");
    EXPECT_DEATH(c.atFree(5), "out of range");
    EXPECT_DEATH(c.atInsert(2, std::make_unique<Item>(2, 2, live)), "out of range");
    EXPECT_DEATH(c.insert(nullptr), "null item");
}

struct SortedCase {
    int items;
    int keyRange;  // small ranges give long runs of equal keys across blocks
};

class SortedInsertTest : public ::testing::TestWithParam<SortedCase> {};

TEST_P(SortedInsertTest, KeepsOrderAndPutsLaterEqualItemsInFront) {
    const SortedCase tc = GetParam();
    int live = 0;
    ItemCollection c(true);
    std::vector<Pair> inserted;
    std::vector<int> keysSoFar;  // sorted
    std::mt19937 rng(static_cast<unsigned>(tc.items * 31 + tc.keyRange));
    for (int seq = 0; seq < tc.items; ++seq) {
        int key = static_cast<int>(rng() % static_cast<unsigned>(tc.keyRange));
        auto index = c.Insert(std::make_unique<Item>(key, seq, live));
        // lower_bound finds the first key not less than the new one, which is where an item must
        // go to stand before its equals. With keys 1, 2, 2, 5, a new 2 belongs at index 1. With a
        // key range of 1, every item goes to index 0.
        auto pos = std::lower_bound(keysSoFar.begin(), keysSoFar.end(), key);
        ASSERT_TRUE(index.has_value());
        ASSERT_EQ(*index, static_cast<size_t>(pos - keysSoFar.begin())) << "seq " << seq;
        keysSoFar.insert(pos, key);
        inserted.emplace_back(key, seq);
    }
    std::vector<Pair> expected = expectedOrder(inserted);
    EXPECT_EQ(contents(c), expected);
    EXPECT_EQ(iterated(c), expected);
    EXPECT_EQ(live, tc.items);
}

INSTANTIATE_TEST_SUITE_P(Mixes, SortedInsertTest,
                         ::testing::Values(SortedCase{5000, 1000000}, SortedCase{5000, 50},
                                           SortedCase{3000, 2}, SortedCase{3000, 1}));

TEST(TSortedCollectionTest, RefusesEqualKeysWithoutDuplicates) {
    int live = 0;
    ItemCollection c;  // Duplicates off by default
    EXPECT_FALSE(c.Duplicates);
    std::mt19937 rng(3);
    std::vector<int> distinct;
    for (int seq = 0; seq < 6000; ++seq) {
        int key = static_cast<int>(rng() % 2000);
        // Asked before the insertion: only the first item of a key may be accepted. The vector is
        // unsorted until the loop ends, hence the linear search.
        bool fresh = std::find(distinct.begin(), distinct.end(), key) == distinct.end();
        auto index = c.Insert(std::make_unique<Item>(key, seq, live));
        ASSERT_EQ(index.has_value(), fresh) << "key " << key;
        if (fresh) distinct.push_back(key);
        ASSERT_EQ(live, static_cast<int>(c.count()));  // a refused item is destroyed
    }
    std::sort(distinct.begin(), distinct.end());
    ASSERT_EQ(c.count(), distinct.size());
    for (size_t i = 0; i < distinct.size(); ++i)
        EXPECT_EQ(c.at(i).key, distinct[i]);
    // The kept item of each key is the first one inserted.
    size_t index = 0;
    ASSERT_TRUE(c.Search(distinct[0], index));
    // On a sorted collection insert also refuses an equal key, but reports it as npos where Insert
    // gives an empty optional. The seq of -1 marks the refused item, so the next line would notice
    // if it had replaced the kept one.
    EXPECT_EQ(c.insert(std::make_unique<Item>(distinct[0], -1, live)), ItemCollection::npos);
    EXPECT_NE(c.at(index).seq, -1);
}

TEST(TSortedCollectionTest, SearchGivesFirstEqualOrInsertionIndex) {
    int live = 0;
    ItemCollection c(true);
    // Keys 10, 20 x1500 (a run over several blocks), 30, 40.
    int seq = 0;
    for (int key : {40, 10, 30})
        c.Insert(std::make_unique<Item>(key, seq++, live));
    for (int i = 0; i < 1500; ++i)
        c.Insert(std::make_unique<Item>(20, seq++, live));

    // The index is that of the first equal item when found, otherwise the place where the key
    // would go. Key 25 follows the one 10 and the 1500 items of key 20, so it gives 1501.
    struct Case {
        int key;
        bool found;
        size_t index;
    };
    const Case cases[] = {
        {5, false, 0},    {10, true, 0},     {15, false, 1},   {20, true, 1},     {25, false, 1501},
        {30, true, 1501}, {35, false, 1502}, {40, true, 1502}, {99, false, 1503},
    };
    for (const Case& tc : cases) {
        // A start value that no case expects, so a Search that leaves index untouched fails even
        // when the key is missing.
        size_t index = 12345;
        EXPECT_EQ(c.Search(tc.key, index), tc.found) << tc.key;
        EXPECT_EQ(index, tc.index) << tc.key;
    }
    ItemCollection empty;
    size_t index = 7;
    EXPECT_FALSE(empty.Search(1, index));
    EXPECT_EQ(index, 0u);
}

TEST(TSortedCollectionTest, IndexOfAndRemovalAmongDuplicates) {
    int live = 0;
    ItemCollection c(true);
    for (int seq = 0; seq < 2000; ++seq)
        c.Insert(std::make_unique<Item>(seq % 3, seq, live));
    // Key 1 occupies indexes 667..1333; the earliest inserted one is last of the run.
    Item* earliestOne = &c.at(1333);
    ASSERT_EQ(earliestOne->seq, 1);
    EXPECT_EQ(c.indexOf(earliestOne), 1333u);
    Item sameKeyStranger(1, 0, live);
    EXPECT_EQ(c.indexOf(&sameKeyStranger), ItemCollection::npos);
    std::unique_ptr<Item> out = c.remove(earliestOne);
    EXPECT_EQ(out.get(), earliestOne);
    EXPECT_EQ(c.count(), 1999u);
    // The run of key 1 lost its last item, so the first item of key 2 moved down from 1334 to
    // 1333.
    EXPECT_EQ(c.at(1333).key, 2);
    // Positional removal keeps the rest sorted.
    c.atFree(0);
    c.atFree(c.count() - 1);
    for (size_t i = 1; i < c.count(); ++i)
        ASSERT_LE(c.at(i - 1).key, c.at(i).key);
}

TEST(TSortedCollectionTest, LargeCollectionIsConsistentAtBlockBoundaries) {
    int live = 0;
    // The key functions take the generator even where they ignore it, so one function pointer type
    // serves all inputs. Dividing seq by 3 gives runs of three equal keys; in the descending input
    // every new item belongs at index 0.
    struct Input {
        const char* name;
        int n;
        int (*key)(int seq, std::mt19937& rng);
    };
    const Input inputs[] = {
        {"random", 200000, [](int, std::mt19937& rng) { return static_cast<int>(rng() % 50000); }},
        {"ascending", 50000, [](int seq, std::mt19937&) { return seq / 3; }},
        {"descending", 50000, [](int seq, std::mt19937&) { return -(seq / 3); }},
    };
    for (const Input& in : inputs) {
        SCOPED_TRACE(in.name);
        const int n = in.n;
        ItemCollection c(true);
        std::vector<Pair> inserted;
        inserted.reserve(n);
        std::mt19937 rng(11);
        for (int seq = 0; seq < n; ++seq) {
            int key = in.key(seq, rng);
            c.Insert(std::make_unique<Item>(key, seq, live));
            inserted.emplace_back(key, seq);
        }
        ASSERT_EQ(c.count(), static_cast<size_t>(n));
        std::vector<Pair> expected = expectedOrder(inserted);
        // Every index near a multiple of the block sizes a split can produce.
        for (size_t base = 0; base < c.count(); base += 256) {
            // Checks the index before, at and after each multiple of 256. Base 0 has to start at
            // 0, because base - 1 would wrap around to a huge unsigned value.
            for (size_t i = (base == 0 ? 0 : base - 1); i <= base + 1 && i < c.count(); ++i) {
                ASSERT_EQ(c.at(i).seq, expected[i].second) << "index " << i;
            }
        }
        ASSERT_EQ(c.at(c.count() - 1).seq, expected.back().second);
        ASSERT_EQ(iterated(c), expected);
        // Search agrees with the model for each distinct key.
        for (size_t i = 0; i < expected.size(); i += 997) {
            int key = expected[i].first;
            // The comparison looks at the keys alone, so the -1 in the pair has no effect and the
            // result is the first item of the run.
            size_t first = static_cast<size_t>(
                std::lower_bound(expected.begin(), expected.end(), Pair{key, -1},
                                 [](const Pair& a, const Pair& b) { return a.first < b.first; }) -
                expected.begin());
            size_t index = 0;
            ASSERT_TRUE(c.Search(key, index));
            ASSERT_EQ(index, first);
        }
        // Removing a long run at one position empties and merges the blocks it spans.
        for (int k = 0; k < 20000; ++k) {
            // The items behind move down after each call, so the same index removes the original
            // items 500 to 20499. The model below leaves out exactly that range.
            c.atFree(500);
        }
        std::vector<Pair> model(expected.begin(), expected.begin() + 500);
        model.insert(model.end(), expected.begin() + 20500, expected.end());
        ASSERT_EQ(iterated(c), model);
        ASSERT_EQ(c.at(499).seq, model[499].second);
        ASSERT_EQ(c.at(500).seq, model[500].second);
    }
    // Each collection ends with its pass of the loop, so the one counter must be back at zero
    // after all three inputs.
    EXPECT_EQ(live, 0);
}

TEST(TStringCollectionTest, SortsBytewiseAndKeepsOneOfEach) {
    tv::TStringCollection c;
    // Bytes from 0x80 up must sort behind the ASCII letters, which fails if they are compared as
    // signed char. The words also cover the empty string, a prefix of another word and two
    // repeats.
    const std::string words[] = {"beta", "Alpha", "alpha", "\x80xtra", "",
                                 "beta", "alph",  "Alpha", "\xff",     "zed"};
    int refused = 0;
    for (const std::string& w : words) {
        if (!c.Insert(w)) ++refused;
    }
    EXPECT_EQ(refused, 2);
    std::vector<std::string> got(c.begin(), c.end());
    const std::vector<std::string> want = {"",     "Alpha", "alph",     "alpha",
                                           "beta", "zed",   "\x80xtra", "\xff"};
    EXPECT_EQ(got, want);
    size_t index = 0;
    EXPECT_TRUE(c.Search("beta", index));
    EXPECT_EQ(index, 4u);
    // "b" is missing but would go right before "beta", so it gives the same index 4 as the hit
    // above; only the return value tells them apart. "\x90" falls between the last two strings, at
    // 7.
    EXPECT_FALSE(c.Search("b", index));
    EXPECT_EQ(index, 4u);
    EXPECT_FALSE(c.Search("\x90", index));
    EXPECT_EQ(index, 7u);
}

}  // namespace
