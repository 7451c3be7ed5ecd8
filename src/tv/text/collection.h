#pragma once
// TCollection: an owning, indexed list of items.
//
// Items live in a list of blocks (each up to kBlockMax pointers) with a Fenwick tree over the
// block sizes, so that inserting or removing anywhere moves at most one block's pointers and
// at(i) costs O(log blocks). Collections hold up to millions of log entries; a flat vector
// would shift the whole array for each insertion into the middle.
//
// Items are heap objects owned through std::unique_ptr: references and pointers to an item
// stay valid while it is in the collection, whatever else is inserted or removed. Iterators
// are invalidated by any insertion or removal.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace tv {

namespace detail {

// A bad index is a caller's bug; stop loudly in every build type.
[[noreturn]] inline void collectionIndexError(const char* what, size_t index, size_t count) {
    std::fprintf(stderr, "tv collection: %s index %zu out of range (count %zu)\n", what, index,
                 count);
    std::abort();
}

template <class T>
class BlockList {
  public:
    static constexpr size_t kBlockMax = 512;
    using Block = std::vector<std::unique_ptr<T>>;

    size_t size() const { return count_; }
    const std::vector<Block>& blocks() const { return blocks_; }

    // Block and offset of item i (i < size()).
    std::pair<size_t, size_t> locate(size_t i) const {
        size_t pos = 0;
        size_t rest = i;
        for (size_t step = topBit_; step != 0; step >>= 1) {
            if (pos + step <= blocks_.size() && tree_[pos + step] <= rest) {
                pos += step;
                rest -= tree_[pos];
            }
        }
        return {pos, rest};
    }

    // Number of items in the blocks before block b.
    size_t itemsBefore(size_t b) const {
        size_t sum = 0;
        for (size_t k = b; k != 0; k &= k - 1)
            sum += tree_[k];
        return sum;
    }

    T* get(size_t i) const {
        auto [b, off] = locate(i);
        return blocks_[b][off].get();
    }

    void insert(size_t i, std::unique_ptr<T> item) {
        if (i == count_) {
            // Appending fills the last block before starting a new one, so data
            // arriving in order packs densely.
            if (blocks_.empty() || blocks_.back().size() >= kBlockMax) {
                blocks_.emplace_back();
                blocks_.back().reserve(kBlockMax);
                blocks_.back().push_back(std::move(item));
                ++count_;
                rebuildTree();
                return;
            }
            blocks_.back().push_back(std::move(item));
            ++count_;
            addToTree(blocks_.size() - 1, 1);
            return;
        }
        auto [b, off] = locate(i);
        Block& block = blocks_[b];
        block.insert(block.begin() + static_cast<std::ptrdiff_t>(off), std::move(item));
        ++count_;
        if (block.size() > kBlockMax) {
            split(b);
        } else {
            addToTree(b, 1);
        }
    }

    // Puts the items behind the last one, in their order: full blocks and one tree for all.
    void append(std::vector<std::unique_ptr<T>> items) {
        auto item = items.begin();
        while (item != items.end()) {
            if (blocks_.empty() || blocks_.back().size() >= kBlockMax) {
                blocks_.emplace_back();
                blocks_.back().reserve(kBlockMax);
            }
            Block& block = blocks_.back();
            const auto take = std::min<std::ptrdiff_t>(
                items.end() - item, static_cast<std::ptrdiff_t>(kBlockMax - block.size()));
            block.insert(block.end(), std::make_move_iterator(item),
                         std::make_move_iterator(item + take));
            item += take;
            count_ += static_cast<size_t>(take);
        }
        rebuildTree();
    }

    std::unique_ptr<T> remove(size_t i) {
        auto [b, off] = locate(i);
        Block& block = blocks_[b];
        std::unique_ptr<T> item = std::move(block[off]);
        block.erase(block.begin() + static_cast<std::ptrdiff_t>(off));
        --count_;
        if (block.empty()) {
            blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
            rebuildTree();
        } else if (b + 1 < blocks_.size() &&
                   block.size() + blocks_[b + 1].size() <= kBlockMax / 2) {
            merge(b);
        } else if (b > 0 && block.size() + blocks_[b - 1].size() <= kBlockMax / 2) {
            merge(b - 1);
        } else {
            subtractOneFromTree(b);
        }
        return item;
    }

