// The layout solver: minimum and maximum extents of panes, and the placement of fixed,
// percentage and greedy items along a pane with clamping and redistribution of what clamping
// freed or used. Across a pane, fixed control items keep their size unless marked fill.
#include "diagnostics/layout.h"

#include <algorithm>

namespace {

// Lets one solver serve both directions: 0 is width, 1 is height, and 1 - dir is the other one.
// This overload returns a reference so that results can be assigned through it.
int& at(CSize& s, int dir) { return dir == 0 ? s.cx : s.cy; }
int at(const CSize& s, int dir) { return dir == 0 ? s.cx : s.cy; }
bool isFixed(unsigned mode, int dir) { return mode & (dir == 0 ? RSZ_FIXED_WIDTH : RSZ_FIXED_HEIGHT); }
bool isPercent(unsigned mode, int dir) { return mode & (dir == 0 ? RSZ_PERCENT_WIDTH : RSZ_PERCENT_HEIGHT); }
bool isFill(unsigned mode, int dir) { return mode & (dir == 0 ? RSZ_FILL_WIDTH : RSZ_FILL_HEIGHT); }

// Treats kLayoutUnlimited as infinity: adding borders or spacing to it leaves it unchanged, and
// finite sums are capped there.
int addLimited(int a, int b) {
  if (a >= kLayoutUnlimited || b >= kLayoutUnlimited) return kLayoutUnlimited;
  return std::min(a + b, kLayoutUnlimited);
}

// Shares `total` over the free items by weight (the last free item takes what remains),
// clamps each to its limits, and repeats over the unclamped items until no item clamps.
void distribute(std::vector<int>& sizes, const std::vector<size_t>& items, const std::vector<int>& weights,
                const std::vector<int>& mins, const std::vector<int>& maxs, int total) {
  // For example, 300 over three equal items, the first with a minimum of 150: the first pass gives
  // 100 each and raises the first to 150. It is then fixed, and the remaining 150 is shared again
  // as 75 and 75.
  std::vector<size_t> free = items;
  while (!free.empty()) {
    long long weightSum = 0;
    for (size_t i : free) weightSum += weights[i];
    int left = total;
    long long weightLeft = weightSum;
    std::vector<size_t> clamped;
    for (size_t k = 0; k < free.size(); ++k) {
      size_t i = free[k];
      int share;
      if (k + 1 == free.size() || weightLeft <= 0)
        share = left;
      else
        share = static_cast<int>(static_cast<long long>(left) * weights[i] / weightLeft);
      // Subtracts the share before clamping, so one item's limit does not distort the others in
      // this pass; the difference is settled in the next one. Giving the last item the remainder
      // avoids lost units: 100 over three becomes 33, 33 and 34.
      left -= share;
      weightLeft -= weights[i];
      // std::clamp needs ordered bounds, so a maximum below the minimum is raised to it and the
      // minimum wins.
      int clampedShare = std::clamp(share, mins[i], std::max(mins[i], maxs[i]));
      sizes[i] = clampedShare;
      if (clampedShare != share) clamped.push_back(i);
    }
    if (clamped.empty()) return;
    // Each further pass has at least one item fewer, so the loop ends. If the minimums exceed the
    // total, the sizes add up to more than it.
    for (size_t i : clamped) {
      total -= sizes[i];
      free.erase(std::find(free.begin(), free.end(), i));
    }
  }
}

}  // namespace

void LayoutPane::addItem(const LayoutItem& item) { m_entries.push_back(Entry{item, nullptr}); }

// Takes ownership of the pane. The returned reference stays valid when more entries are added,
// because the pane lives on the heap and only its pointer moves.
LayoutPane& LayoutPane::addPane(std::unique_ptr<LayoutPane> pane, unsigned mode, CSize size) {
  LayoutItem item;
  item.mode = mode;
  item.size = size;
  m_entries.push_back(Entry{item, std::move(pane)});
  return *m_entries.back().pane;
}

// A fixed pane is exactly as large as its content needs, and a fixed control exactly its item
// size, whatever its minSize says. Anything else is at least kLayoutMinExtent.
int LayoutPane::entryMin(const Entry& e, int dir) const {
  if (e.pane) {
    int m = at(e.pane->minimum(), dir);
    return isFixed(e.item.mode, dir) ? m : std::max(m, kLayoutMinExtent);
  }
  if (isFixed(e.item.mode, dir)) return at(e.item.size, dir);
  return std::max(at(e.item.minSize, dir), kLayoutMinExtent);
}

