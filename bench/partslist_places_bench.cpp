// Parts of a gearbox read into places and added to a bill: 5 000 part references, half of them
// screws, nuts, washers and keys carrying their attributes, half subassemblies whose shaft lies
// two levels down. Each run reads every reference and files the places into a new bill; it should
// take well under a second.
#include <benchmark/benchmark.h>

#include <string>

#include "gearbox.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "partslist/partreader.h"

namespace {

constexpr int kReferences = 5000;

struct Drawing {
  AcDbDatabase db{true, true};
  AcDbObjectIdArray references;

  Drawing() {
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    tqBomRegisterClasses();
    gearbox::makeBlocks(&db);
    const gearbox::Part* standard[] = {&gearbox::kScrew, &gearbox::kNut, &gearbox::kWasher, &gearbox::kKey};
    for (int i = 0; i < kReferences; ++i) {
      const AcGePoint3d at(10.0 * (i % 100), 10.0 * (i / 100), 0);
      if (i % 2 == 0) {
        const gearbox::Part* part = standard[(i / 2) % 4];
        references.append(gearbox::insert(&db, db.modelSpaceId(), part->block, at, 0, part));
      } else {
        references.append(gearbox::insert(&db, db.modelSpaceId(), gearbox::kUnitBlock, at));
      }
    }
  }
};

Drawing& drawing() {
  static Drawing d;
  return d;
}

// The key of the configuration shipped: NAME then DESIGNATION, each with its further tag.
void defineKey(CTQPartReader& reader) {
  for (const auto& tags : {std::pair<const char*, const char*>{"NAME", "DESCRIPTION"}, {"DESIGNATION", "PART_NO"}}) {
    auto list = std::make_unique<CStringList>();
    list->AddTail(tags.first);
    list->AddTail(tags.second);
    reader.keyComponents.push_back(std::move(list));
  }
}

void BM_ReadPlacesAndAddToBill(benchmark::State& state) {
  Drawing& d = drawing();
  int run = 0;
  int added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AcDbObjectId bomId;
    tqCreateBom(("Gearbox " + std::to_string(++run)).c_str(), "ISO_BOM.dft", bomId);
    CTQPartReader reader;
    defineKey(reader);
    reader.selection = d.references;
    state.ResumeTiming();
    reader.collectPlaces();
    added = reader.addPartsToBom(bomId);
  }
  if (added != kReferences) state.SkipWithError("not every reference was filed");
  state.counters["references"] = kReferences;
}
BENCHMARK(BM_ReadPlacesAndAddToBill)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
