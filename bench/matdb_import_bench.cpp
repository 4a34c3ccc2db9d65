// The material editor importing a delimited text of one header and one row, by its number of
// columns (1 000, 5 000 and 16 000 distinct names; 800 and 1 600 columns of one name, each renamed
// with a suffix of its own): the whole run of matdbedit (start, the import dialog, the table's
// definition, the save and the end) on a private copy of the build's installation root. A
// linear import keeps the time per column flat.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "benchfolder.h"
#include "mattables.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path g_root;   // the private installation root

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One header of n names (all "C" when `oneName`) and one row of n numbers, tab-separated.
std::string WideText(long n, bool oneName) {
    std::string header, row;
    for (long i = 0; i < n; ++i) {
        header += (i ? "\t" : "") + ("C" + (oneName ? std::string() : std::to_string(i)));
        row += (i ? "\t" : "") + std::to_string(i);
    }
    return header + "\n" + row + "\n";
}

void BM_ImportText(benchmark::State& state) {
    const long columns = state.range(0);
    const bool oneName = state.range(1) != 0;
    const fs::path text = g_root / "wide.txt", script = g_root / "import.ui", table = g_root / "bin/Mat/Wide.tb";
    WriteText(text, WideText(columns, oneName));
    WriteText(script, "click frmMatEditor.mnuDataImportText\nselect frmMatImportFromTxt.cboItemSep 0\nfile " + text.string() +
                          "\nclick frmMatImportFromTxt.cmdImport\nset frmMatTableDef.txtDescription Wide\nfile " +
                          table.string() + "\nclick frmMatTableDef.cmdOK\nclose frmMatEditor\n");
    setenv("TORQVANE_UI_SCRIPT", script.c_str(), 1);
    const std::string program = (g_root / "bin/matdbedit").string();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(table);
        state.ResumeTiming();
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);  // its boxes' echo
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            !fs::exists(table)) {
            state.SkipWithError("the import did not make the table");
            return;
        }
    }
    state.counters["per_column"] = benchmark::Counter(static_cast<double>(columns),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportText)
    ->ArgNames({"columns", "one_name"})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({16000, 0})
    ->Args({800, 1})
    ->Args({1600, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return runInRootCopy(argc, argv, "matdb-import-bench", TORQ_BUILD_ROOT, g_root); }
