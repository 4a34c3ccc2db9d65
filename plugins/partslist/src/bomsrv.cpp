// TQPBOMSrv, the module's service: registered at start-up, freed at exit. Through it the list
// editor hands its answers back, and other modules keep the bills in step when they replace a
// part's insert or change its values, and mirror a balloon.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "partslist/ballooncommands.h"
#include "partslist/bomdicts.h"
#include "partslist/module.h"
#include "partslist/partedit.h"
#include "partslist/partreader.h"
#include "partslist/partslist.h"
#include "win/recorder.h"

int CTQPBOMSrv::processRequest(const char* protocolName) {
  CTQPartsList worker(protocolName);
  const int result = worker.run();
  // An answer applied to a bill ends the document's request: it leaves the store with its parts.
  if (result == 1 && !worker.bomId.isNull() && protocolName &&
      tqGetDocProtocolName().CompareNoCase(protocolName) == 0)
    tqEraseDocRequest();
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
  std::vector<std::unique_ptr<TQPartPlace>> places;
  if (!reader.loadKeyDefinition() || !reader.makePlaces(*newObject, places)) return 1;
  for (auto& place : places) place->key = tqNormalizeKey(place->key.c_str()).str();
  std::set<AcDbObjectId> taken;
  // A carrier the new reference still holds stays; else the first one left of the row's key.
  auto carrierFor = [&](AcDbObjectId oldCarrier, const std::string& key) -> const TQPartPlace* {
    for (const auto& place : places)
      if (place->idLink == oldCarrier && taken.insert(place->idLink).second) return place.get();
    for (const auto& place : places)
      if (place->key == key && taken.insert(place->idLink).second) return place.get();
    return nullptr;
  };
  // The first bill that links the named carrier: every link of the old reference there follows it.
  for (int i = 0; i < bills.length(); ++i) {
    TQPBom* bill = nullptr;
    if (acdbOpenObject(bill, bills[i], AcDb::kForRead) != Acad::eOk) continue;
    const AcDbObjectIdArray rowIds = bill->rowIds();
    bill->close();
    struct Link {
      AcDbObjectId rowId, carrier;
      std::string key;
    };
    std::vector<Link> links;
    bool named = false;
    for (const AcDbObjectId& rowId : rowIds) {
      TQPBomRow* row = nullptr;
      if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) continue;
      for (const TQPBomLink& link : row->links()) {
        if (link.idReference != *oldObject) continue;
        const bool isNamed = link.idLink == *partReference;
        named = named || isNamed;
        // The named link first, so that it takes its carrier before the others.
        links.insert(isNamed ? links.begin() : links.end(), {rowId, link.idLink, row->key()});
      }
      row->close();
    }
    if (!named) continue;
    for (size_t k = 0; k < links.size(); ++k) {
      const TQPartPlace* place = carrierFor(links[k].carrier, links[k].key);
      if (!place && k == 0) place = places.front().get();
      TQPBomRow* row = nullptr;
      if (!place || acdbOpenObject(row, links[k].rowId, AcDb::kForWrite) != Acad::eOk) continue;
      row->replaceLink(*oldObject, links[k].carrier, *newObject, place->idLink);
      row->close();
    }
    break;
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
