// A fresh drawing as the host's working database for the length of a test.
#pragma once

#include <gtest/gtest.h>

#include "cad/database.h"

namespace testsupport {

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = new AcDbDatabase(true);
    acdbHostApplicationServices()->setWorkingDatabase(db);
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    delete db;
  }
  AcDbDatabase* db = nullptr;
};

}  // namespace testsupport
