// The configuration cache under the kernel's profile reads: while a command runs the file is read
// once, however many settings the command reads; a profile write, or the next command, makes the
// next read look at the bytes again; outside a command every read sees the file as it is.
#include <fstream>
#include <functional>
#include <string>

#include "cad/commandline.h"
#include "cad/commands.h"
#include "core/configcache.h"
#include "core/kernel.h"
#include "kernelfixture.h"

namespace {

using kerneltest::KernelTest;

std::function<void()> g_body;

// A command of the test: the cache told of its start (as the core's event handler does), then
// the body.
void runBody() {
  tqConfigCache().commandBoundary();
  g_body();
}

class ConfigCacheTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    ASSERT_TRUE(start("[Modelling]\nXlineLength=10\n[Layers]\nLayer3=CONSTRUCTION\n"));
    acedRegCmds->addCommand("CACHETEST", "CFGREAD", "CFGREAD", ACRX_CMD_MODAL, runBody);
  }
  void TearDown() override {
    acedRegCmds->removeGroup("CACHETEST");
    KernelTest::TearDown();
  }
  // A value as the kernel reads it from the configuration file ("" when missing).
  static std::string read(const char* section, const char* key) {
    CTQKernel& k = tqKernel();
    CString value;
    k.getProfileString(section, key, value, k.cfgFile);
    return value.GetString();
  }
  // Another program rewrites the file.
  void rewrite(const std::string& text) {
    std::ofstream(root.native("bin/torqvane.cfg"), std::ios::binary | std::ios::trunc) << text;
  }
  void runCommand(std::function<void()> body) {
    g_body = std::move(body);
    cad::commandLine().addScript("CFGREAD\n");
    cad::runCommandLoop();
  }
};

TEST_F(ConfigCacheTest, OneReadPerCommandAndAfterEachWrite) {
  std::string first, afterRewrite, afterWrite;
  unsigned long reads = 0;
  runCommand([&] {
    const unsigned long before = tqConfigCache().reads();
    for (int i = 0; i < 1000; ++i) first = read("Layers", "Layer3");
    reads = tqConfigCache().reads() - before;
    // Changed by another program during the command: this command keeps what it read.
    rewrite("[Modelling]\nXlineLength=20\n[Layers]\nLayer3=AUX\n");
    afterRewrite = read("Layers", "Layer3");
    // A write of this process is read back at once, with the file's other changes.
    tqKernel().writeProfileString("Modelling", "XlineLength", "30", tqKernel().cfgFile);
    afterWrite = read("Modelling", "XlineLength") + " " + read("Layers", "Layer3");
  });
  EXPECT_EQ(first, "CONSTRUCTION");
  EXPECT_EQ(reads, 1u);
  EXPECT_EQ(afterRewrite, "CONSTRUCTION");
  EXPECT_EQ(afterWrite, "30 AUX");

  // The next command sees the bytes as they are now.
  rewrite("[Layers]\nLayer3=NEXT\n");
  std::string next;
  runCommand([&] { next = read("Layers", "Layer3"); });
  EXPECT_EQ(next, "NEXT");

  // Outside a command every read looks at the file.
  rewrite("[Layers]\nLayer3=IDLE\n");
  EXPECT_EQ(read("Layers", "Layer3"), "IDLE");
  rewrite("[Layers]\nLayer3=IDLE2\n");
  EXPECT_EQ(read("Layers", "Layer3"), "IDLE2");
}

}  // namespace
