// The bands of a drawn parts list (title, heading, rows, frame) as MTexts and lines in a table
// block, the whole table of given rows, and the table put together from the user's heading and
// row blocks.
#include <algorithm>
#include <memory>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "common/layersrv.h"
#include "filing.h"
#include "partslist/drawing.h"
#include "partslist/partslist.h"

namespace {

// The height an MText of these measures takes.
double measuredHeight(const char* text, double textHeight, double width) {
  // The probe lives on the stack and is never appended to a block, so there is nothing to close or
  // erase afterwards.
  AcDbMText probe;
  probe.setTextHeight(textHeight);
  probe.setWidth(width);
  probe.setContents(text);
  return probe.actualHeight();
}

CString trimmed(const CString& text) {
  CString copy = text;
  copy.Trim();
  return copy;
}

// The line belongs to this function until the block has taken it: a failure before that deletes
// it, while after a successful append the database owns it and it may only be closed.
Acad::ErrorStatus appendLine(AcDbBlockTableRecord* block, double x1, double y1, double x2, double y2,
                             const char* layer) {
  auto* line = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
  line->setDatabaseDefaults(block->database());
  Acad::ErrorStatus es = line->setLayer(layer);
  if (es == Acad::eOk) es = block->appendAcDbEntity(line);
  if (es != Acad::eOk) {
    delete line;
    return es;
  }
  line->close();
  return Acad::eOk;
}

}  // namespace

// Finds the layer name for a number and remembers it, so the layer service is asked once per
// number. A number of 0 or less, a missing service or a layer that cannot be set gives "0", and
// that answer is remembered as well.
const CString& CTQPartsList::layerName(int number) {
  auto known = layerNames_.find(number);
  if (known != layerNames_.end()) return known->second;
  CString name = "0";
  TQLayerSrv* layers = number > 0 ? tqLayerSrv() : nullptr;
  if (layers && layers->setCurrentLayer(number)) {
    CString defined;
    if (layers->getLayerName(number, &defined, 1) && !defined.IsEmpty()) name = defined;
    // Runs whenever the switch above succeeded, even if no name was found; otherwise the user's
    // current layer would stay changed.
    layers->setCurrentLayer(kTQRestoreLayer);
  }
  return layerNames_[number] = name;
}

// Tells whether the header lies at the table's origin and is drawn before the rows. With
// rowsAscending set the table grows downwards from the origin, so a top heading comes first;
// otherwise it grows upwards and a bottom heading does. In the other cases a shown header is drawn
// after the rows.
bool CTQPartsList::headerOpens() const {
  return (layout.rowsAscending && layout.headingPlacement == kHeadingTop) ||
         (!layout.rowsAscending && layout.headingPlacement == kHeadingBottom);
}

// Draws the column separators of one band and the line at its far edge, for rows as well as
// headings, since drawCells ends here. The near edge is the previous band's far line or the frame.
Acad::ErrorStatus CTQPartsList::drawHeadingLines(AcDbBlockTableRecord* block, double y, double height) const {
  const double d = direction();
  double x = 0;
  // The last column is left out because its right edge belongs to the frame: widths 20, 50 and 30
  // give separators at 20 and 70. Writing the test as c + 1 also keeps it right for no columns,
  // where size() - 1 would wrap around.
  for (size_t c = 0; c + 1 < layout.columns.size(); ++c) {
    x += layout.columns[c].width;
    const Acad::ErrorStatus es = appendLine(block, x, y, x, y + d * height, "0");
    if (es != Acad::eOk) return es;
  }
  return appendLine(block, 0, y + d * height, layout.tableWidth, y + d * height, "0");
}

