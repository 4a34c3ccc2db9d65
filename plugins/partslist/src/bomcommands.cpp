// The bill commands that talk to the outside list editor through exchange protocols.
#include "partslist/bomcommands.h"

#include <string>
#include <vector>

#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/moduleapp.h"
#include "common/rhsrv.h"
#include "filing.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "partslist/dialogs.h"
#include "partslist/drawing.h"
#include "partslist/exchangeprotocol.h"
#include "partslist/module.h"
#include "partslist/partcollector.h"
#include "partslist/partreader.h"
#include "mfc/app.h"
#include "win/windows.h"

namespace {

constexpr int kMsgBomNotOpened = 1;
constexpr int kMsgNoPartData = 3;
constexpr int kMsgSelectParts = 5;
constexpr int kMsgPartsAdded = 66;
constexpr int kMsgPartsRemoved = 67;
constexpr int kMsgNoBom = 76;

enum class Request { edit, refresh };

// Hands the closed protocol to the parts program; without it the request stays unsent.
void runRequest(const CString& protocolName, bool clearKeys) {
  TQRhSrv* rh = tqRhSrv();
  if (!rh) return;
  if (clearKeys) {
    tqGetDocKeyMap().RemoveAll();
    tqGetDocKeyList().RemoveAll();
  }
  tqSetDocProtocolName(protocolName);
  rh->runRequest(protocolName);
}

int sendBom(AcDbObjectId bomId, Request kind) {
  CTQExchangeProtocol protocol;
  if (!protocol.createNew()) return 0;
  CTQPartCollector collector(bomId);
  collector.loadCountSettings();
  const bool edit = kind == Request::edit;
  const int written = collector.writeRequest(protocol, edit ? 1 : 2, edit ? 0 : 1);
  const CString name = protocol.name;
  if (!protocol.close() || !written) return 0;
  runRequest(name, true);
  return 1;
}

// Parts chosen by the user's selection of inserts; 0 when the selection was cancelled.
int selectInserts(AcDbObjectIdArray& ids) {
  acutPrintf("%s", tqBomMessage(kMsgSelectParts));
  resbuf* filter = acutBuildList(0, "INSERT", RTNONE);
  ads_name set;
  const int rc = acedSSGet(nullptr, nullptr, nullptr, filter, set);
  acutRelRb(filter);
  if (rc == RTCAN) return 0;
  if (rc != RTNORM) return 1;
  tqSelectionToIds(set, ids);
  acedSSFree(set);
  return 1;
}

// Adds (or removes) the selected parts and refreshes the bill's parts lists when asked.
void changeParts(bool add) {
  if (tqActivateListEditor()) return;
  AcDbObjectId bomId;
  if (!tqChooseBom(bomId)) return;
  CTQPartReader reader;
  if (!selectInserts(reader.selection)) return;
  if (!reader.loadKeyDefinition()) return;
  if (!reader.collectPlaces()) {
    acutPrintf("%s", tqBomMessage(kMsgNoPartData));
    return;
  }
  const int changed = add ? reader.addPartsToBom(bomId) : reader.removePartsFromBom(bomId);
  if (changed <= 0) return;
  acutPrintf(tqBomMessage(add ? kMsgPartsAdded : kMsgPartsRemoved), changed);
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) return;
  const int tables = bom->countLiveTables();
  bom->close();
  if (tables > 0 && tqAskUpdatePartsLists()) tqSendBomForRefresh(bomId);
}

}  // namespace

int tqActivateListEditor() {
  CString name = tqGetDocProtocolName();
  if (name.IsEmpty()) return 0;
  CTQExchangeProtocol protocol;
  if (!protocol.open(name)) return 0;
  CString handle;
  const int found = protocol.getGlobalData("hwnd", handle);
  protocol.close();
  if (!found) return 0;
  HWND editor = tqWindowFromText(handle);
  if (!editor) return 0;
  SetForegroundWindow(editor);
  ShowWindow(editor, SW_RESTORE);
  return 1;
}

