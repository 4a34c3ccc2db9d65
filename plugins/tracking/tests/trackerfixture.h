// A tracker's world in this process: a host drawing, the core's utilities service and the
// wrapper classes, and a way to put entities into the drawing.
#pragma once

#include <gtest/gtest.h>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "cad/input.h"
#include "common/utilssrv.h"
#include "common/wrappers.h"
#include "core/registry.h"
#include "core/utilssrv_impl.h"
#include "testsupport/services.h"

class TrackerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::bindServiceRegistry();
    cad::newDocument("Track.dwg");
    new CTQUtilsSrv;
    tqRegisterWrapperClasses();
  }
  void TearDown() override {
    testsupport::releaseServiceRegistry();
  }

  // Appends the entity to model space and closes it; its id.
  static AcDbObjectId append(AcDbEntity* entity) {
    entity->setDatabaseDefaults();
    tqUtilsSrv()->appendEntity(entity, 0);
    const AcDbObjectId id = entity->objectId();
    if (id.isNull()) delete entity;
    else entity->close();
    return id;
  }
};
