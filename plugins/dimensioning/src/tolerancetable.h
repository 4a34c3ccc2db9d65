// The tolerance table: for the dimensions of a frame or a selection that carry an ISO fit symbol,
// one row per size and zone with the deviations the limits-and-fits library gives, drawn as a
// block of lines and texts; its reference remembers its settings and where its rows came from,
// so that DIMTOLREF can build it again after the drawing changed.
#pragma once

#include <vector>

#include "common/ename.h"
#include "common/geometry.h"
#include "mfc/cstring.h"

class CDUDezUriLib;
class CTQEntity;
class CTQSelectionSet;

struct CTQToleranceRow {
  CString symbol;
  double nominal = 0.0;
  double upper = 0.0, lower = 0.0;   // signed deviations, mm
};

// How numbers are written: the host's form of the unit with the decimals, and the separator
// that replaces ".".
struct CTQToleranceNumbers {
  int unit = 2;
  int sizeDecimals = 4, deviationDecimals = 4;
  std::string separator;
  CString size(double value) const;
  // "+" before a value above 0.
  CString deviation(double value) const;
};

class CTQToleranceTable {
 public:
  // The settings of [TOLERANCETABLE]; the library's standard set from the core's. The library is
  // the module's unless one is given.
  explicit CTQToleranceTable(CDUDezUriLib* fits = nullptr);

  // The frame picked or, with Enter, a selection; 1 when rows came out.
  int selectSource();
  // The dimensions crossing the frame reference's extents; 1 when the selection found any.
  int selectByFrame(CTQEntity& frame, CTQSelectionSet& selected);
  // The rows of the selected dimensions with a symbol the library knows; true when any.
  bool collectRows(const CTQSelectionSet& selected);
  // One row per zone (a fit gives its hole, then its shaft), none twice; 1 when the (last) zone
  // was added.
  int addRow(double nominal, const CString& symbol);
  // The block definition of the rows (made or emptied and filled again); 0 without rows.
  int buildBlock();
  // A reference of the block dragged into place by its left or right edge; 1 when placed.
  int place();
  // The settings and the links written on the reference.
  void writeLinks(const CTQEname& reference);
  // The table of an existing reference, rows collected again from its frame or its dimensions.
  int loadFromInsert(const CTQEname& reference);

  const std::vector<CTQToleranceRow>& rows() const { return rows_; }
  const CString& blockName() const { return blockName_; }
  const CTQEnameArray& linkedDimensions() const { return linked_; }

  double textHeight1 = 3.5, textHeight2 = 2.5, lineHeight = 7.0, columnWidth1 = 30.0, columnWidth2 = 30.0;
  int textColor1 = 0, textColor2 = 0;

 private:
  CDUDezUriLib* fits_;
  std::vector<CTQToleranceRow> rows_;
  CString blockName_;
  CString frameHandle_;
  CTQEnameArray linked_;
};

// The numbers as the drawing's DIMLUNIT, DIMDEC, DIMTDEC and DIMDSEP (or the locale) ask.
CTQToleranceNumbers tqToleranceNumbers();

void cmdDimtoltbl();
void cmdDimtolref();
