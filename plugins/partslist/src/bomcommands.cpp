// The bill commands that talk to the outside list editor through exchange protocols.
#include "partslist/bomcommands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cad/blocks.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "cad/tables.h"
#include "cad/ucs.h"
#include "common/moduleapp.h"
#include "common/pickfirst.h"
#include "common/rhsrv.h"
#include "common/uisrv.h"
#include "filing.h"
#include "partslist/balloonbuilder.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "partslist/dialogs.h"
#include "partslist/drawing.h"
#include "partslist/exchangeprotocol.h"
#include "partslist/formatfile.h"
#include "partslist/listformat.h"
#include "partslist/module.h"
#include "partslist/ownanswer.h"
#include "partslist/partcollector.h"
#include "partslist/partreader.h"
#include "partslist/settings.h"
#include "mfc/app.h"
#include "win/windows.h"

namespace {

constexpr int kMsgCommandBomNotOpened = 1;
constexpr int kMsgNoPartData = 3;
constexpr int kMsgPickFrame = 4;
constexpr int kMsgSelectParts = 5;
constexpr int kMsgCommandBomNotCreated = 40;
constexpr int kMsgFirstWay = 59;
constexpr int kMsgFurtherWay = 60;
constexpr int kMsgWayPrompt = 61;
constexpr int kMsgPartsAdded = 66;
constexpr int kMsgPartsRemoved = 67;
constexpr int kMsgNoBom = 76;
constexpr int kMsgPartsListedAlready = 136;
constexpr int kMsgNoPartsChosen = 143;
constexpr int kMsgPickPartsList = 148;
constexpr int kMsgNoPropertiesProgram = 149;
constexpr int kMsgRowWithoutParts = 150;
constexpr int kMsgStoreNotWritten = 151;

enum class Request { edit, refresh };

// Hands the closed protocol to the parts program; without it the request stays unsent and
// leaves the store. The document's earlier request, whose editor has closed, goes with the new one.
void runRequest(const CString& protocolName, bool clearKeys) {
  TQRhSrv* rh = tqRhSrv();
  if (!rh) {
    CTQExchangeProtocol::eraseRequest(protocolName);
    return;
  }
  if (clearKeys) {
    tqGetDocKeyMap().RemoveAll();
    tqGetDocKeyList().RemoveAll();
  }
  const CString earlier = tqGetDocProtocolName();
  if (!earlier.IsEmpty() && earlier.CompareNoCase(protocolName) != 0 && !CTQExchangeProtocol::editorWindow(earlier))
    CTQExchangeProtocol::eraseRequest(earlier);
  tqSetDocProtocolName(protocolName);
  rh->runRequest(protocolName);
}

// A link whose placed block (and carrier, in the drawing) is still there.
bool isLiveLink(const TQPBomLink& link) {
  return bomfile::isLive(link.idReference) && (link.fromXref || bomfile::isLive(link.idLink));
}

// The key an occurrence's carrier holds now (normalised); empty when it cannot be read.
std::string currentKey(const CTQPartReader& reader, const TQPBomLink& link) {
  if (link.fromXref || link.idLink.isNull()) return std::string();
  AcDbBlockReference* insert = nullptr;
  if (acdbOpenObject(insert, link.idLink, AcDb::kForRead) != Acad::eOk) return std::string();
  TQPartPlace place;
  const int read = reader.readKeyFromInsert(insert, place);
  insert->close();
  return read ? std::string(tqNormalizeKey(place.key.c_str()).GetString()) : std::string();
}

// Each occurrence is filed by the key its part holds now (one renamed by an outside program
// leaves its row): it joins the row of that key, or a new row numbered after the largest. The
// rows that took occurrences get their numbers written into the balloons.
void fileOccurrencesByKey(AcDbObjectId bomId) {
  CTQPartReader reader;
  if (!reader.loadKeyDefinition()) return;
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForWrite) != Acad::eOk) return;
  std::vector<std::pair<std::string, TQPBomLink>> moving;
  for (const AcDbObjectId& rowId : bom->rowIds()) {
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, rowId, AcDb::kForWrite) != Acad::eOk) continue;
    const std::string key = row->key();
    row->removeLinksIf([&](const TQPBomLink& link) {
      if (!isLiveLink(link)) return false;
      const std::string now = currentKey(reader, link);
      if (now.empty() || now == key) return false;
      moving.emplace_back(now, link);
      return true;
    }, false);
    row->close();
  }
  int maxPosition = 0, maxRank = 0;
  bom->maxNumbers(maxPosition, maxRank);
  AcDbObjectIdArray touched;
  for (auto& [key, link] : moving) {
    AcDbObjectId rowId;
    if (!bom->findRowIdByKey(key.c_str(), rowId)) {
      CString position;
      position.Format("%i", ++maxPosition);
      if (bom->addRow(position, key.c_str(), static_cast<Adesk::Int16>(++maxRank), rowId) != Acad::eOk) continue;
    }
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, rowId, AcDb::kForWrite) != Acad::eOk) continue;
    row->addLinkObject(link);
    row->close();
    if (!touched.contains(rowId)) touched.append(rowId);
  }
  bom->close();
  for (const AcDbObjectId& rowId : touched) tqRefreshRowBalloons(rowId);
}