    void clear() {
        blocks_.clear();
        tree_.clear();
        topBit_ = 0;
        count_ = 0;
    }

    // First index whose item does not satisfy before(item); items must be partitioned
    // (all satisfying ones first). Looks at the last item of each block, then inside one.
    template <class Pred>
    size_t partitionPoint(Pred before) const {
        auto blockIt = std::partition_point(blocks_.begin(), blocks_.end(),
                                            [&](const Block& bl) { return before(*bl.back()); });
        if (blockIt == blocks_.end()) return count_;
        size_t b = static_cast<size_t>(blockIt - blocks_.begin());
        auto itemIt = std::partition_point(blockIt->begin(), blockIt->end(),
                                           [&](const std::unique_ptr<T>& p) { return before(*p); });
        return itemsBefore(b) + static_cast<size_t>(itemIt - blockIt->begin());
    }

  private:
    void split(size_t b) {
        Block& full = blocks_[b];
        size_t half = full.size() / 2;
        Block tail;
        tail.reserve(kBlockMax);
        tail.insert(tail.end(),
                    std::make_move_iterator(full.begin() + static_cast<std::ptrdiff_t>(half)),
                    std::make_move_iterator(full.end()));
        full.resize(half);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(tail));
        rebuildTree();
    }

    // Moves block b+1 into block b.
    void merge(size_t b) {
        Block& into = blocks_[b];
        Block& from = blocks_[b + 1];
        into.insert(into.end(), std::make_move_iterator(from.begin()),
                    std::make_move_iterator(from.end()));
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b + 1));
        rebuildTree();
    }

    void addToTree(size_t b, size_t delta) {
        for (size_t k = b + 1; k <= blocks_.size(); k += k & (~k + 1))
            tree_[k] += delta;
    }

    void subtractOneFromTree(size_t b) {
        for (size_t k = b + 1; k <= blocks_.size(); k += k & (~k + 1))
            --tree_[k];
    }

    void rebuildTree() {
        size_t n = blocks_.size();
        tree_.assign(n + 1, 0);
        for (size_t k = 1; k <= n; ++k) {
            tree_[k] += blocks_[k - 1].size();
            size_t parent = k + (k & (~k + 1));
            if (parent <= n) tree_[parent] += tree_[k];
        }
        topBit_ = 0;
        if (n != 0) {
            topBit_ = 1;
            while (topBit_ <= n / 2)
                topBit_ <<= 1;
        }
    }

    std::vector<Block> blocks_;
    std::vector<size_t> tree_;  // Fenwick tree over block sizes, 1-based
    size_t topBit_ = 0;         // highest power of two <= blocks_.size()
    size_t count_ = 0;
};

template <class T, bool Const>
class BlockIterator {
    using List = std::conditional_t<Const, const BlockList<std::remove_const_t<T>>,
                                    BlockList<std::remove_const_t<T>>>;

  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::remove_const_t<T>;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const value_type&, value_type&>;
    using pointer = std::conditional_t<Const, const value_type*, value_type*>;

    BlockIterator() = default;
    BlockIterator(List* list, size_t block) : list_(list), block_(block) {}
    // A mutable iterator converts to a const one.
    template <bool C = Const, class = std::enable_if_t<C>>
    BlockIterator(const BlockIterator<T, false>& other)
        : list_(other.list_), block_(other.block_), offset_(other.offset_) {}

    reference operator*() const { return *list_->blocks()[block_][offset_]; }
    pointer operator->() const { return list_->blocks()[block_][offset_].get(); }
    BlockIterator& operator++() {
        if (++offset_ == list_->blocks()[block_].size()) {
            ++block_;
            offset_ = 0;
        }
        return *this;
    }
    BlockIterator operator++(int) {
        BlockIterator old = *this;
        ++*this;
        return old;
    }
    friend bool operator==(const BlockIterator& a, const BlockIterator& b) {
        return a.block_ == b.block_ && a.offset_ == b.offset_;
    }

