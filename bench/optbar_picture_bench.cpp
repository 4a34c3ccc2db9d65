// Toolbar pictures fitted into 64 x 64: a 2 000 x 2 000 24-bit bitmap and a slide of 100 000
// vectors, each decoded and fitted from bytes in memory; both should stay under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "picture.h"

namespace {

std::string bitmap(int side) {
  std::string b;
  const auto u16 = [&b](int v) { b += static_cast<char>(v & 0xFF), b += static_cast<char>((v >> 8) & 0xFF); };
  const auto u32 = [&](uint32_t v) { u16(static_cast<int>(v & 0xFFFF)), u16(static_cast<int>(v >> 16)); };
  const uint32_t stride = static_cast<uint32_t>((side * 3 + 3) / 4 * 4), data = stride * static_cast<uint32_t>(side);
  b += "BM";
  u32(54 + data), u32(0), u32(54), u32(40), u32(static_cast<uint32_t>(side)), u32(static_cast<uint32_t>(side));
  u16(1), u16(24), u32(0), u32(data), u32(2835), u32(2835), u32(0), u32(0);
  for (int y = 0; y < side; ++y)
    for (uint32_t x = 0; x < stride; ++x) b += static_cast<char>((x * 7 + static_cast<uint32_t>(y) * 13) & 0xFF);
  return b;
}

std::string slide(int vectors) {
  std::string s = "Picture slides\r\n\x1a";
  const auto u16 = [&s](int v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>((v >> 8) & 0xFF); };
  s += '\x56', s += '\x02';
  u16(4000), u16(3000), u16(0), u16(0), u16(0), u16(0x1234);
  for (int i = 0; i < vectors; ++i) {
    if (i % 1000 == 0) u16(0xFF00 | (i / 1000) % 256);   // a colour now and then
    u16((i * 37) % 4000), u16((i * 91) % 3000), u16((i * 53) % 4000), u16((i * 17) % 3000);
  }
  u16(0xFC00);
  return s;
}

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
  static const std::string bytes = bitmap(2000);
  fit(state, "big.bmp", bytes);
}
BENCHMARK(BM_Bitmap2000Into64)->Unit(benchmark::kMillisecond);

void BM_Slide100000VectorsInto64(benchmark::State& state) {
  static const std::string bytes = slide(100000);
  fit(state, "big.sld", bytes);
}
BENCHMARK(BM_Slide100000VectorsInto64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
