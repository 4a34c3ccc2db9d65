// The list editor's answer applied to the drawing: checked to belong to this drawing and to one
// of its bills, then its rows (numbers, positions, user numbers), user parts, deletions and
// merges, a parts list to insert, the tables to rebuild, a weight and new row keys, with the
// editor's window hidden and disabled meanwhile.
#include <cstdlib>

#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/input.h"
#include "common/kernelsrv.h"
#include "common/uisrv.h"
#include "common/uniquename.h"
#include "filing.h"
#include "partslist/bomdicts.h"
#include "partslist/dialogs.h"
#include "partslist/drawing.h"
#include "partslist/module.h"
#include "partslist/partreader.h"
#include "partslist/partslist.h"
#include "partslist/settings.h"
#include "win/windows.h"

namespace {

// An answer enters through run, which clears the lists of objects left on locked layers, applies
// the answer and then reports what was left. applyAnswer keeps the protocol open while it works
// and sets bomId and formatPath, and the later steps read these members instead of taking
// arguments. Steps that change the bill's rows need bom open for writing: applyRows opens it, runs
// applyRowFields and then applyChanges, and closes it before the tables are refreshed. Rekeying
// stands apart, since it goes through the bills of the drawing and opens each one itself.
constexpr int kMsgAnswerBomNotOpened = 1;
constexpr int kMsgTablesOnLockedLayer = 175, kMsgPartsOnLockedLayer = 176;

// Bits of ActionType that can be combined: 5 applies the rows (1) and passes the weight (4).
constexpr int kApplyRows = 1;
constexpr int kInsertList = 2;
constexpr int kPassWeight = 4;
constexpr int kRekeyRows = 8;

// The list editor's window, hidden and disabled while the answer is applied and given back on
// every path. A handle that names no live window is left alone.
class EditorWindow {
 public:
  explicit EditorWindow(const char* handle) : window_(tqWindowFromText(handle)) {
    if (!window_) return;
    EnableWindow(window_, FALSE);
    ShowWindow(window_, SW_HIDE);
  }
  ~EditorWindow() {
    // The window can have been closed while the answer was applied, so the handle is tested again
    // before use.
    if (!window_ || !IsWindow(window_)) return;
    ShowWindow(window_, SW_SHOW);
    EnableWindow(window_, TRUE);
    SetForegroundWindow(window_);
  }
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

 private:
  HWND window_;
};

void printOpenFailure(Acad::ErrorStatus es) {
  acutPrintf("\nOpen entity failed [es==%d : %s]\n", static_cast<int>(es), acadErrorStatusText(es));
}

}  // namespace

// The lists are emptied first so that the closing report covers this run only; the report is made
// whatever applyAnswer returns, because a run that stopped early may already have passed over
// locked objects.
int CTQPartsList::run() {
  lockedTables_.setLogicalLength(0);
  lockedParts_.setLogicalLength(0);
  tableLayers_.RemoveAll();
  partLayers_.RemoveAll();
  const int result = applyAnswer();
  sayLockedLeft();
  return result;
}

namespace {

CString joined(const CStringList& names) {
  CString text;
  for (POSITION at = names.GetHeadPosition(); at;) {
    if (!text.IsEmpty()) text += ", ";
    text += names.GetNext(at);
  }
  return text;
}

}  // namespace

// Each message takes the number of objects first and then the layer names joined by commas, so
// both message texts must keep their placeholders in that order.
void CTQPartsList::sayLockedLeft() {
  if (!lockedTables_.isEmpty())
    acutPrintf(tqBomMessage(kMsgTablesOnLockedLayer), lockedTables_.length(), joined(tableLayers_).GetString());
  if (!lockedParts_.isEmpty())
    acutPrintf(tqBomMessage(kMsgPartsOnLockedLayer), lockedParts_.length(), joined(partLayers_).GetString());
}