// The dead occurrences of one bill leave their rows with their balloons (a row left without any
// occurrence stays for the next send, which says so); the number removed.
int dropDeadOccurrences(AcDbObjectId bomId) {
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) return 0;
  const AcDbObjectIdArray rows = bom->rowIds();
  bom->close();
  int removed = 0;
  for (const AcDbObjectId& rowId : rows) {
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) continue;
    bool dead = false;
    for (const TQPBomLink& link : row->links()) dead = dead || !isLiveLink(link);
    row->close();
    if (!dead || acdbOpenObject(row, rowId, AcDb::kForWrite) != Acad::eOk) continue;
    removed += row->removeLinksIf([](const TQPBomLink& link) { return !isLiveLink(link); });
    row->close();
  }
  return removed;
}

// Where an erased reference placed the inserts of its definition (once for every copy of a
// multiple insert): each with its block and world position.
struct PlacedInsert {
  AcDbObjectId source;
  AcDbObjectId block;
  AcGePoint3d at;
};

std::vector<PlacedInsert> insertsPlacedBy(AcDbObjectId referenceId, AcDbObjectId& spaceId) {
  std::vector<PlacedInsert> placed;
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForRead, true) != Acad::eOk) return placed;
  spaceId = reference->ownerId();
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, reference->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
    AcDbObjectIdArray inserts;
    tqCollectEntitiesOfClass(AcDbBlockReference::desc(), inserts, block);
    const AcGeMatrix3d toOrigin = AcGeMatrix3d::translation(-block->origin().asVector());
    block->close();
    for (long k = 0; k < reference->copyCount(); ++k) {
      const AcGeMatrix3d toWorld = reference->copyTransform(k) * toOrigin;
      for (const AcDbObjectId& id : inserts) {
        AcDbBlockReference* insert = nullptr;
        if (acdbOpenObject(insert, id, AcDb::kForRead) != Acad::eOk) continue;
        placed.push_back({id, insert->blockTableRecord(), toWorld * insert->position()});
        insert->close();
      }
    }
  }
  reference->close();
  return placed;
}

// The occurrences an erased reference gave its part, found among the appended inserts of its
// space: an insert of the same block where the reference placed one of its definition's inserts
// is that insert's copy; the part is the copy itself when it copies the carrier, else the carrier
// below the copy.
TQPBomLinkList occurrencesDrawnAnew(const CTQPartReader& reader, const TQPBomLink& link,
                                    const AcDbObjectIdArray& appended) {
  TQPBomLinkList anew;
  AcDbObjectId spaceId;
  const std::vector<PlacedInsert> placed = insertsPlacedBy(link.idReference, spaceId);
  if (placed.empty()) return anew;
  for (const AcDbObjectId& id : appended) {
    if (!bomfile::isLive(id)) continue;
    AcDbBlockReference* insert = nullptr;
    if (acdbOpenObject(insert, id, AcDb::kForRead) != Acad::eOk) continue;
    const bool inSpace = insert->ownerId() == spaceId;
    const AcDbObjectId block = insert->blockTableRecord();
    const AcGePoint3d at = insert->position();
    insert->close();
    if (!inSpace) continue;
    for (const PlacedInsert& source : placed) {
      if (source.block != block || at.distanceTo(source.at) > 1e-6 * (1.0 + source.at.asVector().length())) continue;
      const AcDbObjectId carrier = source.source == link.idLink ? id : link.idLink;
      std::vector<std::unique_ptr<TQPartPlace>> found;
      reader.makePlaces(id, found);
      for (const auto& place : found) {
        if (place->idLink != carrier) continue;
        TQPBomLink drawn;
        drawn.idLink = carrier;
        drawn.idReference = id;
        if (std::find(anew.begin(), anew.end(), drawn) == anew.end()) anew.push_back(drawn);
      }
      break;
    }
  }
  return anew;
}

