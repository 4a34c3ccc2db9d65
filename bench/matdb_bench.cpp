// Opening a material table with all its rows (header, sections, row texts in two languages and
// identifiers) by the number of rows: 4 000, 16 000 and the most a table holds, 32 000. The
// counter per_row is the time per row; a linear reader keeps it flat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "materials/mat_table.h"
#include "win/files.h"

namespace {

std::string g_folder;   // the work folder of the generated tables

// A table of two languages and five columns with n rows, as the programs write it.
std::string TableText(long n) {
    std::string text =
        "Torqvane Material Database Table\r\nBench\r\n2.0\r\nISO\r\nCS,EN\r\nMaterial,E,G,ro,Desc\r\n"
        "ND,MPa,MPa,kg/m^3,ND\r\n\r\n[Description]\r\nCS=\"Zkouska\"\r\nEN=\"Bench\"\r\n\r\n[ToolTip]\r\nCS=\"\"\r\nEN=\"\"\r\n"
        "\r\n[0]\r\nCS=\"Material\tE\tG\tHustota\tPopis\"\r\nEN=\"Material\tE\tG\tDensity\tDescription\"\r\n";
    char id[40];
    for (long i = 1; i <= n; ++i) {
        const std::string name = "S" + std::to_string(i);
        std::snprintf(id, sizeof id, "%032lX", static_cast<unsigned long>(i));
        text += "\r\n[" + std::to_string(i) + "]\r\nCS=\"" + name + "\t210000\t81000\t7850\tOcel\"\r\nEN=\"" + name +
                "\t210000\t81000\t7850\tSteel\"\r\nID=" + id + "\r\n";
    }
    return text;
}

void BM_OpenTable(benchmark::State& state) {
    const long rows = state.range(0);
    const std::string path = g_folder + "/T" + std::to_string(rows) + ".tb";
    if (!win::writeFileAtomic(path, TableText(rows))) {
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
