// The arrows of chained dimensions (CTQDimChainArrows): neighbouring dimensions of a chain get the
// configured fit and, where both draw their arrows outside, the chain's arrow block at the
// extension line they share ([Dimstyle] _zlq_dimfit_cont, _zlq_dimtofl_cont, _zlq_dimblk_cont).
#pragma once

#include "common/ename.h"
#include "common/geometry.h"
#include "mfc/cstring.h"

class CTQDimension;
class CTQEntityArray;

class CTQDimChainArrows {
 public:
  // Reads the settings; a valid arrow block is opened, or loaded from the block folder.
  CTQDimChainArrows();
  // The settings given (a valid block is opened or loaded alike).
  CTQDimChainArrows(int fitMode, int dimtofl, const CString& block);

  // Fit, DIMTOFL and the joined arrows of two neighbours of a chain; 0 when one of them is no
  // linear or angular dimension.
  int adjustPair(const CTQEname& first, const CTQEname& second);
  // The same on dimensions the caller holds open (written here when changed).
  int adjustPair(CTQDimension& first, CTQDimension& second);

  // The chain's fit and DIMTOFL set on a dimension (not written), as adjustPair would set them.
  void applyFit(CTQDimension& dimension) const;

  int fitMode() const { return m_fitMode; }
  int dimtofl() const { return m_dimtofl; }
  const CString& block() const { return m_block; }
  // Not empty, not "-1" and not ".".
  static bool isValidBlock(const CString& name);

  // The two points of a dimension at its extension lines: a linear one's extension line origins,
  // an angular one's at the radius of its arc; 0 for other kinds.
  static int definitionPoints(CTQDimension& dimension, CTQPoint3d& first, CTQPoint3d& second);
  // Whether the dimension, drawn again, has its two arrowheads outside its extension lines.
  static bool arrowsOutside(CTQDimension& dimension);
  // The same test on the entities of a dimension block: SOLID arrowheads (the tip at the third
  // corner) and INSERT ones (the tip at the insertion point, pointing along the rotated X axis).
  static bool arrowsOutside(CTQEntityArray& blockEntities);

 private:
  void loadBlock();

  int m_fitMode = 4;
  int m_dimtofl = 0;
  CString m_block;
  // The second dimension of the last pair and whether its arrows were outside.
  CTQEname m_lastTested;
  bool m_lastOutside = false;
  bool m_lastUnchanged = false;
};
