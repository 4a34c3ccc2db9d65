// Conversion of an old bill (ZelkoBom) into a current one: rows with their links, list-only rows
// as placeholder parts, the progress meter, and the old bill erased only when nothing failed.
#include <string>

#include "cad/input.h"
#include "common/uisrv.h"
#include "filing.h"
#include "mfc/app.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "partslist/drawing.h"
#include "partslist/legacy.h"

namespace {

constexpr int kMsgOldBomNotOpened = 96;
constexpr int kMsgBomNotCreated = 40;
constexpr int kMsgRowsNotConverted = 130;

// The message with the number in place of its "%d".
std::string withNumber(const char* text, int number) {
  std::string s = text;
  const size_t at = s.find("%d");
  if (at != std::string::npos) s.replace(at, 2, std::to_string(number));
  return s;
}

// A list-only row (or one without links) becomes a row of the list with an invisible placeholder
// insert as its occurrence.
bool convertListRow(TQPBom* bom, const ZelkoBomRow& old) {
  AcDbObjectId placeholder;
  CMapStringToString noValues;
  if (!tqInsertPlaceholderPart(placeholder, noValues)) return false;
  TQPartPlace place;
  place.key = old.key;
  place.idLink = placeholder;
  place.idReference = placeholder;
  AcDbObjectId rowId;
  if (bom->addListRow(place, rowId) != Acad::eOk) {
    tqEraseObject(placeholder);
    return false;
  }
  TQPBomRow* row = nullptr;
  if (acdbOpenObject(row, rowId, AcDb::kForWrite) != Acad::eOk) return false;
  row->setAutoNumber(old.autoNumber);
  row->setUserNumItem(old.userNumItem.c_str());
  row->setPosition(old.position.c_str());
  row->setRank(old.rank);
  for (const AcDbObjectId& id : old.idsA)
    if (bomfile::isLive(id)) row->appendIdA(id);
  row->close();
  return true;
}

// A row with links keeps every link whose ids are live (a null carrier for external references).
bool convertRow(TQPBom* bom, const ZelkoBomRow& old) {
  AcDbObjectId rowId;
  if (bom->addRow(old.position.c_str(), old.key.c_str(), old.rank, rowId) != Acad::eOk) return false;
  TQPBomRow* row = nullptr;
  if (acdbOpenObject(row, rowId, AcDb::kForWrite) != Acad::eOk) return false;
  row->setAutoNumber(old.autoNumber);
  row->setUserNumItem(old.userNumItem.c_str());
  for (const ZelkoBomLink& link : old.links) {
    TQPartPlace place;
    place.key = old.key;
    place.fromXref = link.fromXref;
    if (link.fromXref) {
      place.idReference = link.idReference;
    } else {
      if (!bomfile::isLive(link.idLink)) continue;
      place.idLink = link.idLink;
      place.idReference = link.idReference.isNull() ? link.idLink : link.idReference;
    }
    if (!bomfile::isLive(place.idReference)) continue;
    row->addLink(place);
  }
  for (const AcDbObjectId& id : old.idsA)
    if (bomfile::isLive(id)) row->appendIdA(id);
  for (const AcDbObjectId& id : old.idsB)
    if (bomfile::isLive(id)) row->appendIdB(id);
  row->close();
  return true;
}

}  // namespace

int tqConvertOldBom(AcDbObjectId oldBomId, const char* dictionaryName, const char* formatName,
                    BomConversion* result) {
  BomConversion done;
  ZelkoBom* old = nullptr;
  if (acdbOpenObject(old, oldBomId, AcDb::kForWrite) != Acad::eOk) {
    AfxMessageBox(tqBomMessage(kMsgOldBomNotOpened), MB_OK | MB_ICONINFORMATION);
    if (result) *result = done;
    return 0;
  }
  std::vector<AcDbObjectId> oldRows;
  for (const auto& [key, id] : old->entries())
    if (bomfile::isLive(id)) oldRows.push_back(id);

  // One bill per old list: a later run adds to the bill of the old list's name made before.
  TQPBom* bom = nullptr;
  const bool madeBefore = tqFindBomByNameIn(old->name.c_str(), dictionaryName, done.newBomId) != 0;
  if ((!madeBefore && tqCreateBomIn(old->name.c_str(), formatName, dictionaryName, done.newBomId) != Acad::eOk) ||
      acdbOpenObject(bom, done.newBomId, AcDb::kForWrite) != Acad::eOk) {
    old->close();
    acutPrintf("%s", tqBomMessage(kMsgBomNotCreated));
    if (result) *result = done;
    return 0;
  }
  TQUISrv* ui = tqUISrv();
  if (ui) ui->setProgressMeter();
  std::vector<AcDbObjectId> converted;
  const int n = static_cast<int>(oldRows.size());
  for (int i = 0; i < n; ++i) {
    ZelkoBomRow* row = nullptr;
    bool ok = false;
    if (acdbOpenObject(row, oldRows[i], AcDb::kForRead) == Acad::eOk) {
      ok = row->listOnly || row->links.empty() ? convertListRow(bom, *row) : convertRow(bom, *row);
      row->close();
    }
    if (ok) converted.push_back(oldRows[i]);
    if (ui) ui->setProgressMeterPos(100 * i / n);
  }
  if (formatName && *formatName) bom->setFormat(formatName);
  bom->close();

  done.converted = static_cast<int>(converted.size());
  done.failed = n - done.converted;
  for (const AcDbObjectId& id : converted) {
    old->remove(id);
    tqEraseObject(id);
  }
  if (done.failed == 0) done.oldErased = old->erase() == Acad::eOk;
  old->close();
  if (ui) ui->restoreStatusBar();
  if (done.failed > 0) acutPrintf("%s", withNumber(tqBomMessage(kMsgRowsNotConverted), done.failed).c_str());
  if (result) *result = done;
  return 1;
}
