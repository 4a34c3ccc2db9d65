// TQPBom: one bill of materials, its record (the dictionary's data first, so that the rows come
// back with it) and the operations over its rows and tables.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "cad/input.h"
#include "filing.h"
#include "partslist/bomobjects.h"
#include "partslist/drawing.h"

// Keeps a bill's rows as dictionary entries and its placed tables as a plain list whose entries
// name rows by id, so dropping a row has to update both. Rows are added through one helper that
// puts them into the dictionary, and are found again by opening them one after another, since the
// dictionary's own entry names are ignored. Row changes are made on separately opened objects that
// must be closed again, which is why some const methods still alter rows. Saving and loading walk
// the same fields in the same order and filter dead ids through the same test.
ACRX_DXF_DEFINE_MEMBERS(TQPBom, AcDbDictionary, AcDb::kDHL_1800, AcDb::kMRelease0, 0, ZELKOBOM, TQPBOM)

TQPBom::TQPBom() = default;
// A null name or format becomes an empty string, so both members can be filed without a check.
TQPBom::TQPBom(const char* name, const char* format) : name_(name ? name : ""), format_(format ? format : "") {}
TQPBom::~TQPBom() = default;

// Dictionary data (the rows), 1, name, format, the tables (32-bit count; tableId, style, variant,
// text1, text2, flag1, word1, flag2, word2, word3, 16-bit count of row ids).
Acad::ErrorStatus TQPBom::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  if (Acad::ErrorStatus es = AcDbDictionary::dwgOutFields(filer); es != Acad::eOk) return es;
  filer->writeInt16(1);
  filer->writeString(name_);
  filer->writeString(format_);
  // A drawing file gets what its reading keeps (no entry of a dead table, no dead row id), so
  // that it opens and saves the same.
  const auto kept = [filer](const TQPBomEntry& e) { return bomfile::keep(filer, e.tableId); };
  // The count must use the same test as the loop below, because the reader trusts it: with three
  // entries of which one is dropped, 2 is written and two records follow. A mismatch would shift
  // everything read afterwards.
  filer->writeInt32(static_cast<Adesk::Int32>(std::count_if(tables_.begin(), tables_.end(), kept)));
  for (const TQPBomEntry& e : tables_) {
    if (!kept(e)) continue;
    filer->writeSoftPointerId(e.tableId);
    filer->writeUInt16(e.style);
    filer->writeUInt16(e.variant);
    filer->writeString(e.text1);
    filer->writeString(e.text2);
    filer->writeBool(e.flag1);
    filer->writeUInt16(e.word1);
    filer->writeBool(e.flag2);
    filer->writeUInt16(e.word2);
    filer->writeUInt16(e.word3);
    bomfile::writeKeptIds16(filer, e.rowIds);
  }
  return filer->filerStatus();
}

// Read from a drawing file, entries whose table insert is dead are dropped, and dead row ids.
Acad::ErrorStatus TQPBom::dwgInFields(AcDbDwgFiler* filer) {
  return bomfile::keptWhenUnreadable(filer, readFields(filer));
}

Acad::ErrorStatus TQPBom::readFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  if (Acad::ErrorStatus es = AcDbDictionary::dwgInFields(filer); es != Acad::eOk) return es;
  // Reading replaces the tables; without this, a second read into the same object would append to
  // the entries it already holds.
  tables_.clear();
  if (filer->readInt16(&version_) != Acad::eOk || filer->readString(name_) != Acad::eOk ||
      filer->readString(format_) != Acad::eOk)
    return bomfile::failed(filer);
  int n = 0;
  if (Acad::ErrorStatus es = bomfile::readCount32(filer, n); es != Acad::eOk) return es;
  for (int k = 0; k < n; ++k) {
    // A fresh entry for each turn, so its row ids start empty and nothing carries over from the
    // table before.
    TQPBomEntry e;
    AcDbSoftPointerId tableId;
    if (filer->readSoftPointerId(&tableId) != Acad::eOk || filer->readUInt16(&e.style) != Acad::eOk ||
        filer->readUInt16(&e.variant) != Acad::eOk || filer->readString(e.text1) != Acad::eOk ||
        filer->readString(e.text2) != Acad::eOk || filer->readBool(&e.flag1) != Acad::eOk ||
        filer->readUInt16(&e.word1) != Acad::eOk || filer->readBool(&e.flag2) != Acad::eOk ||
        filer->readUInt16(&e.word2) != Acad::eOk || filer->readUInt16(&e.word3) != Acad::eOk)
      return bomfile::failed(filer);
    int rows = 0;
    if (Acad::ErrorStatus es = bomfile::readCount16(filer, rows); es != Acad::eOk) return es;
    for (int r = 0; r < rows; ++r) {
      AcDbSoftPointerId rowId;
      if (filer->readSoftPointerId(&rowId) != Acad::eOk) return bomfile::failed(filer);
      // The id is read before it is judged, so a dropped one is still consumed and the filer stays
      // in step.
      if (bomfile::keep(filer, rowId)) e.rowIds.append(rowId);
    }
    e.tableId = tableId;
    // Dropped only here, after the whole record including its row ids has been read; skipping
    // earlier would leave the next entry starting in the middle of this one.
    if (bomfile::keep(filer, e.tableId)) tables_.push_back(std::move(e));
  }
  return filer->filerStatus();
}

