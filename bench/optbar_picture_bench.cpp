// Toolbar pictures fitted into 64 x 64: a 2 000 x 2 000 24-bit bitmap and a slide of 100 000
// vectors, each decoded and fitted from bytes in memory; both should stay under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "picture.h"
#include "picturegen.h"

namespace {

void fit(benchmark::State& state, const std::string& name, const std::string& bytes) {
  for (auto _ : state) {
    std::unique_ptr<CBitmap> fitted;
    const bool ok = tqDecodePicture(name, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 64, 64,
                                    RGB(192, 192, 192), fitted);
    if (!ok) state.SkipWithError("refused");
    benchmark::DoNotOptimize(fitted);
  }
}

void BM_Bitmap2000Into64(benchmark::State& state) {
  static const std::string bytes = picturegen::bitmap(2000, 2000);
  fit(state, "big.bmp", bytes);
}
BENCHMARK(BM_Bitmap2000Into64)->Unit(benchmark::kMillisecond);

void BM_Slide100000VectorsInto64(benchmark::State& state) {
  static const std::string bytes = picturegen::slide(100000);
  fit(state, "big.sld", bytes);
}
BENCHMARK(BM_Slide100000VectorsInto64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
