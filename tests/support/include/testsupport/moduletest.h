// A plug-in module's pieces in this process: the core's service registry bound to the common
// library's service hooks (and swept after the test), the host's editor fresh with a drawing
// "First.dwg" current, a layer service that records its switches, and typed access to system
// variables. Link the module's objects, the core's and the host's libraries to use it.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/documents.h"
#include "cad/sysvars.h"
#include "common/wrappers.h"
#include "core/layersrv_impl.h"
#include "testsupport/services.h"

namespace testsupport {

// A layer service that records its switches: "set N", "restore".
class RecordingLayers : public CTQLayerSrv {
 public:
  int setCurrentLayer(int n) override {
    calls.push_back("set " + std::to_string(n));
    return 1;
  }
  int restoreCurrentLayer() override {
    calls.push_back("restore");
    return 1;
  }
  std::vector<std::string> calls;
};

// System variables by type. A read of a variable of another type answers "?", -99 or -99.0; a
// write the host refuses fails the test, naming the variable.
class SystemVariables {
 public:
  static std::string text(const char* name) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR) return "?";
    std::string value = rb.resval.rstring ? rb.resval.rstring : "";
    std::free(rb.resval.rstring);
    return value;
  }
  static int integer(const char* name) {
    resbuf rb{};
    acedGetVar(name, &rb);
    return rb.restype == RTSHORT ? rb.resval.rint : -99;
  }
  static double real(const char* name) {
    resbuf rb{};
    acedGetVar(name, &rb);
    return rb.restype == RTREAL ? rb.resval.rreal : -99.0;
  }
  static void setReal(const char* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
  }
  static void setText(const char* name, const char* value) {
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<char*>(value);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
  }
  static void setInt(const char* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
  }
};

// The registry bound, the wrapper classes registered and "First.dwg" the current drawing; the
// module's own services are made by the fixture built on this one.
class ModuleTest : public ::testing::Test, protected SystemVariables {
 protected:
  void SetUp() override {
    bindServiceRegistry();
    tqRegisterWrapperClasses();
    first = cad::newDocument("First.dwg");
  }
  void TearDown() override { releaseServiceRegistry(); }

  AcApDocument* first = nullptr;
};

}  // namespace testsupport
