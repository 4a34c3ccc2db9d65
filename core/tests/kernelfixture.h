// The kernel in this process: a fresh installation root with the module INI and a configuration
// of the test's own, the core's utility service (recording the expressions it queues), a drawing,
// and the kernel started by its steps. Each test gets a fresh kernel.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "common/moduleapp.h"
#include "common/wrappers.h"
#include "core/kernel.h"
#include "core/linesxdata.h"
#include "core/registry.h"
#include "core/utilssrv_impl.h"
#include "core/xavstring_impl.h"
#include "testsupport/services.h"
#include "win/paths.h"
#include "win/testing.h"

namespace kerneltest {

// The utility service with the expressions it was asked to queue and the commands it was asked
// to send kept for the test.
class RecordingUtils : public CTQUtilsSrv {
 public:
  void queueExpression(CString expression) override { queued.push_back(expression.str()); }
  void sendCommand(CString text, int) override { sent.push_back(text.str()); }
  std::vector<std::string> queued;
  std::vector<std::string> sent;
};

inline const char kIni[] =
    "[General]\n"
    "RegPath=Torqvane\n"
    "CfgName=torqvane.cfg\n"
    "[Init]\n"
    "AcadVars=1\n"
    "TextStyle=1\n"
    "Menu=1\n"
    "[Menu]\n"
    "Name=tqmenu\n"
    "Group=TQGROUP\n"
    "P11=POP1\n"
    "+P5=POP2\n"
    "Toolbars=TB1\n"
    "TestId=7\n";

// The module application of the test process, with the shipped core message file: prompts and
// keyword lists are its texts.
inline void useShippedMessages(const std::string& winPathOfFile) {
  static CTQModuleApp app;
  app.initModule();
  auto* messages = new CTQXavString;   // owned by the registry
  app.m_msgHandle = messages->loadMessageFile(winPathOfFile.c_str());
}

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::bindServiceRegistry();
    utils = new RecordingUtils;
    tqRegisterWrapperClasses();
    root.write("bin/torqvane.ini", kIni);
  }
  void TearDown() override {
    tqDestroyKernel();
    testsupport::releaseServiceRegistry();
  }

  // The Windows path of a file below the root.
  std::string winPath(const std::string& relative) const { return win::windowsPath(root.native(relative)); }

  // Writes the configuration, runs the kernel's start-up steps (without the link libraries) and
  // opens a drawing; false when a step failed.
  bool start(const std::string& cfg, const char* standard = "ISO") {
    root.write("bin/torqvane.cfg", cfg);
    CTQKernel& k = tqKernel();
    k.modulePath = winPath("bin/torqvane.arx").c_str();
    if (!k.initIniName() || !k.initRegPath() || !k.initInitFlags() || !k.initDirs() || !k.copyAppFiles() ||
        !k.initCfgName())
      return false;
    k.initStandards();
    k.initialised = 1;
    k.standardName = standard;
    cad::newDocument("Test.dwg");
    return true;
  }

  // Replaces the drawing's copy by these lines.
  static void setCopy(const std::vector<std::string>& lines) {
    CTQLinesXData copy;
    for (const std::string& line : lines) copy.lines.Add(line.c_str());
    ASSERT_TRUE(copy.saveToDrawing());
  }

  static std::vector<std::string> copyLines() {
    CTQLinesXData copy;
    std::vector<std::string> out;
    if (!copy.loadFromDrawing()) return out;
    for (int i = 0; i < copy.lines.GetSize(); ++i) out.push_back(copy.lines[i].str());
    return out;
  }

  win::test::TempRoot root;
  RecordingUtils* utils = nullptr;
};

}  // namespace kerneltest
