// Selection sets: the set table, acedSSGet in all its modes (the user's selection with picks,
// windows, polygons, fences, last, previous and all), DXF filters, the pick-first set and
// acedXformSS.
#include "cad/selection.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "cad/database.h"
#include "cad/dictionaries.h"
#include "cad/sysvars.h"
#include "cad/editorreactors.h"
#include "cad/entlist.h"
#include "cad/convert.h"
#include "cad/input.h"
#include "cad/terminal.h"
#include "getinput_internal.h"
#include "internal.h"
#include "selection_internal.h"

namespace cad {

namespace {

// setOf checks this mark before it looks a name up, so an entity's name passed by mistake is
// hardly taken for a set.
constexpr long kSetMark = 0x5353;  // second long of a set's name

struct Member {
  AcDbObjectId id;
  int method = 0;  // 1 pick, 2 window, 3 crossing, 0 otherwise
  // Kept in UCS coordinates, as the point was given; acedSSNameX turns it into WCS when it lists
  // the member.
  AcGePoint3d pick;
};

// A selection set: its members in the order they came, with an index by id so that adding,
// finding and removing one costs the same however large the set. A member removed leaves a hole
// (the first and the last go at once) that the next walk by position closes.
class MemberSet {
 public:
  MemberSet() = default;
  size_t size() const { return mItems.size() - mHoles; }
  bool empty() const { return size() == 0; }
  bool contains(AcDbObjectId id) const { return mIndex.count(id.asOldId()) != 0; }
  // The index holds places counted from before any removal at the front, so mFirst is taken off to
  // get the place in mItems. The pointer must not be kept across a call that closes holes, since
  // that moves the items.
  Member* find(AcDbObjectId id) {
    auto it = mIndex.find(id.asOldId());
    return it == mIndex.end() ? nullptr : &mItems[it->second - mFirst];
  }
  // False when the id is a member already.
  bool add(const Member& m) {
    // A null id is refused because a null id marks a hole. The emplace both tests for a duplicate
    // and records the place the item is about to get: with mFirst 2 and three items it stores 5,
    // which later reads back as place 3.
    if (m.id.isNull() || !mIndex.emplace(m.id.asOldId(), mFirst + mItems.size()).second) return false;
    mItems.push_back(m);
    return true;
  }
  // With A B C D at index 0 to 3, removing A pops it and sets mFirst to 1, so B's stored 1 now
  // means place 0. Removing C then leaves a hole at place 1. Removing B pops it, trimHoles takes
  // the hole with it, mFirst becomes 3, and D's stored 3 means place 0.
  bool remove(AcDbObjectId id) {
    auto it = mIndex.find(id.asOldId());
    if (it == mIndex.end()) return false;
    const size_t at = it->second - mFirst;
    mIndex.erase(it);
    if (at == 0) {
      mItems.pop_front();
      ++mFirst;
    } else if (at + 1 == mItems.size()) {
      mItems.pop_back();
    } else {
      // Erasing from the middle would shift the later items and make their stored places wrong, so
      // the item stays as a hole until members() rebuilds the index.
      mItems[at].id = AcDbObjectId::kNull;
      ++mHoles;
    }
    trimHoles();
    return true;
  }
  // The members in order (holes closed first).
  const std::deque<Member>& members() const {
    // The cast is there because closing holes changes the layout but not the contents: size(), the
    // order and the ids stay the same. In a range-for, begin() closes the holes and end() then
    // finds none, so both iterators belong to the same layout.
    if (mHoles) {
      auto& self = const_cast<MemberSet&>(*this);
      self.mItems.erase(std::remove_if(self.mItems.begin(), self.mItems.end(), [](const Member& m) { return m.id.isNull(); }),
                        self.mItems.end());
      self.mHoles = 0;
      self.reindex();
    }
    return mItems;
  }
  // The position counts members, not holes. A removal in the middle followed by an access by
  // position therefore costs a full walk and a new index.
  const Member& operator[](size_t k) const { return members()[k]; }
  std::deque<Member>::const_iterator begin() const { return members().begin(); }
  std::deque<Member>::const_iterator end() const { return members().end(); }

