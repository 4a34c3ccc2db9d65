// The layout of a drawn parts-list table read from its list format file.
#include "partslist/tablelayout.h"

#include <cmath>

// The title counts even when the heading row is hidden. With a 7 high row and an estimate of 5.5,
// both on give 12.5, the title alone 5.5, neither 0.
double TQTableLayout::headerHeight() const {
  double height = headingShown() ? headingRowHeight : 0;
  if (title) height += titleHeightEstimate;
  return height;
}

void tqTableLayoutFromFormat(const TQListFormat& format, TQTableLayout& layout) {
  layout.inches = format.inches;
  layout.boldFrame = format.boldFrame;
  layout.title = format.title;
  layout.rowsAscending = format.rowsAscending;
  layout.headingPlacement = format.headingPlacement;
  layout.insertType = format.insertType;
  layout.titleText = format.titleText;
  // Estimated from the heading values before the file's are taken.
  layout.titleHeightEstimate = 2 * layout.headingMargin + layout.headingTextHeight;
  layout.headingTextHeight = format.headingTextHeight;
  layout.headingRowHeight = format.headingRowHeight;
  // The text is centred in its row: a 7 high row with 3.5 high text leaves 1.75 above and below.
  // The row height has to be taken first.
  layout.headingMargin = (layout.headingRowHeight - layout.headingTextHeight) * 0.5;
  layout.dataTextHeight = format.dataTextHeight;
  layout.dataRowHeight = format.dataRowHeight;
  layout.dataMargin = (layout.dataRowHeight - layout.dataTextHeight) * 0.5;
  layout.headingStyleName = format.headingStyleName;
  layout.rowsStyleName = format.rowsStyleName;
  layout.columns.clear();
  layout.tableWidth = 0;
  for (const TQListFormatColumn& c : format.columns) {
    TQTableColumn column;
    column.width = c.width;
    column.heading = c.heading;
    column.headingJustify = c.headingJustify;
    column.cellJustify = c.cellJustify;
    layout.tableWidth += column.width;
    layout.columns.push_back(column);
  }
  // The title shares the heading's layer because both are judged by the heading text height.
  layout.titleLayer = tqTableTextLayer(layout.headingTextHeight, layout.inches);
  layout.headingLayer = layout.titleLayer;
  layout.rowsLayer = tqTableTextLayer(layout.dataTextHeight, layout.inches);
  layout.frameLayer = layout.boldFrame ? 28 : 0;
}

int tqLoadTableLayout(const char* formatPath, TQTableLayout& layout) {
  TQListFormat format;
  // A file that can't be read or has no columns returns before the layout is touched, so the
  // caller keeps its old one.
  if (!tqReadListFormat(formatPath, format, true) || format.columns.empty()) return 0;
  tqTableLayoutFromFormat(format, layout);
  return 1;
}

int tqTableTextLayer(double height, int inches) {
  // The limits are in millimetres, brought to inches when the drawing uses them: 4 becomes about
  // 0.157. They are exclusive, so 3.5 mm gives 29, 4 mm gives 30 and 6 mm gives 31.
  const double unit = inches ? 25.4 : 1.0;
  if (height < 4 / unit) return 29;
  if (height < 6 / unit) return 30;
  return 31;
}

CString tqTableTitle(const char* title, const char* bomName) {
  CString text = title ? title : "";
  // Without a bill name the placeholder is cut out.
  text.Replace("<BOMNAME>", bomName ? bomName : "");
  return text;
}

int tqBandLines(double textHeight, double rowHeight) {
  if (!(rowHeight > 0)) return 1;
  // Text 5 high in rows of 7 takes 1 line, text 10 high takes 2, and an exact 7 already takes 2.
  const int lines = static_cast<int>(std::floor(textHeight / rowHeight + 1));
  return lines < 1 ? 1 : lines;
}