// Returns 0 when the answer cannot be read or its bill cannot be found or opened, and 1 otherwise,
// including when the answer belongs to another drawing and nothing is done. Each early return
// closes the protocol itself.
int CTQPartsList::applyAnswer() {
  if (!protocol.open(protocolName)) return 0;
  CString text;
  if (!protocol.getGlobalData("ActionType", text)) {
    protocol.close();
    return 0;
  }
  const int actions = std::atoi(text);
  // The answer must be this drawing's before anything is done, rekeying included.
  CString drawingName, answerDrawing;
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->getProfileString("DrawingData", "UTDrawingName", drawingName, nullptr);
  if (!protocol.getGlobalData("UTDrawingName", answerDrawing) || answerDrawing != drawingName) {
    protocol.close();
    return 1;
  }
  CString name;
  const bool named = protocol.getGlobalData("BomName", name) != 0;
  // An equality test, not a bit test: without a bill name only a pure 8 rekeys, while 9 (8 + 1)
  // falls through to the next check and does nothing.
  if (actions == kRekeyRows && !named) {
    protocol.close();
    updateRowKeys();
    return 1;
  }
  if (!named) {
    protocol.close();
    return 1;
  }
  CString handle;
  protocol.getGlobalData("hwnd", handle);
  // Lives until the function returns, so the window comes back after the protocol is closed and
  // the display updated. The returns above leave the window untouched.
  const EditorWindow editor(handle);
  bomName = name;
  if (!tqFindBomByName(bomName, bomId)) {
    acutPrintf("%s", tqBomMessage(kMsgAnswerBomNotOpened));
    protocol.close();
    return 0;
  }
  CString folder, format;
  tqGetListFormatFolder(folder);
  protocol.getGlobalData("FormatFile", format);
  formatPath = folder + format;

  CString editorAction;
  protocol.getGlobalData("BOMActionType", editorAction);
  // Text that is no number reads as 0 and so selects the branch driven by the action bits.
  const int mode = std::atoi(editorAction);
  // Mode 1 ignores the action bits: the tables are refreshed before the rows are applied, and once
  // more at the end of applyRows.
  if (mode == 1) {
    refreshTables();
    applyRows();
  } else if (mode == 0) {
    if (actions & kApplyRows) applyRows();
    if (actions & kInsertList) {
      // insertTable works on the member bom, so the bill is opened here; applyRows has already
      // closed its own opening and reset the pointer.
      if (acdbOpenObject(bom, bomId, AcDb::kForWrite) != Acad::eOk) {
        bom = nullptr;
        acutPrintf("%s", tqBomMessage(kMsgAnswerBomNotOpened));
        protocol.close();
        return 0;
      }
      insertTable();
      bom->close();
      bom = nullptr;
    }
    if (actions & kPassWeight) applyWeight();
    if (actions & kRekeyRows) updateRowKeys();
  }
  protocol.close();
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
  return 1;
}

int CTQPartsList::applyRows() {
  if (!loadAttributeSets() || !loadAttributeDefs()) return 0;
  CStringList entries;
  if (!protocol.getKeyList("BOMRows", entries)) return 0;
  if (acdbOpenObject(bom, bomId, AcDb::kForWrite) != Acad::eOk) {
    bom = nullptr;
    acutPrintf("%s", tqBomMessage(kMsgAnswerBomNotOpened));
    return 0;
  }
  // Marks the row index as stale before the first rowOfBill lookup of this run.
  rowIndexValid_ = false;
  CString format;
  if (protocol.getGlobalData("FormatFile", format)) bom->setFormat(format);
  applyRowFields(entries);
  applyChanges();
  bom->close();
  bom = nullptr;
  refreshTables();
  return 1;
}

// Only the keywords present in an entry are written, so a missing one leaves that field of the row
// as it was. A row that is foreign to the bill or cannot be opened is skipped and the rest go on.
void CTQPartsList::applyRowFields(const CStringList& entries) {
  for (POSITION at = entries.GetHeadPosition(); at;) {
    const CString entry = entries.GetNext(at);
    AcDbObjectId rowId;
    if (!rowOfBill(entry, rowId)) continue;
    TQPBomRow* row = nullptr;
    const Acad::ErrorStatus es = acdbOpenObject(row, rowId, AcDb::kForWrite);
    if (es != Acad::eOk) {
      printOpenFailure(es);
      continue;
    }
    CString value;
    if (protocol.getKeyWord(entry, "rank", value)) row->setRank(static_cast<Adesk::Int16>(std::atoi(value)));
    // The flag is inverted: editNumItem 0 means the row is numbered automatically, and any other
    // number turns that off.
    if (protocol.getKeyWord(entry, "editNumItem", value)) row->setAutoNumber(std::atoi(value) == 0);
    if (protocol.getKeyWord(entry, "userNumItem", value)) row->setUserNumItem(value);
    if (protocol.getKeyWord(entry, "position", value)) row->setPosition(value);
    row->close();
  }
}