// Fills one band that starts at y and reaches `height` in the table's direction, one MText per
// column. Callers work out the height first, because the texts are centred in it and the lines end
// at it.
Acad::ErrorStatus CTQPartsList::drawCells(AcDbBlockTableRecord* block, double y, double height,
                                          const CStringArray& texts, bool heading) {
  const double d = direction();
  const double margin = heading ? layout.headingMargin : layout.dataMargin;
  const double textHeight = heading ? layout.headingTextHeight : layout.dataTextHeight;
  const CString layer = layerName(heading ? layout.headingLayer : layout.rowsLayer);
  const AcDbObjectId style = heading ? headingStyle_ : rowsStyle_;
  double left = 0;
  for (size_t c = 0; c < layout.columns.size(); ++c) {
    const TQTableColumn& column = layout.columns[c];
    const int justify = heading ? column.headingJustify : column.cellJustify;
    // The text gets the column width less a margin on each side, and x is moved to match the
    // attachment. For a column of 40 starting at 0 with margin 1, the inner width is 38 and x is 1
    // for left, 20 for centre and 39 for right.
    const double inner = column.width - 2 * margin;
    auto* text = new AcDbMText;
    text->setDatabaseDefaults(block->database());
    double x = left + margin;
    if (justify == kJustifyRight) {
      text->setAttachment(AcDbMText::kMiddleRight);
      x += inner;
    } else if (justify == kJustifyCentre) {
      text->setAttachment(AcDbMText::kMiddleCenter);
      x += inner * 0.5;
    } else {
      text->setAttachment(AcDbMText::kMiddleLeft);
    }
    // The attachments are all middle ones, so half the band height centres the text, and d puts it
    // on the correct side of y whether the table grows up or down.
    text->setLocation(AcGePoint3d(x, y + d * height * 0.5, 0));
    text->setNormal(AcGeVector3d::kZAxis);
    text->setDirection(AcGeVector3d::kXAxis);
    if (!style.isNull()) text->setTextStyle(style);
    text->setTextHeight(textHeight);
    text->setWidth(inner);
    // A row may have fewer values than there are columns; the rest get an empty text, so `left`
    // still advances over them.
    text->setContents(static_cast<int>(c) < texts.GetSize() ? texts[static_cast<int>(c)].GetString() : "");
    Acad::ErrorStatus es = text->setLayer(layer);
    if (es == Acad::eOk) es = block->appendAcDbEntity(text);
    // As in appendLine, the text is deleted only while no block owns it. Cells appended before the
    // failure stay in the block, which the caller then drops.
    if (es != Acad::eOk) {
      delete text;
      return es;
    }
    text->close();
    left += column.width;
  }
  return drawHeadingLines(block, y, height);
}

// Draws the title across the whole table and hands back the height of its band. It shares margin,
// style and text height with the heading but has a layer of its own.
Acad::ErrorStatus CTQPartsList::drawTitle(AcDbBlockTableRecord* block, double y, double& height) {
  height = 0;
  const double d = direction();
  const double margin = layout.headingMargin;
  auto* text = new AcDbMText;
  text->setDatabaseDefaults(block->database());
  text->setAttachment(AcDbMText::kMiddleCenter);
  text->setNormal(AcGeVector3d::kZAxis);
  text->setDirection(AcGeVector3d::kXAxis);
  if (!headingStyle_.isNull()) text->setTextStyle(headingStyle_);
  text->setTextHeight(layout.headingTextHeight);
  text->setWidth(layout.tableWidth - 2 * margin);
  text->setContents(tqTableTitle(layout.titleText, bomName));
  // The height depends on style, text height, width and contents, so it can be asked only once
  // these are set, and the location only after that. A text 5 high with margin 1 makes a band of
  // 7, centred 3.5 from y.
  const double t = text->actualHeight();
  height = t + 2 * margin;
  text->setLocation(AcGePoint3d(layout.tableWidth * 0.5, y + d * height * 0.5, 0));
  Acad::ErrorStatus es = text->setLayer(layerName(layout.titleLayer));
  if (es == Acad::eOk) es = block->appendAcDbEntity(text);
  if (es != Acad::eOk) {
    delete text;
    return es;
  }
  text->close();
  return appendLine(block, 0, y + d * height, layout.tableWidth, y + d * height, "0");
}

