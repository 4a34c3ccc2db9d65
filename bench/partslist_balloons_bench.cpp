// Balloons on a drawing of parts filed into one bill: TQAUTOMATICBALLX selecting 1 000, 5 000 and
// 10 000 of them by a window, laying the row out with its leaders untangled and placing every
// balloon (10 000 under 2 s of processor time); and TQCHECKBALL on the drawing once 1 000
// balloons are placed, adding the 10 still missing (under a second). The drawing is made anew,
// untimed, before every run. The row's layout is also timed alone, for the same counts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "core/kernel.h"
#include "core/kernelsrv_impl.h"
#include "core/utilssrv_impl.h"
#include "coreservices.h"
#include "gearbox.h"
#include "partslist/ballooncommands.h"
#include "partslist/balloonlayout.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root.h"

namespace {

constexpr int kParts = 1000;
constexpr int kMissing = 10;

// The temporary root with the balloon block in its library, the services and the settings.
struct Setting {
  Setting() {
    char folder[] = "/tmp/partslist-balloons-XXXXXX";
    win::setRoot(mkdtemp(folder));
    bindCoreServices();
    new CTQUtilsSrv;
    new CTQKernelSrv;
    const std::string root = win::root();
    std::string block;
    win::readFile(std::string(TORQ_SOURCE) + "/data/bin/BLK/BALLOON_ISO.dwg", block);
    std::filesystem::create_directories(root + "/bin/BLK");
    win::writeFileAtomic(root + "/bin/BLK/BALLOON_ISO.dwg", block);
    win::writeFileAtomic(root + "/bin/active.cfg",
                         "[BomKey]\nKey1=NAME\nKey2=DESIGNATION\n[BomAttribs]\nNAME=NAME\nDESIGNATION=DESIGNATION\n"
                         "[BallonVariables]\nBallonTypeActual=CIRCLE\nposcale=1\n"
                         "[BallonsType]\nCIRCLE=BALLOON_ISO,_DOT,Layer6,Layer5\n");
    tqKernel().homeDir = win::windowsPath(root + "/bin").c_str();
    tqKernel().cfgFile = win::windowsPath(root + "/bin/active.cfg").c_str();
    tqBomRegisterClasses();
  }
  ~Setting() { std::filesystem::remove_all(win::root()); }
};

Setting& setting() {
  static Setting s;
  return s;
}

constexpr int kColumns = 50;
constexpr double kPitch = 12.0;

// A new drawing: standard parts on a grid 50 wide, 12 apart, filed into one bill.
AcDbObjectId gearboxOfParts(AcDbObjectIdArray& parts, int count = kParts) {
  setting();
  cad::closeAllDocuments();
  cad::resetCommandLine();
  cad::newDocument("Bench.dwg");
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  gearbox::makeBlocks(db);
  const gearbox::Part* standard[] = {&gearbox::kScrew, &gearbox::kNut, &gearbox::kWasher, &gearbox::kKey};
  for (int i = 0; i < count; ++i) {
    const gearbox::Part* part = standard[i % 4];
    const AcGePoint3d at(kPitch * (i % kColumns), kPitch * (i / kColumns), 0);
    parts.append(gearbox::insert(db, db->modelSpaceId(), part->block, at, 0, part));
  }
  AcDbObjectId bomId;
  tqCreateBom("GEARBOX", "ISO_BOM.dft", bomId);
  CTQPartReader reader;
  reader.loadKeyDefinition();
  reader.selection = parts;
  reader.collectPlaces();
  reader.addPartsToBom(bomId);
  return bomId;
}

int balloonsInModelSpace() {
  AcDbObjectIdArray names;
  std::vector<std::string> blocks;
  tqCollectBalloonBlockNames(blocks);
  return static_cast<int>(blocks.size());
}

void BM_AutomaticRowOfBalloons(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const double top = kPitch * ((count + kColumns - 1) / kColumns);
  int made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AcDbObjectIdArray parts;
    const AcDbObjectId bomId = gearboxOfParts(parts, count);
    // A window round every part, the default spacing, the row above the grid, Enter.
    cad::commandLine().addScript("-40,-40\n700," + std::to_string(top + 40) + "\n\n\n0," +
                                 std::to_string(top + 100) + "\n\n");
    state.ResumeTiming();
    CTQBalloonCommand command;
    command.openBom(bomId);
    tqAutomaticBalloons(command, false);
    state.PauseTiming();
    made = balloonsInModelSpace();
    state.ResumeTiming();
  }
  if (made != count) state.SkipWithError(("balloons made: " + std::to_string(made)).c_str());
  state.counters["balloons"] = made;
}
BENCHMARK(BM_AutomaticRowOfBalloons)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CheckBalloonsOfADrawing(benchmark::State& state) {
  int made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AcDbObjectIdArray parts;
    const AcDbObjectId bomId = gearboxOfParts(parts);
    {
      CTQBalloonCommand command;
      command.openBom(bomId);
      command.loadKeyDefinition();
      for (int i = kMissing; i < kParts; ++i) {
        CTQBalloonTarget target;
        command.targetFromReference(parts[i], target);
        command.buildBalloonAt(target, target.anchor + AcGeVector3d(4, 8, 0));
      }
    }
    std::string answers;
    for (int i = 0; i < kMissing; ++i) answers += std::to_string(-20 - 12 * i) + ",-30\n\n";
    cad::commandLine().addScript(answers);
    state.ResumeTiming();
    CTQBalloonCommand command;
    command.openBom(bomId);
    tqBalloonsForMissing(command);
    state.PauseTiming();
    made = balloonsInModelSpace();
    state.ResumeTiming();
  }
  if (made != kParts) state.SkipWithError(("balloons: " + std::to_string(made)).c_str());
  state.counters["balloons"] = made;
}
BENCHMARK(BM_CheckBalloonsOfADrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

// The row's layout alone for the same parts: how much of the command the untangling takes.
void BM_RowLayoutUntangled(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<AcGePoint3d> parts;
  for (int i = 0; i < count; ++i) parts.emplace_back(kPitch * (i % kColumns), kPitch * (i / kColumns), 0);
  std::vector<AcGePoint3d> anchors;
  for (int i : tqBalloonOrder(parts, false)) anchors.push_back(parts[i]);
  std::vector<AcGePoint3d> balloons;
  const AcGePoint3d first(0, kPitch * ((count + kColumns - 1) / kColumns) + 100, 0);
  int apart = 0;
  for (auto _ : state) apart = tqLayoutAlongX(first, anchors, balloons, TQBalloonRowSizes{10, 5, 5});
  state.counters["apart"] = apart;
}
BENCHMARK(BM_RowLayoutUntangled)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
