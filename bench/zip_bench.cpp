// The report's ZIP writer (ZipArchive over zlib) against Info-ZIP zip on the same report: this
// machine's live report as sysprobe exports it, and the same text repeated to 64 and 1,024 times
// its size.
// Both write one deflated entry "Sysprobe.txt" at the default level into a fresh archive; zip runs
// as a process, as a user would run it, so its times (wall clock) include starting it.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "diagnostics/app.h"
#include "diagnostics/dialog.h"
#include "diagnostics/report_file.h"
#include "diagnostics/resources.h"
#include "zip/zip_archive.h"
#include "mfc/app.h"
#include "win/files.h"
#include "win/modules.h"
#include "win/root.h"

extern char** environ;

namespace {

std::string g_folder;   // the work folder: the report texts and the archives

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The live report of this machine, written as Export writes it.
std::string liveReport() {
  DiagnosticsApp app;
  app.m_hInstance = GetModuleHandle(nullptr);
  app.initialize();
  AfxSetResourceHandle(app.m_hInstance);
  DiagnosticsDialog dialog(app);
  app.m_pMainWnd = &dialog;
  dialog.Create(IDD_DIAGNOSTICS);
  dialog.refreshAll();
  const std::string path = g_folder + "/live.txt";
  win::writeFileAtomic(path, reportText(dialog));
  app.m_pMainWnd = nullptr;
  return readAll(path);
}

// The report text of a given multiple of the live report's size, in <folder>/<n>/Sysprobe.txt.
std::string reportFile(int times) {
  static const std::string live = liveReport();
  const std::string folder = g_folder + "/" + std::to_string(times);
  const std::string path = folder + "/Sysprobe.txt";
  if (!win::fileExists(path)) {
    win::makeDirectories(folder);
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < times; ++i) out << live;
  }
  return path;
}

void report(benchmark::State& state, const std::string& source, const std::string& archive) {
  const auto input = static_cast<double>(win::fileInfo(source)->size);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input));
  state.counters["input_bytes"] = input;
  state.counters["archive_bytes"] = static_cast<double>(win::fileInfo(archive)->size);
}

void BM_ZipArchive(benchmark::State& state) {
  const std::string source = reportFile(static_cast<int>(state.range(0)));
  const std::string archive = g_folder + "/ours.zip";
  for (auto _ : state) {
    ZipArchive zip;
    zip.open(archive.c_str(), ZipArchive::create);
    if (!zip.addNewFile(source.c_str(), -1, false)) state.SkipWithError("adding failed");
    zip.close();
  }
  report(state, source, archive);
}

void BM_InfoZip(benchmark::State& state) {
  const std::string source = reportFile(static_cast<int>(state.range(0)));
  const std::string archive = g_folder + "/infozip.zip";
  const std::string folder = source.substr(0, source.rfind('/'));
  for (auto _ : state) {
    std::remove(archive.c_str());
    // zip -q -X -j: quiet, no extra attributes, the bare name; as zip stores into a new archive.
    const char* argv[] = {"zip", "-q", "-X", "-j", archive.c_str(), source.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "zip", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
      state.SkipWithError("zip cannot be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("zip failed");
      break;
    }
  }
  report(state, source, archive);
}

BENCHMARK(BM_ZipArchive)->Arg(1)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InfoZip)->Arg(1)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // A root of its own unless one is given: the live report reads (and probes) the root.
  char pattern[] = "/tmp/zip-bench-XXXXXX";
  const char* work = mkdtemp(pattern);
  if (!work) return 1;
  g_folder = work;
  if (!std::getenv("TORQVANE_ROOT")) {
    win::setRoot(g_folder + "/root");
    win::ensureRootLayout();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::string clean = "rm -rf " + g_folder;
  return std::system(clean.c_str()) == 0 ? 0 : 1;
}
