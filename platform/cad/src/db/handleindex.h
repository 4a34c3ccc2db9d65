// Handles to ids: a drawing hands its handles out in order from 1, so most sit in a table
// indexed by handle; the few far above the rest (a file's own numbering) sit in a hash map.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cad/ids.h"

namespace cad {

class HandleIndex {
 public:
  // The id of a handle, null when none.
  AcDbObjectId find(uint64_t h) const {
    if (h < mDense.size()) return mDense[h];
    auto it = mSparse.find(h);
    return it == mSparse.end() ? AcDbObjectId() : it->second;
  }
  bool contains(uint64_t h) const { return !find(h).isNull(); }
  void set(uint64_t h, AcDbObjectId id) {
    if (h >= mDense.size() && h < denseLimit()) grow(h + 1);
    if (h < mDense.size()) {
      if (mDense[h].isNull()) ++mCount;
      mDense[h] = id;
      return;
    }
    if (mSparse.insert_or_assign(h, id).second) ++mCount;
  }
  // Room in the table for handles below `n` (the caller bounds it).
  void reserve(uint64_t n) { grow(n); }
  size_t size() const { return mCount; }
  template <class F>
  void forEach(F f) const {
    for (size_t h = 0; h < mDense.size(); ++h)
      if (!mDense[h].isNull()) f(h, mDense[h]);
    for (const auto& [h, id] : mSparse) f(h, id);
  }

 private:
  // The table grows up to twice the handles held (and a first 64k), so a lone huge handle
  // costs no memory.
  uint64_t denseLimit() const { return 2 * uint64_t{mCount} + (uint64_t{1} << 16); }
  void grow(uint64_t n) {
    if (n <= mDense.size()) return;
    mDense.resize(std::max<uint64_t>(n, mDense.size() + mDense.size() / 2), AcDbObjectId());
    for (auto it = mSparse.begin(); it != mSparse.end();) {
      if (it->first < mDense.size()) {
        mDense[it->first] = it->second;
        it = mSparse.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::vector<AcDbObjectId> mDense;
  std::unordered_map<uint64_t, AcDbObjectId> mSparse;
  size_t mCount = 0;
};

}  // namespace cad
