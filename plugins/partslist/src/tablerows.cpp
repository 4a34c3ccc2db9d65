// The rows of a parts list in the drawing: a row's cell texts from its section of the exchange
// protocol, its values by attribute tag, every table of a bill rebuilt in place from its record,
// and the row values written into the attributes of the rows' part references.
#include <cstdlib>
#include <memory>

#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/polylines.h"
#include "cad/tables.h"
#include "common/kernelsrv.h"
#include "common/pickfirst.h"
#include "common/transaction.h"
#include "filing.h"
#include "partslist/drawing.h"
#include "partslist/module.h"
#include "partslist/partslist.h"

namespace {

constexpr int kMsgRowsBomNotOpened = 1;

// Empty items are kept so that positions stay meaningful: "a,,b" gives three items, and an empty
// text gives one empty item.
void splitAt(const CString& text, char separator, CStringArray& items) {
  items.RemoveAll();
  const std::string whole = text.GetString();
  size_t start = 0;
  for (;;) {
    const size_t at = whole.find(separator, start);
    items.Add(whole.substr(start, at == std::string::npos ? std::string::npos : at - start).c_str());
    if (at == std::string::npos) return;
    start = at + 1;
  }
}

bool inKeyList(const CString& key) {
  CStringList& list = tqGetDocKeyList();
  for (POSITION at = list.GetHeadPosition(); at;)
    if (list.GetNext(at) == key) return true;
  return false;
}

// Opens the reference's block definition for write through the running transaction.
Acad::ErrorStatus definitionOf(AcDbObjectId referenceId, AcDbObjectId& blockId) {
  // The reference is open only long enough to read its block id. The caller opens the block
  // itself, inside its own transaction.
  AcDbBlockReference* reference = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(reference, referenceId, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  blockId = reference->blockTableRecord();
  reference->close();
  return Acad::eOk;
}

}  // namespace

CString CTQPartsList::rowKeyOf(AcDbObjectId rowId) {
  CString key;
  key.Format("%i", static_cast<int>(rowId.asOldId()));
  return key;
}

// On false, rowId is left as it was. With throughKeyMap a key of the editor is first translated
// into the row's number; a key the map lacks is tried as a number itself.
bool CTQPartsList::rowOfBill(const CString& key, AcDbObjectId& rowId, bool throughKeyMap) const {
  if (!bom) return false;
  CString idText = key;
  CString mapped;
  if (throughKeyMap && tqGetDocKeyMap().Lookup(key, mapped)) idText = mapped;
  // A number from the protocol names a row of this bill or nothing: it is never taken for any
  // other object of the drawing.
  const long value = std::strtol(idText, nullptr, 10);
  // Text that doesn't start with a number parses to 0, which is taken as no row.
  if (value == 0) return false;
  // The index is built on the first lookup and then reused, so rowIndexValid_ must be cleared
  // whenever the bill gains or loses rows.
  if (!rowIndexValid_) {
    rowIndex_.clear();
    const AcDbObjectIdArray rows = bom->rowIds();
    for (int i = 0; i < rows.length(); ++i) rowIndex_[rows[i].asOldId()] = rows[i];
    rowIndexValid_ = true;
  }
  auto found = rowIndex_.find(value);
  if (found == rowIndex_.end()) return false;
  rowId = found->second;
  return true;
}

// Searches the key map backwards, from a row's number to the editor's key, by walking every pair
// until one matches. Without a match the key keeps the value the caller put in.
void CTQPartsList::findExchangeKey(const char* idText, CString& key) {
  const CMapStringToString& map = tqGetDocKeyMap();
  for (POSITION at = map.GetStartPosition(); at;) {
    CString editorKey, value;
    map.GetNextAssoc(at, editorKey, value);
    if (value == idText) {
      key = editorKey;
      return;
    }
  }
}

// Collects the attribute tags filled by each named column, then the column names of the format.
// The loaded flag is set only at the very end, so a call that failed halfway starts again next
// time.
int CTQPartsList::loadAttributeDefs() {
  if (attributeDefsLoaded) return 1;
  TQKernelSrv* kernel = tqKernelSrv();
  CStringList names;
  if (!kernel || !kernel->getSectionKeys("BomAttribsDef", &names, nullptr) || names.IsEmpty()) return 0;
  attributeDefs.clear();
  for (POSITION at = names.GetHeadPosition(); at;) {
    const CString name = names.GetNext(at);
    CString value;
    kernel->getProfileString("BomAttribsDef", name, value, nullptr);
    CStringArray tags;
    splitAt(value, ',', tags);
    attributeDefs[name] = tags;
  }
  if (!loadFormat()) return 0;
  columnNames.RemoveAll();
  bool named = false;
  for (const TQListFormatColumn& column : listFormat.columns) {
    named = named || !column.name.IsEmpty();
    // Unnamed columns are added too, because a cell's index in the protocol has to match its
    // column's index here.
    columnNames.Add(column.name);
  }
  if (!named) return 0;   // no [Heading] ColumnNames
  attributeDefsLoaded = 1;
  return 1;
}

int CTQPartsList::getRowValues(AcDbObjectId rowId, CStringArray& values) {
  CString key = rowKeyOf(rowId);
  // A row whose number is in the key list has its section under the editor's key, not under its
  // number, so the key is translated back before the protocol is read.
  if (inKeyList(key)) findExchangeKey(rowKeyOf(rowId), key);
  CString text;
  if (!protocol.getKeyWord(key, "ColumnValues", text)) return 0;
  CTQExchangeProtocol::splitCells(text, values);
  return 1;
}

// Needs loadAttributeDefs first, since columnNames and attributeDefs drive the loop. One cell can
// fill several attributes: a column defined as "A,B" gives both tags the same value.
int CTQPartsList::getRowAttributeValues(const char* rowKey, CMapStringToString& values) {
  CString key = rowKey;
  if (inKeyList(key)) findExchangeKey(rowKey, key);
  CString text;
  if (!protocol.getKeyWord(key, "ColumnValues", text)) return 0;
  CStringArray cells;
  CTQExchangeProtocol::splitCells(text, cells);
  for (int c = 0; c < columnNames.GetSize(); ++c) {
    auto def = attributeDefs.find(columnNames[c]);
    if (def == attributeDefs.end()) continue;
    // A row with fewer cells than columns yields empty values for the rest, so those tags are
    // still set rather than left out.
    const CString value = c < cells.GetSize() ? cells[c] : CString();
    for (int t = 0; t < def->second.GetSize(); ++t) values.SetAt(def->second[t], value);
  }
  return 1;
}

// Stops at the first entity that can't be opened for write and returns 0 with the earlier ones
// already erased. The caller has to run it in a transaction it can abort.
int tqEraseBlockContents(AcDbBlockTableRecord* block) {
  AcDbBlockTableRecordIterator* iterator = nullptr;
  Acad::ErrorStatus es = block->newIterator(iterator);
  if (es != Acad::eOk) {
    acutPrintf("\nNewIterator failed [es==%d : %s]\n", static_cast<int>(es), acadErrorStatusText(es));
    return 0;
  }
  int result = 1;
  for (; !iterator->done(); iterator->step()) {
    AcDbEntity* entity = nullptr;
    if (iterator->getEntity(entity, AcDb::kForWrite) != Acad::eOk) {
      result = 0;
      break;
    }
    entity->erase();
    entity->close();
  }
  delete iterator;
  return result;
}

namespace {

// Empties the reference's block definition and draws it again in one transaction; the reference
// is touched so that it shows the new contents.
template <class Draw>
int rebuildInPlace(AcDbObjectId referenceId, Draw draw) {
  AcDbObjectId blockId;
  // Done before the transaction starts, so this failure has nothing to end.
  if (definitionOf(referenceId, blockId) != Acad::eOk) return 0;
  AcDbTransactionManager* manager = tqCurDocTransactionManager();
  if (!manager || !manager->startTransaction()) return 0;
  AcDbObject* object = nullptr;
  Acad::ErrorStatus es = manager->getObject(object, blockId, AcDb::kForWrite);
  AcDbBlockTableRecord* block = es == Acad::eOk ? AcDbBlockTableRecord::cast(object) : nullptr;
  if (!block) {
    if (es == Acad::eOk) es = Acad::eWrongObjectType;
    acutPrintf("\nEntity open failed [es==%d %s]", static_cast<int>(es), acadErrorStatusText(es));
    manager->endTransaction();
    return 0;
  }
  // Aborting instead of ending keeps a half emptied or half drawn block from being committed.
  if (!tqEraseBlockContents(block) || draw(block) != Acad::eOk) {
    manager->abortTransaction();
    return 0;
  }
  manager->endTransaction();
  // Redrawn only after the transaction has ended, when the new contents are in place.
  tqRedrawReference(referenceId);
  tqFlushGraphics();
  return 1;
}

}  // namespace

int CTQPartsList::refreshDrawnTable(const TQPBomEntry& entry, const AcDbObjectIdArray& rows) {
  if (!loadLayout()) return 0;
  // The flags the table was made with stand in for the format's while it is drawn.
  const TQTableLayout format = layout;
  layout.title = entry.flag2 ? 1 : 0;
  layout.headingPlacement = entry.word1;
  layout.rowsAscending = entry.flag1 ? 1 : 0;
  const int result = rebuildInPlace(entry.tableId, [&](AcDbBlockTableRecord* block) { return drawTable(block, rows); });
  // The format's own values come back whether or not the drawing succeeded, as the next table
  // starts from them.
  layout = format;
  return result;
}

int CTQPartsList::refreshBlockTable(const TQPBomEntry& entry, const AcDbObjectIdArray& rows) {
  loadAttributeDefs();
  const TQTableLayout format = layout;
  const CString headingName = headingBlockName, rowName = rowBlockName;
  // The block ids are saved along with the names, so that the two still belong together after
  // measuring this table's own blocks.
  const AcDbObjectId headingId = headingBlockId, rowId = rowBlockId;
  layout.headingPlacement = entry.word1;
  layout.rowsAscending = entry.flag1 ? 1 : 0;
  headingBlockName = entry.text1.c_str();
  rowBlockName = entry.text2.c_str();
  const int result =
      measureUserBlocks() &&
      rebuildInPlace(entry.tableId, [&](AcDbBlockTableRecord* block) { return drawBlockTable(block, rows); });
  layout = format;
  headingBlockName = headingName;
  rowBlockName = rowName;
  headingBlockId = headingId;
  rowBlockId = rowId;
  return result;
}

// Rebuilds each table from its record, then writes the row values into the part references. A
// result of 1 means the definitions and the bill were available; a table that was skipped or
// failed doesn't change it.
int CTQPartsList::refreshTables() {
  if (!loadAttributeDefs()) return 0;
  // A bill the worker already holds is used as it is. One opened here is closed at the end, which
  // is what the comparison with bom decides.
  TQPBom* bill = bom;
  if (!bill && acdbOpenObject(bill, bomId, AcDb::kForRead) != Acad::eOk) {
    acutPrintf("%s", tqBomMessage(kMsgRowsBomNotOpened));
    return 0;
  }
  BomRowIterator* iterator = bill->rowsByRank();
  const AcDbObjectIdArray all = iterator->ids();
  delete iterator;
  const int n = all.length();
  const TQPBomEntryList tables = bill->tables();
  for (const TQPBomEntry& entry : tables) {
    AcDbObjectIdArray rows;
    // Such a table lists the rows stored in its record, in that order, and ignores the range.
    if (entry.style != 0) {
      rows = entry.rowIds;
    } else if (n < entry.word2) {
      // The range shows no row any more: its table goes, its record stays.
      if (leftOnLockedLayer(entry.tableId, true)) continue;
      AcDbEntity* table = nullptr;
      Acad::ErrorStatus es = acdbOpenObject(table, entry.tableId, AcDb::kForWrite);
      if (es == Acad::eOk) {
        es = table->erase();
        table->close();
      }
      // A table that is already erased is the wanted outcome, so it isn't reported.
      if (es != Acad::eOk && es != Acad::eWasErased)
        acutPrintf("\nEntity erase failed [es==%d %s]", static_cast<int>(es), acadErrorStatusText(es));
      continue;
    } else {
      // word2 and word3 are the first and last row, counted from 1, and word3 of 0 leaves the end
      // open. For 11 to 20 with 15 rows, last is 15 and the loop takes indexes 10 to 14; with 25
      // rows it stops at row 20.
      const int last = entry.word3 != 0 && n >= entry.word3 ? entry.word3 : n;
      for (int i = entry.word2 > 0 ? entry.word2 - 1 : 0; i < last; ++i) rows.append(all[i]);
    }
    if (leftOnLockedLayer(entry.tableId, true)) continue;
    if (entry.variant == 1)
      refreshBlockTable(entry, rows);
    else
      refreshDrawnTable(entry, rows);
  }
  // Runs after the tables, even if some could not be redrawn.
  updateAllRowReferences();
  if (bill != bom) bill->close();
  return 1;
}

int CTQPartsList::updateRowReferences(const TQPBomRow* row, const char* rowKey) {
  const AcDbObjectIdArray& b = row->idsB();
  const AcDbObjectIdArray& a = row->idsA();
  // A row without references succeeds before its section is looked up, so a missing section
  // doesn't matter here.
  if (b.isEmpty() && a.isEmpty()) return 1;
  CMapStringToString values;
  if (!getRowAttributeValues(rowKey, values)) return 0;
  for (int i = 0; i < b.length(); ++i) {
    if (leftOnLockedLayer(b[i], false)) continue;
    tqWriteAttributes(b[i], values);
    tqRedrawReference(b[i]);
    tqFlushGraphics();
    // References in idsB also get the references of their owner block redrawn, after their own
    // redraw; those in idsA do not.
    tqRedrawReferencesOfOwnerBlock(b[i]);
    tqFlushGraphics();
  }
  for (int i = 0; i < a.length(); ++i) {
    if (leftOnLockedLayer(a[i], false)) continue;
    tqWriteAttributes(a[i], values);
    tqRedrawReference(a[i]);
    tqFlushGraphics();
  }
  return 1;
}

int CTQPartsList::updateAllRowReferences() {
  TQPBom* bill = bom;
  if (!bill && acdbOpenObject(bill, bomId, AcDb::kForRead) != Acad::eOk) return 0;
  // The ids are held locally, so the bill can be closed before the rows are opened one by one.
  const AcDbObjectIdArray rowIds = bill->rowIds();
  if (bill != bom) bill->close();
  for (int i = 0; i < rowIds.length(); ++i) {
    TQPBomRow* row = nullptr;
    // A row that can't be opened is passed over, and the others still get their values.
    if (acdbOpenObject(row, rowIds[i], AcDb::kForRead) != Acad::eOk) continue;
    updateRowReferences(row, rowKeyOf(rowIds[i]));
    row->close();
  }
  return 1;
}

namespace {

// The entity's layer when it is locked, else empty.
CString lockedLayerOf(AcDbObjectId id) {
  ads_name name = {0, 0};
  // A failure here or on opening gives the same empty answer as an unlocked layer.
  if (acdbGetAdsName(name, id) != Acad::eOk || !tqOnLockedLayer(name)) return CString();
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return CString();
  char* layer = entity->layer();
  const CString locked(layer ? layer : "");
  // The layer name is a copy the caller owns, so it is freed once the CString has taken it.
  acutDelString(layer);
  entity->close();
  return locked;
}

}  // namespace

// True tells the caller to leave the reference alone, and it has then been noted for the message.
// The reference's own layer is tested first, then its attributes and, for a table, the objects in
// its block.
bool CTQPartsList::leftOnLockedLayer(AcDbObjectId referenceId, bool table) {
  CString layer = lockedLayerOf(referenceId);
  AcDbBlockReference* reference = nullptr;
  if (layer.IsEmpty() && acdbOpenObject(reference, referenceId, AcDb::kForRead) == Acad::eOk) {
    AcDbObjectIdArray parts;
    std::unique_ptr<AcDbObjectIterator> attributes(reference->attributeIterator());
    for (; attributes && !attributes->done(); attributes->step()) parts.append(attributes->objectId());
    const AcDbObjectId blockId = reference->blockTableRecord();
    // The ids are gathered first and tested later, so neither the reference nor the block is still
    // open during the layer checks.
    reference->close();
    AcDbBlockTableRecord* block = nullptr;
    AcDbBlockTableRecordIterator* contents = nullptr;
    // Only a rebuilt table has its block contents erased, so for a part reference the attributes
    // are enough.
    if (table && acdbOpenObject(block, blockId, AcDb::kForRead) == Acad::eOk) {
      if (block->newIterator(contents) == Acad::eOk && contents) {
        for (; !contents->done(); contents->step()) {
          AcDbObjectId id;
          if (contents->getEntityId(id) == Acad::eOk) parts.append(id);
        }
        delete contents;
      }
      block->close();
    }
    // Ends at the first locked layer found, so one call notes a single layer even if the parts lie
    // on several.
    for (int i = 0; i < parts.length() && layer.IsEmpty(); ++i) layer = lockedLayerOf(parts[i]);
  }
  if (layer.IsEmpty()) return false;
  AcDbObjectIdArray& left = table ? lockedTables_ : lockedParts_;
  CStringList& layers = table ? tableLayers_ : partLayers_;
  // Each reference and each layer is noted once, however often it is met: two tables on the same
  // locked layer give a count of 2 and one layer name.
  if (left.find(referenceId) < 0) left.append(referenceId);
  if (!layers.Find(layer)) layers.AddTail(layer);
  return true;
}
