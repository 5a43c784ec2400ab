// Counts heap allocations, and the bytes they hold at most, while a Counting object lives. It
// replaces the global operator new and delete, so include it in exactly one file of a test program
// of its own.
#pragma once

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

// The replaced operators pair new with malloc and delete with free, which GCC cannot see.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace zonky::test {
inline std::atomic<long> gAllocations{0};
inline std::atomic<bool> gCounting{false};
// Bytes taken and not given back since counting began, and the most there ever were.
inline std::atomic<long> gLiveBytes{0};
inline std::atomic<long> gPeakBytes{0};

class Counting {
  public:
    Counting() {
        gAllocations = 0;
        gLiveBytes = 0;
        gPeakBytes = 0;
        gCounting = true;
    }
    ~Counting() { gCounting = false; }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
    long count() const { return gAllocations; }
    long peakBytes() const { return gPeakBytes; }
};

inline void NoteFreed(void* p) {
    if (gCounting && p) gLiveBytes -= static_cast<long>(malloc_usable_size(p));
}
}  // namespace zonky::test

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    if (zonky::test::gCounting) {
        ++zonky::test::gAllocations;
        const long live = zonky::test::gLiveBytes += static_cast<long>(malloc_usable_size(p));
        zonky::test::gPeakBytes = std::max<long>(zonky::test::gPeakBytes, live);
    }
    return p;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    zonky::test::NoteFreed(p);
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
