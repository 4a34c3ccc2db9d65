// Typing into a cell of the material editor by the table's number of rows: 20 and the most a table
// holds, 32 000. matdbedit runs on a private copy of the build's installation root under a UI
// script that opens a cell and types 0 or 200 keys into it, then drops the edit; the difference of
// the two runs, divided by 200, is the time per key: flat when a key costs the same on every table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "benchfolder.h"
#include "mattables.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path g_root;              // the private installation root
constexpr int kKeys = 200;    // the keys typed in the longer run

// The seconds one run of the editor on the table takes with `keys` keys typed; < 0 when it failed.
double EditorRun(const std::string& table, int keys) {
    const fs::path script = g_root / "typing.ui";
    std::ofstream(script, std::ios::binary)
        << "dblcell frmMatEditor.grdTable 1 5\n"
        << (keys > 0 ? "type frmMatEditor.txtCellEdit " + std::string(static_cast<size_t>(keys), 'x') + "\n" : "")
        << "key frmMatEditor.txtCellEdit {ESC}\nclose frmMatEditor\n";
    setenv("TORQVANE_UI_SCRIPT", script.c_str(), 1);
    const std::string program = (g_root / "bin/matdbedit").string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--table"), const_cast<char*>(table.c_str()),
                    nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TypeIntoACell(benchmark::State& state) {
    const long rows = state.range(0);
    const std::string table = "Typing" + std::to_string(rows);
    std::ofstream(g_root / "bin/Mat" / (table + ".tb"), std::ios::binary) << materialTableText(rows);
    for (auto _ : state) {
        const double without = EditorRun(table, 0), with = EditorRun(table, kKeys);
        if (without < 0 || with < 0) {
            state.SkipWithError("the editor did not run through its script");
            return;
        }
        state.SetIterationTime(std::max(0.0, with - without) / kKeys);
    }
}
BENCHMARK(BM_TypeIntoACell)->Arg(20)->Arg(32000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runInRootCopy(argc, argv, "matdb-typing-bench", TORQ_BUILD_ROOT, g_root); }
