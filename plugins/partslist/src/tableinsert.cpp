// Placing parts lists: the layout and user blocks loaded from the list format, the insertion point
// and page height asked of the user, one table block per page inserted at the drawing scale, and
// the record of each table kept in the bill.
#include <cstdlib>

#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/input.h"
#include "cad/tables.h"
#include "cad/ucs.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/uniquename.h"
#include "filing.h"
#include "partslist/drawing.h"
#include "partslist/module.h"
#include "partslist/partslist.h"

namespace {

constexpr int kMsgInsertionPoint = 69;
constexpr int kMsgInsertionPointTop = 77;
constexpr int kMsgPageEndBelow = 78;
constexpr int kMsgPageEndAbove = 79;
constexpr int kMsgWrongSide = 80;
constexpr int kMsgPageTooLow = 81;
constexpr int kMsgNoUserBlock = 109;

// The result is always above zero: askTablePage divides by it and insertTableBlock uses it as a
// scale factor, so a missing service or an unusable value counts as 1.
double drawingScale() {
  TQKernelSrv* kernel = tqKernelSrv();
  const double scale = kernel ? kernel->getScale() : 1.0;
  return scale > 0 ? scale : 1.0;
}

// Picked points are in the user's coordinate system, while a block reference is placed in world
// coordinates. The false asks for conversion as a point, so the origin's shift is applied too.
AcGePoint3d toWorld(const ads_point p) {
  ads_point world;
  acdbUcs2Wcs(p, world, false);
  return AcGePoint3d(world[X], world[Y], world[Z]);
}

// Erases a table block that was added to the block table but not finished.
void dropTableBlock(AcDbBlockTableRecord* block) {
  if (!block) return;
  // Erasing needs the record still open for writing, so it comes before the close.
  block->erase();
  block->close();
}

}  // namespace

// formatLoaded has three states: 0 not tried, 1 read, -1 failed. A failure is remembered, so an
// unreadable format is not read again by later calls.
int CTQPartsList::loadFormat() {
  if (!formatLoaded) formatLoaded = tqReadListFormat(formatPath, listFormat, true) ? 1 : -1;
  return formatLoaded > 0;
}

// Copies only what a table of user blocks takes from the format; its sizes come from measuring the
// blocks.
int CTQPartsList::loadTableFlags() {
  if (!loadFormat()) return 0;
  layout.title = listFormat.title;
  layout.rowsAscending = listFormat.rowsAscending;
  layout.headingPlacement = listFormat.headingPlacement;
  return 1;
}

int CTQPartsList::loadLayout() {
  if (layoutLoaded) return 1;
  if (!loadFormat() || listFormat.columns.empty()) return 0;
  tqTableLayoutFromFormat(listFormat, layout);
  // The answers are not tested because the drawing code sets a text style only when its id is not
  // null.
  tqGetTextStyleId(layout.headingStyleName, headingStyle_);
  tqGetTextStyleId(layout.rowsStyleName, rowsStyle_);
  layoutLoaded = 1;
  return 1;
}

// Finds the row and heading blocks named in the "PartListBlock" list and measures them. The flags
// are loaded first because the choice of heading block depends on the placement.
int CTQPartsList::loadUserBlocks() {
  if (userBlocksLoaded) return 1;
  if (!loadTableFlags()) return 0;
  TQKernelSrv* kernel = tqKernelSrv();
  const CString entry = listFormat.partListName;
  CStringList items;
  std::vector<CString> list;
  if (kernel && !entry.IsEmpty() && kernel->getProfileList("PartListBlock", entry, &items, nullptr))
    for (POSITION at = items.GetHeadPosition(); at;) list.push_back(items.GetNext(at).Trim());
  // Entry 1 is the row block and entry 2 the heading block, so at least three entries are needed;
  // entry 0 is not used here.
  bool named = list.size() > 2 && !list[1].IsEmpty() && !list[2].IsEmpty();
  if (named) {
    rowBlockName = list[1];
    // The optional fourth entry is a heading block for tables whose heading is not at the top.
    // When it is absent or empty, entry 2 serves for them as well.
    headingBlockName = layout.headingPlacement == kHeadingTop || list.size() < 4 || list[3].IsEmpty() ? list[2] : list[3];
  }
  if (!named || !measureUserBlocks()) {
    acutPrintf("%s", tqBomMessage(kMsgNoUserBlock));
    return 0;
  }
  loadAttributeDefs();
  // Set only at the end, so an attempt that failed is made again on the next call.
  userBlocksLoaded = 1;
  return 1;
}

int CTQPartsList::askInsertionPoint(AcGePoint3d& point) const {
  ads_point picked;
  if (acedGetPoint(nullptr, tqBomMessage(layout.rowsAscending ? kMsgInsertionPointTop : kMsgInsertionPoint), picked) !=
      RTNORM)
    return 0;
  point = toWorld(picked);
  return 1;
}

