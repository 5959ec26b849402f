#pragma once

// Counts heap allocations, so a benchmark can show that a steady frame makes none. Include it in
// exactly one file of a benchmark executable: it replaces the global operator new and delete.
// GCC takes the malloc/free pair inside replaced operators for a new/free mismatch once they
// are inlined.

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace bench {
inline std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
