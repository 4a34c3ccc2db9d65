// Object slots: one free list per 8-byte size class, new slots cut from the current block. A slot
// whose size is a multiple of 16 starts on 16 bytes (a type's size is a multiple of its alignment).
// Blocks stay with the process (like the heap's pages) and serve the next drawing. Builds with
// the address sanitizer use the heap, so that it still sees every object's life.
#include "db/objectpool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>

namespace cad {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSlotsOnHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSlotsOnHeap = true;
#else
constexpr bool kSlotsOnHeap = false;
#endif
#else
constexpr bool kSlotsOnHeap = false;
#endif

constexpr size_t kSlotGrain = 8;
constexpr size_t kLargestSlot = 1024;
constexpr size_t kSlotBlock = size_t{2} << 20;

struct FreeObjectSlot {
  FreeObjectSlot* next;
};

struct ObjectSlots {
  std::mutex lock;
  FreeObjectSlot* free[kLargestSlot / kSlotGrain + 1] = {};
  char* next = nullptr;  // the current block's unused part
  char* end = nullptr;

  // The unused piece at `at` (`bytes` long) goes to the free list of its size, aligned as
  // that size needs (an 8-byte piece first where 16 is needed).
  void cut(char* at, size_t bytes) {
    size_t c = bytes / kSlotGrain;
    if (c % 2 == 0 && reinterpret_cast<uintptr_t>(at) % 16 != 0) c = 1;
    auto* s = reinterpret_cast<FreeObjectSlot*>(at);
    s->next = free[c];
    free[c] = s;
    next = at + c * kSlotGrain;
  }

  // A 2 MB-aligned block, offered to the system for huge pages (null when none is had).
  static char* newBlock() {
    void* p = mmap(nullptr, 2 * kSlotBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    auto start = reinterpret_cast<uintptr_t>(p);
    uintptr_t aligned = (start + kSlotBlock - 1) & ~(kSlotBlock - 1);
    if (aligned > start) munmap(p, aligned - start);
    if (size_t tail = start + 2 * kSlotBlock - (aligned + kSlotBlock)) munmap(reinterpret_cast<void*>(aligned + kSlotBlock), tail);
    madvise(reinterpret_cast<void*>(aligned), kSlotBlock, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(aligned);
  }
};

ObjectSlots& objectSlots() {
  static ObjectSlots* p = new ObjectSlots;  // never destroyed: objects may outlive static destruction
  return *p;
}

}  // namespace

void* poolAllocate(size_t bytes) {
  if (kSlotsOnHeap || bytes == 0 || bytes > kLargestSlot) return ::operator new(bytes);
  size_t cls = (bytes + kSlotGrain - 1) / kSlotGrain;
  ObjectSlots& p = objectSlots();
  std::lock_guard<std::mutex> hold(p.lock);
  if (FreeObjectSlot* s = p.free[cls]) {
    p.free[cls] = s->next;
    return s;
  }
  size_t size = cls * kSlotGrain;
  if (size % 16 == 0 && reinterpret_cast<uintptr_t>(p.next) % 16 != 0 && p.next < p.end) p.cut(p.next, kSlotGrain);
  if (static_cast<size_t>(p.end - p.next) < size) {
    while (p.next < p.end) p.cut(p.next, std::min(static_cast<size_t>(p.end - p.next), kLargestSlot));
    char* block = ObjectSlots::newBlock();
    if (!block) throw std::bad_alloc();
    p.next = block;
    p.end = block + kSlotBlock;
  }
  void* s = p.next;
  p.next += size;
  return s;
}

void poolFree(void* ptr, size_t bytes) {
  if (!ptr) return;
  if (kSlotsOnHeap || bytes == 0 || bytes > kLargestSlot) {
    ::operator delete(ptr);
    return;
  }
  size_t cls = (bytes + kSlotGrain - 1) / kSlotGrain;
  ObjectSlots& p = objectSlots();
  std::lock_guard<std::mutex> hold(p.lock);
  auto* s = static_cast<FreeObjectSlot*>(ptr);
  s->next = p.free[cls];
  p.free[cls] = s;
}

}  // namespace cad
