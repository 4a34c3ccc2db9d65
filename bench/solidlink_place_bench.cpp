// Link placement: TQREF answered without a pick on a tree of 1 000 links (1 001 parts, each the
// parent of two), every child put on its parent's pin again. Should take under 100 ms.
//
// Growth with the links, at 2 000, 4 000 and 8 000: linking the parts of a tree one at a time,
// each link its own undo step (time, and the undo records and process memory it leaves), TQREF
// over the whole tree, and erasing every linked part in one step (each erase takes its links
// along). A table at the end gives each figure against the size before it: near 2 when linear.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/services.h"
#include "cad/tables.h"
#include "cad/undo.h"
#include "coreservices.h"
#include "core/utilssrv_impl.h"
#include "growth.h"
#include "linkcommands.h"
#include "linkcount.h"
#include "linkstore.h"
#include "pins/cpin.h"
#include "placement.h"
#include "services_impl.h"
#include "solidlinkapp.h"
#include "startup.h"

namespace {

constexpr int kLinks = 1000;

void registerHostService(const char* name, AcRxService* service) {
  if (AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER)))
    linker->registerService(name, service);
}

// The block "PART" (a circle and a pin at 1,0,0 numbered 1) and `n` references of it.
std::vector<AcDbObjectId> makeParts(AcDbDatabase* db, int n) {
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
  for (int k = 0; k < n; ++k) {
    auto* reference = new AcDbBlockReference(AcGePoint3d(3.0 * k, 0, 0), block);
    space->appendAcDbEntity(id, reference);
    reference->close();
    parts.push_back(id);
  }
  space->close();
  return parts;
}

// The parts linked as a binary tree: part k is the parent of parts 2k + 1 and 2k + 2.
void makeTree(AcDbDatabase* db) {
  const std::vector<AcDbObjectId> parts = makeParts(db, kLinks + 1);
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

void setUpServices() {
  static bool done = false;
  if (done) return;
  done = true;
  static UtilsRxSrv utils;
  bindCoreServices();
  new CTQUtilsSrv;  // owned by the registry
  registerHostService("TQUtilsService", &utils);
  registerXLinksClass();
  CPin::rxInit();
}

void BM_PlaceTreeFromItsRoot(benchmark::State& state) {
  setUpServices();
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

// Megabytes by figure and size, printed as the growth table prints seconds.
std::map<std::string, std::map<long, double>>& megabytes() {
  static std::map<std::string, std::map<long, double>> held;
  return held;
}

double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / 1e6;
}

void BM_LinksGrowth(benchmark::State& state) {
  setUpServices();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    AcApDocument* doc = cad::newDocument("Links.dwg");
    AcDbDatabase* db = doc->database();
    solidlinkLoadDwg();  // parts erased take their links along
    const std::vector<AcDbObjectId> parts = makeParts(db, n + 1);
    cad::UndoJournal& journal = db->undoJournal();
    journal.newStep();
    const size_t journalBefore = journal.stateBytes();
    const double residentBefore = residentMegabytes();
    grown()["link one at a time"][n] = timed([&] {
      for (int k = 1; k <= n; ++k) {
        journal.newStep();
        linkcommands::addLink(parts[static_cast<size_t>((k - 1) / 2)], 1, parts[static_cast<size_t>(k)], 1, 2, 1);
      }
    });
    megabytes()["undo records of the links"][n] = static_cast<double>(journal.stateBytes() - journalBefore) / 1e6;
    megabytes()["process memory of the links"][n] = residentMegabytes() - residentBefore;
    if (linkCount(db) != n) state.SkipWithError("links refused");
    journal.newStep();
    grown()["TQREF over the tree"][n] = timed([] {
      SlTransaction tr;
      placement::placeFromRoots(tr.get(), placement::kPlace);
    });
    journal.newStep();
    grown()["erase every linked part"][n] = timed([&] {
      for (AcDbObjectId id : parts) {
        AcDbEntity* part = nullptr;
        if (acdbOpenObject(part, id, AcDb::kForWrite) != Acad::eOk) continue;
        part->erase();
        part->close();
      }
    });
    if (linkCount(db) != 0) state.SkipWithError("links left after their parts were erased");
    solidlinkUnloadDwg();
  }
}
BENCHMARK(BM_LinksGrowth)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (const int status = runGrowthBenchmarks(argc, argv)) return status;
  if (!megabytes().empty()) std::printf("\n%-28s %10s %12s %16s\n", "memory", "size", "MB", "x the size before");
  for (const auto& [what, bySize] : megabytes()) {
    double before = 0;
    for (const auto& [size, mb] : bySize) {
      if (before > 0) std::printf("%-28s %10ld %12.3f %9.2f\n", what.c_str(), size, mb, mb / before);
      else std::printf("%-28s %10ld %12.3f\n", what.c_str(), size, mb);
      before = mb;
    }
  }
  return 0;
}