 private:
  // Needed after holes are closed, as the members behind them have moved forward and their stored
  // places no longer fit.
  void reindex() {
    mFirst = 0;
    mIndex.clear();
    mIndex.reserve(mItems.size());
    for (size_t k = 0; k < mItems.size(); ++k) mIndex.emplace(mItems[k].id.asOldId(), k);
  }
  // Holes that came to either end go with it.
  void trimHoles() {
    // A hole's id has already left mIndex, so only the counters need care: an item dropped at the
    // front moves mFirst on, one dropped at the back does not.
    while (mHoles && !mItems.empty() && mItems.front().id.isNull()) {
      mItems.pop_front();
      ++mFirst;
      --mHoles;
    }
    while (mHoles && !mItems.empty() && mItems.back().id.isNull()) {
      mItems.pop_back();
      --mHoles;
    }
  }
  std::deque<Member> mItems;
  std::unordered_map<int32_t, size_t> mIndex;  // id -> mFirst + place in mItems
  // How many items have left the front since the last reindex; raising it spares rewriting the
  // index.
  size_t mFirst = 0;
  // Items in mItems with a null id. It must match their real number, or size() is wrong and
  // members() may skip its clean-up.
  size_t mHoles = 0;
};

struct SelState {
  // Keyed by the first long of the set's name. Map nodes do not move, so a pointer from setOf
  // stays good while other sets are made or freed, until its own set is erased.
  std::map<long, MemberSet> sets;
  // Counts up and is not set back, even by resetSelections, so the name of a freed set does not
  // come to mean a newer one.
  long next = 1;
  // The members of the last acedSSGet that succeeded, in whatever mode; a failed or cancelled one
  // leaves them alone.
  std::vector<AcDbObjectId> previous;
  // Plain ids rather than a set's name, so the set given to acedSSSetFirst can be freed
  // afterwards.
  std::vector<AcDbObjectId> pickfirst;
};

// Made at first use and not deleted, so no destructor runs for it when the program ends.
SelState& sel() {
  static auto* s = new SelState;
  return *s;
}

// Null for a null name, a wrong mark or a set already freed. The callers test for this before they
// touch a member.
MemberSet* setOf(const ads_name ss) {
  if (!ss || ss[1] != kSetMark) return nullptr;
  auto it = sel().sets.find(ss[0]);
  return it == sel().sets.end() ? nullptr : &it->second;
}

// The set lives in the table until acedSSFree or resetSelections; the name handed out is just its
// key.
void makeSet(MemberSet members, ads_name ss) {
  long id = sel().next++;
  sel().sets[id] = std::move(members);
  ss[0] = id;
  ss[1] = kSetMark;
}

// --- filters -----------------------------------------------------------------------------------

struct FilterNode {
  enum Kind { Test, And, Or, Xor, Not } kind = Test;
  // Borrowed from the caller's filter list, so the tree of nodes must not outlive that list.
  const resbuf* test = nullptr;
  std::string op = "=";
  std::vector<FilterNode> children;
};

// Reads items into `out` until `closing`, or to the end of the list when `closing` is null. The
// cursor is passed by reference, so a nested call leaves it behind its group. For example \"<OR\",
// LINE, CIRCLE, \"OR>\" becomes one Or node with two Test children. False means that the groups do
// not match up.
bool parseSequence(const resbuf*& rb, const char* closing, std::vector<FilterNode>& out) {
  std::string pendingOp;
  while (rb && rb->restype != RTNONE) {
    if (rb->restype == -4 && rb->resval.rstring) {
      std::string t = upper(rb->resval.rstring);
      if (t.size() > 1 && t[0] == '<' && (t == "<AND" || t == "<OR" || t == "<XOR" || t == "<NOT")) {
        FilterNode n;
        n.kind = t == "<AND" ? FilterNode::And : t == "<OR" ? FilterNode::Or : t == "<XOR" ? FilterNode::Xor : FilterNode::Not;
        // The closing operator is made from the opening one: \"<AND\" gives \"AND\" and then
        // \"AND>\".
        std::string close = t.substr(1) + ">";
        rb = rb->rbnext;
        if (!parseSequence(rb, close.c_str(), n.children)) return false;
        out.push_back(std::move(n));
        continue;
      }
      if (closing && t == closing) {
        // The closing item is consumed here, so the outer call goes on with the item after the
        // group.
        rb = rb->rbnext;
        return true;
      }
      if (t.size() > 1 && t.back() == '>') return false;  // a closing operator of another group
      // A relational operator holds just for the next test, which clears it; a test without one
      // keeps \"=\".
      pendingOp = rb->resval.rstring;
      rb = rb->rbnext;
      continue;
    }
    FilterNode n;
    n.test = rb;
    if (!pendingOp.empty()) n.op = pendingOp;
    pendingOp.clear();
    out.push_back(n);
    // The node points at the -3 item, and evalNode reads the names from the items behind it. They
    // are skipped here so that they do not become tests of their own.
    if (rb->restype == -3) {  // application names follow as 1001 items
      rb = rb->rbnext;
      while (rb && rb->restype == 1001) rb = rb->rbnext;
      continue;
    }
    rb = rb->rbnext;
  }
  // Running out of items is right at the outermost level, but inside a group it means the closing
  // operator is absent.
  return closing == nullptr;
}

// Both sides count as equal within a tolerance that grows with the filter's value: 1e-10 up to 1,
// and 1e-7 for 1000. So \"<\" leaves out a value within that distance and \"<=\" takes it. An
// operator not listed here matches nothing.
bool compareNumber(double v, double f, const std::string& op) {
  const double eps = 1e-10 * std::max(1.0, std::fabs(f));
  if (op == "*") return true;
  if (op == "=" || op.empty()) return std::fabs(v - f) <= eps;
  if (op == "!=" || op == "/=" || op == "<>") return std::fabs(v - f) > eps;
  if (op == "<") return v < f - eps;
  if (op == "<=") return v <= f + eps;
  if (op == ">") return v > f + eps;
  if (op == ">=") return v >= f - eps;
  // The bit tests work on whole numbers, fractions cut off. For a value of 4 and a filter of 5,
  // \"&\" is true as they share a bit, while \"&=\" is false as not all bits of 5 are set.
  long lv = static_cast<long>(v), lf = static_cast<long>(f);
  if (op == "&") return (lv & lf) != 0;
  if (op == "&=") return (lv & lf) == lf;
  return false;
}

// \">=,<=,*\" gives three parts. An empty text gives one empty part, which compareNumber treats as
// \"=\".
std::vector<std::string> splitOps(const std::string& op) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t c = op.find(',', start);
    parts.push_back(trim(op.substr(start, c == std::string::npos ? std::string::npos : c - start)));
    if (c == std::string::npos) break;
    start = c + 1;
  }
  return parts;
}