// Occurrences whose placed block is erased while their carrier is still drawn follow the part to
// the inserts the command appended in its place (occurrencesDrawnAnew); the first takes the
// balloons.
void followPartsDrawnAnew(AcDbObjectId bomId, const AcDbObjectIdArray& appended) {
  if (appended.isEmpty()) return;
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) return;
  const AcDbObjectIdArray rows = bom->rowIds();
  bom->close();
  CTQPartReader reader;
  bool keysRead = false;
  for (const AcDbObjectId& rowId : rows) {
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) continue;
    TQPBomLinkList orphans;
    for (const TQPBomLink& link : row->links())
      if (!link.fromXref && link.idReference.isErased() && bomfile::isLive(link.idLink)) orphans.push_back(link);
    row->close();
    if (orphans.empty()) continue;
    if (!keysRead && !(keysRead = reader.loadKeyDefinition() != 0)) return;
    for (const TQPBomLink& orphan : orphans) {
      TQPBomLinkList anew = occurrencesDrawnAnew(reader, orphan, appended);
      if (anew.empty() || acdbOpenObject(row, rowId, AcDb::kForWrite) != Acad::eOk) continue;
      row->removeLinksIf([&](const TQPBomLink& link) { return link == orphan; }, false);
      anew.front().balloonIds = orphan.balloonIds;
      for (const TQPBomLink& link : anew)
        if (!row->addLinkObject(link))
          for (const AcDbObjectId& balloon : link.balloonIds) row->addBalloon(link.idLink, link.idReference, balloon);
      row->close();
    }
  }
}

// The block holding an insert (erased or not), the name of the block it places and its position
// from its owner's base point; false when it is no insert.
struct CarrierPlace {
  AcDbObjectId owner;
  std::string block;
  AcGeVector3d offset;
};

bool carrierPlace(AcDbObjectId insertId, CarrierPlace& place) {
  AcDbBlockReference* insert = nullptr;
  if (acdbOpenObject(insert, insertId, AcDb::kForRead, true) != Acad::eOk) return false;
  place.owner = insert->ownerId();
  const AcDbObjectId blockId = insert->blockTableRecord();
  const AcGePoint3d at = insert->position();
  insert->close();
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, blockId, AcDb::kForRead) == Acad::eOk) {
    record->getName(place.block);
    record->close();
  }
  AcDbBlockTableRecord* owner = nullptr;
  if (acdbOpenObject(owner, place.owner, AcDb::kForRead) != Acad::eOk) return false;
  place.offset = at - owner->origin();
  owner->close();
  return true;
}

// Occurrences whose carrier went with a redefinition of the block holding it (BLOCK under an
// existing name, an insert of a drawing file under it) while their placed block is still drawn
// follow the carrier the command appended in its place: a carrier of the same part in the same
// block that the placed block still reaches, where the old one lay when there is one, else the
// first not taken. Their balloons go with them.
void followRedefinedCarriers(AcDbObjectId bomId, const AcDbObjectIdArray& appended) {
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) return;
  const AcDbObjectIdArray rows = bom->rowIds();
  bom->close();
  CTQPartReader reader;
  bool keysRead = false;
  std::set<std::pair<AcDbObjectId, AcDbObjectId>> taken;  // (placed block, carrier)
  for (const AcDbObjectId& rowId : rows) {
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) continue;
    const std::string key = row->key();
    TQPBomLinkList orphans;
    for (const TQPBomLink& link : row->links())
      if (!link.fromXref && !link.idLink.isNull() && link.idLink != link.idReference && link.idLink.isErased() &&
          bomfile::isLive(link.idReference))
        orphans.push_back(link);
    row->close();
    if (orphans.empty()) continue;
    if (!keysRead && !(keysRead = reader.loadKeyDefinition() != 0)) return;
    for (const TQPBomLink& orphan : orphans) {
      CarrierPlace was;
      if (!carrierPlace(orphan.idLink, was)) continue;
      std::vector<std::unique_ptr<TQPartPlace>> places;
      reader.makePlaces(orphan.idReference, places);
      AcDbObjectId chosen;
      bool samePlace = false;
      for (const auto& place : places) {
        CarrierPlace now;
        if (!appended.contains(place->idLink) || taken.count({orphan.idReference, place->idLink}) ||
            tqNormalizeKey(place->key.c_str()).str() != key || !carrierPlace(place->idLink, now) ||
            now.owner != was.owner || now.block != was.block)
          continue;
        const bool same = now.offset.isEqualTo(was.offset);
        if (chosen.isNull() || (same && !samePlace)) {
          chosen = place->idLink;
          samePlace = same;
        }
        if (samePlace) break;
      }
      if (chosen.isNull() || acdbOpenObject(row, rowId, AcDb::kForWrite) != Acad::eOk) continue;
      row->replaceLink(orphan.idReference, orphan.idLink, orphan.idReference, chosen);
      row->close();
      taken.emplace(orphan.idReference, chosen);
    }
  }
}

