// Replaces the global allocation functions of the benchmark binary so that a benchmark can tell
// how many heap allocations a scene makes.
#include "alloc_count.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Each operator new below goes through one of two helpers that bump this shared counter and take
// the block from the C heap, which is why every operator delete can simply call free. The count
// never goes down, so the cost of a stretch of work is the difference between two readings.
std::atomic<std::uint64_t> count{0};

void* allocate(std::size_t size) {
  // Counted before the attempt, so a failed allocation counts too; relaxed order suffices because
  // no other data is published through the counter.
  count.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be mistaken below for exhausted memory.
  if (size == 0) size = 1;
  if (void* block = std::malloc(size)) return block;
  throw std::bad_alloc();
}

void* allocate_aligned(std::size_t size, std::align_val_t align) {
  count.fetch_add(1, std::memory_order_relaxed);
  const auto alignment = static_cast<std::size_t>(align);
  // Rounds up to a multiple of the alignment: 100 bytes at 64 gives 163 / 64 * 64 = 128. Size 0
  // stays 0, so the call below asks for one whole alignment instead.
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (void* block = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return block;
  throw std::bad_alloc();
}

}  // namespace

namespace mudfangs::bench {
std::uint64_t allocations() {
  return count.load(std::memory_order_relaxed);
}
}  // namespace mudfangs::bench

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // An exception leaving a noexcept function would terminate the program, so failure becomes null
  // here.
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return allocate_aligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return allocate_aligned(size, align);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
// Memory from aligned_alloc is released by plain free, so the alignment goes unused.
void operator delete(void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  std::free(block);
}