// Groups that an entity list leaves out when they have their default value.
resbuf* defaultGroup(int code) {
  // Returns a new resbuf that the caller releases, or null for a group without a default here.
  resbuf* rb = nullptr;
  switch (code) {
    case 62: rb = acutNewRb(62); rb->resval.rint = 256; break;
    case 6: rb = acutNewRb(6); acutNewString("BYLAYER", rb->resval.rstring); break;
    case 67: rb = acutNewRb(67); rb->resval.rint = 0; break;
    case 60: rb = acutNewRb(60); rb->resval.rint = 0; break;
    case 39: rb = acutNewRb(39); rb->resval.rreal = 0; break;
    case 48: rb = acutNewRb(48); rb->resval.rreal = 1; break;
    case 210:
      rb = acutNewRb(210);
      rb->resval.rpoint[0] = 0;
      rb->resval.rpoint[1] = 0;
      rb->resval.rpoint[2] = 1;
      break;
    default: break;
  }
  return rb;
}

// The filter's group code decides which field of the union is read, so `g` must have the same
// code; evalNode sees to that before it calls.
bool testGroup(const resbuf* g, const resbuf* f, const std::string& op) {
  int code = f->restype == RTDXF0 ? 0 : f->restype;
  switch (groupValueKind(code)) {
    case RbKind::String: {
      // A string that is absent on either side fails the test, even with a \"not equal\" operator.
      if (!g->resval.rstring || !f->resval.rstring) return false;
      // The filter's text is a wildcard pattern. Operators other than the \"not equal\" ones and
      // \"*\" act like \"=\" on strings.
      bool m = wcMatch(g->resval.rstring, f->resval.rstring, true);
      return (op == "!=" || op == "/=" || op == "<>") ? !m : (op == "*" ? true : m);
    }
    case RbKind::Short: return compareNumber(g->resval.rint, f->resval.rint, op);
    case RbKind::Long: return compareNumber(static_cast<double>(g->resval.rlong), static_cast<double>(f->resval.rlong), op);
    case RbKind::Real: return compareNumber(g->resval.rreal, f->resval.rreal, op);
    case RbKind::Point: {
      std::vector<std::string> ops = splitOps(op);
      if (ops.size() == 1) {
        // One operator: "=" compares the points, others compare the distance from the origin.
        if (ops[0] == "=" || ops[0] == "!=" || ops[0] == "/=" || ops[0] == "<>") {
          // The points are equal when the distance between them is within a tolerance scaled by
          // how far the filter's point lies from the origin.
          AcGePoint3d a(g->resval.rpoint), b(f->resval.rpoint);
          bool eq = a.distanceTo(b) <= 1e-10 * std::max(1.0, AcGePoint3d::kOrigin.distanceTo(b));
          return ops[0] == "=" ? eq : !eq;
        }
        if (ops[0] == "*") return true;
        // A single relational operator is applied to each coordinate in turn: \">=\" with the
        // filter point (1,2,0) takes (1,5,0) but not (5,1,0).
        ops = {ops[0], ops[0], ops[0]};
      }
      while (ops.size() < 3) ops.push_back("*");
      // Each of the three coordinates must pass. Operators not given were filled up with \"*\", so
      // \">=,>=\" leaves Z free.
      for (int k = 0; k < 3; ++k)
        if (!compareNumber(g->resval.rpoint[k], f->resval.rpoint[k], ops[k])) return false;
      return true;
    }
    case RbKind::Name: return g->resval.rlname[0] == f->resval.rlname[0] && g->resval.rlname[1] == f->resval.rlname[1];
    default: return false;
  }
}

// Declared ahead because evalAll and evalNode call each other for nested groups.
bool evalNode(const FilterNode& n, const resbuf* list, AcDbObjectId id);

// An empty list of nodes is true, so an empty filter accepts the entity.
bool evalAll(const std::vector<FilterNode>& nodes, const resbuf* list, AcDbObjectId id) {
  for (const FilterNode& c : nodes)
    if (!evalNode(c, list, id)) return false;
  return true;
}

bool evalNode(const FilterNode& n, const resbuf* list, AcDbObjectId id) {
  switch (n.kind) {
    case FilterNode::And: return evalAll(n.children, list, id);
    case FilterNode::Or:
      for (const FilterNode& c : n.children)
        if (evalNode(c, list, id)) return true;
      return false;
    case FilterNode::Xor: {
      int hits = 0;
      for (const FilterNode& c : n.children) hits += evalNode(c, list, id) ? 1 : 0;
      // Exactly one operand may hold: with three true operands this is false, unlike a chained
      // exclusive or.
      return hits == 1;
    }
    // Several operands inside a Not are joined by \"and\" first, so it is true as soon as one of
    // them fails.
    case FilterNode::Not: return !evalAll(n.children, list, id);
    case FilterNode::Test: break;
  }
  const resbuf* f = n.test;
  // Extended data is read from the opened object, not from `list`. Each application name in the
  // filter must match at least one name on the object, and wildcards count.
  if (f->restype == -3) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return false;
    bool ok = true;
    for (const resbuf* app = f->rbnext; app && app->restype == 1001; app = app->rbnext) {
      bool any = false;
      resbuf* xd = obj->xData(nullptr);
      for (resbuf* x = xd; x; x = x->rbnext)
        if (x->restype == 1001 && x->resval.rstring && wcMatch(x->resval.rstring, app->resval.rstring ? app->resval.rstring : "", true))
          any = true;
      acutRelRb(xd);
      if (!any) ok = false;
    }
    obj->close();
    return ok;
  }
  // Group 0 can come as RTDXF0 or as plain 0, in the filter and in the entity's list, so both are
  // brought to 0 before they are compared.
  int code = f->restype == RTDXF0 ? 0 : f->restype;
  bool seen = false;
  for (const resbuf* g = list; g; g = g->rbnext) {
    int gc = g->restype == RTDXF0 ? 0 : g->restype;
    if (gc != code) continue;
    seen = true;
    // One matching group is enough when the code occurs several times, as with the vertices of a
    // polyline.
    if (testGroup(g, f, n.op)) return true;
  }
  // The default stands in only when the code does not occur in the list at all; a group that is
  // present and failed is not given a second chance.
  if (!seen) {
    resbuf* d = defaultGroup(code);
    bool m = d && testGroup(d, f, n.op);
    acutRelRb(d);
    return m;
  }
  return false;
}

