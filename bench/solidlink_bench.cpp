// The assembly-link store: a full store of 32 767 links saved as a drawing and opened again, and
// a copy of 1 000 linked parts (a chain) with their links carried along, as COPY does it. Each
// should take well under a second.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "cad/clone.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/dxf.h"
#include "cad/tables.h"
#include "linkcount.h"
#include "linkstore.h"
#include "solidlinkapp.h"

namespace {

// `n` lines in model space of the document's drawing.
std::vector<AcDbObjectId> addParts(AcDbDatabase* db, int n) {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int k = 0; k < n; ++k) {
    auto* line = new AcDbLine(AcGePoint3d(k, 0, 0), AcGePoint3d(k + 0.5, 1, 0));
    AcDbObjectId id;
    ms->appendAcDbEntity(id, line);
    line->close();
    ids.push_back(id);
  }
  ms->close();
  return ids;
}

// A chain of links over the parts: part k is the parent of part k + 1.
void chain(AcDbDatabase* db, const std::vector<AcDbObjectId>& parts) {
  XLinks* x = nullptr;
  linkstore::getLinksObject(nullptr, x, linkstore::kCreate, db, linkstore::kModelSpace);
  for (size_t k = 0; k + 1 < parts.size(); ++k) {
    auto* link = new XLink;
    link->setSourceId(parts[k]);
    link->setTargetId(parts[k + 1]);
    link->setExtrusion(static_cast<double>(k));
    x->append(link);
  }
  x->close();
}

void BM_FullStoreSavedAndOpened(benchmark::State& state) {
  registerXLinksClass();
  AcApDocument* doc = cad::newDocument("Links.dwg");
  AcDbDatabase* db = doc->database();
  chain(db, addParts(db, XLinks::kMaxLinks + 1));
  for (auto _ : state) {
    std::string text;
    cad::writeDxfText(db, text);
    AcDbDatabase copy(false);
    cad::readDxfText(&copy, text);
    if (linkCount(&copy) != XLinks::kMaxLinks) state.SkipWithError("links lost");
  }
}
BENCHMARK(BM_FullStoreSavedAndOpened)->Unit(benchmark::kMillisecond);

void BM_CopyOfLinkedParts(benchmark::State& state) {
  registerXLinksClass();
  solidlinkApp().cloneLinksEnabled = 1;
  const int listener = cad::addDeepCloneListener([](AcDbIdMapping& map) { linkstore::cloneLinks(map); });
  for (auto _ : state) {
    state.PauseTiming();
    AcApDocument* doc = cad::newDocument("Copy.dwg");
    AcDbDatabase* db = doc->database();
    const std::vector<AcDbObjectId> parts = addParts(db, 1000);
    chain(db, parts);
    AcDbObjectIdArray ids;
    for (AcDbObjectId id : parts) ids.append(id);
    state.ResumeTiming();
    AcDbIdMapping map;
    db->deepCloneObjects(ids, db->modelSpaceId(), map);
    state.PauseTiming();
    if (linkCount(db) != 2 * 999) state.SkipWithError("links not copied");
    cad::closeDocument(doc);
    state.ResumeTiming();
  }
  cad::removeDeepCloneListener(listener);
}
BENCHMARK(BM_CopyOfLinkedParts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
