// Context menus: choosing the popup of an object of 100 group codes against a settings file of
// 1 000 rules (the match in the last one, every rule testing a code at the end of the object's
// list), and reading a popup menu file of 10 000 lines into host popup menus.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "cad/resbuf.h"
#include "contextmenus/objectmenus.h"
#include "contextmenus/popuptable.h"

namespace {

std::string scratchFile(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/popsel_bench_" + name;
}

void ChoosePopup1000Rules(benchmark::State& state) {
  const std::string ini = scratchFile("rules.ini");
  {
    std::ofstream out(ini);
    out << "[GroupCodes]\nStrings=0,8,1\nIntegers=62,70\nDoubles=40,41,42\n[General]\nSetProp=8,62\n[LINE]\n";
    for (int i = 0; i < 999; ++i) out << "62:3;1:NAME" << i << "X=POPUP" << i << "\n";
    out << "62:3;1:NAME*=FOUND\n";
  }
  CTQObjectMenus menus;
  menus.read(ini.c_str(), nullptr);
  // 100 groups: type, layer, 96 reals, then the colour and the text the rules test.
  resbuf* list = acutBuildList(RTDXF0, "LINE", 8, "CONTOUR", 0);
  resbuf* tail = list->rbnext;
  for (int i = 0; i < 96; ++i) {
    tail->rbnext = acutBuildList(40 + i % 3, static_cast<double>(i), 0);
    tail = tail->rbnext;
  }
  tail->rbnext = acutBuildList(62, 3, 1, "NAME-LAST", 0);
  CTQMenuObject object{"AcDbLine", "LINE", list};
  std::string popup;
  for (auto _ : state) {
    popup = menus.choosePopupName(&object);
    benchmark::DoNotOptimize(popup);
  }
  if (popup != "FOUND") state.SkipWithError("wrong popup");
  acutRelRb(list);
  std::remove(ini.c_str());
}
BENCHMARK(ChoosePopup1000Rules)->Unit(benchmark::kMicrosecond);

void ReadMenuFile10000Lines(benchmark::State& state) {
  const std::string mnu = scratchFile("menus.mnu");
  {
    std::ofstream out(mnu);
    int lines = 0;
    for (int popup = 0; lines < 10000; ++popup) {
      out << "**POPUP" << popup << "\n";
      ++lines;
      for (int i = 0; i < 20 && lines < 10000; ++i, ++lines) {
        if (i == 5) out << "[--]\n";
        else if (i == 10) out << "[->More]\n";
        else if (i == 14) out << "[<-Last]_LAST\n";
        else out << "[Entry " << i << "]_ENTRY" << i << ";@;\n";
      }
    }
  }
  CTQPopupMenuTable table;
  for (auto _ : state) benchmark::DoNotOptimize(table.load(mnu.c_str()));
  if (table.popupCount() == 0) state.SkipWithError("nothing read");
  std::remove(mnu.c_str());
}
BENCHMARK(ReadMenuFile10000Lines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