void addMembers(MemberSet& set, const std::vector<AcDbObjectId>& ids, int method, const resbuf* filter,
                bool removing, int& changed) {
  for (AcDbObjectId id : ids) {
    // The filter also applies when removing, so objects it does not match stay in the set.
    if (!filterMatches(id, filter)) continue;
    // Counts real changes: an object already in the set, or one to remove that is not there,
    // leaves `changed` as it was.
    if (removing ? set.remove(id) : set.add(Member{id, method, AcGePoint3d()})) ++changed;
  }
}

// With PICKSTYLE 1 a picked member of a selectable group brings the whole group along (its
// members in the current space).
std::vector<AcDbObjectId> withGroups(const std::vector<AcDbObjectId>& ids) {
  AcDbDatabase* db = currentDatabase();
  // Only the lowest bit is looked at, so 1 and 3 turn groups on while 0 and 2 return the ids
  // untouched.
  if (!db || ids.empty() || !(getSysVarInt("PICKSTYLE", 1) & 1)) return ids;
  AcDbDictionary* dict = nullptr;
  if (db->getGroupDictionary(dict, AcDb::kForRead) != Acad::eOk) return ids;
  std::vector<AcDbObjectId> groupIds;
  // The ids are copied out so that the dictionary can be closed before the groups are opened.
  for (const auto& [key, id] : dict->entries()) groupIds.push_back(id);
  dict->close();
  // The given ids stay in front in their order; interactive relies on this when it stores the pick
  // point with the first one.
  std::vector<AcDbObjectId> out = ids;
  std::set<AcDbObjectId> space;  // made when a group is hit
  std::set<AcDbObjectId> taken(ids.begin(), ids.end());
  for (AcDbObjectId gid : groupIds) {
    AcDbGroup* g = nullptr;
    if (acdbOpenObject(g, gid, AcDb::kForRead) != Acad::eOk) continue;
    // Tested against the given ids, not the grown list, so an object brought in by one group does
    // not pull in its other groups.
    bool hit = g->isSelectable() && std::any_of(ids.begin(), ids.end(), [&](AcDbObjectId id) { return g->has(id); });
    AcDbObjectIdArray members;
    if (hit) g->allEntityIds(members);
    g->close();
    if (members.isEmpty()) continue;
    if (space.empty())
      for (AcDbObjectId id : spaceEntities(false)) space.insert(id);
    // An object in two hit groups is added once, as `taken` remembers what is in the list already.
    for (AcDbObjectId m : members)
      if (space.count(m) && taken.insert(m).second) out.push_back(m);
  }
  return out;
}

// What a window or a polygon takes; the cancel point stops it (then nothing).
std::vector<AcDbObjectId> inArea(const ScreenArea& area, bool whole) {
  bool cut = false;
  std::vector<AcDbObjectId> out = entitiesInArea(area, whole, cut);
  if (cut)
    printText("\nA block reference draws more than " + std::to_string(budget::kBlockLeaves) +
              " objects at the edge of the selection: only the first of them were looked at.");
  return out;
}

std::vector<AcDbObjectId> inWindow(const AcGePoint3d& ucs1, const AcGePoint3d& ucs2, bool crossing) {
  // The corners are compared on the screen and sorted there, so they may come in either order and
  // under any UCS.
  AcGePoint2d a = toScreen(ucsToWcs(ucs1)), b = toScreen(ucsToWcs(ucs2));
  ScreenArea area;
  area.lo = AcGePoint2d(std::min(a.x, b.x), std::min(a.y, b.y));
  area.hi = AcGePoint2d(std::max(a.x, b.x), std::max(a.y, b.y));
  return inArea(area, !crossing);
}

std::vector<AcDbObjectId> inPolygon(const std::vector<AcGePoint3d>& ucsPoints, char mode) {
  ScreenArea area;
  area.kind = mode == 'F' ? ScreenArea::Fence : ScreenArea::Polygon;
  for (const AcGePoint3d& p : ucsPoints) area.points.push_back(toScreen(ucsToWcs(p)));
  // A fence needs two points and a polygon three; with fewer nothing is selected and no error is
  // raised.
  if (area.points.size() < (mode == 'F' ? 2u : 3u)) return {};
  // Only the window polygon asks for objects that lie wholly inside; the crossing polygon and the
  // fence do not.
  return inArea(area, mode == 'W');
}

