// Test support: a fresh drawing as the working database, list helpers and temporary folders.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/database.h"
#include "cad/entlist.h"
#include "cad/resbuf.h"
#include "cad/tables.h"
#include "testsupport/drawing.h"

namespace cadtest {

using DbTest = testsupport::DrawingTest;

// The nth item (0-based) of a code in a chain, or null.
inline const resbuf* group(const resbuf* rb, int code, int nth = 0) {
  for (; rb; rb = rb->rbnext)
    if (rb->restype == code && nth-- == 0) return rb;
  return nullptr;
}

inline int countGroups(const resbuf* rb, int code) {
  int n = 0;
  for (; rb; rb = rb->rbnext)
    if (rb->restype == code) ++n;
  return n;
}

inline std::string str(const resbuf* rb, int code, int nth = 0) {
  const resbuf* g = group(rb, code, nth);
  return g && g->resval.rstring ? g->resval.rstring : "";
}

inline double real(const resbuf* rb, int code, int nth = 0) {
  const resbuf* g = group(rb, code, nth);
  return g ? g->resval.rreal : -1e300;
}

inline int shortv(const resbuf* rb, int code, int nth = 0) {
  const resbuf* g = group(rb, code, nth);
  return g ? g->resval.rint : -32768;
}

// Owns a chain for the length of a test.
struct Chain {
  resbuf* rb = nullptr;
  Chain() = default;
  explicit Chain(resbuf* r) : rb(r) {}
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;
  ~Chain() { acutRelRb(rb); }
  void reset(resbuf* r) { acutRelRb(rb); rb = r; }
  operator const resbuf*() const { return rb; }
};

// A temporary folder removed at the end of the test.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    char tmpl[] = "/tmp/cadtestXXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

// A record's id by name in one of the database's tables.
template <class Table>
AcDbObjectId recordId(AcDbDatabase* db, const char* name) {
  Table* t = nullptr;
  AcDbObjectId id;
  if (db->getSymbolTable(t, AcDb::kForRead) != Acad::eOk) return id;
  t->getAt(name, id);
  t->close();
  return id;
}
inline AcDbObjectId blockId(AcDbDatabase* db, const char* name) { return recordId<AcDbBlockTable>(db, name); }
inline AcDbObjectId layerId(AcDbDatabase* db, const char* name) { return recordId<AcDbLayerTable>(db, name); }

inline std::string sourceDir() {
  const char* s = std::getenv("TORQVANE_SOURCE");
  return s ? s : "/work/main";
}

}  // namespace cadtest
