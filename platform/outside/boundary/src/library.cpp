// "boundary.dll": the C entry points over the loop engine. One set of pieces at a time; the
// answers live in the library until the next InitArray or ClearBoundary.
#include <cerrno>
#include <cstddef>
#include <list>
#include <mutex>
#include <new>
#include <vector>

#include "boundary/boundary.h"
#include "boundary/loops.h"

// Collects lines and arcs under one process-wide lock, builds an arrangement from them on each
// search and hands the loops back as linked C records. InitArray has to come first and fixes how
// many pieces may follow; after the adds, FindBoundary can be asked repeatedly about the same set.
// The records stay owned by the library, so callers only read them.
static_assert(sizeof(BoundarySegment) == 112 && offsetof(BoundarySegment, cx) == 32 &&
              offsetof(BoundarySegment, startAngle) == 48 && offsetof(BoundarySegment, radius) == 64 &&
              offsetof(BoundarySegment, kind) == 96);
static_assert(sizeof(BoundaryLoop) == 24 && offsetof(BoundaryLoop, count) == 8 && offsetof(BoundaryLoop, next) == 16);

namespace {

constexpr int kMaxPieces = 1 << 22;

struct Answer {
  std::vector<BoundaryLoop> loops;
  std::vector<std::vector<BoundarySegment>> segments;
};

struct State {
  std::mutex lock;
  bool open = false;     // InitArray accepted a count
  bool spoiled = false;  // more pieces came than announced
  bool noMemory = false; // InitArray could not hold the announced count
  size_t announced = 0;
  std::vector<boundary::Piece> pieces;
  std::list<Answer> answers;  // stable addresses

  void clear() {
    open = spoiled = noMemory = false;
    announced = 0;
    // Swapping with an empty vector gives the memory back; a plain clear() would keep the
    // capacity.
    std::vector<boundary::Piece>().swap(pieces);
    answers.clear();
  }
  void add(const boundary::Piece& p) {
    if (!open || spoiled) return;
    // With 12 announced, the 13th add drops the whole set, and later adds stop at the check above.
    if (pieces.size() >= announced) {
      spoiled = true;
      std::vector<boundary::Piece>().swap(pieces);
      return;
    }
    pieces.push_back(p);
  }
};

State& state() {
  static State s;
  return s;
}

// Ends follow the loop's direction but the angles stay counter-clockwise, so an arc walked
// clockwise has x1, y1 at endAngle.
BoundarySegment record(const boundary::Segment& s) {
  BoundarySegment r{};
  r.x1 = s.from.x;
  r.y1 = s.from.y;
  r.x2 = s.to.x;
  r.y2 = s.to.y;
  r.kind = s.arc ? BOUNDARY_ARC : BOUNDARY_LINE;
  if (s.arc) {
    r.cx = s.centre.x;
    r.cy = s.centre.y;
    r.startAngle = s.start;
    r.endAngle = s.end;
    r.radius = s.radius;
  }
  return r;
}

}  // namespace

extern "C" {

void InitArray(int count) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.clear();
  if (count < 0 || count > kMaxPieces) return;
  try {
    // Reserving everything here means no later add has to allocate.
    s.pieces.reserve(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    s.noMemory = true;
    return;
  }
  s.announced = static_cast<size_t>(count);
  s.open = true;
}

void AddLine(double x1, double y1, double x2, double y2) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.add(boundary::Piece::line({x1, y1}, {x2, y2}));
}

void AddArc(double cx, double cy, double radius, double startAngle, double endAngle) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.add(boundary::Piece::arcOf({cx, cy}, radius, startAngle, endAngle));
}

BoundaryLoop* FindBoundary(double x, double y, BoundaryProgress progress) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.open || s.spoiled) {
    // Read before clear() resets it; the caller learns of InitArray's failure only here, through
    // errno.
    const bool noMemory = s.noMemory;
    s.clear();
    if (noMemory) errno = ENOMEM;
    return nullptr;
  }
  try {
    // The callback runs with the lock held, so it must not call back into this library.
    boundary::Arrangement arr(s.pieces, [progress] {
      if (progress) progress();
    });
    std::vector<boundary::Loop> loops = arr.find({x, y}, boundary::Islands::kDirect);
    if (loops.empty()) return nullptr;
    Answer& a = s.answers.emplace_back();
    a.segments.reserve(loops.size());
    for (const auto& l : loops) {
      auto& recs = a.segments.emplace_back();
      for (const auto& seg : l.segments) recs.push_back(record(seg));
    }
    a.loops.resize(loops.size());
    // Pointers are taken once both vectors have their final size, since growing loops would move
    // the records that next points to. Three loops link 0 to 1 to 2 to null.
    for (size_t i = 0; i < loops.size(); ++i) {
      a.loops[i].segments = a.segments[i].data();
      a.loops[i].count = static_cast<int32_t>(a.segments[i].size());
      a.loops[i].reserved = 0;
      a.loops[i].next = i + 1 < loops.size() ? &a.loops[i + 1] : nullptr;
    }
    return a.loops.data();
  } catch (const std::bad_alloc&) {
    // This also frees the pieces and earlier answers, so a new InitArray is needed.
    s.clear();
    errno = ENOMEM;
    return nullptr;
  }
}

void ClearBoundary(void) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.lock);
  s.clear();
}

}  // extern "C"
