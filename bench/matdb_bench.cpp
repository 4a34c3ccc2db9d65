// Opening a material table with all its rows (header, sections, row texts in two languages and
// identifiers) by the number of rows: 4 000, 16 000 and the most a table holds, 32 000. The
// counter per_row is the time per row; a linear reader keeps it flat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "mattables.h"
#include "materials/mat_table.h"
#include "win/files.h"

namespace {

std::string g_folder;   // the work folder of the generated tables

void BM_OpenTable(benchmark::State& state) {
    const long rows = state.range(0);
    const std::string path = g_folder + "/T" + std::to_string(rows) + ".tb";
    if (!win::writeFileAtomic(path, materialTableText(rows))) {
        state.SkipWithError("cannot write the table");
        return;
    }
    for (auto _ : state) {
        CMatTable table;
        std::string language = "EN";
        if (!table.OpenTable(path, true, language) || table.GetDataRowCount() != rows) {
            state.SkipWithError("the table did not read back whole");
            return;
        }
        benchmark::DoNotOptimize(table);
    }
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(rows),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenTable)->Arg(4000)->Arg(16000)->Arg(CMatTable::kMaxRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The installation root of the build (messages, settings); the tables in a folder of their own.
    setenv("TORQVANE_ROOT", TORQ_BUILD_ROOT, 0);
    char folder[] = "/tmp/matdb-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    g_folder = folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const long n : {4000L, 16000L, CMatTable::kMaxRows}) std::remove((g_folder + "/T" + std::to_string(n) + ".tb").c_str());
    std::remove(folder);
    return 0;
}