Acad::ErrorStatus CTQPartsList::drawHeading(AcDbBlockTableRecord* block, double y, double& height) {
  // Each heading is measured as it is drawn: heading height, column width less both margins.
  int lines = 1;
  CStringArray texts;
  for (const TQTableColumn& column : layout.columns) {
    const double a = measuredHeight(column.heading, layout.headingTextHeight, column.width - 2 * layout.headingMargin);
    lines = std::max(lines, tqBandLines(a, layout.headingRowHeight));
    texts.Add(column.heading);
  }
  // The column that needs the most lines sets the height of the whole band: 2 lines with a heading
  // row height of 6 give 12.
  height = lines * layout.headingRowHeight;
  return drawCells(block, y, height, texts, true);
}

Acad::ErrorStatus CTQPartsList::drawRow(AcDbBlockTableRecord* block, double y, const CStringArray& values,
                                        double& height) {
  // The cells show the values as written.
  CStringArray cells;
  // Converted once, before measuring, so that the height is worked out from the same text that
  // drawCells writes.
  for (int c = 0; c < values.GetSize(); ++c) cells.Add(tqMTextLiteral(values[c]));
  int lines = 1;
  for (size_t c = 0; c < layout.columns.size(); ++c) {
    // Columns beyond the values hold nothing that could raise the band, and reading past the array
    // must be avoided.
    if (static_cast<int>(c) >= cells.GetSize()) break;
    const double a = measuredHeight(trimmed(cells[static_cast<int>(c)]), layout.dataTextHeight,
                                    layout.columns[c].width - 2 * layout.dataMargin);
    lines = std::max(lines, tqBandLines(a, layout.dataRowHeight));
  }
  height = lines * layout.dataRowHeight;
  return drawCells(block, y, height, cells, false);
}

// Runs around the table once all bands are drawn, since `total` is the sum of their heights. A
// frame layer of 0 means layer "0".
Acad::ErrorStatus CTQPartsList::drawFrame(AcDbBlockTableRecord* block, double total) {
  const double d = direction();
  const double w = layout.tableWidth;
  const CString layer = layout.frameLayer ? layerName(layout.frameLayer) : CString("0");
  // The first corner is repeated at the end, so that side i simply runs from corner i to i + 1 and
  // the fourth side closes the frame.
  const double corners[5][2] = {{0, 0}, {0, d * total}, {w, d * total}, {w, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    const Acad::ErrorStatus es =
        appendLine(block, corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1], layer);
    if (es != Acad::eOk) return es;
  }
  return Acad::eOk;
}

// Draws one page from row `first` and sets `next` to the first row not reached, or to the row
// count when all are done. Header, rows and frame are stacked by `used`, the distance covered so
// far, and direction() turns that distance into a y.
Acad::ErrorStatus CTQPartsList::drawPage(AcDbBlockTableRecord* block, const AcDbObjectIdArray& rows, int first,
                                         double limit, int& next) {
  double used = 0, band = 0;
  Acad::ErrorStatus es = Acad::eOk;
  // Draws title and heading in the order that puts the title outermost. At the origin the title
  // comes first; after the rows titleFirst is false, so step 0 draws the heading and step 1 the
  // title. If no heading is shown, the title is left out as well.
  auto header = [&](bool titleFirst) {
    if (!layout.headingShown()) return Acad::eOk;
    for (int step = 0; step < 2; ++step) {
      const bool title = (step == 0) == titleFirst;
      if (title && !layout.title) continue;
      es = title ? drawTitle(block, direction() * used, band) : drawHeading(block, direction() * used, band);
      if (es != Acad::eOk) return es;
      used += band;
    }
    return Acad::eOk;
  };
  if (headerOpens()) {
    if ((es = header(true)) != Acad::eOk) return es;
  } else {
    // A header that closes the page is not drawn yet, so its estimated height is set aside now.
    // One that opens the page is already counted in `used`.
    limit -= layout.headerHeight();
  }
  // The page test takes the nominal row height; a page holds at least one row, so that a
  // header taller than its estimate cannot make pages without rows for ever.
  bool placed = false;
  for (next = first; next < rows.length(); ++next) {
    // With a limit of 50 and a row height of 8, a row still starts at 40, as 48 fits, but not at
    // 48, as 56 does not.
    if (placed && used + layout.dataRowHeight > limit) break;
    CStringArray values;
    // A row without values takes no space, yet `next` still moves past it, so it is not offered
    // again to the following page.
    if (!getRowValues(rows[next], values)) continue;
    if ((es = drawRow(block, direction() * used, values, band)) != Acad::eOk) return es;
    used += band;
    placed = true;
  }
  if (!headerOpens() && (es = header(false)) != Acad::eOk) return es;
  return drawFrame(block, used);
}

