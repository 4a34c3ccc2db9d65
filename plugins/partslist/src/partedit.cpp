// The editing of one part's values and its propagation to every occurrence of the part.
#include "partslist/partedit.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "cad/input.h"
#include "common/uisrv.h"
#include "filing.h"
#include "partslist/balloonbuilder.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "partslist/dialogs.h"
#include "partslist/formatfile.h"
#include "partslist/module.h"
#include "partslist/partcollector.h"
#include "partslist/partreader.h"
#include "partslist/settings.h"

namespace {

constexpr int kMsgPositionVariable = 57;
constexpr int kMsgNoListFormatFolder = 134;
constexpr int kMsgEditTitle = 91;
constexpr int kMsgPositionLabel = 92;
constexpr int kMsgNameHeading = 93;
constexpr int kMsgValueHeading = 94;
constexpr int kMsgBadPosition = 169, kMsgPositionTaken = 170, kMsgKeyTaken = 171;
// positionNumber allows five digits to match this limit, so change both together.
constexpr long kMaxPosition = 99999;

// The item number as a whole number from 1 to kMaxPosition (blanks around it allowed); 0 otherwise.
long positionNumber(const CString& text) {
  std::string digits = text.GetString();
  const size_t first = digits.find_first_not_of(" \t");
  if (first == std::string::npos) return 0;
  // The length is the last nonblank index plus one minus the first: " 12 " has 1 and 2, which
  // gives two characters.
  digits = digits.substr(first, digits.find_last_not_of(" \t") + 1 - first);
  // Refusing more than five digits also keeps stol within range. Leading zeros count as digits, so
  // "007" reads as 7 but "000007" gives 0.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  const long value = std::stol(digits);
  return value >= 1 && value <= kMaxPosition ? value : 0;
}

// Another row of the bill with the item number (the number's value), or with the key; null id: none.
AcDbObjectId otherRow(AcDbObjectId bomId, AcDbObjectId rowId, long position, const CString* key) {
  // With a key given, position is ignored. A null id also comes back when the bill cannot be
  // opened, so the caller then sees no conflict.
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
  const AcDbObjectIdArray rows = bom->rowIds();
  bom->close();
  for (const AcDbObjectId& id : rows) {
    if (id == rowId) continue;
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, id, AcDb::kForRead) != Acad::eOk) continue;
    // Item numbers are compared by value, so "07" and "7" are the same number.
    const bool taken = key ? *key == row->key() : positionNumber(row->position()) == position;
    row->close();
    if (taken) return id;
  }
  return AcDbObjectId();
}

CString positionOf(AcDbObjectId rowId) {
  TQPBomRow* row = nullptr;
  if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) return CString();
  const CString position = row->position();
  row->close();
  return position;
}

// The bill's rows ranked by their item numbers (equal or no numbers keep their order), so that
// the list shows them in item order.
void rankByPosition(AcDbObjectId bomId) {
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) return;
  const AcDbObjectIdArray rows = bom->rowIds();
  bom->close();
  std::vector<std::tuple<long, int, AcDbObjectId>> order;
  for (const AcDbObjectId& id : rows) {
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, id, AcDb::kForRead) != Acad::eOk) continue;
    const long number = positionNumber(row->position());
    // Rows without a valid number get 100000, one above the highest number, and so sort behind the
    // numbered ones.
    order.emplace_back(number ? number : kMaxPosition + 1, row->rank(), id);
    row->close();
  }
  // Equal numbers are ordered by their present rank. Positions "3", "" and "1" with ranks 1, 2 and
  // 3 come out as "1", "3" and "".
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) < std::get<0>(b) : std::get<1>(a) < std::get<1>(b);
  });
  Adesk::Int16 rank = 0;
  for (const auto& entry : order) {
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, std::get<2>(entry), AcDb::kForWrite) != Acad::eOk) continue;
    // The rank is raised only after the row has opened, so a row that fails leaves no gap in the
    // numbering.
    row->setRank(++rank);
    row->close();
  }
}