// Occurrences no longer in the drawing (a placed block erased or exploded) leave their rows with
// their balloons, so that a row counts what the drawing holds; rows none of whose parts is left
// leave the bill (with their balloons), each said by its item number; the other rows keep theirs.
void dropRowsWithoutParts(AcDbObjectId bomId) {
  dropDeadOccurrences(bomId);
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForWrite) != Acad::eOk) return;
  for (const AcDbObjectId& rowId : bom->rowIds()) {
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) continue;
    bool live = false;
    for (const TQPBomLink& link : row->links()) live = live || isLiveLink(link);
    const CString position = row->position();
    row->close();
    if (!live && bom->removeRow(rowId, true) == Acad::eOk)
      acutPrintf(tqBomMessage(kMsgRowWithoutParts), position.GetString());
  }
  bom->close();
}

// A request that could not be written into the protocol store: said with the system's reason as
// a failed save is (the run ends with status 1), and the command fails.
int storeNotWritten(int error) {
  char said[512];
  std::snprintf(said, sizeof said, tqBomMessage(kMsgStoreNotWritten), std::strerror(error));
  cad::noteFailedSave(said);
  acedSetCommandStatus(RSERR);
  return 0;
}

// A new request in the store, listed as open, filled by write and closed: its name. Empty when it
// was not written: removed again, and a failure of the store told (storeNotWritten).
template <typename Write>
CString writeNewRequest(Write write) {
  CTQExchangeProtocol protocol;
  if (!protocol.createNew()) {
    storeNotWritten(protocol.error);
    return CString();
  }
  const CString name = protocol.name;
  if (!CTQExchangeProtocol::noteRequest(name)) {
    const int error = errno ? errno : EIO;
    protocol.erase();
    storeNotWritten(error);
    return CString();
  }
  const bool written = write(protocol);
  if (!protocol.close() || !written) {
    const int error = protocol.error;
    CTQExchangeProtocol::eraseRequest(name);
    if (error) storeNotWritten(error);
    return CString();
  }
  return name;
}

int sendBom(AcDbObjectId bomId, Request kind) {
  fileOccurrencesByKey(bomId);
  dropRowsWithoutParts(bomId);
  const CString name = writeNewRequest([&](CTQExchangeProtocol& protocol) {
    CTQPartCollector collector(bomId);
    collector.loadCountSettings();
    const bool edit = kind == Request::edit;
    return collector.writeRequest(protocol, edit ? 1 : 2, edit ? 0 : 1) != 0;
  });
  if (name.IsEmpty()) return 0;
  if (tqRhSrv()) {
    runRequest(name, true);
    return 1;
  }
  // No list editor answers: the module answers the request itself, and is done with it then.
  tqGetDocKeyMap().RemoveAll();
  tqGetDocKeyList().RemoveAll();
  tqAnswerOwnRequest(name, bomId);
  CTQExchangeProtocol::eraseRequest(name);
  return 1;
}

enum SelectionWay { kByFrame = 1, kBySelection = 2, kAll = 3 };