// Leaves out dead ids, so the result can be shorter than the dictionary.
AcDbObjectIdArray TQPBom::rowIds() const {
  assertReadEnabled();
  AcDbObjectIdArray ids;
  for (const auto& [key, id] : entries())
    if (bomfile::isLive(id)) ids.append(id);
  return ids;
}

namespace {

// Adds a new row under "*R"; prints the failure and deletes the row.
Acad::ErrorStatus addNewRow(TQPBom* bom, TQPBomRow* row, AcDbObjectId& rowId) {
  // On success the row is in the dictionary and still open, and the caller has to close it. On
  // failure it has been deleted, so the caller must not touch it again.
  Acad::ErrorStatus es = bom->setAt("*R", row, rowId);
  if (es != Acad::eOk) {
    acutPrintf("\nUnable to save row (%d : %s", static_cast<int>(es), acadErrorStatusText(es));
    delete row;
  }
  return es;
}

// The decimal value of the leading number of a position text, as atoi reads it (blanks and a sign
// first; 0 when there is none), kept within int.
int leadingNumber(const char* text) {
  // The text must not be null. "12a" gives 12, " -7" gives -7 and "B3" gives 0, since no digit
  // stands first.
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long long value = 0;
  // Stops as soon as the value reaches INT_MAX, so long digit strings cannot overflow the long
  // long: "99999999999" gives INT_MAX and the same with a minus gives -INT_MAX.
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    if ((value = value * 10 + (*p - '0')) >= INT_MAX) return negative ? -INT_MAX : INT_MAX;
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

// Does not look for an existing row with this key, so calling it twice with one key makes two
// rows.
Acad::ErrorStatus TQPBom::addRow(const char* position, const char* key, Adesk::Int16 rank, AcDbObjectId& rowId) {
  assertWriteEnabled();
  auto* row = new TQPBomRow;
  row->setKey(key);
  row->setPosition(position);
  row->setRank(rank);
  Acad::ErrorStatus es = addNewRow(this, row, rowId);
  if (es != Acad::eOk) return es;
  row->close();
  return Acad::eOk;
}

Acad::ErrorStatus TQPBom::addPart(const TQPartPlace& place, const char* position, Adesk::Int16 rank) {
  assertWriteEnabled();
  // One row per key: a further place of a known part joins its row, and the position and rank
  // passed in are then ignored. The separate status lets the caller tell this from a new row.
  if (TQPBomRow* row = findRowByKey(place.key.c_str())) {
    row->addLink(place);
    row->close();
    return kBomJoinedRow;
  }
  auto* row = new TQPBomRow;
  row->setKey(place.key.c_str());
  row->setPosition(position);
  row->setRank(rank);
  AcDbObjectId rowId;
  Acad::ErrorStatus es = addNewRow(this, row, rowId);
  if (es != Acad::eOk) return es;
  // Linked only once the dictionary has taken the row, so a failed add leaves no link behind.
  row->addLink(place);
  row->close();
  return Acad::eOk;
}

// Makes a row of its own even when the key is already present. It gets no position or rank here,
// and the exemption makes pruneBalloons pass it by.
Acad::ErrorStatus TQPBom::addListRow(const TQPartPlace& place, AcDbObjectId& rowId) {
  assertWriteEnabled();
  auto* row = new TQPBomRow;
  Acad::ErrorStatus es = addNewRow(this, row, rowId);
  if (es != Acad::eOk) return es;
  row->setKey(place.key.c_str());
  row->setBalloonExempt(true);
  row->setAutoNumber(false);
  row->addLink(place);
  row->close();
  return Acad::eOk;
}

Acad::ErrorStatus TQPBom::removeRow(AcDbObjectId rowId, bool eraseBalloons) {
  assertWriteEnabled();
  if (rowId.isNull() || !has(rowId)) return kBomRowNotInBom;
  // Opened before its entry goes, so that a row that cannot be opened stays listed.
  TQPBomRow* row = nullptr;
  if (Acad::ErrorStatus es = acdbOpenObject(row, rowId, AcDb::kForWrite); es != Acad::eOk) return es;
  remove(rowId);
  for (TQPBomEntry& e : tables_) {
    if (e.style == 0) continue;
    // The table is erased only when this removal takes its last row: with rows A and B, removing A
    // leaves the table, removing B then erases it. A table that never listed the row is left alone
    // even if its list is empty. The entry itself stays in tables_.
    if (e.rowIds.remove(rowId) && e.rowIds.isEmpty()) tqEraseObject(e.tableId);
  }
  // Has to come before the erase, while the row is open for write and still has its links.
  if (eraseBalloons) row->removeAllLinks();
  row->erase();
  row->close();
  return Acad::eOk;
}

Acad::ErrorStatus TQPBom::removeAllRows(bool clearTables, bool eraseBalloons) {
  assertWriteEnabled();
  std::vector<AcDbObjectId> ids;
  // The ids are copied first because removeRow takes entries out of the dictionary, which would
  // upset a walk over it.
  for (const auto& [key, id] : entries()) ids.push_back(id);
  for (const AcDbObjectId& id : ids) removeRow(id, eraseBalloons);
  // Cleared last, since removeRow needs the entries to find and erase the tables it empties. A row
  // that could not be opened stays in the bill, and the result is eOk all the same.
  if (clearTables) tables_.clear();
  return Acad::eOk;
}

// Returns 1 when merged, 0 when the ids are equal, not both in this bill, or cannot be opened. The
// source row stays in the dictionary, so a caller that wants it gone must remove it.
int TQPBom::mergeRows(AcDbObjectId intoId, AcDbObjectId fromId) {
  assertReadEnabled();
  if (intoId == fromId || !has(intoId) || !has(fromId)) return 0;
  TQPBomRow* into = nullptr;
  if (acdbOpenObject(into, intoId, AcDb::kForWrite) != Acad::eOk) return 0;
  TQPBomRow* from = nullptr;
  if (acdbOpenObject(from, fromId, AcDb::kForWrite) != Acad::eOk) {
    // Without this close the target row would stay open for write and later opens of it would
    // fail.
    into->close();
    return 0;
  }
  into->absorb(*from);
  from->close();
  into->close();
  return 1;
}

// The row found comes back open for write and the caller must close it. A null key is looked up as
// an empty one.
TQPBomRow* TQPBom::findRowByKey(const char* key) const {
  assertReadEnabled();
  const std::string wanted = key ? key : "";
  for (const auto& [k, id] : entries()) {
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, id, AcDb::kForRead) != Acad::eOk) continue;
    // Rows are opened for read and upgraded only on a match, so the others are never locked for
    // writing. A match that cannot be upgraded is closed and the search goes on.
    if (wanted == row->key() && row->upgradeOpen() == Acad::eOk) return row;
    row->close();
  }
  return nullptr;
}

