// Storage of database objects and their cores: slots of a few sizes carved from 2 MB blocks that
// the system may back with huge pages, so that a drawing of a hundred thousand objects costs a
// few page faults instead of one per 4 kB, and no allocator header per object. The id registry
// takes its blocks from here too.
#pragma once

#include <cstddef>

namespace cad {

// A slot of at least `bytes` (16-byte aligned); sizes past the largest slot come from the heap.
void* poolAllocate(size_t bytes);
// Gives back a slot of that size for the next object of its size (a heap piece to the heap).
void poolFree(void* p, size_t bytes);
// Whether pieces come from slots (the default) or from the heap (the default of builds with the
// address sanitizer, which then sees each object's life). Tests of those builds switch slots on
// to run the storage other builds use; pieces given out before go back where they came from.
void poolUseSlots(bool on);
bool poolUsesSlots();

// A zeroed block of kHugeBlockBytes aligned to its size, offered to the system for a huge page and
// backed at once (null when none is had); blocks hold only what their user keeps (the leak checker
// of sanitizer builds looks into them).
inline constexpr size_t kHugeBlockBytes = size_t{2} << 20;
void* hugeBlock();
// The same without backing (null when none is had), and in pages of the system's usual size: its
// pages come to memory as the caller backs or writes them, and parts given back with
// MADV_DONTNEED leave it, so that it holds no more than the parts in use.
void* unbackedHugeBlock();
void freeHugeBlock(void* block);
// Backs pages of such a block in one call (a page fault each otherwise).
void backPages(void* from, size_t bytes);

// While one lives (a large drawing being read), a thread of the pool keeps fresh blocks mapped
// ahead of hugeBlock's callers and backs the heap's pages as it grows, so that the caller does not
// wait for the system to zero them. Scopes may nest.
class MemoryAhead {
 public:
  MemoryAhead();
  ~MemoryAhead();
  MemoryAhead(const MemoryAhead&) = delete;
  MemoryAhead& operator=(const MemoryAhead&) = delete;

 private:
  bool mActive = false;
};

}  // namespace cad
