#pragma once
// TSortedCollection: a collection kept in the order of its items' keys.
//
// A subclass says what an item's key is (KeyOf) and how two keys compare (Compare). KeyOf is
// called for every comparison, so make Key cheap to build: a few string_views into the item,
// or numbers, rather than copied strings.

#include <cstddef>
#include <memory>
#include <optional>

#include "tv/text/collection.h"

namespace tv {

template <class T, class Key>
class TSortedCollection : public TCollection<T> {
  public:
    using TCollection<T>::npos;

    explicit TSortedCollection(bool duplicates = false) : Duplicates(duplicates) {}

    // Negative when a sorts before b, zero when equal, positive after.
    virtual int Compare(const Key& a, const Key& b) const = 0;
    virtual Key KeyOf(const T& item) const = 0;

    // Binary search. Found: true and the index of the first item equal to key.
    // Not found: false and the index where an item with this key belongs.
    bool Search(const Key& key, size_t& index) const {
        index = this->items().partitionPoint(
            [&](const T& item) { return Compare(KeyOf(item), key) < 0; });
        return index < this->count() && Compare(KeyOf(this->at(index)), key) == 0;
    }

    // Inserts in key order and returns the index. With Duplicates the new item goes in
    // front of the equal items already present; without, an item whose key is already
    // present is refused: it is destroyed and the result is empty.
    std::optional<size_t> Insert(std::unique_ptr<T> item) {
        size_t index = insert(std::move(item));
        if (index == npos) return std::nullopt;
        return index;
    }

    // The same as Insert, through the plain collection's interface (npos when refused).
    size_t insert(std::unique_ptr<T> item) override {
        this->checkItem(item.get());
        size_t index = 0;
        if (Search(KeyOf(*item), index) && !Duplicates) return npos;
        this->atInsert(index, std::move(item));
        return index;
    }

    // Looks only among the items with the same key, so an item whose key changed since it
    // was inserted is not found.
    size_t indexOf(const T* item) const override {
        if (item == nullptr) return npos;
        const Key key = KeyOf(*item);
        size_t index = 0;
        if (!Search(key, index)) return npos;
        for (; index < this->count(); ++index) {
            const T& x = this->at(index);
            if (&x == item) return index;
            if (Compare(KeyOf(x), key) != 0) break;
        }
        return npos;
    }

    // May items with equal keys both be kept?
    bool Duplicates = false;
};

}  // namespace tv
