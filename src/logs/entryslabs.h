#pragma once
// Storage for log entries. The analysis makes millions of them on its worker threads, and
// one malloc each made the threads queue for the address space: glibc grows a thread's
// heap one page at a time. Each thread instead takes its entries one after the other from
// a slab of its own; a slab goes back to the system when the last entry in it is freed,
// from whatever thread. Entries made together lie together, as they are read later.

#include <cstddef>

namespace logs::entryslabs {

// The alignment of what allocate gives.
inline constexpr size_t kAlignment = 8;

// Room for one object of size bytes (a few hundred at most).
void* allocate(size_t size);
// Gives back what allocate(size) gave.
void release(void* object, size_t size) noexcept;

}  // namespace logs::entryslabs