// Calls visit(bomId, rowId, row) for every row of every bill of the current space that has a
// link whose carrier is one of the ids; the row is open for write.
template <class Visit>
void eachRowOfCarriers(const AcDbObjectIdArray& carriers, Visit visit) {
  // carriers is held by reference and visit may append to the caller's array during the walk, so
  // later rows are already tested against the longer list. The row is closed right after visit,
  // which must not keep it.
  AcDbObjectIdArray boms;
  tqGetBomIds(boms);
  for (const AcDbObjectId& bomId : boms) {
    TQPBom* bom = nullptr;
    if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) continue;
    const AcDbObjectIdArray rows = bom->rowIds();
    bom->close();
    for (const AcDbObjectId& rowId : rows) {
      TQPBomRow* row = nullptr;
      if (acdbOpenObject(row, rowId, AcDb::kForWrite) != Acad::eOk) continue;
      bool holds = false;
      for (const TQPBomLink& link : row->links()) holds = holds || carriers.contains(link.idLink);
      if (holds) visit(bomId, rowId, *row);
      row->close();
    }
  }
}

}  // namespace

CTQPartEdit::CTQPartEdit() = default;
CTQPartEdit::~CTQPartEdit() = default;

void CTQPartEdit::queue(AcDbObjectId bomId) {
  // Each bill is queued once, however many of its rows change.
  if (!bomsToRefresh.contains(bomId)) bomsToRefresh.append(bomId);
}

void CTQPartEdit::dropUnchanged() {
  // The names are collected first because removing entries during the walk would disturb the map's
  // position. A value with no old counterpart stays, even when it is empty.
  CStringArray same;
  for (POSITION pos = newValues.GetStartPosition(); pos;) {
    CString name, value, old;
    newValues.GetNextAssoc(pos, name, value);
    if (oldValues.Lookup(name, old) && old == value) same.Add(name);
  }
  for (int i = 0; i < same.GetSize(); ++i) newValues.RemoveKey(same[i]);
}

// Fills the two maps that applyOutsideEdit compares. They are cleared only after the attribute map
// has loaded, so a failure before that leaves them as they were.
int CTQPartEdit::readValues(AcDbObjectId oldInsert, AcDbObjectId newInsert) {
  CTQPartReader reader;
  if (!reader.loadAttributeMap()) return 0;
  oldValues.RemoveAll();
  newValues.RemoveAll();
  return reader.readValues(oldInsert, oldValues) && reader.readValues(newInsert, newValues) ? 1 : 0;
}

// Reads the row and its part, repeats the dialog until the entry is acceptable, then writes the
// item number and count to the row and the other values to every occurrence. Returns 0 on cancel,
// on failure and when nothing was changed.
int CTQPartEdit::editFromRow(AcDbObjectId bomId, AcDbObjectId rowId) {
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) return 0;
  const CString format = bom->format();
  bom->close();
  TQPBomRow* row = nullptr;
  if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) return 0;
  autoNumber = row->autoNumber() ? 1 : 0;
  userNumItem = row->userNumItem();
  position = row->position();
  // The links are copied and the row is closed before the dialog, because setRowNumbers and
  // applyToAllOccurrences open it again for write.
  const TQPBomLinkList links = row->links();
  row->close();
  if (links.empty()) return 0;
  // The first link's carrier is where applyToAllOccurrences starts its search for the other
  // occurrences.
  partId = links.front().idLink;

  CTQPartCollector collector;
  if (!collector.loadCountSettings()) return 0;
  countVariable = collector.countVariable;
  oldValues.RemoveAll();
  for (const TQPBomLink& link : links)
    if (collector.readValues(link.idLink, oldValues)) break;
  const CString numItems = autoNumber ? collector.sumCount(links) : userNumItem;

  CString folder;
  if (!tqGetListFormatFolder(folder)) {
    acutPrintf("%s", tqBomMessage(kMsgNoListFormatFolder));
    return 0;
  }
  worker.formatPath = folder + format;
  CStringArray tags, prompts;
  if (!tqListSourceAttributes(worker.formatPath, tags, prompts)) return 0;
  // The lines are kept by attribute set, as the values read from the part are.
  CStringArray sets;
  for (int i = 0; i < tags.GetSize(); ++i) {
    CString set;
    // A tag that belongs to no set keeps its own name.
    sets.Add(collector.tagToVariable.Lookup(tags[i], set) ? set : tags[i]);
  }
  if (!worker.loadAttributeSets()) return 0;
  CString oldKey;
  worker.makeRowKey(oldValues, oldKey);
  const CString positionName = tqBomMessage(kMsgPositionVariable);
  CString newPosition = position, newCount = numItems;
  // A number that is no item number, another row's number or another row's key is refused with
  // the reason and the dialog asked again; Cancel changes nothing.
  for (;;) {
    if (!editDialog(sets, prompts, numItems)) return 0;
    worker.makeRowKey(newValues, key);
    // Each round starts from the stored position, since a refused round may have left its own
    // number here.
    newPosition = position;
    newValues.Lookup(positionName, newPosition);
    if (newPosition != position) {
      const long number = positionNumber(newPosition);
      if (!number) {
        acutPrintf(tqBomMessage(kMsgBadPosition), newPosition.GetString(), static_cast<int>(kMaxPosition));
        continue;
      }
      // The number is stored in its plain form, so "007" becomes "7".
      newPosition.Format("%ld", number);
      // Only a change of value is checked against other rows; rewriting "07" as "7" passes without
      // a search.
      if (number != positionNumber(position) && !otherRow(bomId, rowId, number, nullptr).isNull()) {
        acutPrintf(tqBomMessage(kMsgPositionTaken), newPosition.GetString());
        continue;
      }
    }
    if (key != oldKey && !otherRow(bomId, rowId, 0, &key).isNull()) {
      acutPrintf(tqBomMessage(kMsgKeyTaken), positionOf(otherRow(bomId, rowId, 0, &key)).GetString());
      continue;
    }
    break;
  }
  const bool keyChanged = oldKey != key;
  // The count is taken out before dropUnchanged, which would remove it when it equals the part's
  // own count.
  newValues.Lookup(countVariable, newCount);
  dropUnchanged();
  // The item number and the count belong to the row and are stored by setRowNumbers, so they must
  // not reach the attributes.
  newValues.RemoveKey(positionName);
  newValues.RemoveKey(countVariable);

  const bool numbersChanged = newPosition != position || newCount != numItems;
  if (numbersChanged) setRowNumbers(rowId, newPosition, newCount);
  // When only the numbers changed, this bill alone needs a refresh. Otherwise
  // applyToAllOccurrences queues the bills.
  if (newValues.IsEmpty()) {
    if (numbersChanged) {
      queue(bomId);
      refreshQueuedLists();
    }
    return numbersChanged ? 1 : 0;
  }
  CMapStringToString tagMap;
  worker.mapAttributeSets(newValues, tagMap);
  worker.completeAttributes(partId, tagMap);
  applyToAllOccurrences(keyChanged ? 1 : 0);
  refreshQueuedLists();
  return 1;
}

