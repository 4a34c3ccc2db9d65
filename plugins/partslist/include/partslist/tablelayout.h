// The layout of a drawn parts-list table as its list format file gives it: flags, heights,
// margins, columns and the layers chosen by text height; and the measures of its bands.
#pragma once

#include <vector>

#include "mfc/cstring.h"
#include "partslist/listformat.h"

// Heading placement of a parts list.
enum TQHeadingPlacement { kHeadingNone = 0, kHeadingTop = 1, kHeadingBottom = 2 };
// Justification of a heading text or a cell.
enum TQCellJustify { kJustifyLeft = 0, kJustifyRight = 1, kJustifyCentre = 2 };

struct TQTableColumn {
  CString heading;
  double width = 0;
  int headingJustify = kJustifyLeft;
  int cellJustify = kJustifyLeft;
};

struct TQTableLayout {
  int inches = 0;
  int boldFrame = 1;
  int title = 0;
  int rowsAscending = 0;
  int headingPlacement = kHeadingBottom;
  int insertType = 0;
  CString titleText;
  // The title's band estimated with the default heading values: 2 x 2.0 + 2.5.
  double titleHeightEstimate = 6.5;
  double headingTextHeight = 2.5;
  double headingRowHeight = 5.0;
  double headingMargin = 2.0;
  double dataTextHeight = 2.5;
  double dataRowHeight = 5.0;
  double dataMargin = 1.25;
  CString headingStyleName;
  CString rowsStyleName;
  std::vector<TQTableColumn> columns;
  double tableWidth = 0;
  // Layer numbers of the title, heading and row texts, and of the frame (0: layer "0").
  int titleLayer = 29;
  int headingLayer = 29;
  int rowsLayer = 29;
  int frameLayer = 28;

  // Heading row height when a heading is placed, plus the title estimate with the title flag.
  double headerHeight() const;
  // The heading (and with it the title) is drawn.
  bool headingShown() const { return headingPlacement == kHeadingTop || headingPlacement == kHeadingBottom; }
};

// The layout of a drawn table from a checked list format.
void tqTableLayoutFromFormat(const TQListFormat& format, TQTableLayout& layout);
// The layout of a drawn table read from its list format file; 0 when the file is refused (said)
// or has no columns.
int tqLoadTableLayout(const char* formatPath, TQTableLayout& layout);

// Layer number of table text of height `height`: 29 below 4 mm, 30 below 6 mm, else 31.
int tqTableTextLayer(double height, int inches);
// The title with every "<BOMNAME>" replaced by the bill's name.
CString tqTableTitle(const char* title, const char* bomName);
// Lines a band takes for a text measured `textHeight` high in bands of `rowHeight` (at least 1).
int tqBandLines(double textHeight, double rowHeight);
