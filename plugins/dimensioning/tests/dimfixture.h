// The dimensioning module's pieces in this process: the shared module fixture (the core's
// service registry, a drawing of the host as the current document, typed access to system
// variables) with a layer service that records its switches.
#pragma once

#include "testsupport/moduletest.h"

namespace dimtest {

using testsupport::RecordingLayers;

class DimTest : public testsupport::ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    layers = new RecordingLayers;
  }

  RecordingLayers* layers = nullptr;   // owned by the registry
};

}  // namespace dimtest