// Closes the row that findRowByKey left open, and leaves rowId untouched when there is none.
bool TQPBom::findRowIdByKey(const char* key, AcDbObjectId& rowId) const {
  TQPBomRow* row = findRowByKey(key);
  if (!row) return false;
  rowId = row->objectId();
  row->close();
  return true;
}

namespace {

// Calls test(row) on every live row in the dictionary's order until it answers true; the id of
// that row, or null.
template <class Test>
AcDbObjectId firstRow(const AcDbDictionary* bom, Test test) {
  for (const auto& [key, id] : bom->entries()) {
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, id, AcDb::kForRead) != Acad::eOk) continue;
    const bool found = test(*row);
    // Closed before returning, so a test must copy what it needs from the row and not keep a
    // pointer into it.
    row->close();
    if (found) return id;
  }
  return AcDbObjectId::kNull;
}

}  // namespace

bool TQPBom::findRowOfOccurrence(const TQPartPlace& place, AcDbObjectId& rowId, std::string& position) const {
  assertReadEnabled();
  const AcDbObjectId id = firstRow(this, [&](const TQPBomRow& row) {
    if (!row.hasLink(place)) return false;
    // Copied inside the test because the row is closed by the time firstRow returns.
    position = row.position();
    return true;
  });
  if (id.isNull()) return false;
  rowId = id;
  return true;
}