// Puts all the rows in one table; with no page limit there is no following page, so `next` is
// dropped.
Acad::ErrorStatus CTQPartsList::drawTable(AcDbBlockTableRecord* block, const AcDbObjectIdArray& rows) {
  int next = 0;
  return drawPage(block, rows, 0, kNoPageLimit, next);
}

// --- User-block tables ------------------------------------------------------------------------------

int CTQPartsList::measureUserBlocks() {
  double width = 0, height = 0;
  if (!tqGetBlockId(headingBlockName, headingBlockId) || !tqGetBlockSize(headingBlockName, width, height)) return 0;
  layout.tableWidth = width;
  layout.headingRowHeight = height;
  if (!tqGetBlockId(rowBlockName, rowBlockId) || !tqGetBlockSize(rowBlockName, width, height)) return 0;
  // Replaces the width taken from the heading block, so the lines across the table follow the row
  // block. The heights stay separate.
  layout.tableWidth = width;
  layout.dataRowHeight = height;
  return 1;
}

namespace {

// On success the reference is handed back still open, because the callers add attributes to it and
// then close it. On failure it is deleted and set to null, which callers test before they touch
// it.
Acad::ErrorStatus appendReference(AcDbBlockTableRecord* block, AcDbObjectId blockId, const AcGePoint3d& at,
                                  AcDbBlockReference*& reference) {
  reference = new AcDbBlockReference(at, blockId);
  reference->setDatabaseDefaults(block->database());
  const Acad::ErrorStatus es = block->appendAcDbEntity(reference);
  if (es != Acad::eOk) {
    delete reference;
    reference = nullptr;
  }
  return es;
}

}  // namespace

Acad::ErrorStatus CTQPartsList::addHeadingBlock(AcDbBlockTableRecord* block, const AcGePoint3d& at) const {
  TQLayerSrv* layers = tqLayerSrv();
  // The layer must be current before the reference is made, since setDatabaseDefaults takes the
  // current layer. The restore further down runs whether or not the append worked.
  if (layers) layers->setCurrentLayer(12);
  AcDbBlockReference* reference = nullptr;
  const Acad::ErrorStatus es = appendReference(block, headingBlockId, at, reference);
  if (reference) {
    tqAddAttributesFromDefinitions(reference, CMapStringToString(), 1.0);
    reference->close();
  }
  if (layers) layers->setCurrentLayer(kTQRestoreLayer);
  return es;
}

Acad::ErrorStatus CTQPartsList::addRowBlock(AcDbBlockTableRecord* block, const AcGePoint3d& at, const char* rowKey) {
  CMapStringToString values;
  // The values are gathered by row key; tqAddAttributesFromDefinitions then applies them to this
  // reference, whereas the heading passes an empty map.
  getRowAttributeValues(rowKey, values);
  TQLayerSrv* layers = tqLayerSrv();
  if (layers) layers->setCurrentLayer(12);
  AcDbBlockReference* reference = nullptr;
  const Acad::ErrorStatus es = appendReference(block, rowBlockId, at, reference);
  if (reference) {
    tqAddAttributesFromDefinitions(reference, values, 1.0);
    reference->close();
  }
  if (layers) layers->setCurrentLayer(kTQRestoreLayer);
  return es;
}