// The three lists run in step, one entry per line, with the item number in front of the sets. The
// answers are read back in that same order, so a new line has to be added in both places.
int CTQPartEdit::editDialog(const CStringArray& sets, const CStringArray& prompts, const CString& numItems) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return 0;
  CStringList labels, values;
  CArray<int, int> editable;
  labels.AddTail(tqBomMessage(kMsgPositionLabel));
  values.AddTail(position);
  editable.Add(1);
  for (int i = 0; i < sets.GetSize(); ++i) {
    labels.AddTail(prompts[i]);
    CString value;
    if (sets[i] == countVariable) {
      value = numItems;
      // A summed count is shown but locked, because it follows from the parts.
      editable.Add(autoNumber ? 0 : 1);
    } else {
      oldValues.Lookup(sets[i], value);
      editable.Add(1);
    }
    values.AddTail(value);
  }
  if (!ui->editStringMap(tqBomMessage(kMsgEditTitle), tqBomMessage(kMsgNameHeading), tqBomMessage(kMsgValueHeading),
                         &labels, &values, &editable))
    return 0;
  newValues.RemoveAll();
  POSITION pos = values.GetHeadPosition();
  if (pos) newValues.SetAt(tqBomMessage(kMsgPositionVariable), values.GetNext(pos));
  for (int i = 0; i < sets.GetSize() && pos; ++i) newValues.SetAt(sets[i], values.GetNext(pos));
  // Values without a line in the dialog are carried over. Otherwise the row key made from
  // newValues would lack any key value that the format does not list and would look changed.
  for (POSITION old = oldValues.GetStartPosition(); old;) {
    CString name, value, present;
    oldValues.GetNextAssoc(old, name, value);
    if (!newValues.Lookup(name, present)) newValues.SetAt(name, value);
  }
  return 1;
}

