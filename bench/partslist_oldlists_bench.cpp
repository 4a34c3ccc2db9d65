// An old drawing of the previous product line with 20 lists of 100 rows (2 000 rows) and a balloon
// group for every row converted whole: bills with their rows, a format file per settings name,
// 2 000 balloons rebuilt and their groups, the old dictionaries removed (under 2 s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "cad/documents.h"
#include "core/kernel.h"
#include "core/kernelsrv_impl.h"
#include "coreservices.h"
#include "oldbills.h"
#include "partsformats.h"
#include "partslist/bomobjects.h"
#include "partslist/oldlists.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root.h"

namespace {

constexpr int kLists = 20;
constexpr int kRowsPerList = 100;

void BM_ConvertOldDrawing(benchmark::State& state) {
  char folder[] = "/tmp/partslist-oldlists-XXXXXX";
  win::setRoot(mkdtemp(folder));
  bindCoreServices();
  new CTQKernelSrv;
  const std::string root = win::root();
  std::filesystem::create_directories(root + "/formats");
  win::writeFileAtomic(root + "/active.cfg",
                       "[General]\nStandards=ISO\n[BomVariables]\nBOMCOUNT=QTY\n[BomKey]\nKey1=NAME\n"
                       "[BallonVariables]\nBallonTypeActual=CIRCLE\nposcale=1\n"
                       "[BallonsType]\nCIRCLE=ZELKTYP,_DOT,Layer6,Layer5\n");
  new BenchFormatsService(root + "/formats/");
  tqKernel().cfgFile = win::windowsPath(root + "/active.cfg").c_str();
  tqKernel().standardName = "ISO";
  cad::newDocument("Old.dwg");
  tqBomRegisterClasses();
  oldbills::makeManyLists(acdbHostApplicationServices()->workingDatabase(), kLists, kRowsPerList);
  for (auto _ : state) tqConvertOldDrawingLists();
  const OldListsRun& run = tqLastOldListsRun();
  state.counters["lists"] = run.listsConverted;
  state.counters["rows"] = kLists * kRowsPerList;
  state.counters["removed"] = run.removed ? 1 : 0;
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_ConvertOldDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
