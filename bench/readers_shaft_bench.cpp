// The shaft program's reader of protocols at 250, 500 and 1 000 loads (the most a protocol of a
// run holds is of that order), as its fuzz harness calls it: the whole text set into a protocol
// (what opening a calculation file does) and the shaft loaded from it; the shaft saved into a
// second protocol and loaded again from there. The program ends with each size's time against the size before
// (linear: about 2).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "forms/app.h"
#include "forms/runtime.h"
#include "growth.h"
#include "shaft/calculation.h"
#include "shaft/graphs.h"
#include "shaft/shaft_model.h"
#include "shaft/shaft_storage.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "win/testing.h"

namespace {

struct Session {
  Session() {
    forms::App().SetEXEName("rotacalc");
    root.copyFromInstall("bin/rotacalc.lng");
    root.copyFromInstall("bin/calc.lng");
    root.copyFromInstall("tools");
    Common::GlobalQuiet = true;
    MultiMsg::LoadMessages();
  }
  static bool install() { return setenv("TORQVANE_INSTALL", TORQ_BUILD_ROOT, 1) == 0; }
  bool installed = install();
  forms::Runtime runtime;   // made first: the forms and the program's name live in it
  win::test::TempRoot root;
};

// A plain shaft of one element 1 000 mm long on two bearings, with n radial forces along it.
std::string shaftProtocol(long n) {
  std::string text =
      "[Globals]\nUnit=mm\nDataChanged=1\n\n[Main]\nDataFile=\n\n[Data]\n\"#xavInsPtX\"=0\n\"#xavCount\"=1\n"
      "\"#xavType_1\"=1\nd_1=50\nl_1=1000\n\"#xav1Add_1\"=1\n\"#xav2Add_1\"=1\ns1_1=0\ns2_1=0\ns1r_1=0.785398\n"
      "s2r_1=0.785398\nNt_1=0\n\"#xavNm_1\"=0\nmat=C45\nE=210000\nG=81000\nro=7850\nBeta=1.188\nndx=200\nAlfa=HMH\n"
      "\"#xavnSupports\"=2\nPShaftID_0=1\nPXrel_0=0\nTypID_0=0\nPdd_0=0\nPb_0=0\nPp_0=0\naxial_0=1\n"
      "PShaftID_1=1\nPXrel_1=1000\nTypID_1=0\nPdd_1=0\nPb_1=0\nPp_1=0\naxial_1=0\n";
  text += "\"#xavnForces\"=" + std::to_string(n) + "\n";
  for (long k = 0; k < n; ++k) {
    const std::string i = "_" + std::to_string(k);
    text += "ZShaftID" + i + "=1\nZXrel" + i + "=" + std::to_string(1 + (k * 997) % 998) + "\nZF0" + i + "=100\nZF1" + i +
            "=-50\nZF2" + i + "=0\nZM0" + i + "=0\nZM1" + i + "=0\nZM2" + i + "=0\nZQ0" + i + "=0\nZQ1" + i + "=0\n";
  }
  return text;
}

// The text set into a protocol and the shaft loaded from it.
bool loaded(benchmark::State& state, std::string& protocol, const std::string& text, ShaftModel& model) {
  Protocol::OpenProtocol(protocol);
  if (Protocol::SetWholeProtocol(protocol, text + std::string(1, '\0')) != 1) state.SkipWithError("the text was refused");
  CalcMessages messages;
  if (!GlobalHridel::LoadShaftFromProtocol(protocol, model, 0, messages) || model.LoadCount() != state.range(0)) {
    state.SkipWithError("the shaft did not load whole");
    return false;
  }
  return true;
}

void BM_ShaftProtocolRead(benchmark::State& state) {
  static Session session;
  const std::string text = shaftProtocol(state.range(0));
  for (auto _ : state) {
    std::string stored = "BENCH";
    ShaftModel model;
    if (!loaded(state, stored, text, model)) break;
    Protocol::EraseProtocol(stored);
  }
}

// The loaded shaft saved into a second protocol (in one replacement of its file, as the program
// saves) and loaded again from there.
void BM_ShaftProtocolSavedAndRead(benchmark::State& state) {
  static Session session;
  std::string stored = "BENCH";
  ShaftModel model;
  if (!loaded(state, stored, shaftProtocol(state.range(0)), model)) return;
  for (auto _ : state) {
    std::string again = "BENCH2";
    Protocol::OpenProtocol(again);
    {
      Protocol::ChangeBatch batch(again);
      GlobalHridel::SaveShaftToProtocol(again, model, ShaftResults{}, ShaftGraphs{}, 0);
      if (!batch.End()) state.SkipWithError("the shaft was not saved");
    }
    CalcMessages messages;
    ShaftModel reloaded;
    if (!GlobalHridel::LoadShaftFromProtocol(again, reloaded, 0, messages) || reloaded.LoadCount() != state.range(0))
      state.SkipWithError("the saved shaft did not load whole");
    Protocol::EraseProtocol(again);
  }
  Protocol::EraseProtocol(stored);
}

#define LOADS ->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ShaftProtocolRead)->ArgName("forces") LOADS;
BENCHMARK(BM_ShaftProtocolSavedAndRead)->ArgName("forces") LOADS;

}  // namespace

GROWTH_BENCHMARK_MAIN()
