// Object slots: one free list per 8-byte size class, new slots cut from the current block. A slot
// whose size is a multiple of 16 starts on 16 bytes (a type's size is a multiple of its alignment).
// Blocks stay with the process (like the heap's pages) and serve the next drawing. Builds with
// the address sanitizer start on the heap, so that it sees every object's life; there the slots
// are poisoned while free and the blocks are roots of the leak checker.
#include "db/objectpool.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "win/end_by_signal.h"

#if defined(__SANITIZE_ADDRESS__)
#define CAD_SLOTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CAD_SLOTS_ASAN 1
#endif
#endif

#if defined(CAD_SLOTS_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23   // Linux 5.14; older kernels refuse it and fault pages in as used
#endif

namespace cad {

namespace {

#if defined(CAD_SLOTS_ASAN)
constexpr bool kSlotsFirst = false;
void poisonSlot(void* p, size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void unpoisonSlot(void* p, size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
void watchBlock(void* p, size_t n) { __lsan_register_root_region(p, n); }
void unwatchBlock(void* p, size_t n) { __lsan_unregister_root_region(p, n); }
#else
constexpr bool kSlotsFirst = true;
void poisonSlot(void*, size_t) {}
void unpoisonSlot(void*, size_t) {}
void watchBlock(void*, size_t) {}
void unwatchBlock(void*, size_t) {}
#endif

constexpr size_t kSlotGrain = 8;
constexpr size_t kLargestSlot = 1024;
constexpr size_t kSlotBlock = kHugeBlockBytes;

std::atomic<bool> gUseSlots{kSlotsFirst};

struct FreeObjectSlot {
  FreeObjectSlot* next;
};

struct ObjectSlots {
  std::mutex lock;
  FreeObjectSlot* free[kLargestSlot / kSlotGrain + 1] = {};
  char* next = nullptr;  // the current block's unused part
  char* end = nullptr;
  std::vector<uintptr_t> blocks;  // starts of the blocks, sorted

  void push(size_t cls, char* at) {
    unpoisonSlot(at, kSlotGrain);
    auto* s = reinterpret_cast<FreeObjectSlot*>(at);
    s->next = free[cls];
    free[cls] = s;
    poisonSlot(at, cls * kSlotGrain);
  }

  void* pop(size_t cls) {
    FreeObjectSlot* s = free[cls];
    if (!s) return nullptr;
    unpoisonSlot(s, cls * kSlotGrain);
    free[cls] = s->next;
    return s;
  }

  // The unused piece at `at` (`bytes` long) goes to the free list of its size, aligned as
  // that size needs (an 8-byte piece first where 16 is needed).
  void cut(char* at, size_t bytes) {
    size_t c = bytes / kSlotGrain;
    if (c % 2 == 0 && reinterpret_cast<uintptr_t>(at) % 16 != 0) c = 1;
    push(c, at);
    next = at + c * kSlotGrain;
  }

  bool owns(const void* p) const {
    uintptr_t start = reinterpret_cast<uintptr_t>(p) & ~(kSlotBlock - 1);
    return std::binary_search(blocks.begin(), blocks.end(), start);
  }

  char* newBlock() {
    auto* block = static_cast<char*>(hugeBlock());
    if (!block) return nullptr;
    const auto at = reinterpret_cast<uintptr_t>(block);
    blocks.insert(std::upper_bound(blocks.begin(), blocks.end(), at), at);
    poisonSlot(block, kSlotBlock);
    return block;
  }
};

ObjectSlots& objectSlots() {
  static ObjectSlots* p = new ObjectSlots;  // never destroyed: objects may outlive static destruction
  return *p;
}

}  // namespace

namespace {

// A block aligned to its size; backed at once, as a huge page where the system has one, when
// `backed` (else its pages come one by one as they are backed or written).
void* mapHugeBlock(bool backed = true) {
  void* p = mmap(nullptr, 2 * kHugeBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  auto start = reinterpret_cast<uintptr_t>(p);
  uintptr_t aligned = (start + kHugeBlockBytes - 1) & ~(kHugeBlockBytes - 1);
  if (aligned > start) munmap(p, aligned - start);
  if (size_t tail = start + 2 * kHugeBlockBytes - (aligned + kHugeBlockBytes))
    munmap(reinterpret_cast<void*>(aligned + kHugeBlockBytes), tail);
  auto* block = reinterpret_cast<void*>(aligned);
  if (backed) {
    madvise(block, kHugeBlockBytes, MADV_HUGEPAGE);
    // Backed now in one call: where no huge page is free, 512 page faults would cost far more.
    madvise(block, kHugeBlockBytes, MADV_POPULATE_WRITE);
  }
  watchBlock(block, kHugeBlockBytes);
  return block;
}

// While a caller expects to need much memory, a thread of its own maps fresh blocks and backs the
// heap's fresh pages ahead of it, so that the system zeroes them beside the caller's work rather
// than inside it. A block mapped ahead and not taken serves the next call.
constexpr size_t kBlocksAhead = 1;
// The heap grows this far past what it holds while memory is made ready (and large pieces come
// from it, not from mappings of their own), so that the pages the caller takes next are backed.
constexpr size_t kHeapAhead = size_t{4} << 20;
constexpr size_t kLargestHeapPiece = size_t{32} << 20;
// What the C library does otherwise (its documented defaults).
constexpr size_t kDefaultTopPad = 128 << 10;
constexpr size_t kDefaultMmapThreshold = 128 << 10;

struct MemoryMadeReady {
  std::mutex lock;
  std::condition_variable wake;
  std::vector<void*> ready;
  int scopes = 0;
  bool started = false;
  uintptr_t heapBacked = 0;  // the heap is backed up to here

  // The pages between the last break seen and the break now, as huge pages where the system has
  // them. Backing changes no byte, so it may run while the caller uses the heap.
  void backHeap() {
    const auto end = static_cast<uintptr_t>(syscall(SYS_brk, 0));
    if (heapBacked == 0 || end < heapBacked) heapBacked = end;  // the first look, or a trimmed heap
    if (end == heapBacked) return;
    auto* from = reinterpret_cast<void*>(heapBacked);
    madvise(from, end - heapBacked, MADV_HUGEPAGE);
    madvise(from, end - heapBacked, MADV_POPULATE_WRITE);
    heapBacked = end;
  }

  void run() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      if (scopes == 0) {
        wake.wait(hold, [this] { return scopes > 0; });
        heapBacked = 0;
      }
      // the heap is looked at every millisecond; a block taken wakes the thread at once
      wake.wait_for(hold, std::chrono::milliseconds(1), [this] { return scopes > 0 && ready.size() < kBlocksAhead; });
      if (scopes == 0) continue;
      hold.unlock();
      backHeap();
      hold.lock();
      if (ready.size() >= kBlocksAhead) continue;
      hold.unlock();
      void* block = mapHugeBlock();
      hold.lock();
      if (block && ready.size() < ready.capacity()) ready.push_back(block);  // none: callers map their own
      else freeHugeBlock(block);
    }
  }
};

MemoryMadeReady& memoryMadeReady() {
  static MemoryMadeReady* p = new MemoryMadeReady;  // never destroyed: its thread lives to the exit
  return *p;
}

}  // namespace

MemoryAhead::MemoryAhead() {
  MemoryMadeReady& m = memoryMadeReady();
  std::lock_guard<std::mutex> hold(m.lock);
  if (!m.started) {
    try {
      m.ready.reserve(kBlocksAhead);  // the thread never asks for memory of its own
      win::workerThread([&m] { m.run(); }).detach();
      m.started = true;
    } catch (const std::system_error&) {
      return;  // no thread: memory is backed as it is used
    }
  }
  mActive = true;
  if (m.scopes++ == 0) {
    mallopt(M_TOP_PAD, static_cast<int>(kHeapAhead));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapPiece));
  }
  m.wake.notify_one();
}

