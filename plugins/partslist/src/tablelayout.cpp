// The layout of a drawn parts-list table read from its list format file.
#include "partslist/tablelayout.h"

#include <cmath>
#include <cstdlib>

#include "common/kernelsrv.h"

namespace {

void readInt(TQKernelSrv* kernel, const char* section, const char* key, const char* file, int& value) {
  int read = 0;
  if (kernel->getProfileInt(section, key, &read, file)) value = read;
}

void readReal(TQKernelSrv* kernel, const char* section, const char* key, const char* file, double& value) {
  CString text;
  if (kernel->getProfileString(section, key, text, file) && !text.IsEmpty()) value = std::atof(text);
}

std::vector<CString> readList(TQKernelSrv* kernel, const char* section, const char* key, const char* file,
                              bool& found) {
  CStringList items;
  found = kernel->getProfileList(section, key, &items, file) != 0;
  std::vector<CString> out;
  for (POSITION at = items.GetHeadPosition(); at;) out.push_back(items.GetNext(at));
  return out;
}

}  // namespace

double TQTableLayout::headerHeight() const {
  double height = headingShown() ? headingRowHeight : 0;
  if (title) height += titleHeightEstimate;
  return height;
}

void tqLoadTableFlags(const char* formatPath, TQTableLayout& layout) {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  readInt(kernel, "DXF", "Title", formatPath, layout.title);
  readInt(kernel, "DXF", "RowsAscending", formatPath, layout.rowsAscending);
  readInt(kernel, "DXF", "HeadLocated", formatPath, layout.headingPlacement);
}

int tqLoadTableLayout(const char* formatPath, TQTableLayout& layout) {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return 0;
  readInt(kernel, "General", "Inches", formatPath, layout.inches);
  readInt(kernel, "DXF", "BoldFrame", formatPath, layout.boldFrame);
  readInt(kernel, "DXF", "InsertType", formatPath, layout.insertType);
  CString title;
  if (kernel->getProfileString("Title", "Text", title, formatPath)) layout.titleText = title;
  // Estimated from the heading values before the file's are read.
  layout.titleHeightEstimate = 2 * layout.headingMargin + layout.headingTextHeight;
  readReal(kernel, "Heading", "TextHeight", formatPath, layout.headingTextHeight);
  readReal(kernel, "Heading", "RowHeight", formatPath, layout.headingRowHeight);
  layout.headingMargin = (layout.headingRowHeight - layout.headingTextHeight) * 0.5;
  readReal(kernel, "Columns", "TextHeight", formatPath, layout.dataTextHeight);
  readReal(kernel, "Columns", "RowHeight", formatPath, layout.dataRowHeight);
  layout.dataMargin = (layout.dataRowHeight - layout.dataTextHeight) * 0.5;
  kernel->getProfileString("DXF", "HeadingTextStyle", layout.headingStyleName, formatPath);
  kernel->getProfileString("DXF", "RowsTextStyle", layout.rowsStyleName, formatPath);

  bool found = false;
  const std::vector<CString> headings = readList(kernel, "Heading", "Text", formatPath, found);
  const std::vector<CString> headingJustify = readList(kernel, "Heading", "TextJustify", formatPath, found);
  const std::vector<CString> cellJustify = readList(kernel, "Columns", "TextJustify", formatPath, found);
  const std::vector<CString> widths = readList(kernel, "Columns", "Width", formatPath, found);
  if (!found || widths.empty()) return 0;
  layout.columns.clear();
  layout.tableWidth = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    TQTableColumn column;
    column.width = std::atof(widths[i]);
    column.heading = i < headings.size() ? headings[i] : CString();
    column.headingJustify = i < headingJustify.size() ? std::atoi(headingJustify[i]) : kJustifyLeft;
    column.cellJustify = i < cellJustify.size() ? std::atoi(cellJustify[i]) : kJustifyLeft;
    layout.tableWidth += column.width;
    layout.columns.push_back(column);
  }
  layout.titleLayer = tqTableTextLayer(layout.headingTextHeight, layout.inches);
  layout.headingLayer = layout.titleLayer;
  layout.rowsLayer = tqTableTextLayer(layout.dataTextHeight, layout.inches);
  layout.frameLayer = layout.boldFrame ? 28 : 0;
  return 1;
}

int tqTableTextLayer(double height, int inches) {
  const double unit = inches ? 25.4 : 1.0;
  if (height < 4 / unit) return 29;
  if (height < 6 / unit) return 30;
  return 31;
}

CString tqTableTitle(const char* title, const char* bomName) {
  CString text = title ? title : "";
  text.Replace("<BOMNAME>", bomName ? bomName : "");
  return text;
}

int tqBandLines(double textHeight, double rowHeight) {
  if (!(rowHeight > 0)) return 1;
  const int lines = static_cast<int>(std::floor(textHeight / rowHeight + 1));
  return lines < 1 ? 1 : lines;
}