int tqChooseBom(AcDbObjectId& bomId) {
  std::vector<std::string> names;
  AcDbObjectIdArray ids;
  if (tqGetBomNamesAndIds(names, ids) != Acad::eOk) {
    AfxMessageBox(tqBomMessage(kMsgNoBom), MB_OK);
    return 0;
  }
  if (names.empty() || ids.isEmpty()) {
    acutPrintf("%s", tqBomMessage(kMsgNoBom));
    return 0;
  }
  if (ids.length() == 1) {
    bomId = ids[0];
    return 1;
  }
  CTQListChoiceDlg dialog(IDD_TQ_BOMCHOOSE);
  for (const std::string& name : names) dialog.items.AddTail(name.c_str());
  CTQResourceOverride resources;
  if (dialog.DoModal() != IDOK || dialog.chosen < 0 || dialog.chosen >= ids.length()) return 0;
  bomId = ids[dialog.chosen];
  return 1;
}

int tqPickBomOfTable(AcDbObjectId& bomId) {
  ads_name picked = {0, 0};
  ads_point at = {0, 0, 0};
  if (acedEntSel("", picked, at) != RTNORM) return 0;
  AcDbObjectId id;
  if (acdbGetObjectId(id, picked) != Acad::eOk) return 0;
  return tqFindBomByTable(id, bomId);
}

int tqSendBomForEdit(AcDbObjectId bomId) { return sendBom(bomId, Request::edit); }

int tqSendBomForRefresh(AcDbObjectId bomId) { return sendBom(bomId, Request::refresh); }

void tqCmdEditBom() {
  if (tqActivateListEditor()) return;
  AcDbObjectId bomId;
  if (tqChooseBom(bomId)) tqSendBomForEdit(bomId);
}

void tqCmdExEditBom() {
  if (tqActivateListEditor()) return;
  AcDbObjectId bomId;
  if (tqPickBomOfTable(bomId)) tqSendBomForEdit(bomId);
  else tqCmdEditBom();
}

void tqCmdRefreshPartsList() {
  if (tqActivateListEditor()) return;
  AcDbObjectId bomId;
  if (tqChooseBom(bomId)) tqSendBomForRefresh(bomId);
}

void tqCmdRefreshExPartsList() {
  if (tqActivateListEditor()) return;
  AcDbObjectId bomId;
  if (tqPickBomOfTable(bomId)) tqSendBomForRefresh(bomId);
  else tqCmdRefreshPartsList();
}

void tqCmdAddBomPart() { changeParts(true); }

void tqCmdDelBomPart() { changeParts(false); }

void tqCmdDelBom() {
  if (tqActivateListEditor()) return;
  AcDbObjectId bomId;
  if (!tqChooseBom(bomId)) return;
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) {
    acutPrintf("%s", tqBomMessage(kMsgBomNotOpened));
    return;
  }
  CTQBomDeleteDlg dialog;
  dialog.bomName = bom->name();
  AcDbObjectIdArray tableIds;
  for (const TQPBomEntry& entry : bom->tables()) tableIds.append(entry.tableId);
  bom->close();
  {
    CTQResourceOverride resources;
    if (dialog.DoModal() != IDOK) return;
  }
  // Opened for write before it leaves its dictionary, so a bill that cannot be opened stays
  // where it is.
  if (acdbOpenObject(bom, bomId, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf("%s", tqBomMessage(kMsgBomNotOpened));
    return;
  }
  if (tqRemoveBom(bomId) != Acad::eOk) {
    bom->close();
    acutPrintf("%s", tqBomMessage(kMsgBomNotOpened));
    return;
  }
  bom->removeAllRows(dialog.deleteLists != 0, dialog.deletePositions != 0);
  bom->erase();
  bom->close();
  if (dialog.deleteLists)
    for (const AcDbObjectId& id : tableIds) tqEraseObject(id);
}

void tqCmdBomProperties() {
  if (tqActivateListEditor()) return;
  CTQExchangeProtocol protocol;
  if (!protocol.createNew()) return;
  if (!protocol.putKeyWord("Globals", "ActionType", "4")) return;
  CTQPartCollector collector;
  if (!collector.writeCommonItems(protocol)) return;
  const CString name = protocol.name;
  if (protocol.close()) runRequest(name, false);
}
