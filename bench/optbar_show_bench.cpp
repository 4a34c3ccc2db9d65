// The option toolbar's requests against an option.mnu of 2 000 sections: 10 000 section
// requests (the cache, not the file, is read after the first) parsed as the window builds them,
// which should stay under 100 ms; and 10 000 whole shows with their windows for comparison.
// Command following: 1 000 commands started and ended, each with a toolbar of 30 controls (20
// buttons, 10 combo boxes) built at the idle turn and destroyed at the end, under 1 s; and 1 000
// commands whose toolbar has 20 picture buttons (the shipped LINE pictures, plain and in
// line.pkg): each picture is read from disk once, not once per command (the counter "reads").
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "common/wrappers.h"
#include "core/kernel.h"
#include "core/kernelsrv_impl.h"
#include "core/registry.h"
#include "follow.h"
#include "layoutfile.h"
#include "optbarapp.h"
#include "optbardlg.h"
#include "optbarresources.h"
#include "packagelib.h"
#include "win/paths.h"
#include "win/testing.h"
#include "coreservices.h"

namespace {

constexpr int kSections = 2000;
constexpr int kRequests = 10000;

std::string bigLayout() {
  std::string text = "; generated\n";
  for (int n = 0; n < kSections; ++n) {
    const std::string name = "CMD" + std::to_string(n);
    text += "***" + name + "\n[" + name + "]_close\n[One]1;\n[Two]2;\n[--]\n[Three]3;\n[**]\n[Four]4;\n";
  }
  return text;
}

void BM_SectionRequests(benchmark::State& state) {
  win::test::TempRoot root;
  root.write("bin/option.mnu", bigLayout());
  const std::string path = root.native("bin/option.mnu");
  size_t entries = 0;
  for (auto _ : state) {
    OptbarLayoutCache cache;
    for (int i = 0; i < kRequests; ++i) {
      if (!cache.load(path)) state.SkipWithError("layout file not read");
      const int line = cache.findSection(path, "cmd" + std::to_string((i * 7919) % kSections));
      entries += tqReadOptbarSection(cache, line).entries.size();
    }
  }
  benchmark::DoNotOptimize(entries);
}
BENCHMARK(BM_SectionRequests)->Unit(benchmark::kMillisecond);

// The toolbar module in this process over a temporary installation whose bin/ holds `layout` as
// option.mnu: the kernel, the toolbar service and the toolbar's resources.
class ToolbarSession {
 public:
  explicit ToolbarSession(const std::string& layout) {
    root_.write("bin/option.mnu", layout);
    cad::resetEditorState();
    bindCoreServices();
    new CTQKernelSrv;
    service = new OptbarService;
    tqKernel().homeDir = win::windowsPath(root_.native("bin")).c_str();
    const HINSTANCE module = reinterpret_cast<HINSTANCE>(0x7700);
    mfc::registerResources(module, &tqOptbarResources());
    AfxSetResourceHandle(module);
  }
  ~ToolbarSession() {
    tqOptbarApp().reset();
    tqDestroyKernel();
    tqSweepServiceRegistry();
  }
  ToolbarSession(const ToolbarSession&) = delete;
  ToolbarSession& operator=(const ToolbarSession&) = delete;

  OptbarService* service = nullptr;
  // Copies a folder of the build's installation root into this one.
  bool copyFromBuild(const std::string& relative) {
    std::error_code error;
    std::filesystem::copy(std::string(TORQ_BUILD_ROOT) + "/" + relative, root_.native(relative),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    return !error;
  }

 private:
  win::test::TempRoot root_;
};

void BM_WholeShows(benchmark::State& state) {
  ToolbarSession session(bigLayout());
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i)
      session.service->showMenuForPrompt(nullptr, ("CMD" + std::to_string((i * 7919) % kSections)).c_str(),
                                         nullptr, nullptr, 0);
    session.service->hide();
  }
}
BENCHMARK(BM_WholeShows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FollowedCommands(benchmark::State& state) {
  std::string big = "***BIG\n[Big];\n";
  for (int n = 0; n < 20; ++n) big += "[B" + std::to_string(n) + "]_b" + std::to_string(n) + ";\n";
  for (int n = 0; n < 10; ++n) big += "[_ComboSendE(\"L" + std::to_string(n) + "\",LIST)]~;\n";
  ToolbarSession session(big);
  session.service->setValue("LIST", CString("1|1.25|1.6|2|2.5|3.15|4|5|6.3|8"));
  COptbarApp& app = tqOptbarApp();
  auto* handler = new COptbarEventHandler;
  app.m_pEventHandler = handler;
  size_t controls = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      handler->commandWillStart("BIG");
      win::runTimers();
      if (app.current) controls += app.current->items().size();
      handler->commandEnded("BIG");
    }
  }
  if (controls != static_cast<size_t>(30 * 1000 * state.iterations()))
    state.SkipWithError("the toolbar was not built each time");
}
BENCHMARK(BM_FollowedCommands)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FollowedCommandsWithPictures(benchmark::State& state) {
  std::string line = "***LINE\n[Line];\n";
  for (int n = 0; n < 4; ++n)
    line += "[_Button(optbar\\undo16.bmp)]_u;\n[_Button(optbar\\close256.bmp)]_close;\n"
            "[_Button(optbar\\line.pkg|east.sld)]@10<0;\n[_Button(optbar\\line.pkg|north.wmf)]@10<90;\n"
            "[_Button(optbar\\line.pkg|west.emf)]@10<180;\n";
  ToolbarSession session(line);
  if (!session.copyFromBuild("bin/optbar") || !session.copyFromBuild("tools")) {
    state.SkipWithError("the build's installation root has no bin/optbar or tools");
    return;
  }
  COptbarApp& app = tqOptbarApp();
  auto* handler = new COptbarEventHandler;
  app.m_pEventHandler = handler;
  const unsigned long before = tqPictureReads();
  size_t controls = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      handler->commandWillStart("LINE");
      win::runTimers();
      if (app.current) controls += app.current->items().size();
      handler->commandEnded("LINE");
    }
  }
  state.counters["reads"] = static_cast<double>(tqPictureReads() - before);
  if (controls != static_cast<size_t>(20 * 1000 * state.iterations()))
    state.SkipWithError("the toolbar was not built each time");
  else if (tqPictureReads() - before > 5)
    state.SkipWithError("pictures were read again for a toolbar shown again");
}
BENCHMARK(BM_FollowedCommandsWithPictures)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
