// Test support: a fresh installation root, a clean editor and one new drawing per test, script
// input, and helpers that make entities and entity names.
#pragma once

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cad/blocks.h"
#include "cad/commandline.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "cad/tables.h"
#include "win/testing.h"

namespace editortest {

// The processor time `work` takes on this thread, in seconds (what else runs on the machine
// barely counts).
template <typename Work>
double processorSeconds(Work&& work) {
  timespec a{}, b{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
  work();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
  return static_cast<double>(b.tv_sec - a.tv_sec) + 1e-9 * static_cast<double>(b.tv_nsec - a.tv_nsec);
}

// How many times longer a piece of work takes at eight times the size: `timedAt(n)` prepares the
// work of size n and answers the processor seconds of the work alone. Near 8 when the cost is
// linear, near 64 when quadratic.
template <typename TimedAt>
double growthOfEightfold(long n, TimedAt&& timedAt) {
  timedAt(n);  // warm up (first allocations, caches)
  // The best of three runs each: a busy machine only ever makes a run slower.
  const auto best = [&](long size) { return std::min({timedAt(size), timedAt(size), timedAt(size)}); };
  const double small = best(n);
  const double large = best(8 * n);
  return large / std::max(small, 1e-6);
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cad::resetEditorState();
    doc = cad::newDocument("Test.dwg");
    db = doc->database();
  }
  void TearDown() override {
    cad::closeAllDocuments();
    cad::resetEditorState();
  }

  void script(const std::string& text) { cad::commandLine().addScript(text); }
  const std::string& transcript() const { return cad::commandLine().transcript(); }
  // Runs the command loop over the script text.
  void run(const std::string& text) {
    script(text);
    cad::runCommandLoop();
  }

  AcDbObjectId append(AcDbEntity* e, AcDbObjectId space = AcDbObjectId()) {
    AcDbBlockTableRecord* btr = nullptr;
    AcDbObjectId id;
    if (acdbOpenObject(btr, space.isNull() ? db->modelSpaceId() : space, AcDb::kForWrite) != Acad::eOk) return id;
    e->setDatabaseDefaults(db);
    if (btr->appendAcDbEntity(id, e) == Acad::eOk) e->close();
    btr->close();
    return id;
  }
  AcDbObjectId line(double x1, double y1, double x2, double y2) {
    return append(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
  }
  AcDbObjectId circle(double x, double y, double r) {
    return append(new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d(0, 0, 1), r));
  }
  void nameOf(AcDbObjectId id, ads_name n) { ASSERT_EQ(acdbGetAdsName(*reinterpret_cast<ads_name*>(n), id), Acad::eOk); }
  AcDbObjectId idOf(const ads_name n) {
    AcDbObjectId id;
    acdbGetObjectId(id, n);
    return id;
  }
  std::string handleOf(AcDbObjectId id) { return id.handle().ascii(); }
  // The entities of model space that are not erased, in drawing order.
  std::vector<AcDbObjectId> modelSpaceIds() {
    std::vector<AcDbObjectId> out;
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
    for (AcDbObjectId id : btr->entityIds())
      if (!id.isErased()) out.push_back(id);
    btr->close();
    return out;
  }
  int countEntities() {
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
    int n = 0;
    for (AcDbObjectId id : btr->entityIds())
      if (!id.isErased()) ++n;
    btr->close();
    return n;
  }

  win::test::TempRoot root;
  AcApDocument* doc = nullptr;
  AcDbDatabase* db = nullptr;
};

}  // namespace editortest
