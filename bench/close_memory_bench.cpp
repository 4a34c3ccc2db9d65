// Memory of closed drawings: a drawing of 400 000 lines (about 23 MB of DXF) opened and closed
// 40 times in one session through the host's command line. The peak resident size after the
// 40th CLOSE is printed beside the peak after the first: what a closed drawing held is given
// back, so the two should stay within 1.5 times of each other.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchfolder.h"
#include "cad/commandline.h"
#include "cad/documents.h"
#include "cadscript.h"

namespace {

std::string g_drawing;

double PeakMegabytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;   // kB on Linux
}

void OpenAndClose(int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += "OPEN " + g_drawing + "\nCLOSE\n";
  runBenchScript(script);
  cad::commandLine().clearTranscript();
}

void BM_OpenAndClose40Times(benchmark::State& state) {
  for (auto _ : state) {
    cad::resetEditorState();
    cad::commandLine().setEcho(nullptr, false);
    OpenAndClose(1);
    const double once = PeakMegabytes();
    OpenAndClose(39);
    const double forty = PeakMegabytes();
    state.counters["peak_after_1_MB"] = once;
    state.counters["peak_after_40_MB"] = forty;
    state.counters["ratio"] = forty / once;
  }
}
BENCHMARK(BM_OpenAndClose40Times)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = makeBenchFolder("close-memory-bench");
  if (folder.empty()) return 1;
  g_drawing = folder + "/big.dxf";
  std::FILE* f = std::fopen(g_drawing.c_str(), "w");
  if (!f) return 1;
  std::fputs("  0\nSECTION\n  2\nENTITIES\n", f);
  for (int i = 0; i < 400000; ++i)
    std::fprintf(f, "  0\nLINE\n  8\n0\n 10\n%d.0\n 20\n0.0\n 11\n%d.5\n 21\n10.0\n", i, i);
  std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
  std::fclose(f);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(g_drawing.c_str());
  rmdir(folder.c_str());
  return 0;
}
