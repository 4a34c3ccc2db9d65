// The dimensioning module's pieces in this process: the core's service registry with a layer
// service that records its switches, a drawing of the host as the current document, and typed
// access to system variables.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "cad/sysvars.h"
#include "common/wrappers.h"
#include "core/layersrv_impl.h"
#include "core/registry.h"

namespace dimtest {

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

class DimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cad::resetEditorState();
    tqAddSrvToList = TQAddSrvToList;
    tqGetSrv = TQGetSrv;
    tqDelSrvFromList = TQDelSrvFromList;
    tqRegisterWrapperClasses();
    first = cad::newDocument("First.dwg");
    layers = new RecordingLayers;
  }
  void TearDown() override {
    tqSweepServiceRegistry();
    tqAddSrvToList = nullptr;
    tqGetSrv = nullptr;
    tqDelSrvFromList = nullptr;
    cad::closeAllDocuments();
    cad::resetEditorState();
  }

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

  AcApDocument* first = nullptr;
  RecordingLayers* layers = nullptr;   // owned by the registry
};

}  // namespace dimtest
