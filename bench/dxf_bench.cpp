// Drawing files: open + save of generated drawings of 1, 5, 20, 50 and 100 MB (see dxfgen.h) by
// the host, each run in a process of its own so that its peak memory is its own, and by ezdxf
// (readfile + saveas, python3-ezdxf) on the same file in the same process tree, when installed.
// Each side's figure is the best of three runs, the two sides taking turns (the machine may be
// shared).
// Counters: seconds (best wall clock of open + save; the drawing is closed after the clock stops,
// as ezdxf's figure does not include freeing its document), cpu_s (best processor time), peak_MB (the
// process's peak resident memory less what it held before opening, after it had opened and saved
// a 64 kB drawing of the same mix: the memory the drawing costs), peak_per_file (that over the
// file size; target <= 2), cold_peak_per_file (the same in a process that opens the drawing
// first: with the program's code pages and start-up state, about 1.2 MB), MB_per_s, and with
// ezdxf: ezdxf_s (its best of three), speedup (ezdxf's time over ours; target >= 30) and
// cpu_speedup (the same of processor times). A closing table lists, per size, both sides' best
// of three (wall clock and processor time), both ratios and the host's peak memory over file
// size. The target is the wall-clock ratio (>= 30, on an idle machine); on a machine shared with
// other work the processor-time ratio is the check, as waiting for a core counts in wall clock.
// With Debian's libdime-dev at the build, the C++ library libdime reads and writes the same file
// (dimeModel read + write, in a process of its own, best of three): dime_s and dime_ratio (its time
// over ours; target >= 3) join the counters and the table; without it the table gives the host's
// seconds per MB. Whole processes as well: the host program (cadhost --open IN --save OUT, its
// start, module set-up, open, save and exit) and, with libdime, dxf_dime_rw (a program that does
// libdime's read and write and nothing else), five pairs taking turns, each timed from its start
// to its exit: whole_s and whole_cpu_s (the host's medians), dime_whole_s, and whole_ratio and
// whole_cpu_ratio (the medians of the pairs' ratios; target >= 3).
// A drawing of splines alone (4 MB, half of them given by control points, half by fit points) is
// opened and saved the same way by the host alone: its best of three in a process of its own
// (seconds, cpu_s, peak_MB, peak_per_file) and the host program's median of five (whole_s), in a
// table of their own (target: peak/file <= 2, as any drawing).
//   dxf_bench [--sizes=1,5,20,50,100] [--spline-sizes=4] [benchmark options]
//   dxf_bench --measure IN OUT [WARMUP]   (the child: prints "seconds peak_kB base_kB cpu_seconds")
//   dxf_bench --dime IN OUT               (the child: prints "seconds cpu_seconds")
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dxfgen.h"
#ifdef TORQ_HAVE_DIME
#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/Output.h>
#endif

namespace {

std::string g_self;
std::string g_folder;

// One line of the closing table per drawing size.
struct Row {
  double fileMb = 0, host = 0, ezdxf = 0, peakPerFile = 0;
  double hostCpu = 0, ezdxfCpu = 0;  // processor seconds of the same runs
  double dime = 0, dimeCpu = 0;      // libdime's, when built with it
  // whole processes (medians): the host program's, libdime's, and the medians of the pairs' ratios
  double whole = 0, wholeCpu = 0, dimeWhole = 0, wholeRatio = 0, wholeCpuRatio = 0;
};
std::vector<Row> g_rows;

// A line of the splines' table.
struct SplineRow {
  double fileMb = 0, seconds = 0, cpu = 0, peakMb = 0, whole = 0;
};
std::vector<SplineRow> g_splineRows;

long residentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

double cpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return sec(ru.ru_utime) + sec(ru.ru_stime);
}

