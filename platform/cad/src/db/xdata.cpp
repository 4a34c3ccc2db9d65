// Extended data: size by the host's counting rule, reading sections of chosen applications,
// validation (codes, lengths, brace balance, registered applications, the per-object limit) and
// replacing the sections of the applications named.
#include "cad/budgets.h"
#include "cad/tables.h"
#include "db/xdata.h"

namespace cad {

namespace {

// The size follows from the group code; only texts and binary data are measured by their content.
// Points count 24 bytes, three doubles, and a code in none of the ranges counts 0.
size_t valueBytes(const DxfItem& it) {
  int c = it.code;
  if ((c >= 1 && c <= 8) || c == 100 || c == 105 || (c >= 300 && c <= 309) || (c >= 320 && c <= 329) ||
      (c >= 999 && c <= 1003) || c == 1005 || c == RTSTR || c == RTLB || c == RTLE || c == RTDXF0)
    return it.v.type == VT::String ? it.v.s.size() : 0;
  if (c == 1004) return it.v.s.size();
  if ((c >= 10 && c <= 18) || c == 210 || (c >= 1010 && c <= 1013) || c == RTPOINT || c == RTORINT || c == RT3DPOINT)
    return 24;
  if ((c >= 40 && c <= 48) || (c >= 50 && c <= 58) || (c >= 330 && c <= 369) || (c >= 1040 && c <= 1042) ||
      c == RTREAL || c == RTANG || c == RTENAME)
    return 8;
  if (c == 62 || c == 66 || c == 67 || (c >= 70 && c <= 78) || c == 1070 || c == RTSHORT) return 2;
  if ((c >= 90 && c <= 99) || c == 1071 || c == RTLONG) return 4;
  if (c >= 280 && c <= 289) return 1;
  return 0;
}

struct Section {
  std::string app;
  ItemList items;  // without the 1001 item
};

// Each section runs from its 1001 item to the next one. Since every later round starts on a 1001,
// only the very first item can cause a false result. A 1001 followed directly by another gives a
// section without items, which applyXData takes as a removal.
bool splitSections(const ItemList& items, std::vector<Section>& out) {
  out.clear();
  for (size_t at = 0; at < items.size();) {
    if (items[at].code != 1001) return false;   // data before any application
    size_t end = at + 1;
    while (end < items.size() && items[end].code != 1001) ++end;
    const auto first = items.begin() + static_cast<long>(at);
    out.push_back({first->v.s, ItemList(first + 1, items.begin() + static_cast<long>(end))});
    at = end;
  }
  return true;
}

bool registered(AcDbDatabase* db, const std::string& app) {
  return !findRecord(db, kAppIdTbl, app).isNull();
}

}  // namespace

// Each item costs 2 bytes for its code besides its value: a 1001 with a name of four letters and a
// 1070 make 6 + 4 = 10.
size_t xdataSize(const ItemList& items) {
  size_t n = 0;
  for (const auto& it : items) n += 2 + valueBytes(it);
  return n;
}

ItemList xdataSections(const ObjectCore& core, const std::vector<std::string>& apps) {
  ItemList out;
  const PackedItems& items = core.peek().xdata;
  if (items.empty() || items.begin()->code != 1001) return out;   // data before any application
  // No names at all, or a "*" among them, selects every section.
  bool all = apps.empty();
  for (const auto& a : apps)
    if (a == "*") all = true;
  // Set anew at each 1001 and kept until the next, so the application item goes out together with
  // the data behind it.
  bool want = false;
  for (const DxfItem& it : items) {
    if (it.code == 1001) {
      want = all;
      for (const auto& a : apps)
        if (namesEqual(a, it.v.s)) want = true;
    }
    if (want) out.push_back(it);
  }
  return out;
}

// Sections without items pass, as applyXData needs them for removals. The total size is not judged
// here, because it depends on what the object already holds.
Acad::ErrorStatus validateXData(const ItemList& sections) {
  std::vector<Section> secs;
  if (!splitSections(sections, secs)) return Acad::eInvalidResBuf;
  for (const auto& s : secs) {
    if (s.app.empty()) return Acad::eInvalidResBuf;
    int depth = 0;
    for (const auto& it : s.items) {
      int c = it.code;
      bool ok = c == 1000 || c == 1002 || c == 1003 || c == 1004 || c == 1005 || (c >= 1010 && c <= 1013) ||
                (c >= 1040 && c <= 1042) || c == 1070 || c == 1071;
      if (!ok) return Acad::eInvalidResBuf;
      VT want = valueTypeOfCode(c);
      // An integer may stand under a real code; any other mismatch is refused.
      if (it.v.type != want && !(want == VT::Real && it.v.type == VT::Int)) return Acad::eInvalidResBuf;
      if (c == 1000 && it.v.s.size() > budget::kXDataStringBytes) return Acad::eInvalidResBuf;
      if (c == 1004 && it.v.s.size() > budget::kXDataBinaryBytes) return Acad::eInvalidResBuf;
      if (c == 1002) {
        if (it.v.s == "{") ++depth;
        else if (it.v.s == "}") {
          // A closing brace before its opening one is caught here, even where the totals would
          // balance.
          if (--depth < 0) return Acad::eInvalidResBuf;
        } else {
          return Acad::eInvalidResBuf;
        }
      }
    }
    // Counted for each section, so a brace cannot open in one application's data and close in
    // another's.
    if (depth != 0) return Acad::eInvalidResBuf;
  }
  return Acad::eOk;
}

// The sections named replace those of the same application, and the others on the object stay.
// Nothing is written until all checks have passed, so an error leaves the object as it was.
Acad::ErrorStatus applyXData(AcDbObject* obj, const ItemList& sections, bool checkApps) {
  Acad::ErrorStatus es = validateXData(sections);
  if (es != Acad::eOk) return es;
  std::vector<Section> changes, current;
  splitSections(sections, changes);
  splitSections(obj->core().peek().xdata.items(), current);
  // A removal needs no registered application, and an object outside a database has no table to
  // ask.
  if (checkApps && obj->database())
    for (const auto& s : changes)
      if (!s.items.empty() && !registered(obj->database(), s.app)) return Acad::eRegappIdNotFound;
  // Changes apply in turn, so of two sections for one application the later wins. A replaced
  // section keeps its place and a new one goes last.
  for (const auto& ch : changes) {
    bool found = false;
    for (size_t k = 0; k < current.size(); ++k)
      if (namesEqual(current[k].app, ch.app)) {
        found = true;
        if (ch.items.empty()) current.erase(current.begin() + static_cast<long>(k));
        else current[k] = ch;
        break;
      }
    if (!found && !ch.items.empty()) current.push_back(ch);
  }
  ItemList merged;
  size_t count = 0;
  for (const auto& s : current) count += 1 + s.items.size();
  merged.reserve(count);
  for (const auto& s : current) {
    merged.emplace_back(1001, DxfValue::ofString(s.app));
    merged.insert(merged.end(), s.items.begin(), s.items.end());
  }
  // The limit holds for everything the object would carry, not just for the sections given.
  if (xdataSize(merged) > budget::kXDataBytes) return Acad::eXdataSizeExceeded;
  // Must come after the last check that can refuse and before the first write, so that the state
  // journaled is the old one.
  journalBeforeChange(obj);
  // An object with no extras and nothing to store is left without them.
  if (!merged.empty() || obj->core().extrasIfAny()) obj->core().extras().xdata = std::move(merged);
  return Acad::eOk;
}

// Carries a transformation of the object over to its extended data. Points under 1010 and reals
// under 1040 stay as they are.
Acad::ErrorStatus xdataFollows(AcDbObject* obj, const AcGeMatrix3d& m) {
  ObjectExtras* x = obj->core().extrasIfAny();
  if (!x) return Acad::eOk;
  ItemList items = x->xdata.items();
  bool any = false;
  for (const DxfItem& it : items)
    if (it.code >= 1011 && it.code <= 1042 && it.code != 1040) any = true;
  // With nothing that follows the matrix, the object is neither journaled nor packed again.
  if (!any) return Acad::eOk;
  journalBeforeChange(obj);
  double scale = m.scale();
  for (DxfItem& it : items) {
    switch (it.code) {
      case 1011: it.v.p = m * it.v.p; break;
      case 1012: {
        // Taken as a vector, so the translation in m does not shift the displacement.
        AcGeVector3d d = m * it.v.p.asVector();
        it.v.p = AcGePoint3d(d.x, d.y, d.z);
        break;
      }
      case 1013: {
        AcGeVector3d d = m * it.v.p.asVector();
        // Only the direction counts, so scaling is taken out again; a vector of no length cannot
        // be normalized and stays zero.
        if (d.length() > 0) d = d.normal();
        it.v.p = AcGePoint3d(d.x, d.y, d.z);
        break;
      }
      case 1041:
      case 1042: it.v.d *= scale; break;
      default: break;
    }
  }
  // The packed form can only be read in place, so the whole changed list is packed anew.
  x->xdata = items;
  return Acad::eOk;
}

}  // namespace cad
