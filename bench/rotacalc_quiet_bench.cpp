// The whole quiet host run of the shaft program as a process: start rotacalc /OPTIM, log it in,
// host message 1010 (load a 10-element shaft with ndx 1000, calculate, write the text report,
// hand the results back in the protocol), then 1003. This program is the calculation host: it
// listens on its own socket, starts the program from the build's installation root and watches
// the protocol's folder for the hand-back. The time measured runs from the start of the process
// to the hand-back; "login_ms" is the start up to the program's login, "process_ms" the whole
// process up to its end, which includes the exit delay of 1000 ms that message 1003 starts.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "pylarn/wire.h"
#include "win/root.h"
#include "xavcomm/protocol.h"
#include "xavcomm/store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* kProtocol = "QUIETBENCH";

// A stepped 10-element shaft with a cone on a fixed and a free support and a ball bearing, a
// force pair, a torque pair and an axial force, self weight on, ndx 1000.
xavcomm::Protocol BenchShaft(const std::string& reportFile) {
    xavcomm::Protocol p;
    auto param = [&p](const std::string& key, const std::string& value, const std::string& unit) {
        p.put(xavcomm::kDataSection, key, value);
        p.put(xavcomm::kDataUnitsSection, key, unit);
    };
    p.put(xavcomm::kGlobalsSection, "Unit", "mm");
    const int d[] = {40, 45, 50, 55, 60, 60, 55, 50, 45, 40};
    param("#xavCount", "10", "ND");
    for (int k = 1; k <= 10; ++k) {
        std::string n = std::to_string(k);
        param("#xavType_" + n, k == 5 ? "5" : "1", "ND");
        param("d_" + n, std::to_string(d[k - 1]), "mm");
        param("l_" + n, std::to_string(80 + 5 * k), "mm");
        param("#xav1Add_" + n, "1", "ND");
        param("#xav2Add_" + n, "1", "ND");
        if (k == 5) param("CONE_d1_" + n, "55", "mm");
    }
    for (auto [key, value, unit] : {std::tuple{"mat", "C45", "ND"}, {"E", "210000", "N/mm²"}, {"G", "81000", "N/mm²"},
                                    {"ro", "7850", "kg/m³"}, {"ChkRo", "1", "ND"}, {"Beta", "1.188", "ND"},
                                    {"ChkBeta", "1", "ND"}, {"ndx", "1000", "ND"}, {"Alfa", "HMH", "ND"}})
        param(key, value, unit);
    param("#xavnSupports", "2", "ND");
    for (auto [k, element, x, type, axial] : {std::tuple{0, 1, 20, 1, 1}, {1, 10, 100, 0, 0}}) {
        std::string n = std::to_string(k);
        param("PShaftID_" + n, std::to_string(element), "ND");
        param("PXrel_" + n, std::to_string(x), "mm");
        param("TypID_" + n, std::to_string(type), "ND");
        param("Pdd_" + n, type ? "80" : "0", "mm");
        param("Pb_" + n, type ? "18" : "0", "mm");
        param("axial_" + n, std::to_string(axial), "ND");
    }
    param("#xavnForces", "3", "ND");
    struct Load {
        int element, x;
        const char *F0, *F1, *F2, *M2;
    } loads[] = {{3, 45, "3000", "-1200", "500", "200"}, {8, 30, "-800", "2500", "0", "-200"}, {6, 50, "400", "0", "0", "0"}};
    for (int k = 0; k < 3; ++k) {
        std::string n = std::to_string(k);
        param("ZShaftID_" + n, std::to_string(loads[k].element), "ND");
        param("ZXrel_" + n, std::to_string(loads[k].x), "mm");
        param("ZF0_" + n, loads[k].F0, "N");
        param("ZF1_" + n, loads[k].F1, "N");
        param("ZF2_" + n, loads[k].F2, "N");
        param("ZM2_" + n, loads[k].M2, "Nm");
    }
    p.put("ACAD", "ReportFile", reportFile);
    return p;
}

// A private copy of the build's installation root, removed at the end; in TMPDIR (/tmp when
// unset). The protocol store replaces its file on every change, so the file system counts:
// ext4 writes the data back on each replacing rename, tmpfs does not.
struct BenchRoot {
    fs::path path;
    BenchRoot() {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/rotacalc-bench-XXXXXX";
        if (!mkdtemp(name.data())) throw std::runtime_error("no temporary folder in " + name);
        path = name;
        fs::copy(TORQ_BUILD_ROOT, path, fs::copy_options::recursive);
        fs::create_directories(path / "tmp");
        setenv("TORQVANE_ROOT", path.c_str(), 1);
        win::setRoot(path.string());
    }
    ~BenchRoot() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

struct RunTimes {
    double login, handBack, end;  // seconds from the start of the process
};

// One quiet run.
RunTimes QuietRun(xavcomm::ProtocolStore& store, const xavcomm::Protocol& shaft, const fs::path& root) {
    store.write(kProtocol, shaft);
    const std::string socket = (root / "tmp/bench.sock").string();
    pylarn::Listener listener;
    if (!listener.listen(socket)) throw std::runtime_error("cannot listen on " + socket);
    setenv(pylarn::kSocketVariable, socket.c_str(), 1);
    const std::string file = store.filePath(kProtocol);
    const int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, fs::path(file).parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);

    const std::string program = std::string(TORQ_BUILD_ROOT) + "/bin/rotacalc";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("/OPTIM"), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        throw std::runtime_error("cannot start " + program);
    auto connection = listener.accept(10000);
    if (!connection) throw std::runtime_error("rotacalc did not log in");
    for (bool loggedIn = false; !loggedIn;)
        for (const auto& m : connection->receive(-1)) loggedIn = loggedIn || m.verb() == "LOGIN";
    const auto login = Clock::now();
    connection->send(pylarn::Message{{"CALL", "1010", kProtocol}});
    connection->send(pylarn::Message{{"CALL", "1003", ""}});

    // The hand-back is the protocol written with its output variables.
    char events[4096];
    for (;;) {
        if (read(watch, events, sizeof events) <= 0) throw std::runtime_error("no hand-back");
        auto written = store.read(kProtocol);
        if (written && written->get(xavcomm::kGlobalsSection, "OutputVars")) break;
    }
    const auto handBack = Clock::now();
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = Clock::now();
    close(watch);
    listener.close();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("rotacalc failed");
    auto seconds = [start](Clock::time_point t) { return std::chrono::duration<double>(t - start).count(); };
    return {seconds(login), seconds(handBack), seconds(end)};
}

void BM_QuietHostRun(benchmark::State& state) {
    BenchRoot root;
    xavcomm::ProtocolStore store = xavcomm::ProtocolStore::atRoot();
    const xavcomm::Protocol shaft = BenchShaft((root.path / "tmp/report.txt").string());
    double login = 0, process = 0, worst = 0;
    for (auto _ : state) {
        RunTimes t = QuietRun(store, shaft, root.path);
        state.SetIterationTime(t.handBack);
        login += t.login;
        process += t.end;
        worst = std::max(worst, t.handBack);
    }
    if (!fs::exists(root.path / "tmp/report.txt")) state.SkipWithError("no text report written");
    auto result = store.read(kProtocol);
    state.counters["SigmaMax"] = result ? std::atof(result->value(xavcomm::kDataSection, "SigmaMax").c_str()) : 0;
    state.counters["login_ms"] = 1000 * login / static_cast<double>(state.iterations());
    state.counters["process_ms"] = 1000 * process / static_cast<double>(state.iterations());
    state.counters["worst_handback_ms"] = 1000 * worst;
}
BENCHMARK(BM_QuietHostRun)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