std::vector<AcGePoint3d> pointsOf(const void* chain) {
  std::vector<AcGePoint3d> pts;
  // Items that are not points are passed over, and a 2D point gets Z 0.
  for (auto* rb = static_cast<const resbuf*>(chain); rb; rb = rb->rbnext)
    if (rb->restype == RTPOINT || rb->restype == RT3DPOINT)
      pts.push_back(AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]));
  return pts;
}

AcDbObjectId lastEntity() {
  std::vector<AcDbObjectId> ids = spaceEntities(false);
  return ids.empty() ? AcDbObjectId() : ids.back();
}

// A point from the user for a selection mode. RTNORM, RTNONE, RTCAN.
int askPoint(const char* prompt, const double* base, AcGePoint3d& p, bool corner) {
  InputValue v;
  v.snaps = false;
  int rc = readInput(corner ? Want::Corner : Want::Point, base, prompt, v);
  // `p` is left as it was unless a point came, so callers must look at the return code first.
  if (rc == RTNORM) p = v.point;
  return rc;
}

// Fills `pts` until an empty answer, which gives RTNORM with at least one point. Whether there are
// enough points for the area is left to inPolygon.
int askPolygon(const char* first, std::vector<AcGePoint3d>& pts) {
  AcGePoint3d p;
  int rc = askPoint(first, nullptr, p, false);
  if (rc != RTNORM) return rc;
  pts.push_back(p);
  for (;;) {
    // Set again in each round, because the keywords of an initget hold for one input only.
    setInitGet(0, "Undo");
    double base[3] = {pts.back().x, pts.back().y, pts.back().z};
    InputValue v;
    v.snaps = false;
    rc = readInput(Want::Point, base, "\nSpecify endpoint of line or [Undo]: ", v);
    if (rc == RTNONE) return RTNORM;
    if (rc == RTKWORD) {
      // The first point cannot be undone, which also keeps pts.back() valid for the next base
      // point.
      if (pts.size() > 1) pts.pop_back();
      continue;
    }
    if (rc != RTNORM) return rc;
    pts.push_back(v.point);
  }
}

// The first find reads \"3 found\"; a later one of 2 reads \"2 found, 5 total\". A removal always
// gives the total.
void report(int found, size_t total, bool removing) {
  std::string t = "\n" + std::to_string(found) + (removing ? " removed" : " found");
  if (static_cast<size_t>(found) != total || removing) t += ", " + std::to_string(total) + " total";
  printStatus(t);
}

// The user's selection. RTNORM with members, RTCAN, RTERROR when nothing was selected.
int interactive(const resbuf* filter, bool single, MemberSet& set) {
  // Remove mode lasts over the following prompts until Add is given.
  bool removing = false;
  for (;;) {
    const char* prompt = removing ? "\nRemove objects: " : "\nSelect objects: ";
    // AutoLISP answers (an entity name, a selection set) and transparent commands as at every prompt.
    Answer a = askAnswer(prompt, ReadMode::Command, true);
    if (a.kind == Answer::End || a.kind == Answer::Cancel) {
      noteCancel();
      return RTCAN;
    }
    // An empty answer ends the selection; whether that is a success depends on the set built so
    // far.
    if (a.kind == Answer::Text && a.text.empty()) break;
    int changed = 0;
    std::vector<AcDbObjectId> picked;
    int method = 0;
    if (a.kind == Answer::Entity) {
      AcDbObjectId id;
      if (acdbGetObjectId(id, a.name) == Acad::eOk) picked.push_back(id);
    } else if (a.kind == Answer::Picks) {
      if (auto* s = setOf(a.name))
        for (const Member& m : *s) picked.push_back(m.id);
    } else {
      AcGePoint3d p;
      bool isPoint = a.kind == Answer::Point || (a.kind == Answer::Text && parsePointText(a.text, p));
      if (a.kind == Answer::Point) p = a.point;
      std::string word = a.kind == Answer::Text ? upper(a.text) : std::string();
      // A leading underscore is dropped, so \"_W\" is read as \"W\".
      if (!word.empty() && word[0] == '_') word = word.substr(1);
      if (isPoint) {
        Hit hit;
        // The point is tried as a pick first; a miss makes it the first corner of a window.
        if (pickNearest(ucsToWcs(p), hit)) {
          picked.push_back(hit.top);
          method = 1;
        } else if (loopCancelled()) {
          noteCancel();
          return RTCAN;
        } else {
          // A window from this corner: to the right a window, to the left a crossing.
          AcGePoint3d q;
          double base[3] = {p.x, p.y, p.z};
          int rc = askPoint("\nSpecify opposite corner: ", base, q, true);
          if (rc == RTCAN) return rc;
          if (rc != RTNORM) continue;
          // Left and right are judged on the screen: from x 100 to x 40 is a crossing, while an
          // equal x is a plain window.
          bool crossing = toScreen(ucsToWcs(q)).x < toScreen(ucsToWcs(p)).x;
          picked = inWindow(p, q, crossing);
          method = crossing ? 3 : 2;
        }
      } else if (!word.empty() && word[0] == '#') {
        AcDbObjectId id;
        AcDbDatabase* db = currentDatabase();
        // The handle lies between \"#\" and an optional \"@\": for \"#2F@10,20\" the \"@\" is at
        // place 3, so two characters are taken, \"2F\".
        std::string h = a.text.substr(1, a.text.find('@') == std::string::npos ? std::string::npos : a.text.find('@') - 1);
        if (db && db->getAcDbObjectId(id, false, AcDbHandle(h.c_str())) == Acad::eOk && !id.isNull() && !id.isErased())
          picked.push_back(id);
        method = 1;
      } else if (word == "W" || word == "C" || word == "WINDOW" || word == "CROSSING" || word == "BOX") {
        AcGePoint3d p1, p2;
        int rc = askPoint("\nSpecify first corner: ", nullptr, p1, false);
        if (rc == RTCAN) return rc;
        if (rc != RTNORM) continue;
        double base[3] = {p1.x, p1.y, p1.z};
        rc = askPoint("\nSpecify opposite corner: ", base, p2, true);
        if (rc == RTCAN) return rc;
        if (rc != RTNORM) continue;
        // Crossing words start with C; for BOX the direction on the screen decides, as it does
        // after a missed pick.
        bool crossing = word[0] == 'C' || (word == "BOX" && toScreen(ucsToWcs(p2)).x < toScreen(ucsToWcs(p1)).x);
        picked = inWindow(p1, p2, crossing);
        method = crossing ? 3 : 2;
      } else if (word == "WP" || word == "CP" || word == "F" || word == "WPOLYGON" || word == "CPOLYGON" || word == "FENCE") {
        std::vector<AcGePoint3d> pts;
        char m = word[0] == 'W' ? 'W' : word[0] == 'C' ? 'C' : 'F';
        int rc = askPolygon(m == 'F' ? "\nSpecify first fence point: " : "\nFirst polygon point: ", pts);
        if (rc == RTCAN) return rc;
        // An empty answer at the first point gets here with no points; inPolygon then returns
        // nothing and \"0 found\" is reported.
        picked = inPolygon(pts, m);
        method = m == 'W' ? 2 : 3;
      } else if (word == "L" || word == "LAST") {
        AcDbObjectId id = lastEntity();
        if (!id.isNull()) picked.push_back(id);
      } else if (word == "P" || word == "PREVIOUS") {
        picked = sel().previous;
      } else if (word == "ALL") {
        picked = spaceEntities(true);
      } else if (word == "R" || word == "REMOVE") {
        removing = true;
        continue;
      } else if (word == "A" || word == "ADD") {
        removing = false;
        continue;
      } else {
        printText("\n*Invalid selection*\nExpects a point or Window/Last/Crossing/BOX/ALL/Fence/WPolygon/CPolygon/Add/Remove/Previous");
        continue;
      }
    }
    if (loopCancelled()) {  // a window or polygon stopped at the cancel point
      noteCancel();
      return RTCAN;
    }
    // Groups are completed for each way of selecting, not just for picks, and in Remove mode the
    // whole group goes too.
    addMembers(set, withGroups(picked), method, filter, removing, changed);
    if (method == 1 && !removing && changed && !picked.empty()) {
      AcGePoint3d p;
      bool known = a.kind == Answer::Point ? (p = a.point, true) : (a.kind == Answer::Text && parsePointText(a.text, p));
      // Null when the filter turned the picked object down, though another member of its group may
      // have been added.
      Member* m = set.find(picked.front());
      if (known && m) m->pick = p;
    }
    report(changed, set.size(), removing);
    // A single selection ends at the first answer that leaves something in the set; a miss asks
    // again.
    if (single && !set.empty()) break;
  }
  return set.empty() ? RTERROR : RTNORM;
}

}  // namespace

