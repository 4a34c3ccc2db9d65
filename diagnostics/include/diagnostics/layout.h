// Layout panes of the resizable dialogs: items that keep a fixed size, take a percentage of
// their pane or share the leftover space, stacked horizontally or vertically in panes that nest.
// The solver is pure: it turns a rectangle into control rectangles, keyed by control id.
#pragma once

#include <climits>
#include <memory>
#include <vector>

#include "mfc/types.h"

// Mode flags of an item or a sub-pane.
enum : unsigned {
  RSZ_FIXED_WIDTH = 0x1,
  RSZ_PERCENT_WIDTH = 0x2,     // width holds the percentage
  RSZ_FIXED_HEIGHT = 0x4,
  RSZ_PERCENT_HEIGHT = 0x8,    // height holds the percentage
  RSZ_HALIGN_MASK = 0x30,      // alignment of a fixed width across a pane (kept, not applied)
  RSZ_VALIGN_MASK = 0xC0,      // alignment of a fixed height across a pane (kept, not applied)
  RSZ_FILL_WIDTH = 0x100,      // span the pane across even when the width is fixed
  RSZ_FILL_HEIGHT = 0x200,     // span the pane across even when the height is fixed
};

// Smallest extent of a non-fixed item, and the stand-in for "no maximum".
constexpr int kLayoutMinExtent = 5;
constexpr int kLayoutUnlimited = INT_MAX / 4;

// One control (or an empty spacer when controlId is 0) with its resolved pixel sizes.
struct LayoutItem {
  int controlId = 0;
  unsigned mode = 0;
  CSize size;      // fixed size, or the percentage in a percent direction
  CSize minSize;   // minimum of a non-fixed direction (raised to kLayoutMinExtent)
};

// Where a control goes.
struct LayoutPlacement {
  int controlId;
  CRect rect;
};

class LayoutPane {
public:
  enum Orientation { HORIZONTAL, VERTICAL };

  LayoutPane(Orientation orientation, int spacing, int border)
      : m_orientation(orientation), m_spacing(spacing), m_border(border) {}

  Orientation orientation() const { return m_orientation; }
  void addItem(const LayoutItem& item);
  // A sub-pane; fixed in a direction, it takes its minimum extent there as its fixed size.
  // In a percent direction, size holds the percentage.
  LayoutPane& addPane(std::unique_ptr<LayoutPane> pane, unsigned mode, CSize size = {});

  // Minimum and maximum extents (kLayoutUnlimited when any item is unlimited).
  CSize minimum() const;
  CSize maximum() const;

  // Places the pane's items inside rect; control items are appended to out in pane order.
  void place(const CRect& rect, std::vector<LayoutPlacement>& out) const;

private:
  struct Entry {
    LayoutItem item;                    // mode and sizes; controlId for a control item
    std::unique_ptr<LayoutPane> pane;   // set for a sub-pane
  };
  int entryMin(const Entry& e, int dir) const;
  int entryMax(const Entry& e, int dir) const;
  std::vector<int> solveAlong(int extent) const;

  Orientation m_orientation;
  int m_spacing;
  int m_border;
  std::vector<Entry> m_entries;
};
