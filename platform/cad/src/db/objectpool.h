// Storage of database objects and their cores: slots of a few sizes carved from 2 MB blocks that
// the system may back with huge pages, so that a drawing of a hundred thousand objects costs a
// few page faults instead of one per 4 kB, and no allocator header per object.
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

}  // namespace cad