bool filterMatches(AcDbObjectId id, const resbuf* filter) {
  if (!filter) return true;
  std::vector<FilterNode> nodes;
  const resbuf* rb = filter;
  // A filter whose groups do not match up accepts no object, so the selection comes out empty.
  if (!parseSequence(rb, nullptr, nodes)) return false;
  ads_name ename;
  if (acdbGetAdsName(ename, id) != Acad::eOk) return false;
  // The list belongs to this call and is released below, after the tests that read it.
  resbuf* list = acdbEntGet(ename);
  if (!list) return false;
  bool ok = evalAll(nodes, list, id);
  acutRelRb(list);
  return ok;
}

bool selectionIds(const ads_name ss, AcDbObjectIdArray& ids) {
  MemberSet* s = setOf(ss);
  if (!s) return false;
  // Appends to what `ids` already holds, in the set's order.
  for (const Member& m : *s) ids.append(m.id);
  return true;
}

// Null ids and duplicates are dropped by add, so the set can be smaller than the array. The caller
// frees it with acedSSFree.
int newSelection(const AcDbObjectIdArray& ids, ads_name ss) {
  MemberSet members;
  for (AcDbObjectId id : ids) members.add(Member{id, 0, AcGePoint3d()});
  makeSet(std::move(members), ss);
  return RTNORM;
}

int openSelectionCount() { return static_cast<int>(sel().sets.size()); }

void resetSelections() {
  // Names still held by callers stop working here: setOf no longer finds them. `next` runs on, so
  // they do not reach later sets either.
  sel().sets.clear();
  sel().previous.clear();
  sel().pickfirst.clear();
}

}  // namespace cad

