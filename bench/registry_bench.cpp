// Settings hives of 5 000 to 40 000 values in one key (and as many subkeys of one key): reading
// the hive's text, enumerating the values with RegEnumValue and the subkeys with RegEnumKeyEx,
// and one RegSetValueEx (which reads the file afresh and writes it). The program ends with the
// ratio of each size's time to the one before (linear: about 2).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "benchfolder.h"
#include "growth.h"
#include "win/files.h"
#include "win/registry.h"
#include "win/root.h"

namespace {

// A hive of `values` string values in Software\Dulmo\Big and as many empty subkeys of
// Software\Dulmo\Keys, in the order the store writes them.
std::string hiveText(int values) {
  std::string text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Dulmo\\Big]\r\n";
  char line[96];
  for (int i = 0; i < values; ++i) {
    std::snprintf(line, sizeof line, "\"Value%06d\"=\"C:\\\\Torqvane\\\\data\\\\file%06d.dat\"\r\n", i, i);
    text += line;
  }
  for (int i = 0; i < values; ++i) {
    std::snprintf(line, sizeof line, "\r\n[HKEY_LOCAL_MACHINE\\Software\\Dulmo\\Keys\\Key%06d]\r\n", i);
    text += line;
  }
  return text;
}

// A root of its own whose HKLM.reg holds the hive of the benchmark's size.
class HiveRoot {
 public:
  explicit HiveRoot(int values) : folder_(makeBenchFolder("registry-bench")) {
    std::filesystem::create_directories(folder_ + "/registry");
    win::writeFileAtomic(folder_ + "/registry/HKLM.reg", hiveText(values));
    win::setRoot(folder_);
    win::resetRegistry();
  }
  ~HiveRoot() {
    win::resetRegistry();
    std::filesystem::remove_all(folder_);
  }

 private:
  std::string folder_;
};

void BM_ReadHive(benchmark::State& state) {
  const std::string text = hiveText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    win::RegistryStore store("HKEY_LOCAL_MACHINE");
    benchmark::DoNotOptimize(store.parse(text));
  }
}
BENCHMARK(BM_ReadHive)->ArgName("values")->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_EnumerateValues(benchmark::State& state) {
  HiveRoot root(static_cast<int>(state.range(0)));
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Dulmo\\Big", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    state.SkipWithError("the hive does not open");
    return;
  }
  for (auto _ : state) {
    char name[64];
    BYTE data[128];
    DWORD index = 0;
    for (;; ++index) {
      DWORD nameSize = sizeof name, type = 0, dataSize = sizeof data;
      if (RegEnumValue(key, index, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    }
    if (index != state.range(0)) state.SkipWithError("not every value was enumerated");
  }
  RegCloseKey(key);
}
BENCHMARK(BM_EnumerateValues)->ArgName("values")->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_EnumerateKeys(benchmark::State& state) {
  HiveRoot root(static_cast<int>(state.range(0)));
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Dulmo\\Keys", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    state.SkipWithError("the hive does not open");
    return;
  }
  for (auto _ : state) {
    char name[64];
    DWORD index = 0;
    for (;; ++index) {
      DWORD nameSize = sizeof name;
      if (RegEnumKeyEx(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    }
    if (index != state.range(0)) state.SkipWithError("not every subkey was enumerated");
  }
  RegCloseKey(key);
}
BENCHMARK(BM_EnumerateKeys)->ArgName("values")->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// One change: the file read afresh under the lock, the value set, the file written.
void BM_SetValue(benchmark::State& state) {
  HiveRoot root(static_cast<int>(state.range(0)));
  DWORD n = 0;
  for (auto _ : state) {
    ++n;
    if (!win::regSetDword(HKEY_LOCAL_MACHINE, "Software\\Dulmo\\Big", "Value000100", n))
      state.SkipWithError("the value cannot be set");
  }
}
BENCHMARK(BM_SetValue)->ArgName("values")->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

GROWTH_BENCHMARK_MAIN()
