// drawlib's start in this process, with a document manager that records the reactors added and
// removed: without "TQKernelService" the start answers kRetError having added no reactor and
// registered no service (the host would unload the module and later call into freed code); with
// it, the reactor added at the start is the one removed at unload, and both services are found.
#include <vector>

#include <gtest/gtest.h>

#include "cad/documents.h"
#include "cad/services.h"
#include "drawlib.h"
#include "drawlib/drawsrv.h"
#include "drawlib/editsrv.h"

namespace {

class RecordingDocManager final : public drawlib::DocReactorHost {
 public:
  void addReactor(AcApDocManagerReactor* reactor) override { added.push_back(reactor); }
  void removeReactor(AcApDocManagerReactor* reactor) override { removed.push_back(reactor); }
  std::vector<AcApDocManagerReactor*> added, removed;
};

class KernelStandIn final : public AcRxService {};

bool registered(const char* name) { return acrxServiceIsRegistered(name); }

TEST(DrawlibStart, WithoutTheKernelServiceNothingIsLeftBehind) {
  RecordingDocManager docs;
  EXPECT_EQ(drawlib::entryPoint(AcRx::kInitAppMsg, nullptr, docs), AcRx::kRetError);
  EXPECT_TRUE(docs.added.empty());
  EXPECT_FALSE(registered("TQEditSrv"));
  EXPECT_FALSE(registered("TQXavDrawSrv"));
  // The host unloads a module that refused to start; nothing is there to take away.
  EXPECT_EQ(drawlib::entryPoint(AcRx::kUnloadAppMsg, nullptr, docs), AcRx::kRetOK);
  EXPECT_TRUE(docs.removed.empty());
}

TEST(DrawlibStart, WithTheKernelServiceTheReactorComesAndGoes) {
  static KernelStandIn kernel;
  acrxDynamicLinker->registerService("TQKernelService", &kernel);
  RecordingDocManager docs;
  ASSERT_EQ(drawlib::entryPoint(AcRx::kInitAppMsg, nullptr, docs), AcRx::kRetOK);
  ASSERT_EQ(docs.added.size(), 1u);
  EXPECT_NE(tqHostService<TQXavEditSrv>("TQEditSrv"), nullptr);
  EXPECT_NE(tqHostService<TQXavDrawSrv>("TQXavDrawSrv"), nullptr);
  // Other messages are answered and ignored.
  for (AcRx::AppMsgCode other : {AcRx::kUnloadDwgMsg, AcRx::kCfgMsg, AcRx::kQuitMsg, AcRx::kSaveMsg})
    EXPECT_EQ(drawlib::entryPoint(other, nullptr, docs), AcRx::kRetOK);
  EXPECT_EQ(drawlib::entryPoint(AcRx::kUnloadAppMsg, nullptr, docs), AcRx::kRetOK);
  EXPECT_EQ(docs.removed, docs.added);
}

}  // namespace