// The counterpart of drawPage for the user's blocks, with the same meaning of `first`, `limit` and
// `next`. Here y is the signed position of the next block, while `used` adds up the rows alone,
// without the heading.
Acad::ErrorStatus CTQPartsList::drawBlockPage(AcDbBlockTableRecord* block, const AcDbObjectIdArray& rows, int first,
                                              double limit, int& next) {
  const double d = direction();
  const bool ascending = layout.rowsAscending != 0;
  const bool top = layout.headingPlacement == kHeadingTop;
  const bool bottom = layout.headingPlacement == kHeadingBottom;
  double y = 0, used = 0;
  Acad::ErrorStatus es = Acad::eOk;
  // Blocks sit on their lower-left corner: going down, the position is the next row's lower edge.
  if (top && ascending) {
    if ((es = addHeadingBlock(block, AcGePoint3d(0, -layout.headingRowHeight, 0))) != Acad::eOk) return es;
    // With a heading of 10 and rows of 6, the heading sits at -10, the first row at -16 and the
    // next at -22.
    y = -layout.headingRowHeight - layout.dataRowHeight;
  } else if (bottom && !ascending) {
    if ((es = addHeadingBlock(block, AcGePoint3d(0, 0, 0))) != Acad::eOk) return es;
    // Growing upwards, the heading fills 0 to 10 in the same example, so the first row's lower
    // edge is at 10.
    y = layout.headingRowHeight;
  } else if (ascending) {
    // Nothing stands above the rows here, so the first one hangs from the origin. Rows that grow
    // upwards without a heading below them need no case, as y is already 0.
    y = -layout.dataRowHeight;
  }
  // The heading counts against the page at either end.
  if (top || bottom) limit -= layout.headingRowHeight;
  bool placed = false;
  for (next = first; next < rows.length(); ++next) {
    // `used` leaves the heading out and the limit has been lowered by it, so the two match: a page
    // of 50 with a heading of 10 leaves 40, which takes six rows of 6, since a seventh would reach
    // 42.
    if (placed && used + layout.dataRowHeight > limit) break;
    CStringArray values;
    if (!getRowValues(rows[next], values)) continue;   // a row without values takes no space
    if ((es = addRowBlock(block, AcGePoint3d(0, y, 0), rowKeyOf(rows[next]))) != Acad::eOk) return es;
    y += d * layout.dataRowHeight;
    used += layout.dataRowHeight;
    placed = true;
  }
  if (top && !ascending) {
    // After three rows of 6 growing upwards, the heading's lower edge is at 18, directly on the
    // last row.
    es = addHeadingBlock(block, AcGePoint3d(0, used, 0));
  } else if (bottom && ascending) {
    // Growing downwards, the same rows end at -18, and a heading of 10 needs its lower edge at
    // -28.
    es = addHeadingBlock(block, AcGePoint3d(0, -(used + layout.headingRowHeight), 0));
  }
  if (es != Acad::eOk) return es;
  if (bottom) {
    // The top edge: the heading's own top with rows ascending, else above the last row.
    const double edge = ascending ? 0 : used + layout.headingRowHeight;
    // With a heading of 10 and three rows of 6 growing upwards the line lies at 28; growing
    // downwards it lies at 0.
    es = appendLine(block, 0, edge, layout.tableWidth, edge, "0");
  }
  return es;
}

Acad::ErrorStatus CTQPartsList::drawBlockTable(AcDbBlockTableRecord* block, const AcDbObjectIdArray& rows) {
  int next = 0;
  return drawBlockPage(block, rows, 0, kNoPageLimit, next);
}