// The inserts inside the window a title block's DX (lower left) and DY (upper right) attributes
// span. RTNORM also when the frame gives no window (nothing is selected then).
int selectByFrame(AcDbObjectIdArray& ids) {
  ads_name frame = {0, 0};
  ads_point at = {0, 0, 0};
  const int rc = tqEntSel(tqBomMessage(kMsgPickFrame), frame, at);
  if (rc != RTNORM) return rc;
  AcGePoint3d dyPosition, dxPosition;
  double dx = 0, dy = 0, steps = 0;
  if (tqReadFrameValues(frame, dyPosition, dxPosition, dx, dy, steps) != RTNORM) return RTNORM;
  ads_point lowerLeft = {dxPosition.x, dxPosition.y, dxPosition.z};
  ads_point upperRight = {dyPosition.x, dyPosition.y, dyPosition.z};
  acdbWcs2Ucs(lowerLeft, lowerLeft, false);
  acdbWcs2Ucs(upperRight, upperRight, false);
  resbuf* filter = acutBuildList(0, "INSERT", RTNONE);
  ads_name set;
  const int found = acedSSGet("_W", lowerLeft, upperRight, filter, set);
  acutRelRb(filter);
  if (found == RTNORM) {
    tqSelectionToIds(set, ids);
    acedSSFree(set);
  }
  return RTNORM;
}

int selectByUser(AcDbObjectIdArray& ids) {
  acutPrintf("%s", tqBomMessage(kMsgSelectParts));
  resbuf* filter = acutBuildList(0, "INSERT", RTNONE);
  ads_name set;
  const int rc = tqSSGet(filter, set);
  acutRelRb(filter);
  if (rc == RTNORM) {
    tqSelectionToIds(set, ids);
    acedSSFree(set);
    return RTNORM;
  }
  return rc == RTCAN ? RTCAN : RTNORM;
}

// Adds (or removes) the selected parts and refreshes the bill's parts lists when asked.
void changeParts(bool add) {
  if (tqActivateListEditor()) return;
  AcDbObjectId bomId;
  if (!tqChooseBom(bomId)) return;
  CTQPartReader reader;
  if (selectByUser(reader.selection) == RTCAN || reader.selection.isEmpty()) return;
  if (!reader.loadKeyDefinition()) return;
  if (!reader.collectPlaces()) {
    acutPrintf("%s", tqBomMessage(kMsgNoPartData));
    return;
  }
  const int changed = add ? reader.addPartsToBom(bomId) : reader.removePartsFromBom(bomId);
  if (add && reader.alreadyListed > 0) acutPrintf(tqBomMessage(kMsgPartsListedAlready), reader.alreadyListed);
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
  HWND editor = CTQExchangeProtocol::editorWindow(tqGetDocProtocolName());
  if (!editor) editor = tqWindowFromText(tqGetDocData().editorHandle);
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
  const int rc = tqEntSel(tqBomMessage(kMsgPickPartsList), picked, at);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) return RTNONE;
  AcDbObjectId id;
  if (acdbGetObjectId(id, picked) != Acad::eOk) return RTNONE;
  return tqFindBomByTable(id, bomId) ? RTNORM : RTNONE;
}

int tqSelectParts(AcDbObjectIdArray& ids) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return 0;
  for (bool first = true;; first = false) {
    int way = 0;
    if (!ui->getKword(tqBomMessage(kMsgWayPrompt), tqBomMessage(first ? kMsgFirstWay : kMsgFurtherWay), &way,
                      nullptr, nullptr, 1))
      return 0;
    int rc = RTNORM;
    if (way == kByFrame) rc = selectByFrame(ids);
    else if (way == kBySelection) rc = selectByUser(ids);
    else if (way == kAll) {
      AcDbObjectIdArray all;
      tqCollectCurrentSpaceEntities(AcDbBlockReference::desc(), all);
      for (const AcDbObjectId& id : all)
        if (!ids.contains(id)) ids.append(id);
      return 1;
    } else {
      return 1;
    }
    if (rc == RTCAN) return 0;
    if (rc == RTERROR) acutPrintf("%s", tqBomMessage(kMsgNoPartData));
  }
}

CString tqProposeBomName() {
  CString proposal;
  tqDefaultBomName(proposal);
  std::vector<std::string> names;
  tqGetBomNames(names);
  auto taken = [&](const CString& name) {
    for (const std::string& existing : names)
      if (existing == name.GetString()) return true;
    return false;
  };
  CString candidate = proposal;
  for (int i = 1; taken(candidate); ++i) candidate.Format("%s_%i", proposal.GetString(), i);
  return candidate;
}