MemoryAhead::~MemoryAhead() {
  if (!mActive) return;
  MemoryMadeReady& m = memoryMadeReady();
  std::lock_guard<std::mutex> hold(m.lock);
  if (--m.scopes == 0) {
    mallopt(M_TOP_PAD, static_cast<int>(kDefaultTopPad));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kDefaultMmapThreshold));
  }
}

void* hugeBlock() {
  MemoryMadeReady& m = memoryMadeReady();
  {
    std::lock_guard<std::mutex> hold(m.lock);
    if (!m.ready.empty()) {
      void* block = m.ready.back();
      m.ready.pop_back();
      m.wake.notify_one();
      return block;
    }
  }
  return mapHugeBlock();
}

void* unbackedHugeBlock() { return mapHugeBlock(false); }

void backPages(void* from, size_t bytes) { madvise(from, bytes, MADV_POPULATE_WRITE); }

void freeHugeBlock(void* block) {
  if (!block) return;
  unwatchBlock(block, kHugeBlockBytes);
  munmap(block, kHugeBlockBytes);
}

void poolUseSlots(bool on) { gUseSlots.store(on, std::memory_order_relaxed); }
bool poolUsesSlots() { return gUseSlots.load(std::memory_order_relaxed); }

void* poolAllocate(size_t bytes) {
  if (bytes == 0 || bytes > kLargestSlot || !gUseSlots.load(std::memory_order_relaxed)) return ::operator new(bytes);
  size_t cls = (bytes + kSlotGrain - 1) / kSlotGrain;
  ObjectSlots& p = objectSlots();
  std::lock_guard<std::mutex> hold(p.lock);
  if (void* s = p.pop(cls)) return s;
  size_t size = cls * kSlotGrain;
  if (size % 16 == 0 && reinterpret_cast<uintptr_t>(p.next) % 16 != 0 && p.next < p.end) p.cut(p.next, kSlotGrain);
  if (static_cast<size_t>(p.end - p.next) < size) {
    while (p.next < p.end) p.cut(p.next, std::min(static_cast<size_t>(p.end - p.next), kLargestSlot));
    char* block = p.newBlock();
    if (!block) throw std::bad_alloc();
    p.next = block;
    p.end = block + kSlotBlock;
  }
  void* s = p.next;
  p.next += size;
  unpoisonSlot(s, size);
  return s;
}

// Where a piece came from is told by its address, so that the switch may change while objects
// of either kind live.
void poolFree(void* ptr, size_t bytes) {
  if (!ptr) return;
  ObjectSlots& p = objectSlots();
  std::unique_lock<std::mutex> hold(p.lock);
  if (bytes == 0 || bytes > kLargestSlot || !p.owns(ptr)) {
    hold.unlock();
    ::operator delete(ptr);
    return;
  }
  p.push((bytes + kSlotGrain - 1) / kSlotGrain, static_cast<char*>(ptr));
}

}  // namespace cad