// Asks for the insertion point and then for the far end of the page. A wrong answer repeats only
// the second question; `limit` is a height in table units, or kNoPageLimit.
int CTQPartsList::askTablePage(double minimum, AcGePoint3d& point, double& limit) const {
  ads_point first;
  if (acedGetPoint(nullptr, tqBomMessage(layout.rowsAscending ? kMsgInsertionPointTop : kMsgInsertionPoint), first) !=
      RTNORM)
    return 0;
  point = toWorld(first);
  for (;;) {
    ads_point second;
    const int answer =
        acedGetPoint(first, tqBomMessage(layout.rowsAscending ? kMsgPageEndBelow : kMsgPageEndAbove), second);
    if (answer == RTCAN) return 0;
    // Anything other than a point or a cancel, such as an empty answer, means a page without
    // limit.
    if (answer != RTNORM) {
      limit = kNoPageLimit;
      return 1;
    }
    // Both points are still in the user's coordinates here, so above and below are judged as the
    // user sees them. A table with rowsAscending set grows down and needs its end below the first
    // point.
    const bool wrongSide = layout.rowsAscending ? second[Y] > first[Y] : second[Y] < first[Y];
    if (wrongSide) {
      acutPrintf("%s", tqBomMessage(kMsgWrongSide));
      continue;
    }
    // Compared in table units, as the rows are measured.
    const double height = std::abs(first[Y] - second[Y]) / drawingScale();
    // Both sides are unscaled: 300 drawing units at a scale of 5 are a height of 60, which is
    // compared with the row and header heights.
    if (height < minimum) {
      acutPrintf("%s", tqBomMessage(kMsgPageTooLow));
      continue;
    }
    limit = height;
    return 1;
  }
}

// On success the new block is open for the caller to draw into, and the caller must close it or
// give it to dropTableBlock.
int CTQPartsList::newTableBlock(AcDbBlockTableRecord*& block, AcDbObjectId& blockId) const {
  AcDbDatabase* db = tqWorkingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return 0;
  block = new AcDbBlockTableRecord;
  block->setName(tqMakeUniqueName("PLST"));
  block->setOrigin(AcGePoint3d::kOrigin);
  const Acad::ErrorStatus es = table->add(blockId, block);
  // Closed before the result is looked at, so the block table is released on either path.
  table->close();
  if (es != Acad::eOk) {
    // The block table did not take the record, so it is deleted; dropTableBlock is for records
    // that were added.
    delete block;
    block = nullptr;
    return 0;
  }
  return 1;
}

int CTQPartsList::insertTableBlock(AcDbObjectId blockId, const AcGePoint3d& point, AcDbObjectId& referenceId) {
  TQLayerSrv* layers = tqLayerSrv();
  if (layers) layers->setCurrentLayer(12);
  auto* reference = new AcDbBlockReference(point, blockId);
  reference->setDatabaseDefaults(tqWorkingDatabase());
  reference->setRotation(0);
  const double scale = drawingScale();
  // Tables are drawn in unscaled units and enlarged only here, by the same factor askTablePage
  // divides by, so a page fills the height the user picked.
  reference->setScaleFactors(AcGeScale3d(scale, scale, scale));
  const int appended = tqAppendToCurrentSpace(reference, referenceId);
  if (appended)
    reference->close();
  else
    delete reference;
  if (layers) layers->setCurrentLayer(kTQRestoreLayer);
  return appended;
}

// The bill must already be open for writing; otherwise the table stays in the drawing without an
// entry. insertListed passes this result on, insertPages does not.
int CTQPartsList::addTableRef(TQPBom* bill, const TQPBomEntry& entry) {
  if (!bill || !bill->isWriteEnabled()) return 0;
  bill->addTable(entry);
  return 1;
}

// Chooses the rows and then the way of drawing. The rows are the listed keys when "PartsListType"
// is a number other than 0, else the whole bill by rank; insertType 0 draws texts and lines, any
// other value uses the user's blocks.
int CTQPartsList::insertTable() {
  if (!bom) return 0;
  rowIndexValid_ = false;
  if (!loadFormat()) return 0;
  layout.insertType = listFormat.insertType;
  CString listed;
  const bool byList = protocol.getGlobalData("PartsListType", listed) && std::atoi(listed) != 0;
  AcDbObjectIdArray rows;
  if (byList) {
    CStringList keys;
    if (!protocol.getKeyList("PartsList", keys)) return 0;
    for (POSITION at = keys.GetHeadPosition(); at;) {
      AcDbObjectId rowId;
      // A key that matches no row of the bill is passed over, and the table is made from the
      // others.
      if (rowOfBill(keys.GetNext(at), rowId)) rows.append(rowId);
    }
  } else {
    BomRowIterator* iterator = bom->rowsByRank();
    rows = iterator->ids();
    delete iterator;
  }
  if (layout.insertType == 0) return byList ? insertListedRows(rows) : insertAllRows(rows);
  return byList ? insertListedRowBlocks(rows) : insertAllRowBlocks(rows);
}

