// TQPBOMSrv, the module's service: registered at start-up, freed at exit. Through it the list
// editor hands its answers back, and other modules keep the bills in step when they replace a
// part's insert or change its values, and mirror a balloon.
#include <memory>

#include "partslist/ballooncommands.h"
#include "partslist/bomdicts.h"
#include "partslist/exchangeprotocol.h"
#include "partslist/module.h"
#include "partslist/partedit.h"
#include "partslist/partreader.h"
#include "partslist/partslist.h"
#include "win/recorder.h"

int CTQPBOMSrv::processRequest(const char* protocolName) {
  CTQPartsList worker(protocolName);
  const int result = worker.run();
  // An answer applied to a bill ends the document's request: it leaves the store with its parts.
  const CString request = tqGetDocProtocolName();
  if (result == 1 && !worker.bomId.isNull() && protocolName && request.CompareNoCase(protocolName) == 0) {
    CTQExchangeProtocol::eraseRequest(request);
    tqSetDocProtocolName("");
  }
  return result;
}

void CTQPBOMSrv::mirrorBalloons(int) { tqCmdBallMirror(); }

int CTQPBOMSrv::findPartReference(AcDbObjectId* object, AcDbObjectId* partReference) {
  if (!object || !partReference) return 0;
  AcDbObjectId carrier;
  if (!tqFindPartReference(*object, carrier)) return 0;
  *partReference = carrier;
  return 1;
}

int CTQPBOMSrv::replacePartReference(AcDbObjectId* oldObject, AcDbObjectId* partReference, AcDbObjectId* newObject) {
  if (!oldObject || !partReference || !newObject) return 1;
  AcDbObjectIdArray bills;
  tqGetBomIds(bills);
  CTQPartReader reader;
  std::unique_ptr<TQPartPlace> place;
  if (!reader.loadKeyDefinition() || !reader.makePlace(*newObject, place) || !place) return 1;
  for (int i = 0; i < bills.length(); ++i) {
    TQPBom* bill = nullptr;
    if (acdbOpenObject(bill, bills[i], AcDb::kForRead) != Acad::eOk) continue;
    const bool replaced = bill->replaceLink(*oldObject, *partReference, *newObject, place->idLink);
    bill->close();
    if (replaced) break;
  }
  return 1;
}

void CTQPBOMSrv::updateRowsForObjects(int*, AcDbObjectId* entity, AcDbObject* oldObject, AcDbObject* newObject,
                                      int apply) {
  if (!entity || !oldObject || !newObject) return;
  AcDbObjectIdArray ids;
  ids.append(*entity);
  if (!tqExpandByRows(ids)) return;
  CTQPartEdit edit;
  edit.partId = *entity;
  if (!edit.readValues(oldObject->objectId(), newObject->objectId())) return;
  edit.applyOutsideEdit(apply);
}

void CTQPBOMSrv::relinkRows(AcDbObjectId* first, AcDbObjectId* second, AcDbObjectId* entity) {
  if (!first || !second || !entity) return;
  CTQPartReader reader;
  if (!reader.loadKeyDefinition()) return;
  reader.selection.append(*entity);
  if (!reader.collectPlaces()) return;
  AcDbObjectIdArray changed;
  reader.rekeyPart(*first, *second, changed);
  if (changed.isEmpty() || !tqAskUpdatePartsLists()) return;
  for (int i = 0; i < changed.length(); ++i) tqSendBomForRefresh(changed[i]);
}