bool TQPBom::findRowWithIdsB(AcDbObjectId entity, AcDbObjectId& rowId) const {
  assertReadEnabled();
  const AcDbObjectId id = firstRow(this, [&](const TQPBomRow& row) { return row.hasIdB(entity); });
  if (id.isNull()) return false;
  rowId = id;
  return true;
}

bool TQPBom::findRowCollectReferences(AcDbObjectId idLink, AcDbObjectIdArray& idReferences, bool& partial,
                                      AcDbObjectId& rowId) const {
  assertReadEnabled();
  // Here the test does work besides answering: the row gets the caller's array and flag directly,
  // and the search ends at the first row that says true.
  const AcDbObjectId id =
      firstRow(this, [&](const TQPBomRow& row) { return row.collectReferences(idLink, idReferences, partial); });
  if (id.isNull()) return false;
  rowId = id;
  return true;
}

bool TQPBom::findRowReferringTo(AcDbObjectId entity, AcDbObjectId& rowId) const {
  assertReadEnabled();
  const AcDbObjectId id = firstRow(this, [&](const TQPBomRow& row) { return row.refersTo(entity); });
  if (id.isNull()) return false;
  rowId = id;
  return true;
}

// Both start at 0, so an empty bill gives 0 and 0 and negative numbers do not count. Positions
// "3", "12a" and "B" give 12.
void TQPBom::maxNumbers(int& maxPosition, int& maxRank) const {
  assertReadEnabled();
  maxPosition = 0;
  maxRank = 0;
  for (const auto& [key, id] : entries()) {
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, id, AcDb::kForRead) != Acad::eOk) continue;
    maxPosition = std::max(maxPosition, leadingNumber(row->position()));
    maxRank = std::max(maxRank, static_cast<int>(row->rank()));
    row->close();
  }
}

// A stable sort by rank gives what picking the smallest rank again and again gives (the first
// met wins a tie), in n log n.
BomRowIterator* TQPBom::rowsByRank() const {
  assertReadEnabled();
  std::vector<std::pair<Adesk::Int16, AcDbObjectId>> ranked;
  for (const auto& [key, id] : entries()) {
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, id, AcDb::kForRead) != Acad::eOk) continue;
    ranked.emplace_back(row->rank(), id);
    row->close();
  }
  // Ranks 2, 1, 2 on rows A, B, C give the order B, A, C. Ranks are read once beforehand, so
  // sorting opens no rows.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  AcDbObjectIdArray ids;
  for (const auto& r : ranked) ids.append(r.second);
  // Allocated for the caller, who has to delete it. It holds a copy of the ids, so rows added
  // later do not appear in it.
  return new BomRowIterator(std::move(ids));
}

bool TQPBom::hasTable(AcDbObjectId tableId) const {
  assertReadEnabled();
  return std::any_of(tables_.begin(), tables_.end(), [&](const TQPBomEntry& e) { return e.tableId == tableId; });
}

int TQPBom::countLiveTables() const {
  assertReadEnabled();
  return static_cast<int>(
      std::count_if(tables_.begin(), tables_.end(), [](const TQPBomEntry& e) { return bomfile::isLive(e.tableId); }));
}

// Forgets the entry only; the table in the drawing is not erased.
bool TQPBom::removeTable(AcDbObjectId tableId) {
  assertWriteEnabled();
  auto it = std::find_if(tables_.begin(), tables_.end(), [&](const TQPBomEntry& e) { return e.tableId == tableId; });
  if (it == tables_.end()) return false;
  tables_.erase(it);
  return true;
}

void TQPBom::pruneBalloons(const std::vector<std::string>& blockNames, AcDbObjectIdArray& referenceIds,
                           AcDbObjectIdArray* linkIds) const {
  assertReadEnabled();
  for (const auto& [key, id] : entries()) {
    TQPBomRow* row = nullptr;
    // Opened for write because pruning changes the row; the dictionary itself is only read. Rows
    // that cannot be opened are skipped without a report.
    if (acdbOpenObject(row, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (!row->balloonExempt()) row->pruneBalloons(blockNames, referenceIds, linkIds);
    row->close();
  }
}
