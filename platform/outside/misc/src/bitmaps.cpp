// The process-wide table of bitmap handles.
#include "outside/bitmaps.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace outside {

namespace {
// Keeps pictures in one mutex-guarded map for the whole process; a handle is only a map key cast
// to a pointer type, not an address to follow.
std::mutex gMutex;
std::map<uintptr_t, forms::Picture> gBitmaps;
// Handles run 0x1000, 0x1004, 0x1008 and are not reused after deletion, so an old handle stays
// unknown.
uintptr_t gNext = 0x1000;
}  // namespace

HBITMAP registerBitmap(const forms::Picture& picture) {
  if (picture.Empty()) return nullptr;
  std::lock_guard<std::mutex> lock(gMutex);
  const uintptr_t id = gNext;
  gNext += 4;
  gBitmaps[id] = picture;
  return reinterpret_cast<HBITMAP>(id);
}

forms::Picture bitmapPicture(HBITMAP bitmap) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto it = gBitmaps.find(reinterpret_cast<uintptr_t>(bitmap));
  return it == gBitmaps.end() ? forms::Picture() : it->second;
}

bool deleteBitmap(HBITMAP bitmap) {
  std::lock_guard<std::mutex> lock(gMutex);
  return gBitmaps.erase(reinterpret_cast<uintptr_t>(bitmap)) > 0;
}

size_t bitmapCount() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gBitmaps.size();
}

}  // namespace outside
