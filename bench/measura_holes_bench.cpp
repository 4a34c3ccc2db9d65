// DIMHOLES after its input on 1 000 and on 2 000 circles: one host diameter dimension per
// circle at the common angle. 1 000 circles should take under 2 s and 2 000 at most 2.2 times
// as long (the work grows with the circles, not with the drawing already made). And the settings
// each dimension's end reads (the underline gap, the object snap) for 1 000 and 2 000 dimensions:
// the configuration file is read once for each, not once a dimension ("file reads" 2), and read
// again when it changes ("after a change" 2 more).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "benchfolder.h"
#include "core/configcache.h"
#include "core/kernel.h"
#include "core/layersrv_impl.h"
#include "dimsettings.h"

#include "common/curves.h"
#include "common/wrapperarrays.h"
#include "halfholes.h"
#include "measurafixture.h"

namespace {

void BM_DimholesCircles(benchmark::State& state) {
  const int circles = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    openMeasuraDrawing("Holes.dwg");
    CTQEntityArray selected;
    for (int i = 0; i < circles; ++i) {
      auto* circle = new CTQCircle(CTQPoint3d(20.0 * (i % 50), 20.0 * (i / 50), 0), 4.0, CTQPoint3d(0, 0, 1));
      circle->update();
      selected.Add(circle);
    }
    state.ResumeTiming();
    tqDimensionHoles(selected, 0.7853981633974483);
    state.PauseTiming();
    state.counters["dimensions"] = countMeasuraDimensions();
    selected.deleteAll();
    closeMeasuraDrawing();
    state.ResumeTiming();
  }
  state.counters["circles"] = circles;
}

// A configuration of about the shipped size: the two settings among 7 KB of others.
void writeSettings(const std::string& path, int snap) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  std::fprintf(file, "[Dimstyle]\n_zlq_dimmultgap=0.5\n_zlq_dimosnap=%d\n", snap);
  for (int i = 0; i < 300; ++i) std::fprintf(file, "[Other%d]\nkey=value %d\n", i, i);
  std::fclose(file);
}

void BM_DimholesSettings(benchmark::State& state) {
  const int dimensions = static_cast<int>(state.range(0));
  const std::string folder = makeBenchFolder("measura-holes-bench");
  const std::string cfg = folder + "/torqvane.cfg";
  writeSettings(cfg, 0);
  openMeasuraDrawing("Holes.dwg", true);
  tqKernel().cfgFile = cfg.c_str();
  const long before = tqDimProfileReads();
  double gap = 0.0;
  int snap = 0;
  for (auto _ : state) {
    for (int i = 0; i < dimensions; ++i) {
      tqDimProfileDist("Dimstyle", "_zlq_dimmultgap", &gap);
      tqDimProfileInt("Dimstyle", "_zlq_dimosnap", &snap);
    }
  }
  state.counters["file reads"] = static_cast<double>(tqDimProfileReads() - before);
  state.counters["dimensions"] = dimensions;
  writeSettings(cfg + ".new", 33);
  std::filesystem::rename(cfg + ".new", cfg);
  const long changed = tqDimProfileReads();
  tqDimProfileInt("Dimstyle", "_zlq_dimosnap", &snap);
  tqDimProfileDist("Dimstyle", "_zlq_dimmultgap", &gap);
  state.counters["after a change"] = static_cast<double>(tqDimProfileReads() - changed);
  state.counters["snap read"] = snap;
  closeMeasuraDrawing();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// The switch to the dimension layer and back that each hole's dimension makes, each in a command
// of its own: the reads of the configuration file it costs (the definition is kept until the
// file changes, so none after the first hole).
void BM_DimholesLayerReads(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  const std::string folder = makeBenchFolder("measura-holes-bench");
  const std::string cfg = folder + "/torqvane.cfg";
  writeSettings(cfg, 0);
  if (FILE* file = std::fopen(cfg.c_str(), "a")) {
    std::fprintf(file, "[Layers]\nLayerSystem=1\nLayer5=DIMENSIONS,3,,1,25\n");
    std::fclose(file);
  }
  openMeasuraDrawing("Holes.dwg", true);
  tqKernel().cfgFile = cfg.c_str();
  auto* layers = new CTQLayerSrv;  // owned by the registry
  layers->setCurrentLayer(5);      // the first read
  layers->restoreCurrentLayer();
  const unsigned long before = tqConfigCache().reads();
  for (auto _ : state) {
    for (int i = 0; i < holes; ++i) {
      tqConfigCache().commandBoundary();
      layers->setCurrentLayer(5);
      layers->restoreCurrentLayer();
    }
  }
  state.counters["file reads"] = static_cast<double>(tqConfigCache().reads() - before);
  state.counters["holes"] = holes;
  closeMeasuraDrawing();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

BENCHMARK(BM_DimholesLayerReads)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DimholesSettings)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DimholesCircles)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