void tqCmdCreateBom() {
  if (tqActivateListEditor()) return;
  CTQPartReader reader;
  // Leaving at the question ends the command; a choice without parts says so and ends it.
  if (!tqSelectParts(reader.selection)) return;
  if (reader.selection.isEmpty()) {
    acutPrintf("%s", tqBomMessage(kMsgNoPartsChosen));
    return;
  }
  if (!reader.loadKeyDefinition()) return;
  if (!reader.collectPlaces()) {
    acutPrintf("%s", tqBomMessage(kMsgNoPartData));
    return;
  }
  CTQBomNameDlg dialog;
  if (!tqListFormatsOfStandard(dialog.formats)) return;
  dialog.name = tqProposeBomName();
  std::vector<std::string> names;
  tqGetBomNames(names);
  for (const std::string& name : names) dialog.bomNames.AddTail(name.c_str());
  {
    CTQResourceOverride resources;
    if (dialog.DoModal() != IDOK) return;
  }
  // No bill is made without a list format that can be used (each fault said).
  CString folder;
  TQListFormat format;
  if (!tqGetListFormatFolder(folder) || !tqReadListFormat(folder + dialog.format, format, false)) {
    acutPrintf("%s", tqBomMessage(kMsgCommandBomNotCreated));
    acedSetCommandStatus(RSERR);
    return;
  }
  AcDbObjectId bomId;
  if (tqCreateBom(dialog.name, dialog.format, bomId) != Acad::eOk) {
    acutPrintf("%s", tqBomMessage(kMsgCommandBomNotCreated));
    return;
  }
  if (reader.addPartsToBom(bomId) > 0) tqSendBomForEdit(bomId);
}

int tqSendBomForEdit(AcDbObjectId bomId) { return sendBom(bomId, Request::edit); }

int tqDropErasedOccurrences(const AcDbObjectIdArray& appended) {
  AcDbObjectIdArray boms;
  tqGetBomIds(boms);
  int removed = 0;
  for (const AcDbObjectId& bomId : boms) {
    followRedefinedCarriers(bomId, appended);
    followPartsDrawnAnew(bomId, appended);
    removed += dropDeadOccurrences(bomId);
  }
  return removed;
}

int tqSendBomForRefresh(AcDbObjectId bomId) { return sendBom(bomId, Request::refresh); }

void tqCmdEditBom() {
  if (tqActivateListEditor()) return;
  AcDbObjectId bomId;
  if (tqChooseBom(bomId)) tqSendBomForEdit(bomId);
}

void tqCmdExEditBom() {
  if (tqActivateListEditor()) return;
  AcDbObjectId bomId;
  const int rc = tqPickBomOfTable(bomId);
  if (rc == RTNORM) tqSendBomForEdit(bomId);
  else if (rc != RTCAN) tqCmdEditBom();
}

void tqCmdRefreshPartsList() {
  if (tqActivateListEditor()) return;
  AcDbObjectId bomId;
  if (tqChooseBom(bomId)) tqSendBomForRefresh(bomId);
}

void tqCmdRefreshExPartsList() {
  if (tqActivateListEditor()) return;
  AcDbObjectId bomId;
  const int rc = tqPickBomOfTable(bomId);
  if (rc == RTNORM) tqSendBomForRefresh(bomId);
  else if (rc != RTCAN) tqCmdRefreshPartsList();
}

void tqCmdAddBomPart() { changeParts(true); }

void tqCmdDelBomPart() { changeParts(false); }

void tqCmdDelBom() {
  if (tqActivateListEditor()) return;
  AcDbObjectId bomId;
  if (!tqChooseBom(bomId)) return;
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) {
    acutPrintf("%s", tqBomMessage(kMsgCommandBomNotOpened));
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
    acutPrintf("%s", tqBomMessage(kMsgCommandBomNotOpened));
    return;
  }
  if (tqRemoveBom(bomId) != Acad::eOk) {
    bom->close();
    acutPrintf("%s", tqBomMessage(kMsgCommandBomNotOpened));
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
  if (!tqRhSrv()) {
    acutPrintf("%s", tqBomMessage(kMsgNoPropertiesProgram));
    return;
  }
  const CString name = writeNewRequest([](CTQExchangeProtocol& protocol) {
    return protocol.putKeyWord("Globals", "ActionType", "4") && CTQPartCollector().writeCommonItems(protocol);
  });
  if (!name.IsEmpty()) runRequest(name, false);
}
