// Handles to ids: a drawing hands its handles out in order, so most sit in pages of a table
// indexed by handle (a gap in the numbering costs no page); the few far above the rest (a
// file's own numbering) sit in a hash map.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "cad/ids.h"

namespace cad {

class HandleIndex {
 public:
  // The id of a handle, null when none.
  AcDbObjectId find(uint64_t h) const {
    const uint64_t p = h >> kPageBits;
    if (p < mPages.size()) return mPages[p] ? mPages[p][h & kPageMask] : AcDbObjectId();
    auto it = mSparse.find(h);
    return it == mSparse.end() ? AcDbObjectId() : it->second;
  }
  bool contains(uint64_t h) const { return !find(h).isNull(); }
  void set(uint64_t h, AcDbObjectId id) {
    const uint64_t p = h >> kPageBits;
    if (p >= mPages.size() && h < tableLimit()) grow(p + 1);
    if (p < mPages.size()) {
      if (!mPages[p]) mPages[p].reset(new AcDbObjectId[kPageSize]());
      AcDbObjectId& slot = mPages[p][h & kPageMask];
      if (slot.isNull()) ++mCount;
      slot = id;
      return;
    }
    if (mSparse.insert_or_assign(h, id).second) ++mCount;
  }
  // Room in the table for handles below `n` (the caller bounds it).
  void reserve(uint64_t n) { grow((n + kPageMask) >> kPageBits); }
  size_t size() const { return mCount; }
  template <class F>
  void forEach(F f) const {
    for (uint64_t p = 0; p < mPages.size(); ++p)
      if (mPages[p])
        for (uint64_t k = 0; k < kPageSize; ++k)
          if (!mPages[p][k].isNull()) f((p << kPageBits) | k, mPages[p][k]);
    for (const auto& [h, id] : mSparse) f(h, id);
  }

 private:
  static constexpr int kPageBits = 12;
  static constexpr uint64_t kPageSize = uint64_t{1} << kPageBits;
  static constexpr uint64_t kPageMask = kPageSize - 1;

  // The table reaches up to twice the handles held (and a first 64k), so a lone huge handle
  // costs no memory.
  uint64_t tableLimit() const { return 2 * uint64_t{mCount} + (uint64_t{1} << 16); }
  void grow(uint64_t pages) {
    if (pages <= mPages.size()) return;
    mPages.resize(pages + pages / 2);
    for (auto it = mSparse.begin(); it != mSparse.end();) {
      if ((it->first >> kPageBits) < mPages.size()) {
        const AcDbObjectId id = it->second;
        const uint64_t h = it->first;
        it = mSparse.erase(it);
        --mCount;
        set(h, id);
      } else {
        ++it;
      }
    }
  }

  std::vector<std::unique_ptr<AcDbObjectId[]>> mPages;
  std::unordered_map<uint64_t, AcDbObjectId> mSparse;
  size_t mCount = 0;
};

}  // namespace cad