// Fills in what the entries of both kinds of table share. The callers add the table's id and
// either the row range or the row ids; the title flag stays off for user blocks, which draw no
// title.
TQPBomEntry CTQPartsList::tableEntry(int style, bool userBlocks) const {
  TQPBomEntry entry;
  entry.style = static_cast<Adesk::UInt16>(style);
  entry.variant = userBlocks ? 1 : 0;
  if (userBlocks) {
    entry.text1 = headingBlockName.GetString();
    entry.text2 = rowBlockName.GetString();
  }
  entry.flag1 = layout.rowsAscending != 0;
  entry.word1 = static_cast<Adesk::UInt16>(layout.headingPlacement);
  entry.flag2 = !userBlocks && layout.title != 0;
  entry.word2 = 0;
  entry.word3 = 0;
  return entry;
}

int CTQPartsList::insertPages(const AcDbObjectIdArray& rows, bool userBlocks) {
  // A bill without rows counts as success, and the user is not asked for a point.
  if (rows.isEmpty()) return 1;
  // The lowest page accepted holds one row and whatever header is shown. A row of 6, a heading of
  // 6 and a title estimated at 7 make 19.
  double minimum = layout.dataRowHeight;
  if (layout.headingShown()) minimum += layout.headingRowHeight;
  if (!userBlocks && layout.title) minimum += layout.titleHeightEstimate;
  for (int first = 0; first < rows.length();) {
    AcGePoint3d point;
    double limit = 0;
    if (!askTablePage(minimum, point, limit)) return 0;
    AcDbBlockTableRecord* block = nullptr;
    AcDbObjectId blockId;
    if (!newTableBlock(block, blockId)) return 0;
    int next = first;
    const Acad::ErrorStatus es = userBlocks ? drawBlockPage(block, rows, first, limit, next)
                                            : drawPage(block, rows, first, limit, next);
    if (es != Acad::eOk) {
      dropTableBlock(block);
      return 0;
    }
    block->close();
    TQPBomEntry entry = tableEntry(0, userBlocks);
    // Keeps the page's rows counted from 1, with 0 as the end of a page that reaches the last row.
    // For 25 rows broken after 10, the first page gets 1 and 10, the second 11 and 0.
    entry.word2 = static_cast<Adesk::UInt16>(first + 1);
    entry.word3 = static_cast<Adesk::UInt16>(next >= rows.length() ? 0 : next);
    if (!insertTableBlock(blockId, point, entry.tableId)) {
      // The block is already closed, so it is erased through its id. Pages placed earlier stay,
      // along with their entries.
      tqEraseObject(blockId);
      return 0;
    }
    addTableRef(bom, entry);
    // The loop always gets on, because a page either places at least one row or runs to the end of
    // the rows.
    first = next;
  }
  return 1;
}

// Places a single table without a page limit. Its entry has style 2 and keeps the ids of the rows
// themselves, as listed rows need not be a continuous range.
int CTQPartsList::insertListed(const AcDbObjectIdArray& rows, bool userBlocks) {
  AcGePoint3d point;
  if (!askInsertionPoint(point)) return 0;
  AcDbBlockTableRecord* block = nullptr;
  AcDbObjectId blockId;
  if (!newTableBlock(block, blockId)) return 0;
  if ((userBlocks ? drawBlockTable(block, rows) : drawTable(block, rows)) != Acad::eOk) {
    dropTableBlock(block);
    return 0;
  }
  block->close();
  TQPBomEntry entry = tableEntry(2, userBlocks);
  entry.rowIds = rows;
  if (!insertTableBlock(blockId, point, entry.tableId)) {
    tqEraseObject(blockId);
    return 0;
  }
  return addTableRef(bom, entry);
}

// The layout has to be loaded first: insertPages works out the lowest page from its heights before
// it draws anything.
int CTQPartsList::insertAllRows(const AcDbObjectIdArray& rows) {
  return loadLayout() ? insertPages(rows, false) : 0;
}

int CTQPartsList::insertListedRows(const AcDbObjectIdArray& rows) {
  return loadLayout() ? insertListed(rows, false) : 0;
}

// Here the heights come from measuring the user's blocks, so these must be loaded before the pages
// are asked for.
int CTQPartsList::insertAllRowBlocks(const AcDbObjectIdArray& rows) {
  return loadUserBlocks() ? insertPages(rows, true) : 0;
}

int CTQPartsList::insertListedRowBlocks(const AcDbObjectIdArray& rows) {
  return loadUserBlocks() ? insertListed(rows, true) : 0;
}
