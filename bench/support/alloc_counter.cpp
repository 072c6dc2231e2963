/*
 * Replaces the global operator new and delete so that each call to a new form adds one to a shared
 * atomic counter, which allocationCount reads. The throwing forms go through countedOrThrow and
 * the nothrow forms straight to counted, which picks malloc or posix_memalign by alignment. Frees
 * are not subtracted, so a caller takes the difference of two readings to get the allocations
 * between them.
 */
#include "bench/support/alloc_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so an operator new called from another file's static initialiser can
// already count on it.
std::atomic<long> gAllocations{0};

// The count goes up before the memory is requested, so a failed request counts too.
void* counted(std::size_t size, std::size_t alignment) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // operator new must not return null for zero bytes, but malloc(0) may, and countedOrThrow would
  // take that null for exhaustion.
  if (size == 0) size = 1;
  // The plain forms pass 0 and end here; a 64-byte alignment goes on to posix_memalign, whose
  // memory free also accepts, so the deletes below can ignore size and alignment.
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  void* p = nullptr;
  return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}

void* countedOrThrow(std::size_t size, std::size_t alignment) {
  if (void* p = counted(size, alignment)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Counting replacements of every global allocation function, all on malloc and free. All
// of them, not only the plain one: a library may allocate with one form and free with
// another (Mesa's LLVM does), and a sanitizer's own forms would not pair with ours.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return countedOrThrow(size, 0); }
void* operator new[](std::size_t size) { return countedOrThrow(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return countedOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return counted(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return counted(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace zt::bench {
long allocationCount() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace zt::bench
