#pragma once
// Storage for log entries. The analysis makes millions of them on its worker threads, and
// one malloc each made the threads queue for the address space: glibc grows a thread's
// heap one page at a time. Entries are instead taken one after the other from slabs, those
// of the log being read (see UseSlabs) or else the thread's own; a slab goes back to the
// system when the last entry in it is freed, from whatever thread. Entries made together
// lie together, as they are read later.

#include <cstddef>

namespace logs::entryslabs {

// The alignment of what allocate gives.
inline constexpr size_t kAlignment = 8;

// Room for one object of size bytes (a few hundred at most).
void* allocate(size_t size);
// Gives back what allocate(size) gave.
void release(void* object, size_t size) noexcept;

// Slabs filled one after the other, by one thread at a time. The first is small, the next
// ones fill a huge page each: a million entries in pages of 4 KB cost more in page faults,
// and in giving the pages back, than in all the rest of their making.
class Slabs {
  public:
    Slabs() = default;
    Slabs(const Slabs&) = delete;
    Slabs& operator=(const Slabs&) = delete;
    // The slab being filled stays until its last entry is freed.
    ~Slabs() { retire(); }

    void* take(size_t size);

  private:
    void start();
    void retire();

    void* slab_ = nullptr;
    size_t bytes_ = 0;  // of the slab; 0 before the first
    size_t capacity_ = 0;
    size_t next_ = 0;
    size_t handedOut_ = 0;
};

// While it lives, the entries this thread makes come from slabs (a log's, whichever thread
// reads on in it, so that its entries are not spread over every thread's slabs).
class UseSlabs {
  public:
    explicit UseSlabs(Slabs& slabs);
    UseSlabs(const UseSlabs&) = delete;
    UseSlabs& operator=(const UseSlabs&) = delete;
    ~UseSlabs();

  private:
    Slabs* previous_;
};

}  // namespace logs::entryslabs
