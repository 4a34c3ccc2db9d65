// The id registry: every object id is a number handed out once per process; the registry maps it
// to its database, object and handle, so that ids and entity names from outside are checked
// (an unknown number gives the null id) and never dereferenced blindly.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "cad/dbobject.h"
#include "db/core.h"

namespace cad {

namespace {
constexpr int32_t kFirstId = 0x10000;

// A deque: stubs stay where they are as the registry grows, and growing copies nothing.
std::deque<Stub>& stubs() {
  static std::deque<Stub>* v = new std::deque<Stub>;
  return *v;
}
}  // namespace

AcDbObjectId newId(AcDbDatabase* db, AcDbHandle handle) {
  auto& v = stubs();
  Stub s;
  s.db = db;
  s.handle = handle;
  v.push_back(s);
  return AcDbObjectId::fromRaw(kFirstId + static_cast<int32_t>(v.size()) - 1);
}

Stub* stubOf(AcDbObjectId id) {
  if (id.isNull()) return nullptr;
  int64_t k = static_cast<int64_t>(id.asOldId()) - kFirstId;
  auto& v = stubs();
  if (k < 0 || k >= static_cast<int64_t>(v.size())) return nullptr;
  Stub* s = &v[static_cast<size_t>(k)];
  return s->db ? s : nullptr;
}

AcDbObject* objectOf(AcDbObjectId id) {
  Stub* s = stubOf(id);
  return s ? s->obj : nullptr;
}

void releaseStubs(AcDbDatabase*, const std::vector<AcDbObjectId>& ids) {
  for (auto id : ids) {
    int64_t k = static_cast<int64_t>(id.asOldId()) - kFirstId;
    auto& v = stubs();
    if (k >= 0 && k < static_cast<int64_t>(v.size())) v[static_cast<size_t>(k)] = Stub();
  }
}

void nameFromId(AcDbObjectId id, long name[2]) {
  Stub* s = stubOf(id);
  name[0] = s ? id.asOldId() : 0;
  name[1] = s ? s->db->serial() : 0;
}

AcDbObjectId idFromName(const long name[2]) {
  if (!name || name[0] == 0) return AcDbObjectId::kNull;
  if (name[0] < INT32_MIN || name[0] > INT32_MAX) return AcDbObjectId::kNull;
  AcDbObjectId id = AcDbObjectId::fromRaw(static_cast<int32_t>(name[0]));
  Stub* s = stubOf(id);
  if (!s || s->db->serial() != name[1]) return AcDbObjectId::kNull;
  return id;
}

}  // namespace cad

const AcDbObjectId AcDbObjectId::kNull;

bool AcDbObjectId::isValid() const { return cad::objectOf(*this) != nullptr; }

bool AcDbObjectId::isErased() const {
  AcDbObject* o = cad::objectOf(*this);
  return o && o->isErased();
}

AcDbDatabase* AcDbObjectId::database() const {
  cad::Stub* s = cad::stubOf(*this);
  return s ? s->db : nullptr;
}

AcDbHandle AcDbObjectId::handle() const {
  cad::Stub* s = cad::stubOf(*this);
  return s ? s->handle : AcDbHandle();
}

AcRxClass* AcDbObjectId::objectClass() const {
  AcDbObject* o = cad::objectOf(*this);
  return o ? o->isA() : nullptr;
}

AcDbObjectId& AcDbObjectId::setFromOldId(int32_t oldId) {
  AcDbObjectId id = fromRaw(oldId);
  *this = cad::stubOf(id) ? id : kNull;
  return *this;
}

AcDbHandle::AcDbHandle(const char* hex) {
  mValue = 0;
  if (!hex) return;
  char* end = nullptr;
  unsigned long long v = std::strtoull(hex, &end, 16);
  if (end && *end == '\0' && end != hex) mValue = v;
}

bool AcDbHandle::getIntoAsciiBuffer(char* buf, size_t size) const {
  if (!buf || size < 2) return false;
  int n = std::snprintf(buf, size, "%llX", static_cast<unsigned long long>(mValue));
  return n > 0 && static_cast<size_t>(n) < size;
}

std::string AcDbHandle::ascii() const {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(mValue));
  return buf;
}
