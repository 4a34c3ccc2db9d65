// The drafting module's pieces in this process: the shared module fixture (the core's service
// registry, a drawing of the host as the current document, typed access to system variables)
// with a layer service that records its switches (and sets the linetype and colour BYLAYER as
// the real one does) and an interaction service whose segment pick answers a prepared list.
#pragma once

#include <vector>

#include "core/uisrv_impl.h"
#include "testsupport/moduletest.h"

namespace drafttest {

class RecordingLayers : public testsupport::RecordingLayers {
 public:
  int setCurrentLayer(int n) override {
    testsupport::RecordingLayers::setCurrentLayer(n);
    setText("CELTYPE", "BYLAYER");
    setText("CECOLOR", "BYLAYER");
    return 1;
  }
  // Sets a text variable; a refusal is not checked.
  static void setText(const char* name, const char* value) {
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<char*>(value);
    acedSetVar(name, &rb);
  }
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

class DraftTest : public testsupport::ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    layers = new RecordingLayers;
    picks = new PreparedPicks;
  }
  void TearDown() override {
    for (resbuf* list : picks->lists) acutRelRb(list);
    picks->lists.clear();
    ModuleTest::TearDown();
  }

  RecordingLayers* layers = nullptr;   // owned by the registry
  PreparedPicks* picks = nullptr;      // owned by the registry
};

}  // namespace drafttest