int measure(const char* in, const char* out, const char* warmUp) {
  if (warmUp) {  // the program's own pages and start-up state, paid once whatever the drawing
    AcDbDatabase db(false, true);
    if (db.readDwgFile(warmUp) != Acad::eOk || db.saveAs(out) != Acad::eOk) return 1;
  }
  long base = residentKb();
  double s = 0, cpu = 0;
  {
    const double cpu0 = cpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    AcDbDatabase db(false, true);
    if (db.readDwgFile(in) != Acad::eOk || db.saveAs(out) != Acad::eOk) return 1;
    // the clock stops at the end of the save: ezdxf's figure does not free its drawing either
    s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu = cpuSeconds() - cpu0;
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("%.6f %ld %ld %.6f\n", s, static_cast<long>(ru.ru_maxrss), base, cpu);
  return 0;
}

// libdime's read and write of the same file, timed as the host's.
int measureDime(const char* in, const char* out) {
#ifdef TORQ_HAVE_DIME
  const double cpu0 = cpuSeconds();
  auto t0 = std::chrono::steady_clock::now();
  dimeInput input;
  dimeModel model;
  dimeOutput output;
  if (!input.setFile(in) || !model.read(&input) || !output.setFilename(out) || !model.write(&output)) return 1;
  std::printf("%.6f %.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
              cpuSeconds() - cpu0);
  return 0;
#else
  (void)in, (void)out;
  return 1;
#endif
}

#ifdef TORQ_HAVE_DIME
constexpr bool kHaveDime = true;
#else
constexpr bool kHaveDime = false;
#endif

// A program run to its exit, its output thrown away: wall seconds from its start to its exit and
// its processor seconds (false when it could not start or failed).
bool timedProcess(const std::vector<std::string>& argv, double& wall, double& cpu) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) != pid) return false;
  wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  cpu = sec(ru.ru_utime) + sec(ru.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

constexpr int kWholePairs = 5;

std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string drawingOf(int mb) {
  std::string path = g_folder + "/drawing" + std::to_string(mb) + "MB.dxf";
  if (!std::filesystem::exists(path)) {
    std::ofstream(path, std::ios::binary) << dxfgen::drawing(static_cast<size_t>(mb) << 20);
  }
  return path;
}

std::string splineDrawingOf(int mb) {
  std::string path = g_folder + "/splines" + std::to_string(mb) + "MB.dxf";
  if (!std::filesystem::exists(path))
    std::ofstream(path, std::ios::binary) << dxfgen::splineDrawing(static_cast<size_t>(mb) << 20);
  return path;
}

std::string warmUpDrawing() {
  std::string path = g_folder + "/warmup.dxf";
  if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << dxfgen::drawing(size_t{64} << 10);
  return path;
}

bool haveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

constexpr int kRuns = 3;

void BM_OpenSave(benchmark::State& state) {
  const int mb = static_cast<int>(state.range(0));
  const std::string in = drawingOf(mb), out = g_folder + "/saved.dxf";
  const double size = static_cast<double>(std::filesystem::file_size(in));
  const std::string warmUp = warmUpDrawing();
  const bool ezdxf = haveEzdxf();
  double peak = 0, seconds = 1e30, cpuSecs = 1e30, ez = 1e30, ezCpu = 1e30, dime = 1e30, dimeCpu = 1e30;
  // The two sides take turns, so that both see the same spells of a shared machine.
  for (auto _ : state) {
    for (int run_ = 0; run_ < kRuns; ++run_) {
      std::istringstream r(run("'" + g_self + "' --measure '" + in + "' '" + out + "' '" + warmUp + "'"));
      double s = 0;
      long peakKb = 0, baseKb = 0;
      double cpu = 0;
      if (!(r >> s >> peakKb >> baseKb >> cpu)) {
        state.SkipWithError("open or save failed");
        return;
      }
      seconds = std::min(seconds, s);
      cpuSecs = std::min(cpuSecs, cpu);  // each figure the best of its own
      peak = std::max(peak, static_cast<double>(peakKb - baseKb) * 1024.0);
      if (kHaveDime) {
        std::istringstream d(run("'" + g_self + "' --dime '" + in + "' '" + g_folder + "/dime.dxf'"));
        double ds = 0, dCpu = 0;
        if (d >> ds >> dCpu) {
          dime = std::min(dime, ds);
          dimeCpu = std::min(dimeCpu, dCpu);
        }
      }
      if (!ezdxf) continue;
      std::istringstream e(run("/usr/bin/python3 -c 'import ezdxf,sys,time\n"
                               "t=time.perf_counter();c=time.process_time()\n"
                               "ezdxf.readfile(sys.argv[1]).saveas(sys.argv[2])\n"
                               "print(time.perf_counter()-t,time.process_time()-c)' '" + in + "' '" + g_folder + "/ezdxf.dxf'"));
      double es = 0, eCpu = 0;
      if (e >> es >> eCpu) {
        ez = std::min(ez, es);
        ezCpu = std::min(ezCpu, eCpu);
      }
    }
    state.SetIterationTime(seconds);
  }
  state.counters["file_MB"] = size / (1 << 20);
  state.counters["seconds"] = seconds;
  state.counters["cpu_s"] = cpuSecs;
  state.counters["MB_per_s"] = size / (1 << 20) / seconds;
  state.counters["peak_MB"] = peak / (1 << 20);
  state.counters["peak_per_file"] = peak / size;
  {
    std::istringstream r(run("'" + g_self + "' --measure '" + in + "' '" + out + "'"));
    double s = 0;
    long peakKb = 0, baseKb = 0;
    if (r >> s >> peakKb >> baseKb) state.counters["cold_peak_per_file"] = static_cast<double>(peakKb - baseKb) * 1024.0 / size;
  }
  Row row{size / (1 << 20), seconds, 0, peak / size, cpuSecs, 0};
  // whole processes, the two programs taking turns
  {
    const std::string host = std::string(TORQ_BUILD_ROOT) + "/bin/cadhost";
    const std::string dimeProgram = std::filesystem::path(g_self).parent_path() / "dxf_dime_rw";
    std::vector<double> walls, cpus, dimeWalls, ratios, cpuRatios;
    for (int k = 0; k < kWholePairs; ++k) {
      double w = 0, c = 0, dw = 0, dc = 0;
      if (!timedProcess({host, "--open", in, "--save", g_folder + "/whole.dxf"}, w, c)) {
        state.SkipWithError("the host program's open or save failed");
        return;
      }
      walls.push_back(w);
      cpus.push_back(c);
      if (kHaveDime && timedProcess({dimeProgram, in, g_folder + "/dime_whole.dxf"}, dw, dc)) {
        dimeWalls.push_back(dw);
        ratios.push_back(dw / w);
        cpuRatios.push_back(dc / c);
      }
    }
    row.whole = median(walls);
    row.wholeCpu = median(cpus);
    state.counters["whole_s"] = row.whole;
    state.counters["whole_cpu_s"] = row.wholeCpu;
    if (!ratios.empty()) {
      row.dimeWhole = median(dimeWalls);
      row.wholeRatio = median(ratios);
      row.wholeCpuRatio = median(cpuRatios);
      state.counters["dime_whole_s"] = row.dimeWhole;
      state.counters["whole_ratio"] = row.wholeRatio;
      state.counters["whole_cpu_ratio"] = row.wholeCpuRatio;
    }
  }
  if (ez < 1e30) {
    state.counters["ezdxf_s"] = ez;
    state.counters["speedup"] = ez / seconds;
    state.counters["cpu_speedup"] = ezCpu / cpuSecs;
    row.ezdxf = ez;
    row.ezdxfCpu = ezCpu;
  }
  if (dime < 1e30) {
    state.counters["dime_s"] = dime;
    state.counters["dime_ratio"] = dime / seconds;
    row.dime = dime;
    row.dimeCpu = dimeCpu;
  }
  g_rows.push_back(row);
}

// The splines' drawing: the host's best of three (each figure its own best, peak memory the
// largest) and the host program's median of five.
void BM_OpenSaveSplines(benchmark::State& state) {
  const int mb = static_cast<int>(state.range(0));
  const std::string in = splineDrawingOf(mb), out = g_folder + "/saved.dxf", warmUp = warmUpDrawing();
  const double size = static_cast<double>(std::filesystem::file_size(in));
  SplineRow row{size / (1 << 20), 1e30, 1e30, 0, 0};
  for (auto _ : state) {
    for (int run_ = 0; run_ < kRuns; ++run_) {
      std::istringstream r(run("'" + g_self + "' --measure '" + in + "' '" + out + "' '" + warmUp + "'"));
      double s = 0, cpu = 0;
      long peakKb = 0, baseKb = 0;
      if (!(r >> s >> peakKb >> baseKb >> cpu)) {
        state.SkipWithError("open or save failed");
        return;
      }
      row.seconds = std::min(row.seconds, s);
      row.cpu = std::min(row.cpu, cpu);
      row.peakMb = std::max(row.peakMb, static_cast<double>(peakKb - baseKb) / 1024.0);
    }
    state.SetIterationTime(row.seconds);
  }
  std::vector<double> walls;
  for (int k = 0; k < kWholePairs; ++k) {
    double w = 0, c = 0;
    if (!timedProcess({std::string(TORQ_BUILD_ROOT) + "/bin/cadhost", "--open", in, "--save", g_folder + "/whole.dxf"},
                      w, c)) {
      state.SkipWithError("the host program's open or save failed");
      return;
    }
    walls.push_back(w);
  }
  row.whole = median(walls);
  state.counters["file_MB"] = row.fileMb;
  state.counters["seconds"] = row.seconds;
  state.counters["cpu_s"] = row.cpu;
  state.counters["peak_MB"] = row.peakMb;
  state.counters["peak_per_file"] = row.peakMb / row.fileMb;
  state.counters["whole_s"] = row.whole;
  g_splineRows.push_back(row);
}

// The splines' table.
void printSplineTable() {
  if (g_splineRows.empty()) return;
  std::printf("\n%8s %9s %9s %9s %10s %9s   (splines alone: best of %d, whole process median of %d)\n", "file_MB",
              "host_s", "host_cpu", "peak_MB", "peak/file", "whole_s", kRuns, kWholePairs);
  for (const SplineRow& r : g_splineRows)
    std::printf("%8.1f %9.3f %9.3f %9.1f %10.2f %9.3f\n", r.fileMb, r.seconds, r.cpu, r.peakMb, r.peakMb / r.fileMb,
                r.whole);
  std::printf("target: peak/file <= 2\n");
}

// The closing table: both sides' best of three, their ratios and the host's peak memory.
void printTable() {
  if (g_rows.empty()) return;
  std::printf("\n%8s %9s %9s %7s %9s %9s %7s %10s\n", "file_MB", "host_s", "ezdxf_s", "ratio", "host_cpu", "ezdxf_cpu",
              "cpu_rat", "peak/file");
  for (const Row& r : g_rows) {
    if (r.ezdxf > 0)
      std::printf("%8.1f %9.3f %9.3f %7.1f %9.3f %9.3f %7.1f %10.2f\n", r.fileMb, r.host, r.ezdxf, r.ezdxf / r.host,
                  r.hostCpu, r.ezdxfCpu, r.ezdxfCpu / r.hostCpu, r.peakPerFile);
    else
      std::printf("%8.1f %9.3f %9s %7s %9.3f %9s %7s %10.2f\n", r.fileMb, r.host, "-", "-", r.hostCpu, "-", "-",
                  r.peakPerFile);
  }
  std::printf("targets: ratio >= 30 (ezdxf readfile + saveas over the host's open + save, wall clock; cpu_rat is\n"
              "the same of processor times, the check on a loaded machine), peak/file <= 2\n");
  // against libdime, or the host's time per MB without it
  if (kHaveDime)
    std::printf("\n%8s %9s %9s %7s %9s %9s %7s\n", "file_MB", "host_s", "dime_s", "ratio", "host_cpu", "dime_cpu",
                "cpu_rat");
  else
    std::printf("\n%8s %9s %9s %12s (libdime-dev is not installed: no ratio against libdime)\n", "file_MB",
                "host_s", "host_cpu", "s_per_MB");
  for (const Row& r : g_rows) {
    if (kHaveDime && r.dime > 0)
      std::printf("%8.1f %9.3f %9.3f %7.2f %9.3f %9.3f %7.2f\n", r.fileMb, r.host, r.dime, r.dime / r.host, r.hostCpu,
                  r.dimeCpu, r.dimeCpu / r.hostCpu);
    else if (!kHaveDime)
      std::printf("%8.1f %9.3f %9.3f %12.4f\n", r.fileMb, r.host, r.hostCpu, r.host / r.fileMb);
  }
  if (kHaveDime)
    std::printf("target: ratio >= 3 (libdime's read + write over the host's open + save; cpu_rat on a loaded "
                "machine)\n");
  // whole processes: the host program against libdime's program, medians of five pairs
  std::printf("\n%8s %9s %9s %9s %7s %7s   (whole processes, medians of %d pairs)\n", "file_MB", "host_s",
              "host_cpu", "dime_s", "ratio", "cpu_rat", kWholePairs);
  for (const Row& r : g_rows) {
    if (r.wholeRatio > 0)
      std::printf("%8.1f %9.3f %9.3f %9.3f %7.2f %7.2f\n", r.fileMb, r.whole, r.wholeCpu, r.dimeWhole, r.wholeRatio,
                  r.wholeCpuRatio);
    else
      std::printf("%8.1f %9.3f %9.3f %9s %7s %7s\n", r.fileMb, r.whole, r.wholeCpu, "-", "-", "-");
  }
  if (kHaveDime) std::printf("target: ratio >= 3 (libdime's program over the host program, start to exit)\n");
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--measure")
    return measure(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
  if (argc == 4 && std::string(argv[1]) == "--dime") return measureDime(argv[2], argv[3]);
  g_self = std::filesystem::canonical("/proc/self/exe").string();
  std::vector<int> sizes = {1, 5, 20, 50, 100}, splineSizes = {4};
  std::vector<char*> rest;
  const auto sizesOf = [](const std::string& list) {
    std::vector<int> out;
    std::istringstream s(list);
    std::string v;
    while (std::getline(s, v, ',')) out.push_back(std::atoi(v.c_str()));
    return out;
  };
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--sizes=", 0) == 0) sizes = sizesOf(a.substr(8));
    else if (a.rfind("--spline-sizes=", 0) == 0) splineSizes = sizesOf(a.substr(15));
    else rest.push_back(argv[i]);
  }
  g_folder = (std::filesystem::temp_directory_path() / "torqvane-dxf-bench").string();
  std::filesystem::create_directories(g_folder);
  for (int mb : sizes)
    benchmark::RegisterBenchmark("BM_OpenSave", BM_OpenSave)
        ->Arg(mb)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  for (int mb : splineSizes)
    benchmark::RegisterBenchmark("BM_OpenSaveSplines", BM_OpenSaveSplines)
        ->Arg(mb)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printTable();
  printSplineTable();
  return 0;
}