// Expects bom open for writing. Each BOMChange value is a comma list headed by a code: 2 deletes
// the row, 3 merges into it the rows that follow, so "3,A,B" merges A and B into the key's row.
// Other codes change nothing.
int CTQPartsList::applyChanges() {
  otherBomIds = AcDbObjectIdArray();
  AcDbObjectIdArray all;
  tqGetBomIds(all);
  for (int i = 0; i < all.length(); ++i)
    if (all[i] != bomId) otherBomIds.append(all[i]);
  CStringList keys;
  if (!protocol.getKeyList("BOMChange", keys)) return 0;
  AcDbObjectIdArray deletions;
  for (POSITION at = keys.GetHeadPosition(); at;) {
    const CString key = keys.GetNext(at);
    CString value;
    if (!protocol.getKeyWord("BOMChange", key, value)) continue;
    CStringArray items;
    CStringList split;
    tqSplitList(value, ',', split);
    for (POSITION s = split.GetHeadPosition(); s;) items.Add(split.GetNext(s));
    CString mapped;
    // An unmapped USERPART key is a part still to be created. Once addUserPart has mapped it, the
    // same key goes on to the row lookup below, so a repeated answer does not insert the part
    // twice.
    if (key.Left(8) == "USERPART" && !tqGetDocKeyMap().Lookup(key, mapped)) {
      addUserPart(key);
      continue;
    }
    AcDbObjectId rowId;
    if (!rowOfBill(key, rowId) || items.IsEmpty()) continue;
    const int code = std::atoi(items[0]);
    if (code == 2) {
      // Deletions are gathered without duplicates and carried out after the loop, so rows named by
      // later changes are still there when those changes are handled.
      if (deletions.find(rowId) < 0) deletions.append(rowId);
    } else if (code == 3) {
      for (int i = 1; i < items.GetSize(); ++i) {
        AcDbObjectId other;
        // Merged ids are row ids as text, never editor keys; only rows of this bill count.
        if (rowOfBill(items[i], other, false) && other != rowId) bom->mergeRows(rowId, other);
      }
      updateMergedRow(rowId, key);
    }
  }
  for (int i = 0; i < deletions.length(); ++i) bom->removeRow(deletions[i], true);
  return 1;
}

// Finds the sub-protocol whose stored identifier equals the editor's key and gives back its name,
// which readPartData then opens.
int CTQPartsList::findPartProtocol(const char* key, CString& name) {
  CStringList parts;
  if (!protocol.getSubProtocolList(parts)) return 0;
  for (POSITION at = parts.GetHeadPosition(); at;) {
    const CString part = parts.GetNext(at);
    CString identifier;
    if (protocol.getSubProtocolKey(part, identifier) && identifier == key) {
      name = part;
      return 1;
    }
  }
  return 0;
}

// Takes only the names in attributeNames; one missing from the part's data gets no entry in
// values, rather than an empty text.
int CTQPartsList::readPartData(const char* name, CMapStringToString& values) const {
  CTQExchangeProtocol part;
  CString partName = name;
  if (!part.open(partName)) return 0;
  for (int i = 0; i < attributeNames.GetSize(); ++i) {
    CString value;
    if (part.getKeyWord("PartData", attributeNames[i], value)) values.SetAt(attributeNames[i], value);
  }
  part.close();
  return 1;
}

// Gathers all the input before touching the drawing, so an incomplete entry leaves nothing behind.
// The new row is carried by a placeholder insert, which serves as both its link and its reference
// and is erased again if the bill refuses the row.
int CTQPartsList::addUserPart(const char* key) {
  CString partName;
  if (!findPartProtocol(key, partName)) return 0;
  CString rank, editNumItem, userNumItem, position;
  if (!protocol.getKeyWord(key, "rank", rank) || !protocol.getKeyWord(key, "editNumItem", editNumItem) ||
      !protocol.getKeyWord(key, "userNumItem", userNumItem) || !protocol.getKeyWord(key, "position", position))
    return 0;
  CMapStringToString data;
  if (!readPartData(partName, data)) return 0;
  TQPartPlace place;
  place.key = tqMakeUniqueName("BROW").GetString();
  CMapStringToString tags;
  mapAttributeSets(data, tags);
  AcDbObjectId carrier;
  if (!tqInsertPlaceholderPart(carrier, tags)) return 0;
  place.idLink = carrier;
  place.idReference = carrier;
  place.fromXref = false;
  AcDbObjectId rowId;
  if (bom->addListRow(place, rowId) != Acad::eOk) {
    tqEraseObject(carrier);
    return 0;
  }
  // The index was built without the new row, so it has to be renewed before the next lookup.
  rowIndexValid_ = false;
  TQPBomRow* row = nullptr;
  if (acdbOpenObject(row, rowId, AcDb::kForWrite) == Acad::eOk) {
    row->setRank(static_cast<Adesk::Int16>(std::atoi(rank)));
    row->setAutoNumber(std::atoi(editNumItem) == 0);
    row->setUserNumItem(userNumItem);
    row->setPosition(position);
    row->close();
  }
  const CString idText = rowKeyOf(rowId);
  tqGetDocKeyList().AddTail(idText);
  // Ties the editor's key to the row id text, which is what applyChanges looks up to tell a
  // created part from a new one.
  tqGetDocKeyMap().SetAt(key, idText);
  return 1;
}

