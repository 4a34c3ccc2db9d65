// The drafting module's pieces in this process: the core's service registry with a layer
// service that records its switches (and sets the linetype and colour BYLAYER as the real one
// does) and an interaction service whose segment pick answers a prepared list, a drawing of the
// host as the current document, and typed access to system variables.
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
#include "core/uisrv_impl.h"

namespace drafttest {

class RecordingLayers : public CTQLayerSrv {
 public:
  int setCurrentLayer(int n) override {
    calls.push_back("set " + std::to_string(n));
    setText("CELTYPE", "BYLAYER");
    setText("CECOLOR", "BYLAYER");
    return 1;
  }
  int restoreCurrentLayer() override {
    calls.push_back("restore");
    return 1;
  }
  static void setText(const char* name, const char* value) {
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<char*>(value);
    acedSetVar(name, &rb);
  }
  std::vector<std::string> calls;
};

// The segment pick answers the next prepared list (null when none is left).
class PreparedPicks : public CTQUISrv {
 public:
  resbuf* nentSelPSegment(const char*) override {
    if (lists.empty()) return nullptr;
    resbuf* list = lists.front();
    lists.erase(lists.begin());
    return list;
  }
  std::vector<resbuf*> lists;
};

class DraftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cad::resetEditorState();
    tqAddSrvToList = TQAddSrvToList;
    tqGetSrv = TQGetSrv;
    tqDelSrvFromList = TQDelSrvFromList;
    tqRegisterWrapperClasses();
    first = cad::newDocument("First.dwg");
    layers = new RecordingLayers;
    picks = new PreparedPicks;
  }
  void TearDown() override {
    for (resbuf* list : picks->lists) acutRelRb(list);
    picks->lists.clear();
    tqSweepServiceRegistry();
    tqAddSrvToList = nullptr;
    tqGetSrv = nullptr;
    tqDelSrvFromList = nullptr;
    cad::closeAllDocuments();
    cad::resetEditorState();
  }

  static double real(const char* name) {
    resbuf rb{};
    acedGetVar(name, &rb);
    return rb.restype == RTREAL ? rb.resval.rreal : -1.0;
  }
  static std::string text(const char* name) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR) return "?";
    std::string value = rb.resval.rstring ? rb.resval.rstring : "";
    std::free(rb.resval.rstring);
    return value;
  }
  static void setReal(const char* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
  }

  AcApDocument* first = nullptr;
  RecordingLayers* layers = nullptr;   // owned by the registry
  PreparedPicks* picks = nullptr;      // owned by the registry
};

}  // namespace drafttest
