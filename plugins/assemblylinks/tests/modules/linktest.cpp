// A test module (linktest.arx) that stands for the link commands: it makes parts and links
// them through solidlink's link store, and prints what the store holds. Its commands:
//   LTPARTS  the block "PART" and four references A, B, C, D at x = 0, 10, 20, 30 in the
//            current space; links A->B (orientation 0, negative offsets) and B->C
//   LTLIST   every link of both spaces by the handles of its parts, with its fields
//   LTROOTS  the root parts of the current space
//   LTPIN    a pin of the enabler (class from the host's dictionary) with the pins' setting
//   LTLOOP   appends the reverse of the first link of the current space, past the store's rules
//   LTLIT    the highlighted entities of model space, by handle; their highlight then ends
//   LTSRV    calls the slots of "TQPinService" and "TQUI3DService" on the parts 26 (parent, pin 41)
//            and 27 (its child, pin 42) and prints what they answer
//   LTXREF   makes the block ARM an external reference's block (a path name of its own)
//   LTARROWS the colours of the arrows drawn (one per run of 21 lines) and the lines left on
//            the screen
//   LTREG    whether the core's service registry holds the service of the name asked for
//   LTFLIP   (transparent) chooses a direction through "TQUI3DService" from the origin along Z
//            and prints whether the direction first shown was kept
#include <cstdio>
#include <string>

#include "cad/blocks.h"
#include "cad/commands.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/input.h"
#include "cad/modules.h"
#include "cad/tables.h"
#include "cad/entlist.h"
#include "assemblylinks/hostservices.h"
#include "cad/resbuf.h"
#include "linkstore.h"
#include "pins/cpin.h"
#include "win/modules.h"

namespace {

AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }

// The store's class as registered now: solidlink may have been unloaded and loaded again since
// this module last looked.
void findStoreClass() { XLinks::gpDesc = acrxFindAcRxClass("XLinks"); }

std::string handleOf(AcDbObjectId id) { return id.isNull() ? "null" : id.handle().ascii(); }