int CTQPartsList::updateMergedRow(AcDbObjectId rowId, const char* key) {
  TQPBomRow* row = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(row, rowId, AcDb::kForWrite);
  if (es != Acad::eOk) {
    printOpenFailure(es);
    return 0;
  }
  const int result = refreshRowParts(row, key);
  row->close();
  return result;
}

// The row must be open for writing. If the part's data cannot be found or read, it returns before
// anything is changed.
int CTQPartsList::refreshRowParts(TQPBomRow* row, const char* key) {
  CString partName;
  CMapStringToString data;
  if (!findPartProtocol(key, partName) || !readPartData(partName, data)) return 0;
  // The count is taken out before the data are used, so it enters neither the row key nor the
  // attributes written to the parts.
  data.RemoveKey(countVariable);
  AcDbObjectIdArray parts;
  for (const TQPBomLink& link : row->links()) {
    for (int i = 0; i < link.balloonIds.length(); ++i) {
      if (leftOnLockedLayer(link.balloonIds[i], false)) continue;
      tqSetAllAttributeTexts(link.balloonIds[i], row->position());
      tqRedrawReference(link.balloonIds[i]);
      tqRedrawReferencesOfOwnerBlock(link.balloonIds[i]);
    }
    // Parts that come from an external reference are left out, so their attributes are not
    // written.
    if (!link.fromXref && !link.idLink.isNull()) parts.append(link.idLink);
  }
  CString rowKey;
  makeRowKey(data, rowKey);
  row->setKey(rowKey);
  return updatePartReferences(parts, rowKey, data);
}

// Parts can also be listed in other bills. The rows holding them are collected first, then the
// parts' attributes are written, and last those rows get the same key, so that the bills agree on
// it.
int CTQPartsList::updatePartReferences(const AcDbObjectIdArray& parts, const char* key,
                                       const CMapStringToString& data) {
  std::vector<AcDbObjectId> others;
  for (int b = 0; b < otherBomIds.length(); ++b) {
    TQPBom* other = nullptr;
    if (acdbOpenObject(other, otherBomIds[b], AcDb::kForRead) != Acad::eOk) continue;
    for (int p = 0; p < parts.length(); ++p) {
      AcDbObjectIdArray references;
      bool partial = false;
      AcDbObjectId rowId;
      // A row is added once for each part found in it; the repeats only set the same key again.
      if (other->findRowCollectReferences(parts[p], references, partial, rowId)) others.push_back(rowId);
    }
    other->close();
  }
  CMapStringToString tags;
  mapAttributeSets(data, tags);
  for (int p = 0; p < parts.length(); ++p)
    if (!leftOnLockedLayer(parts[p], false)) completeAttributes(parts[p], tags);
  for (AcDbObjectId rowId : others) {
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, rowId, AcDb::kForWrite) != Acad::eOk) continue;
    row->setKey(key);
    row->close();
  }
  return 1;
}

int CTQPartsList::applyWeight() {
  CString weight;
  if (!protocol.getGlobalData("WeightValue", weight)) return 0;
  return tqWriteValueToAttribute(weight);
}

int CTQPartsList::updateRowKeys() {
  AcDbObjectIdArray bills;
  if (tqGetBomIds(bills) != Acad::eOk || bills.isEmpty() || !loadKeyAttributes()) return 0;
  for (int b = 0; b < bills.length(); ++b) {
    TQPBom* bill = nullptr;
    if (acdbOpenObject(bill, bills[b], AcDb::kForRead) != Acad::eOk) continue;
    // A copy of the ids, so the bill can be closed before its rows are opened for writing.
    const AcDbObjectIdArray rowIds = bill->rowIds();
    bill->close();
    for (int r = 0; r < rowIds.length(); ++r) {
      TQPBomRow* row = nullptr;
      if (acdbOpenObject(row, rowIds[r], AcDb::kForWrite) != Acad::eOk) continue;
      CMapStringToString values;
      // The values of all links gather in one map, so where two links share a tag the later one
      // wins. If no key can be made from them, the row keeps its old one.
      for (const TQPBomLink& link : row->links()) tqReadAttributes(link.idLink, values);
      CString key;
      if (makeRowKey(values, key)) row->setKey(key);
      row->close();
    }
  }
  return 1;
}
