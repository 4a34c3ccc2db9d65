// The module's routines in this process: a drawing in the host's editor, the core's registry
// with its utilities service (the tests add the interaction and layer services they need), and
// numbers written as the independent computations write them.
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "common/wrappers.h"
#include "core/registry.h"
#include "core/utilssrv_impl.h"
#include "testsupport/services.h"
#include "win/keyboard.h"

namespace auxgeomtest {

// A number with 4 decimals, trailing zeros and "-0" dropped.
inline std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", v);
  std::string s = text;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

class AuxgeomServices : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::bindServiceRegistry();
    tqRegisterWrapperClasses();
    cad::newDocument("First.dwg");
    new CTQUtilsSrv;   // owned by the registry
  }
  void TearDown() override {
    win::releaseAllKeys();
    testsupport::releaseServiceRegistry();
  }
};

}  // namespace auxgeomtest