AcDbObjectId insertPart(AcDbObjectId space, AcDbObjectId block, double x) {
  AcDbBlockTableRecord* owner = nullptr;
  if (acdbOpenObject(owner, space, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
  auto* reference = new AcDbBlockReference(AcGePoint3d(x, 0, 0), block);
  AcDbObjectId id;
  owner->appendAcDbEntity(id, reference);
  reference->close();
  owner->close();
  return id;
}

void makeParts() {
  findStoreClass();
  AcDbBlockTable* table = nullptr;
  if (db()->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return;
  AcDbObjectId block;
  if (table->getAt("PART", block) != Acad::eOk) {
    auto* record = new AcDbBlockTableRecord;
    record->setName("PART");
    table->add(block, record);
    auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2);
    AcDbObjectId circleId;
    record->appendAcDbEntity(circleId, circle);
    circle->close();
    record->close();
  }
  table->close();
  const AcDbObjectId space = db()->currentSpaceId();
  AcDbObjectId parts[4];
  for (int i = 0; i < 4; ++i) parts[i] = insertPart(space, block, 10.0 * i);
  for (int i = 0; i < 2; ++i) {
    auto* link = new XLink;
    link->setSourceId(parts[i]);
    link->setTargetId(parts[i + 1]);
    link->setSourcePinNumber(1 + i);
    link->setTargetPinNumber(2 + i);
    if (i == 0) {
      link->setOrientation(0);
      link->setExtrusion(-2.5);
      link->setHighOffset(-0.125);
      link->setLowOffset(-7);
      link->setAngle(-0.5);
      link->setExplodeFactor(-3);
    }
    if (!linkstore::storeLink(nullptr, link, nullptr, linkstore::kCurrentSpace)) {
      delete link;
      acutPrintf("\nlink refused");
    }
  }
  acutPrintf("\nparts %s %s %s %s", handleOf(parts[0]).c_str(), handleOf(parts[1]).c_str(),
             handleOf(parts[2]).c_str(), handleOf(parts[3]).c_str());
}

void listSpace(const char* label, int space) {
  XLinks* xlinks = nullptr;
  if (!linkstore::getLinksObject(nullptr, xlinks, linkstore::kRead, nullptr, space)) {
    acutPrintf("\n%s: no store", label);
    return;
  }
  acutPrintf("\n%s: %d links", label, xlinks->count());
  for (int i = 0; i < xlinks->count(); ++i) {
    const XLink* l = xlinks->at(i);
    acutPrintf("\n  %s -> %s pins %g %g orient %d ext %g %g %g angle %g exp %g", handleOf(l->sourceId()).c_str(),
               handleOf(l->targetId()).c_str(), l->sourcePinNumber(), l->targetPinNumber(),
               static_cast<int>(l->orientation()), l->extrusion(), l->highOffset(), l->lowOffset(), l->angle(),
               l->explodeFactor());
  }
  xlinks->close();
}

void listLinks() {
  findStoreClass();
  listSpace("model", linkstore::kModelSpace);
  listSpace("paper", linkstore::kPaperSpace);
}

void listRoots() {
  findStoreClass();
  AcDbObjectIdArray roots;
  const int found = linkstore::findRootParts(nullptr, roots);
  std::string text;
  for (int i = 0; i < roots.length(); ++i) text += " " + handleOf(roots[i]);
  acutPrintf("\nroots %d:%s", found, text.c_str());
}

void pinSetting() {
  CPin::Config config;
  const bool loaded = CPin::GetConfig(config);
  acutPrintf("\npins loaded %d draw %d colour %d 3d %g 2d %g arrow %g", loaded ? 1 : 0, config.pinDraw ? 1 : 0,
             config.pinColor, config.pinFactor3d, config.pinFactor2d, config.pinArrowSideFactor);
}

void appendLoop() {
  findStoreClass();
  XLinks* xlinks = nullptr;
  if (!linkstore::getLinksObject(nullptr, xlinks, linkstore::kCreate, nullptr, linkstore::kCurrentSpace)) return;
  if (xlinks->count() > 0) {
    auto* back = new XLink(*xlinks->at(0));
    back->setSourceId(xlinks->at(0)->targetId());
    back->setTargetId(xlinks->at(0)->sourceId());
    back->setSourcePinNumber(xlinks->at(0)->targetPinNumber());
    back->setTargetPinNumber(xlinks->at(0)->sourcePinNumber());
    if (xlinks->append(back) < 0) delete back;
  }
  xlinks->close();
}

void listHighlighted() {
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return;
  std::string text;
  for (AcDbObjectId id : space->entityIds()) {
    ads_name name;
    if (id.isErased() || acdbGetAdsName(name, id) != Acad::eOk || cad::redrawState(name) != 3) continue;
    text += " " + handleOf(id);
    acedRedraw(name, 4);
  }
  space->close();
  acutPrintf("\nlit:%s", text.c_str());
}

void listArrows() {
  std::string colours;
  int lines = 0;
  for (const std::string& entry : cad::graphicsLog()) {
    if (entry.compare(0, 7, "grdraw ") != 0) continue;
    if (lines++ % 21 == 0) colours += " " + entry.substr(entry.rfind(' ') + 1);
  }
  acutPrintf("\narrows%s; on screen %d", colours.c_str(), cad::screenVectorCount());
}

AcDbObjectId byHandle(const char* hex) {
  AcDbObjectId id;
  db()->getAcDbObjectId(id, false, AcDbHandle(hex));
  return id;
}

std::string text(const AcGePoint3d& p) {
  char out[96];
  std::snprintf(out, sizeof out, "%.3f,%.3f,%.3f", p.x, p.y, p.z);
  return out;
}
std::string text(const AcGeVector3d& v) { return text(AcGePoint3d::kOrigin + v); }

void callServices() {
  auto* pins = tqHostService<TQPinSrv>("TQPinService");
  auto* ui3d = tqHostService<TQUI3dSrv>("TQUI3DService");
  if (!pins || !ui3d) {
    acutPrintf("\nno services");
    return;
  }
  const AcDbObjectId parent = byHandle("26"), child = byHandle("27");
  AcGePoint3d origin;
  double extrusion = 0;
  acutPrintf("\nhasPins %d %d", pins->hasPins(parent), pins->hasPins(AcDbObjectId::kNull));
  const int found = pins->getPinOrigin(parent, 41, origin);
  acutPrintf("\ngetPinOrigin %d %s, missing %d", found, text(origin).c_str(), pins->getPinOrigin(parent, 99, origin));
  AcDbEntity* pin = pins->addPin(AcGePoint3d(1, 2, 3), 0, 2, 1.5707963267948966, -4000);
  char* layer = pin ? pin->layer() : nullptr;
  AcDbObject* reference = nullptr;
  acdbOpenObject(reference, parent, AcDb::kForRead);
  acutPrintf("\naddPin layer %s isPin %d %d", layer ? layer : "-", pins->isPin(pin), pins->isPin(reference));
  if (reference) reference->close();
  acutDelString(layer);
  delete pin;
  const int had = pins->getLinkExtrusion(child, &extrusion);
  acutPrintf("\ngetLinkExtrusion %d %g, of the root %d", had, extrusion, pins->getLinkExtrusion(parent, &extrusion));
  const int removed = pins->removeLinkOf(child);
  acutPrintf("\nremoveLinkOf %d, again %d", removed, pins->removeLinkOf(child));
  acutPrintf("\naddLink %d", pins->addLink(parent, 41, child, 42, 2.5, 0));
  const int fromParent = pins->updateFrom(parent);
  const int ofChild = pins->updateLinkOf(child);
  acutPrintf("\nupdateFrom %d, updateLinkOf %d, of the root %d", fromParent, ofChild, pins->updateLinkOf(parent));
  AcGeVector3d x, y, z;
  const int made = ui3d->getCoordSystemBy3Points(origin, x, y, z);
  acutPrintf("\nframe %d %s x %s y %s z %s", made, text(origin).c_str(), text(x).c_str(), text(y).c_str(),
             text(z).c_str());
  ads_name parentName, childName;
  acdbGetAdsName(parentName, parent);
  acdbGetAdsName(childName, child);
  ads_point at = {1, 2, 3};
  resbuf* list = acutBuildList(RTLB, RTSHORT, 3, RTENAME, childName, RTSHORT, 7, RT3DPOINT, at, RTLE, 0);
  int first = 0, second = 0;
  ads_name picked = {0, 0};
  AcGePoint3d point, direction;
  const int parsed = ui3d->parsePickList(list, first, picked, second, point, direction);
  AcDbObjectId pickedId;
  acdbGetObjectId(pickedId, picked);
  acutPrintf("\nparsePickList %d %d %s %d %s %s", parsed, first, handleOf(pickedId).c_str(), second,
             text(point).c_str(), text(direction).c_str());
  acutPrintf(", without a list %d", ui3d->parsePickList(list->rbnext, first, picked, second, point, direction));
  acutRelRb(list);
  resbuf* names = acutBuildList(RTENAME, parentName, RTSHORT, 1, RTENAME, childName, 0);
  AcDbObjectIdArray ids;
  ui3d->namesToIds(names, ids);
  acutRelRb(names);
  std::string listed;
  for (int i = 0; i < ids.length(); ++i) listed += " " + handleOf(ids[i]);
  acutPrintf("\nnamesToIds%s", listed.c_str());
}

void chooseDirection() {
  auto* ui3d = tqHostService<TQUI3dSrv>("TQUI3DService");
  if (!ui3d) return;
  const int kept = ui3d->chooseDirection(AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
  acutPrintf("\nchooseDirection %d", kept);
}

void makeExternal() {
  AcDbBlockTable* table = nullptr;
  if (db()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId id;
  const bool found = table->getAt("ARM", id) == Acad::eOk;
  table->close();
  AcDbBlockTableRecord* record = nullptr;
  if (!found || acdbOpenObject(record, id, AcDb::kForWrite) != Acad::eOk) return;
  record->setPathName("arm.dwg");
  record->close();
}

void listRegistered() {
  char name[128] = {};
  if (acedGetString(0, "\nService name: ", name) != RTNORM) return;
  using GetSrv = void* (*)(const char*);
  HMODULE core = GetModuleHandleA("torqvane.arx");
  auto get = core ? reinterpret_cast<GetSrv>(GetProcAddress(core, "TQGetSrv")) : nullptr;
  acutPrintf("\nregistry %s: %s", name, !get ? "no core" : get(name) ? "yes" : "no");
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void*) {
  AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
  if (msg == AcRx::kInitAppMsg && stack) {
    stack->addCommand("LINKTEST", "LTPARTS", "LTPARTS", ACRX_CMD_MODAL, makeParts);
    stack->addCommand("LINKTEST", "LTLIST", "LTLIST", ACRX_CMD_MODAL, listLinks);
    stack->addCommand("LINKTEST", "LTROOTS", "LTROOTS", ACRX_CMD_MODAL, listRoots);
    stack->addCommand("LINKTEST", "LTPIN", "LTPIN", ACRX_CMD_MODAL, pinSetting);
    stack->addCommand("LINKTEST", "LTLOOP", "LTLOOP", ACRX_CMD_MODAL, appendLoop);
    stack->addCommand("LINKTEST", "LTLIT", "LTLIT", ACRX_CMD_MODAL, listHighlighted);
    stack->addCommand("LINKTEST", "LTARROWS", "LTARROWS", ACRX_CMD_MODAL, listArrows);
    stack->addCommand("LINKTEST", "LTSRV", "LTSRV", ACRX_CMD_MODAL, callServices);
    stack->addCommand("LINKTEST", "LTXREF", "LTXREF", ACRX_CMD_MODAL, makeExternal);
    stack->addCommand("LINKTEST", "LTREG", "LTREG", ACRX_CMD_MODAL, listRegistered);
    stack->addCommand("LINKTEST", "LTFLIP", "LTFLIP", ACRX_CMD_TRANSPARENT, chooseDirection);
  }
  return AcRx::kRetOK;
}
