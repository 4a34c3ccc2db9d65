// Link placement: TQREF answered without a pick on a tree of 1 000 links (1 001 parts, each the
// parent of two), every child put on its parent's pin again. Should take under 100 ms.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/services.h"
#include "cad/tables.h"
#include "coreservices.h"
#include "core/utilssrv_impl.h"
#include "linkstore.h"
#include "pins/cpin.h"
#include "placement.h"
#include "services_impl.h"
#include "solidlinkapp.h"

namespace {

constexpr int kLinks = 1000;

void registerHostService(const char* name, AcRxService* service) {
  if (AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER)))
    linker->registerService(name, service);
}

// The block "PART" (a circle and a pin at 1,0,0 numbered 1) and its references, linked as a
// binary tree: part k is the parent of parts 2k + 1 and 2k + 2.
void makeTree(AcDbDatabase* db) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  auto* record = new AcDbBlockTableRecord;
  record->setName("PART");
  AcDbObjectId block;
  table->add(block, record);
  table->close();
  auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1);
  AcDbObjectId id;
  record->appendAcDbEntity(id, circle);
  circle->close();
  auto* pin = new CPin;
  pin->init(AcGePoint3d(1, 0, 0), 0, 2, 0.5, 0);
  pin->setPin(1);
  record->appendAcDbEntity(id, pin);
  pin->close();
  record->close();

  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite);
  std::vector<AcDbObjectId> parts;
  for (int k = 0; k <= kLinks; ++k) {
    auto* reference = new AcDbBlockReference(AcGePoint3d(3.0 * k, 0, 0), block);
    space->appendAcDbEntity(id, reference);
    reference->close();
    parts.push_back(id);
  }
  space->close();
  XLinks* xlinks = nullptr;
  linkstore::getLinksObject(nullptr, xlinks, linkstore::kCreate, db, linkstore::kModelSpace);
  for (int k = 1; k <= kLinks; ++k) {
    auto* link = new XLink;
    link->setSourceId(parts[(k - 1) / 2]);
    link->setTargetId(parts[k]);
    link->setSourcePinNumber(1);
    link->setTargetPinNumber(1);
    link->setExtrusion(2);
    link->setAngle(0.1 * (k % 7));
    xlinks->append(link);
  }
  xlinks->close();
}

void BM_PlaceTreeFromItsRoot(benchmark::State& state) {
  static UtilsRxSrv utils;
  bindCoreServices();
  new CTQUtilsSrv;  // owned by the registry
  registerHostService("TQUtilsService", &utils);
  registerXLinksClass();
  CPin::rxInit();
  AcApDocument* doc = cad::newDocument("Tree.dwg");
  makeTree(doc->database());
  for (auto _ : state) {
    SlTransaction tr;
    placement::placeFromRoots(tr.get(), placement::kPlace);
  }
  // every child stands 2 above its parent's pin: the last part lies 9 levels down, at z 18
  XLinks* xlinks = nullptr;
  linkstore::getLinksObject(nullptr, xlinks, linkstore::kRead, doc->database(), linkstore::kModelSpace);
  const AcDbObjectId last = xlinks->at(kLinks - 1)->targetId();
  xlinks->close();
  AcDbBlockReference* leaf = nullptr;
  if (acdbOpenObject(leaf, last, AcDb::kForRead) != Acad::eOk) return state.SkipWithError("no leaf");
  if (std::abs(leaf->position().z - 18) > 1e-9) state.SkipWithError("the leaf is not where its links put it");
  leaf->close();
}
BENCHMARK(BM_PlaceTreeFromItsRoot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