// Carries a change made outside the list to the other occurrences; oldValues, newValues and partId
// must be set before. A nonzero confirm accepts a changed key without asking. Only a failure to
// load the attribute sets gives 0.
int CTQPartEdit::applyOutsideEdit(int confirm) {
  if (!worker.loadAttributeSets()) return 0;
  if (countVariable.IsEmpty()) countVariable = worker.countVariable;
  CString oldKey;
  worker.makeRowKey(oldValues, oldKey);
  worker.makeRowKey(newValues, key);
  int keyChanged = 0;
  if (oldKey != key) {
    if (confirm || confirmKeyChange() == 2) {
      keyChanged = 1;
    } else {
      // A refused key change puts back just the key values, and the other changes go on. Key sets
      // without an old value are left alone.
      for (int i = 0; i < worker.keySets.GetSize(); ++i) {
        CString old;
        if (oldValues.Lookup(worker.keySets[i], old)) newValues.SetAt(worker.keySets[i], old);
      }
      key = oldKey;
    }
  }
  CMapStringToString tagMap;
  worker.mapAttributeSets(newValues, tagMap);
  // The edited part is written before dropUnchanged. After a refused key change from A to B,
  // newValues holds A again, which equals the old value and would be dropped, so the part would
  // keep B.
  worker.completeAttributes(partId, tagMap);
  dropUnchanged();
  CString count;
  // A count belongs to one occurrence and is not copied to others. When it alone changed, only the
  // bills whose auto-numbered rows sum it are affected.
  if (newValues.GetCount() == 1 && newValues.Lookup(countVariable, count)) {
    queueAutoNumberedBoms();
    refreshQueuedLists();
    return 1;
  }
  if (newValues.IsEmpty()) return 1;
  newValues.RemoveKey(countVariable);
  // The lists are offered for refresh only when every carrier took the values.
  if (applyToAllOccurrences(keyChanged)) refreshQueuedLists();
  return 1;
}

// The search widens until it finds nothing new. If partId is A, one row holds A and B, and a row
// of another bill holds B and C, the carriers become A, B and C, and both rows take the new key.
int CTQPartEdit::applyToAllOccurrences(int keyChanged) {
  CMapStringToString tagMap;
  worker.mapAttributeSets(newValues, tagMap);
  // The rows holding the part, then the rows holding any carrier of those, until no row adds a
  // carrier: a row of another bill that lists only some of the occurrences takes the change too.
  AcDbObjectIdArray carriers, rows;
  carriers.append(partId);
  for (bool grown = true; grown;) {
    grown = false;
    eachRowOfCarriers(carriers, [&](AcDbObjectId bomId, AcDbObjectId rowId, TQPBomRow& row) {
      // A row seen in an earlier pass has already added its carriers and taken the key.
      if (rows.contains(rowId)) return;
      rows.append(rowId);
      queue(bomId);
      for (const TQPBomLink& link : row.links())
        if (!link.idLink.isNull() && !carriers.contains(link.idLink)) {
          carriers.append(link.idLink);
          grown = true;
        }
      if (keyChanged) row.setKey(key);
    });
  }
  int written = 1;
  for (const AcDbObjectId& carrier : carriers)
    if (!worker.completeAttributes(carrier, tagMap)) written = 0;
  return written;
}

int CTQPartEdit::setRowNumbers(AcDbObjectId rowId, const char* newPosition, const char* numItems) {
  TQPBomRow* row = nullptr;
  if (acdbOpenObject(row, rowId, AcDb::kForWrite) != Acad::eOk) return 0;
  row->setPosition(newPosition);
  row->setUserNumItem(numItems);
  const AcDbObjectId bomId = row->ownerId();
  // The row must be closed here because rankByPosition opens every row of the bill again, this one
  // included. The bill is found as the row's owner.
  row->close();
  rankByPosition(bomId);
  tqRefreshRowBalloons(rowId);
  return 1;
}

void CTQPartEdit::queueAutoNumberedBoms() {
  AcDbObjectIdArray part;
  part.append(partId);
  // Only the edited part is searched for, without widening to other carriers, because the sum
  // changes only in rows that link to it.
  eachRowOfCarriers(part, [&](AcDbObjectId bomId, AcDbObjectId, TQPBomRow& row) {
    if (row.autoNumber()) queue(bomId);
  });
}

int CTQPartEdit::confirmKeyChange() {
  CTQKeyChangedDlg dialog;
  dialog.DoModal();
  // The dialog's result member decides, not the return value of DoModal; applyOutsideEdit takes 2
  // as consent.
  return dialog.result;
}

void CTQPartEdit::refreshQueuedLists() {
  // Nothing is asked when no bill is queued, and a refusal sends none of them.
  if (bomsToRefresh.isEmpty() || !tqAskUpdatePartsLists()) return;
  for (const AcDbObjectId& bomId : bomsToRefresh) tqSendBomForRefresh(bomId);
}
