// Test support for the commands that create: the drawing's UCS set directly (world, or one
// turned and tilted), the expected world coordinates of UCS values under it, and a fingerprint
// of what the drawing holds (entities, blocks and their contents, groups) to tell "nothing
// changed".
#pragma once

#include <string>
#include <vector>

#include "cad/dictionaries.h"
#include "editor_fixture.h"

namespace editortest {

class CreateTest : public EditorTest {
 protected:
  // The tilted UCS: origin 10,5,2, X along world Y, Y along world Z (Z along world X). A UCS
  // point x,y,z lies at world 10+z, 5+x, 2+y.
  void tiltedUcs(bool on) {
    tilted = on;
    ASSERT_EQ(db->setHeaderVar("UCSORG", cad::HeaderValue::point3(on ? AcGePoint3d(10, 5, 2) : AcGePoint3d())), Acad::eOk);
    ASSERT_EQ(db->setHeaderVar("UCSXDIR", cad::HeaderValue::point3(on ? AcGePoint3d(0, 1, 0) : AcGePoint3d(1, 0, 0))),
              Acad::eOk);
    ASSERT_EQ(db->setHeaderVar("UCSYDIR", cad::HeaderValue::point3(on ? AcGePoint3d(0, 0, 1) : AcGePoint3d(0, 1, 0))),
              Acad::eOk);
  }
  AcGePoint3d W(double x, double y, double z = 0) const {
    return tilted ? AcGePoint3d(10 + z, 5 + x, 2 + y) : AcGePoint3d(x, y, z);
  }
  AcGeVector3d V(double x, double y, double z = 0) const {
    return tilted ? AcGeVector3d(z, x, y) : AcGeVector3d(x, y, z);
  }

  std::vector<AcDbObjectId> entitiesOf(AcDbObjectId btrId) {
    std::vector<AcDbObjectId> out;
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, btrId, AcDb::kForRead) != Acad::eOk) return out;
    for (AcDbObjectId id : btr->entityIds())
      if (!id.isErased()) out.push_back(id);
    btr->close();
    return out;
  }
  std::vector<AcDbObjectId> entities() { return entitiesOf(db->modelSpaceId()); }
  template <class T>
  T* openLast() {
    std::vector<AcDbObjectId> ids = entities();
    T* e = nullptr;
    if (ids.empty() || acdbOpenObject(e, ids.back(), AcDb::kForRead) != Acad::eOk) return nullptr;
    return e;
  }
  AcDbObjectId blockId(const char* name) {
    AcDbBlockTable* t = nullptr;
    AcDbObjectId id;
    if (db->getBlockTable(t, AcDb::kForRead) != Acad::eOk) return id;
    t->getAt(name, id);
    t->close();
    return id;
  }

  std::string fingerprint(bool handles = true) {
    std::string s;
    auto addEntities = [&](AcDbObjectId btrId) {
      for (AcDbObjectId id : entitiesOf(btrId)) {
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
        s += std::string(e->isA()->name()) + (handles ? ":" + std::string(id.handle().ascii()) : "") + " ";
        e->close();
      }
    };
    AcDbBlockTable* t = nullptr;
    if (db->getBlockTable(t, AcDb::kForRead) == Acad::eOk) {
      std::vector<AcDbObjectId> records = t->recordIds();
      t->close();
      for (AcDbObjectId id : records) {
        AcDbBlockTableRecord* btr = nullptr;
        if (id.isErased() || acdbOpenObject(btr, id, AcDb::kForRead) != Acad::eOk) continue;
        s += std::string("\n[") + btr->name() + "] ";
        btr->close();
        addEntities(id);
      }
    }
    AcDbDictionary* groups = nullptr;
    if (db->getGroupDictionary(groups, AcDb::kForRead) == Acad::eOk) {
      std::unique_ptr<AcDbDictionaryIterator> it(groups->newIterator());
      for (; it && !it->done(); it->next()) s += std::string("\ngroup ") + it->name();
      groups->close();
    }
    return s;
  }

  bool tilted = false;
};

inline ::testing::AssertionResult near(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-9) {
  if (a.distanceTo(b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") is not (" << b.x << "," << b.y
                                       << "," << b.z << ")";
}
inline ::testing::AssertionResult near(const AcGeVector3d& a, const AcGeVector3d& b, double tol = 1e-9) {
  return near(AcGePoint3d::kOrigin + a, AcGePoint3d::kOrigin + b, tol);
}

}  // namespace editortest
