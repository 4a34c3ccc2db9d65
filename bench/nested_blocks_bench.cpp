// Drawings whose blocks nest: a chain of N blocks, each inserting the one before (opened: read,
// audited, its cycles looked for), and a nest of N levels, each inserting the one below twice
// (2^N lines drawn; ZOOM E and a pick in empty space, each answered from each block's box once;
// windows, crossings, a polygon, a fence and a snap, each looking into the references across
// their edges only).
// N is 10 000, 100 000 and 200 000; the program ends with the ratio of each size's time to the
// one before (linear: about 10 and 2).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "benchfolder.h"
#include "growth.h"
#include "cad/commandline.h"
#include "cad/documents.h"
#include "cadscript.h"

namespace {

std::string insertOf(const std::string& name, double x, double scale) {
  const std::string s = std::to_string(scale);
  return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n" + std::to_string(x) + "\n20\n0\n30\n0\n41\n" + s + "\n42\n" + s +
         "\n43\n" + s + "\n";
}

// A drawing of n blocks B0 (a line) .. Bn-1; each later block inserts the one before once (a
// chain) or twice, one unit apart (a nest); model space inserts the last.
std::string blocksDrawing(long n, bool nest) {
  std::string text = "0\nSECTION\n2\nBLOCKS\n";
  for (long i = 0; i < n; ++i) {
    text += "0\nBLOCK\n8\n0\n2\nB" + std::to_string(i) + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
    if (i == 0) text += "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    else if (nest) text += insertOf("B" + std::to_string(i - 1), 0, 1) + insertOf("B" + std::to_string(i - 1), 1, 1);
    else text += insertOf("B" + std::to_string(i - 1), 0, 1);
    text += "0\nENDBLK\n8\n0\n";
  }
  return text + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + insertOf("B" + std::to_string(n - 1), 0, 1) +
         "0\nENDSEC\n0\nEOF\n";
}

std::string writeDrawing(long n, bool nest) {
  static const std::string folder = makeBenchFolder("nested-blocks");
  const std::string path = folder + "/" + (nest ? "nest" : "chain") + std::to_string(n) + ".dxf";
  if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << blocksDrawing(n, nest);
  return path;
}

void BM_OpenChain(benchmark::State& state) {
  const std::string path = writeDrawing(state.range(0), false);
  for (auto _ : state) {
    state.PauseTiming();
    freshBenchDrawing();
    state.ResumeTiming();
    if (!cad::openDocument(path.c_str())) state.SkipWithError("the drawing did not open");
    state.PauseTiming();
    cad::commandLine().clearTranscript();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenChain)->ArgName("blocks")->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Runs a script on the nest of state.range(0) levels, opened anew (untimed) before each run.
void runInNest(benchmark::State& state, const char* script) {
  const std::string path = writeDrawing(state.range(0), true);
  for (auto _ : state) {
    state.PauseTiming();
    freshBenchDrawing();
    if (!cad::openDocument(path.c_str())) state.SkipWithError("the drawing did not open");
    state.ResumeTiming();
    runBenchScript(script);
    state.PauseTiming();
    cad::commandLine().clearTranscript();
    state.ResumeTiming();
  }
}

void BM_NestZoomAndPick(benchmark::State& state) { runInNest(state, "ZOOM E\n(ssget '(0.5 0.7))\n"); }
BENCHMARK(BM_NestZoomAndPick)->ArgName("levels")->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Windows, crossings, a polygon, a fence and an end snap in the nest: each looks into a reference
// only where its box crosses the area's edge or reaches the aperture.
void BM_NestAreasAndSnaps(benchmark::State& state) {
  runInNest(state,
            "(ssget \"W\" '(-1 -1) '(2.5 1))\n(ssget \"C\" '(0.6 1) '(0.4 -1))\n"
            "(ssget \"CP\" '((0.4 -1) (0.6 -1) (0.5 1)))\n(ssget \"F\" '((0.5 1) (0.5 -1)))\n"
            "LINE _end 0.95,0.01 5,5 \n");
}
BENCHMARK(BM_NestAreasAndSnaps)->ArgName("levels")->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

GROWTH_BENCHMARK_MAIN()
