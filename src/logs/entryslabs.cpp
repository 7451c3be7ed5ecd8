#include "logs/entryslabs.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LOGLENS_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define LOGLENS_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define LOGLENS_POISON(p, n) ((void)(p), (void)(n))
#define LOGLENS_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace logs::entryslabs {

namespace {

// Every slab starts at a multiple of kSlabAlign, so that an object finds its slab. The first
// of a run of slabs is small: a log of a small site needs no more.
constexpr size_t kSlabAlign = 2 * 1024 * 1024;
constexpr size_t kFirstSlabBytes = 256 * 1024;
constexpr size_t kSlabBytes = kSlabAlign;
static_assert(kFirstSlabBytes <= kSlabBytes);
constexpr size_t kGrain = kAlignment;

struct alignas(kGrain) Slab {
    // Every object it may ever hand out and one for the Slabs that fills it, counted in
    // advance: the frees, from any thread, never reach 0 while it is still being filled.
    std::atomic<size_t> pending;
};

#if defined(__SANITIZE_ADDRESS__)
// From the heap, where the leak checker sees a slab that is never given back.
void* mapSlab(bool) {
    return std::aligned_alloc(kSlabAlign, kSlabAlign);
}
void unmapSlab(void* slab) {
    std::free(slab);
}
void giveBack(void*, size_t) {}
#else
// Mapped on its own: glibc would hand a freed slab's pages (and their huge-page advice) to
// whatever it allocates next.
void* mapSlab(bool huge) {
    void* reserved =
        mmap(nullptr, 2 * kSlabAlign, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED) return nullptr;
    const uintptr_t at = reinterpret_cast<uintptr_t>(reserved);
    const uintptr_t aligned = (at + kSlabAlign - 1) & ~(kSlabAlign - 1);
    if (aligned > at) munmap(reserved, aligned - at);
    if (aligned + kSlabAlign < at + 2 * kSlabAlign)
        munmap(reinterpret_cast<void*>(aligned + kSlabAlign), at + kSlabAlign - aligned);
    void* slab = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    if (huge) madvise(slab, kSlabAlign, MADV_HUGEPAGE);  // a hint: without, small pages
#else
    (void)huge;
#endif
    return slab;
}
void unmapSlab(void* slab) {
    munmap(slab, kSlabAlign);
}
// The whole pages of bytes from at that were touched and will never be used: a huge page
// that a log's last calls began holds mostly room.
void giveBack(void* at, size_t bytes) {
    static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(at) + page - 1) & ~(page - 1);
    const uintptr_t to = reinterpret_cast<uintptr_t>(at) + bytes;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}
#endif

void drop(Slab* slab, size_t count) {
    if (slab->pending.fetch_sub(count, std::memory_order_acq_rel) != count) return;
    slab->~Slab();
    LOGLENS_UNPOISON(slab, sizeof(Slab));
    unmapSlab(slab);
}

thread_local Slabs threadSlabs;
thread_local Slabs* chosen = nullptr;

}  // namespace

void* allocate(size_t size) {
    return (chosen != nullptr ? *chosen : threadSlabs).take(size);
}

void release(void* object, size_t size) noexcept {
    LOGLENS_POISON(object, size);
    auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(object) & ~(kSlabAlign - 1));
    drop(slab, 1);
}

void* Slabs::take(size_t size) {
    size = (size + kGrain - 1) & ~(kGrain - 1);
    if (slab_ == nullptr || next_ + size > bytes_) start();
    char* object = static_cast<char*>(slab_) + next_;
    next_ += size;
    ++handedOut_;
    LOGLENS_UNPOISON(object, size);
    return object;
}

void Slabs::start() {
    const bool first = bytes_ == 0;
    retire();
    bytes_ = first ? kFirstSlabBytes : kSlabBytes;
    // A small slab leaves the rest of its room untouched, so never resident.
    void* memory = mapSlab(!first);
    if (memory == nullptr) throw std::bad_alloc();
    capacity_ = bytes_ / kGrain;
    slab_ = new (memory) Slab{capacity_ + 1};
    next_ = sizeof(Slab);
    LOGLENS_POISON(static_cast<char*>(slab_) + next_, bytes_ - next_);
}

void Slabs::retire() {
    if (slab_ == nullptr) return;
    auto* slab = static_cast<Slab*>(slab_);
    slab_ = nullptr;
    // While it still counts as filled: once the count went, the slab may be gone.
    if (bytes_ == kSlabBytes) giveBack(reinterpret_cast<char*>(slab) + next_, bytes_ - next_);
    // The objects it will never hand out, and the count of the one who fills it.
    drop(slab, capacity_ - handedOut_ + 1);
    handedOut_ = 0;
}

UseSlabs::UseSlabs(Slabs& slabs) : previous_(chosen) {
    chosen = &slabs;
}

UseSlabs::~UseSlabs() {
    chosen = previous_;
}

}  // namespace logs::entryslabs