  private:
    template <class, bool>
    friend class BlockIterator;
    List* list_ = nullptr;
    size_t block_ = 0;
    size_t offset_ = 0;
};

}  // namespace detail

template <class T>
class TCollection {
  public:
    static constexpr size_t npos = static_cast<size_t>(-1);
    using iterator = detail::BlockIterator<T, false>;
    using const_iterator = detail::BlockIterator<T, true>;

    TCollection() = default;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;
    TCollection(TCollection&&) noexcept = default;
    TCollection& operator=(TCollection&&) noexcept = default;
    virtual ~TCollection() = default;

    size_t count() const { return items_.size(); }
    bool empty() const { return items_.size() == 0; }

    T& at(size_t index) {
        checkIndex("at", index, count());
        return *items_.get(index);
    }
    const T& at(size_t index) const {
        checkIndex("at", index, count());
        return *items_.get(index);
    }

    // Puts item at index (0..count()); later items move up by one. Takes ownership.
    void atInsert(size_t index, std::unique_ptr<T> item) {
        if (index > count()) detail::collectionIndexError("atInsert", index, count());
        checkItem(item.get());
        items_.insert(index, std::move(item));
    }

    // Puts the items behind the last one, in their order, as one atInsert(count(), ...) each
    // would, at a fraction of the cost. Takes ownership.
    void atInsertAll(std::vector<std::unique_ptr<T>> items) {
        for (const auto& item : items)
            checkItem(item.get());
        items_.append(std::move(items));
    }

    // Adds an item where the collection wants it (here: at the end) and returns its index.
    // A sorted collection keeps order and may refuse the item (then destroys it, returns npos).
    virtual size_t insert(std::unique_ptr<T> item) {
        checkItem(item.get());
        size_t index = count();
        items_.insert(index, std::move(item));
        return index;
    }

    // Takes the item out and hands its ownership to the caller.
    std::unique_ptr<T> atRemove(size_t index) {
        checkIndex("atRemove", index, count());
        return items_.remove(index);
    }
    // Takes the item out and destroys it.
    void atFree(size_t index) {
        checkIndex("atFree", index, count());
        items_.remove(index);
    }
    void freeAll() { items_.clear(); }

    // Index of the item at this address, or npos.
    virtual size_t indexOf(const T* item) const {
        size_t index = 0;
        for (const T& x : *this) {
            if (&x == item) return index;
            ++index;
        }
        return npos;
    }
    // Removes the item at this address; null when it is not in the collection.
    std::unique_ptr<T> remove(const T* item) {
        size_t index = indexOf(item);
        if (index == npos) return nullptr;
        return items_.remove(index);
    }
    // Destroys the item at this address; false when it is not in the collection.
    bool free(const T* item) { return remove(item) != nullptr; }

    template <class F>
    void forEach(F&& f) {
        for (T& x : *this)
            f(x);
    }
    template <class F>
    void forEach(F&& f) const {
        for (const T& x : *this)
            f(x);
    }
    template <class Pred>
    T* firstThat(Pred&& pred) {
        for (T& x : *this) {
            if (pred(x)) return &x;
        }
        return nullptr;
    }
    template <class Pred>
    const T* firstThat(Pred&& pred) const {
        for (const T& x : *this) {
            if (pred(x)) return &x;
        }
        return nullptr;
    }

    iterator begin() { return iterator(&items_, 0); }
    iterator end() { return iterator(&items_, items_.blocks().size()); }
    const_iterator begin() const { return const_iterator(&items_, 0); }
    const_iterator end() const { return const_iterator(&items_, items_.blocks().size()); }

  protected:
    static void checkIndex(const char* what, size_t index, size_t count) {
        if (index >= count) detail::collectionIndexError(what, index, count);
    }
    static void checkItem(const T* item) {
        if (item == nullptr) {
            std::fputs("tv collection: null item inserted\n", stderr);
            std::abort();
        }
    }
    // Storage for subclasses that search it (see TSortedCollection).
    const detail::BlockList<T>& items() const { return items_; }

  private:
    detail::BlockList<T> items_;
};

}  // namespace tv