int LayoutPane::entryMax(const Entry& e, int dir) const {
  if (isFixed(e.item.mode, dir)) return entryMin(e, dir);
  if (e.pane) return at(e.pane->maximum(), dir);
  return kLayoutUnlimited;
}

// Adds up along the pane and takes the largest entry across it, descending into nested panes
// through entryMin. Entries of 40, 60 and 50 with spacing 5 and no border need 160.
CSize LayoutPane::minimum() const {
  int along = m_orientation == HORIZONTAL ? 0 : 1;
  CSize result;
  int sum = 0, widest = 0;
  for (const Entry& e : m_entries) {
    sum += entryMin(e, along);
    widest = std::max(widest, entryMin(e, 1 - along));
  }
  if (!m_entries.empty()) sum += static_cast<int>(m_entries.size() - 1) * m_spacing;
  at(result, along) = sum + 2 * m_border;
  at(result, 1 - along) = widest + 2 * m_border;
  return result;
}

// Mirrors minimum with limited sums: a single unlimited entry makes the pane unlimited in that
// direction.
CSize LayoutPane::maximum() const {
  int along = m_orientation == HORIZONTAL ? 0 : 1;
  CSize result;
  int sum = 0, widest = 0;
  for (const Entry& e : m_entries) {
    sum = addLimited(sum, entryMax(e, along));
    widest = std::max(widest, entryMax(e, 1 - along));
  }
  if (!m_entries.empty()) sum = addLimited(sum, static_cast<int>(m_entries.size() - 1) * m_spacing);
  at(result, along) = addLimited(sum, 2 * m_border);
  at(result, 1 - along) = addLimited(widest, 2 * m_border);
  return result;
}

// Order matters: fixed items first, then percentages, then greedy ones. With extent 400, spacing 5
// and no border, a fixed 90, a 50 percent and a greedy item leave 390, then 300; the last two get
// 150 each.
std::vector<int> LayoutPane::solveAlong(int extent) const {
  int along = m_orientation == HORIZONTAL ? 0 : 1;
  size_t n = m_entries.size();
  std::vector<int> sizes(n, 0), mins(n), maxs(n), weights(n, 1);
  std::vector<size_t> percent, greedy;
  int available = extent - 2 * m_border - (n > 0 ? static_cast<int>(n - 1) * m_spacing : 0);
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = m_entries[i];
    mins[i] = entryMin(e, along);
    maxs[i] = entryMax(e, along);
    if (isFixed(e.item.mode, along)) {
      sizes[i] = mins[i];
      available -= sizes[i];
    } else if (isPercent(e.item.mode, along)) {
      percent.push_back(i);
      // For a percentage item the size field holds the percentage, not an extent.
      weights[i] = std::max(0, at(e.item.size, along));
    } else {
      greedy.push_back(i);
    }
  }
  // Percentages are of the space the fixed items left; the rest is for the greedy items.
  int percentTotal = 0;
  for (size_t i : percent) percentTotal += static_cast<int>(static_cast<long long>(available) * weights[i] / 100);
  distribute(sizes, percent, weights, mins, maxs, percentTotal);
  // Uses the solved sizes, not percentTotal, so what clamping freed or used is passed on to the
  // greedy items.
  for (size_t i : percent) available -= sizes[i];
  distribute(sizes, greedy, std::vector<int>(n, 1), mins, maxs, available);
  return sizes;
}

void LayoutPane::place(const CRect& rect, std::vector<LayoutPlacement>& out) const {
  int along = m_orientation == HORIZONTAL ? 0 : 1;
  int across = 1 - along;
  CSize extent = rect.Size();
  std::vector<int> sizes = solveAlong(at(extent, along));
  int pos = (along == 0 ? rect.left : rect.top) + m_border;
  int acrossStart = (across == 0 ? rect.left : rect.top) + m_border;
  int acrossFull = at(extent, across) - 2 * m_border;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& e = m_entries[i];
    int acrossSize = acrossFull;
    // Nested panes take the full extent across even when marked fixed; only controls keep their
    // own size.
    if (!e.pane && isFixed(e.item.mode, across) && !isFill(e.item.mode, across)) acrossSize = at(e.item.size, across);
    CRect r;
    if (along == 0)
      r = CRect(pos, acrossStart, pos + sizes[i], acrossStart + acrossSize);
    else
      r = CRect(acrossStart, pos, acrossStart + acrossSize, pos + sizes[i]);
    if (e.pane)
      e.pane->place(r, out);
    else if (e.item.controlId != 0)
      out.push_back(LayoutPlacement{e.item.controlId, r});
    // Also advances past entries with control id 0, which is how they reserve space without
    // yielding a placement.
    pos += sizes[i] + m_spacing;
  }
}
