// The reach of a drawing, one rule for every road: a group's value, an entity's groups as a file
// holds them, and the refusal that names the first value beyond it.
#include "cad/reach.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "cad/entity.h"
#include "db/core.h"
#include "db/listio.h"

namespace cad {

bool withinReach(double value) { return std::fabs(value) <= kDrawingReach; }

bool withinReach(const AcGePoint3d& p) { return withinReach(p.x) && withinReach(p.y) && withinReach(p.z); }

bool groupWithinReach(int code, const DxfValue& v) {
  if (code >= 10 && code <= 18 && v.type == VT::Point) return withinReach(v.p);
  if (code >= 38 && code <= 43 && code != 42 && (v.type == VT::Real || v.type == VT::Int)) return withinReach(v.asReal());
  return true;
}

const DxfItem* beyondReach(const ItemList& groups) {
  for (const DxfItem& it : groups)
    if (!groupWithinReach(it.code, it.v)) return &it;
  return nullptr;
}

std::string beyondReachText(const DxfItem& item) {
  // unrounded: a value just beyond the reach must not read as the reach itself
  const auto exact = [](double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
  };
  const std::string value = item.v.type == VT::Point
                                ? "(" + exact(item.v.p.x) + ", " + exact(item.v.p.y) + ", " + exact(item.v.p.z) + ")"
                                : exact(item.v.asReal());
  return "group " + std::to_string(item.code) + " " + value + " lies beyond a drawing's reach (-1e10 to 1e10)";
}

std::string beyondReachOf(const AcDbEntity* entity) {
  if (!entity) return {};
  // its groups as a drawing file holds them, looked at as they are made (no list is built)
  struct Look {
    bool found = false;
    DxfItem first;
  } look;
  DxfStream s;
  s.mode = Mode::File;
  s.db = entity->database();
  s.emit = [](void* to, int code, const DxfValue& v) {
    auto* l = static_cast<Look*>(to);
    if (l->found || groupWithinReach(code, v)) return;
    l->found = true;
    l->first = DxfItem(code, v);
  };
  s.emitText = [](void*, int, std::string_view) {};
  s.emitTo = &look;
  AcDbDxfFiler filer(s);
  entity->dxfOutFields(&filer);
  return look.found ? "the " + dxfTypeOf(entity) + "'s " + beyondReachText(look.first) : std::string();
}

std::string farObjectText(const std::vector<AcDbObjectId>& ids) {
  for (AcDbObjectId id : ids) {
    const auto* e = AcDbEntity::cast(objectOf(id));
    if (!e || e->isErased()) continue;
    if (std::string far = beyondReachOf(e); !far.empty()) return far;
  }
  return "";
}

std::string takeRefusedAppend(AcDbDatabase* db) { return db ? std::exchange(dbi(db).refusedAppend, {}) : std::string(); }

}  // namespace cad
