// COPY of 1 000 arc-length dimensions, each with its value underline and its arc symbol, with
// the dimensioning module loaded as cadhost loads it: the host copies the dimensions and the
// module gives every copy an underline and an arc symbol of its own at the copy's text. The
// whole command (selection, copy, the module's work at its end) should stay under 1 s. The
// counters say how many copies own both companions (none shared with another dimension). One
// COPY per run: a second would copy into a drawing twice the size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "cad/modules.h"
#include "mfc/uiscript.h"
#include "sessionroot.h"


namespace {

constexpr int kDimensions = 1000;

// Arcs of radius 10 from 80 to 150 degrees, 40 apart in rows of 25 (the module hands picked
// points to the host with six significant digits: the drawing stays small enough for them); each
// dimensioned by its length (the arc symbol over the text) and given another value (the
// underline).
std::string drawingScript() {
  std::string s;
  char line[320];
  for (int i = 0; i < kDimensions; ++i) {
    const double x = 40.0 * (i % 25), y = 40.0 * (i / 25);
    std::snprintf(line, sizeof line,
                  "ARC _c %.6f,%.6f %.6f,%.6f %.6f,%.6f\nTQDIMARCLEN\n%.6f,%.6f\n%.6f,%.6f\n"
                  "TQDIMVAL\n%.6f,%.6f\n25\n",
                  x, y, x + 1.736482, y + 9.848078, x - 8.660254, y + 5, x - 4.226183, y + 9.063078, x - 6.339274,
                  y + 13.594617, x - 1.307336, y + 14.942925);
    s += line;
  }
  return s;
}

struct Dimension {
  std::string handle;
  std::string underline, arcSymbol;   // handles under keys 498 and 502
};

// The dimensions of the drawing with the handles their keys name.
std::vector<Dimension> dimensions() {
  std::vector<Dimension> out;
  resbuf apps{};
  apps.restype = RTSTR;
  apps.resval.rstring = const_cast<char*>("ZELKO");
  ads_name e{}, next{};
  for (int rc = acdbEntNext(nullptr, e); rc == RTNORM; rc = acdbEntNext(e, next), e[0] = next[0], e[1] = next[1]) {
    resbuf* list = acdbEntGetX(e, &apps);
    Dimension d;
    bool dimension = false;
    for (resbuf* rb = list; rb; rb = rb->rbnext) {
      if (rb->restype == 0) dimension = std::string(rb->resval.rstring) == "DIMENSION";
      if (rb->restype == 5) d.handle = rb->resval.rstring;
      if (rb->restype == 1070 && (rb->resval.rint == 498 || rb->resval.rint == 502) && rb->rbnext &&
          rb->rbnext->restype == 1005)
        (rb->resval.rint == 498 ? d.underline : d.arcSymbol) = rb->rbnext->resval.rstring;
    }
    acutRelRb(list);
    if (dimension) out.push_back(d);
  }
  return out;
}

void BM_CopyDimensionsWithCompanions(benchmark::State& state) {
  const BenchSessionRoot root("measura-copy-bench", {"measura.arx", "measura.msg", "measura.mnu"}, {"measura.arx"});
  cad::resetEditorState();
  cad::commandLine().setEcho(nullptr, false);
  mfc::uiInput().setOutput(nullptr);   // the host's dialog model, which the modules share
  const cad::LoadResult loaded = cad::loadModule((root.path / "bin/torqvane.arx").c_str());
  if (loaded != cad::LoadResult::Loaded) {
    std::fprintf(stderr, "load result %d\n%s\n", static_cast<int>(loaded), cad::commandLine().transcript().c_str());
    state.SkipWithError("the core did not load");
    return;
  }
  cad::newDocument("Copy.dwg");
  cad::commandLine().addScript(drawingScript());
  cad::runCommandLoop();
  const std::vector<Dimension> originals = dimensions();
  std::string copy = "COPY\n";
  for (const Dimension& d : originals) copy += "#" + d.handle + "\n";
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string script = copy + "\n0,0 2000,0\n";
    cad::commandLine().clearTranscript();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    cad::commandLine().addScript(script);
    cad::runCommandLoop();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  // A copy owns its companions when no other dimension names the same ones.
  const std::vector<Dimension> all = dimensions();
  std::map<std::string, int> users;
  for (const Dimension& d : all) {
    ++users["u" + d.underline];
    ++users["a" + d.arcSymbol];
  }
  int owning = 0;
  for (size_t i = originals.size(); i < all.size(); ++i)
    if (!all[i].underline.empty() && !all[i].arcSymbol.empty() && users["u" + all[i].underline] == 1 &&
        users["a" + all[i].arcSymbol] == 1)
      ++owning;
  state.counters["dimensions"] = static_cast<double>(originals.size());
  state.counters["copies"] = static_cast<double>(all.size() - originals.size());
  state.counters["copies_owning_both"] = owning;
  state.counters["command_s"] = seconds / static_cast<double>(state.iterations());
  cad::shutdownHost();
}

}  // namespace

BENCHMARK(BM_CopyDimensionsWithCompanions)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