int acedSSGet(const char* str, const void* pt1, const void* pt2, const struct resbuf* filter, ads_name ss) {
  using namespace cad;
  // A null string counts as an empty mode, which means a pick at pt1 when that is given and
  // otherwise asks the user.
  std::string mode = str ? upper(trim(str)) : std::string();
  while (!mode.empty() && (mode[0] == '_' || mode[0] == '.')) mode.erase(0, 1);
  MemberSet set;
  int changed = 0;
  int rc = RTNORM;
  if (mode.empty() && pt1) {
    AcGePoint3d p(static_cast<const double*>(pt1));
    Hit hit;
    if (pickNearest(ucsToWcs(p), hit)) addMembers(set, withGroups({hit.top}), 1, filter, false, changed);
  } else if (mode.empty() || mode == ":S" || mode == ":S:E" || mode == ":E:S") {
    rc = interactive(filter, mode.find(":S") != std::string::npos, set);
  } else if (mode == "X") {
    addMembers(set, allEntities(), 0, filter, false, changed);
  } else if ((mode == "W" || mode == "C") && pt1 && pt2) {
    // For W and C the two arguments are arrays of coordinates, while for the polygon and fence
    // modes pt1 is a chain of resbufs.
    AcGePoint3d a(static_cast<const double*>(pt1)), b(static_cast<const double*>(pt2));
    addMembers(set, inWindow(a, b, mode == "C"), mode == "C" ? 3 : 2, filter, false, changed);
  } else if ((mode == "WP" || mode == "CP" || mode == "F") && pt1) {
    char m = mode[0] == 'W' ? 'W' : mode[0] == 'C' ? 'C' : 'F';
    addMembers(set, inPolygon(pointsOf(pt1), m), m == 'W' ? 2 : 3, filter, false, changed);
  } else if (mode == "L") {
    AcDbObjectId id = lastEntity();
    if (!id.isNull()) addMembers(set, {id}, 0, filter, false, changed);
  } else if (mode == "P") {
    // Reads the previous selection before it is replaced below, so a filter here narrows it for
    // the next \"P\" as well.
    addMembers(set, sel().previous, 0, filter, false, changed);
  } else if (mode == "I") {
    addMembers(set, sel().pickfirst, 0, filter, false, changed);
  } else if (mode == "A" || mode == "ALL") {
    addMembers(set, spaceEntities(true), 0, filter, false, changed);
  } else {
    return RTERROR;
  }
  if (rc != RTNORM) return rc;
  // Must come before the empty test: a stopped search can leave the set empty, and that would be
  // reported as RTERROR instead of a cancel.
  if (loopCancelled()) return RTCAN;  // a pick or an area stopped at the cancel point
  if (set.empty()) return RTERROR;
  // Done only after success, and before the set is moved into the table, since its members cannot
  // be read from `set` after that.
  sel().previous.clear();
  for (const Member& m : set) sel().previous.push_back(m.id);
  makeSet(std::move(set), ss);
  return RTNORM;
}

int acedSSFree(const ads_name sname) {
  if (!cad::setOf(sname)) return RTERROR;
  // The caller's name is not changed; using or freeing it again gives RTERROR.
  cad::sel().sets.erase(sname[0]);
  return RTNORM;
}

int acedSSLength(const ads_name sname, long* len) {
  auto* s = cad::setOf(sname);
  if (!s || !len) return RTERROR;
  *len = static_cast<long>(s->size());
  return RTNORM;
}

int acedSSLength(const ads_name sname, int* len) {
  long l = 0;
  int rc = acedSSLength(sname, &l);
  if (rc == RTNORM && len) *len = static_cast<int>(l);
  return rc;
}

int acedSSName(const ads_name ss, long i, ads_name entres) {
  if (cad::cancelPoint()) return RTCAN;  // every loop over a selection set stops here
  auto* s = cad::setOf(ss);
  if (!s || i < 0 || i >= static_cast<long>(s->size()) || !entres) return RTERROR;
  // Positions close up after acedSSDel: once member 0 is deleted, the former member 1 answers to
  // 0. A loop that deletes as it goes forward must not advance then. The cast gives back the array
  // type that the parameter lost when passed.
  return acdbGetAdsName(*reinterpret_cast<ads_name*>(entres), (*s)[i].id) == Acad::eOk ? RTNORM : RTERROR;
}

int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result) {
  AcDbObjectId id;
  if (ename && acdbGetObjectId(id, ename) != Acad::eOk) return RTERROR;
  // Without a set a new one is made, empty when there is no entity either. With a set, the entity
  // is added in place and `result` gets the same name, not a copy.
  if (!sname) {
    cad::MemberSet members;
    if (ename) members.add(cad::Member{id, 0, AcGePoint3d()});
    cad::makeSet(std::move(members), result);
    return RTNORM;
  }
  auto* s = cad::setOf(sname);
  if (!s) return RTERROR;
  // The return value is ignored on purpose of the contract: adding a member twice still gives
  // RTNORM.
  if (ename) s->add(cad::Member{id, 0, AcGePoint3d()});
  if (result && result != sname) {
    result[0] = sname[0];
    result[1] = sname[1];
  }
  return RTNORM;
}

int acedSSDel(const ads_name ename, const ads_name ss) {
  auto* s = cad::setOf(ss);
  AcDbObjectId id;
  if (!s || !ename || acdbGetObjectId(id, ename) != Acad::eOk) return RTERROR;
  // RTERROR also when the entity exists but is not in the set.
  return s->remove(id) ? RTNORM : RTERROR;
}

int acedSSMemb(const ads_name ename, const ads_name ss) {
  auto* s = cad::setOf(ss);
  AcDbObjectId id;
  if (!s || !ename || acdbGetObjectId(id, ename) != Acad::eOk) return RTERROR;
  return s->contains(id) ? RTNORM : RTERROR;
}

int acedSSNameX(struct resbuf** rbpp, const ads_name ss, long i) {
  if (!rbpp) return RTERROR;
  *rbpp = nullptr;
  if (cad::cancelPoint()) return RTCAN;
  auto* s = cad::setOf(ss);
  if (!s) return RTERROR;
  // A negative index means the whole set; 3 gives the range from 3 up to 4. On an empty set even
  // the negative index fails the next test.
  long from = i < 0 ? 0 : i, to = i < 0 ? static_cast<long>(s->size()) : i + 1;
  if (from >= static_cast<long>(s->size())) return RTERROR;
  // The chain is built here and handed to the caller, who releases it.
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  auto add = [&](resbuf* rb) {
    if (!head) head = rb;
    else tail->rbnext = rb;
    tail = rb;
  };
  for (long k = from; k < to; ++k) {
    const cad::Member& m = (*s)[k];
    // Each member becomes a list of its own: method, entity name and 0, and for a pick one more
    // inner list with 0 and the point. A window member gives (2 name 0), a pick (1 name 0 (0
    // point)).
    add(acutNewRb(RTLB));
    resbuf* method = acutNewRb(RTSHORT);
    method->resval.rint = static_cast<short>(m.method);
    add(method);
    resbuf* name = acutNewRb(RTENAME);
    acdbGetAdsName(name->resval.rlname, m.id);
    add(name);
    resbuf* marker = acutNewRb(RTSHORT);
    marker->resval.rint = 0;
    add(marker);
    if (m.method == 1) {
      add(acutNewRb(RTLB));
      resbuf* kind = acutNewRb(RTSHORT);
      kind->resval.rint = 0;
      add(kind);
      resbuf* pt = acutNewRb(RT3DPOINT);
      AcGePoint3d w = cad::ucsToWcs(m.pick);
      pt->resval.rpoint[0] = w.x;
      pt->resval.rpoint[1] = w.y;
      pt->resval.rpoint[2] = w.z;
      add(pt);
      add(acutNewRb(RTLE));
    }
    add(acutNewRb(RTLE));
  }
  *rbpp = head;
  return RTNORM;
}

int acedSSSetFirst(const ads_name pset, const ads_name) {
  cad::sel().pickfirst.clear();
  if (pset) {
    auto* s = cad::setOf(pset);
    if (!s) return RTERROR;
    for (const cad::Member& m : *s) cad::sel().pickfirst.push_back(m.id);
  }
  // Called after the new ids are in place, so a reactor that asks for the pick-first set sees the
  // new one.
  cad::forEachEditorReactor([](AcEditorReactor* r) { r->pickfirstModified(); });
  return RTNORM;
}

void cad::dropPickFirstOfOtherDrawings() {
  std::vector<AcDbObjectId>& first = cad::sel().pickfirst;
  AcDbDatabase* db = cad::currentDatabase();
  size_t before = first.size();
  // With no current drawing all ids go. Reactors are told only when something was really dropped.
  first.erase(std::remove_if(first.begin(), first.end(), [&](AcDbObjectId id) { return !db || id.database() != db; }),
              first.end());
  if (first.size() != before) cad::forEachEditorReactor([](AcEditorReactor* r) { r->pickfirstModified(); });
}

int acedSSGetFirst(struct resbuf** gset, struct resbuf** pset) {
  // Either pointer may be null. Both results describe the same pick-first ids, but each gets a
  // selection set of its own.
  for (resbuf** out : {gset, pset}) {
    if (!out) continue;
    if (cad::sel().pickfirst.empty()) {
      *out = acutNewRb(RTNIL);
      continue;
    }
    AcDbObjectIdArray ids;
    for (AcDbObjectId id : cad::sel().pickfirst) ids.append(id);
    resbuf* rb = acutNewRb(RTPICKS);
    // The caller has two things to free: this set with acedSSFree, and then the resbuf, whose
    // release alone would leave the set in the table.
    cad::newSelection(ids, rb->resval.rlname);
    *out = rb;
  }
  return RTNORM;
}

int acedXformSS(const ads_name ssname, ads_matrix genmat) {
  auto* s = cad::setOf(ssname);
  if (!s || !genmat) return RTERROR;
  AcGeMatrix3d m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.entry[r][c] = genmat[r][c];
  // A transformation that is not finite, flattens (a zero normal) or goes beyond a drawing's
  // reach would write entities no drawing holds: refused, the selection stays as it was.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!std::isfinite(m.entry[r][c]) || std::fabs(m.entry[r][c]) > cad::kNumberReach) return RTERROR;
  // The determinant of the upper left 3x3 part; the translation has no influence on it.
  const double det = m.entry[0][0] * (m.entry[1][1] * m.entry[2][2] - m.entry[1][2] * m.entry[2][1]) -
                     m.entry[0][1] * (m.entry[1][0] * m.entry[2][2] - m.entry[1][2] * m.entry[2][0]) +
                     m.entry[0][2] * (m.entry[1][0] * m.entry[2][1] - m.entry[1][1] * m.entry[2][0]);
  // The sign is ignored, so a mirror with determinant -1 passes. A scale of 0 along one axis gives
  // 0 and is refused, as is a uniform scale of 1e-11, which gives 1e-33.
  if (!std::isfinite(det) || std::fabs(det) < 1e-30) return RTERROR;
  int rc = RTNORM;
  for (const cad::Member& member : *s) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, member.id, AcDb::kForWrite) != Acad::eOk) {
      // One entity that cannot be opened or transformed does not stop the rest, so RTERROR here
      // can mean that some members were changed.
      rc = RTERROR;
      continue;
    }
    if (e->transformBy(m) != Acad::eOk) rc = RTERROR;
    e->close();
  }
  return rc;
}
