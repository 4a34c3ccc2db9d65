// CTQZelkoXData: the typed accessors of the "ZELKO" keys over the block operations of CTQXData.
#include "common/zelkoxdata.h"

#include <vector>

#include "cad/entlist.h"

namespace {

constexpr short kDetailItems = 5;
// This name is spelled with a hyphen, unlike the two below. Reads and writes share the constant,
// so changing it would leave detail blocks already stored in drawings unfound.
const char* const kDetailBlock = "ZLQ-DETAIL";
const char* const kMarkerBlock = "ZLQ_MARKER";
const char* const kOriginBlock = "ZLQ_ORIGIN";

// Builds a resbuf list in order and owns it until take(). A setter that returns early, as when a
// name has no handle, therefore frees the items collected so far through the destructor.
class Chain {
 public:
  ~Chain() { acutRelRb(head_); }
  resbuf* add(int code) {
    resbuf* item = acutNewRb(code);
    *tail_ = item;
    tail_ = &item->rbnext;
    return item;
  }
  void addString(int code, const char* text) { acutNewString(text ? text : "", add(code)->resval.rstring); }
  // The value is cut to 16 bits, the width of a 1070 item: 40000 would be stored as -25536.
  void addShort(int code, int value) { add(code)->resval.rint = static_cast<short>(value); }
  // Hands the list to the caller and resets the chain, so the destructor no longer frees it. Gives
  // null when nothing was added.
  resbuf* take() {
    resbuf* chain = head_;
    head_ = nullptr;
    tail_ = &head_;
    return chain;
  }

 private:
  resbuf* head_ = nullptr;
  resbuf** tail_ = &head_;
};

// Turns a handle string into an entity name through the host; ename is left untouched when the
// lookup fails.
int resolve(const char* handle, CTQEname& ename) {
  ads_name name = {0, 0};
  if (acdbHandEnt(handle, name) != RTNORM) return 0;
  ename.set(name);
  return 1;
}

// The handle of the object (group 5 of its list); 0 when the object cannot be read.
int handleOf(const CTQEname& ename, CString& handle) {
  CTQResbufList list(tqEntGet(ename));
  if (!list.find(5) || !list.getString()) return 0;
  handle = list.getString();
  return 1;
}

}  // namespace

CTQZelkoXData::CTQZelkoXData(const CTQEname& name) { load(name); }

int CTQZelkoXData::load(const CTQEname& name) { return CTQXData::load(kZelkoAppName, name); }

// --- helpers ------------------------------------------------------------------------------------

int CTQZelkoXData::replaceBlock(short id, const char* name, resbuf* values) {
  if (name)
    removeNamedBlock(name);
  else
    removeIdBlock(id);
  // By now the old block is gone, so a failure here leaves neither old nor new values. The chain
  // is released because the callers have already given it up.
  if (!(name ? addNamedBlock(name) : addIdBlock(id))) {
    acutRelRb(values);
    return 0;
  }
  // A null chain is valid and leaves the new block without values.
  return values ? insertValue(values) : 1;
}

// Consecutive 1005 items from the cursor into the strings; 0 at the first one missing.
int CTQZelkoXData::readHandles(int count, CString* handles[]) {
  for (int i = 0; i < count; ++i) {
    // Strings before the missing item are already filled when this returns 0, so callers must not
    // treat the outputs as unchanged.
    if (!current || current->restype != 1005) return 0;
    *handles[i] = current->resval.rstring ? current->resval.rstring : "";
    next();
  }
  return 1;
}

// Consecutive 1005 items from the cursor, each resolved and appended.
int CTQZelkoXData::readEntities(CTQEnameArray& names) {
  // The first item of another type ends the run, and a run of no items still counts as success.
  // Names are appended to what the array already holds; those added before an unresolvable handle
  // stay there although the result is 0.
  for (; current && current->restype == 1005; next()) {
    CTQEname ename;
    if (!resolve(current->resval.rstring, ename)) return 0;
    names.Add(ename);
  }
  return 1;
}

int CTQZelkoXData::setLinkItemChain(resbuf* items) {
  // A null list is refused before anything changes, so a failed conversion of text or buffer keeps
  // the existing block 300.
  if (!items) return 0;
  // Data with nothing in it gets its application name first, so that the block is added under it.
  if (isEmpty()) setAppName(kZelkoAppName);
  return replaceBlock(300, nullptr, items);
}

// --- single values ------------------------------------------------------------------------------

int CTQZelkoXData::getString1(CString& text) { return getString(1, text); }
int CTQZelkoXData::getLevel(double& level) { return getReal(110, level); }
int CTQZelkoXData::getHandle200(CString& handle) { return getHandle(200, handle); }
int CTQZelkoXData::getString302(CString& text) { return getString(302, text); }
int CTQZelkoXData::getHandle201(CString& handle) { return getHandle(201, handle); }
int CTQZelkoXData::getHandle498(CString& handle) { return getHandle(498, handle); }
int CTQZelkoXData::getHandle502(CString& handle) { return getHandle(502, handle); }
int CTQZelkoXData::getHandle503(CString& handle) { return getHandle(503, handle); }
int CTQZelkoXData::getHandle500(CString& handle) { return getHandle(500, handle); }
int CTQZelkoXData::getHandle501(CString& handle) { return getHandle(501, handle); }
int CTQZelkoXData::getMarkerEname(CTQEname& ename) { return getNamedEname(kMarkerBlock, ename); }
int CTQZelkoXData::getMarkerHandle(CString& handle) { return getNamedHandle(kMarkerBlock, handle); }
int CTQZelkoXData::getInt250(int& value) { return getInt(250, value); }
int CTQZelkoXData::getHandle700(CString& handle) { return getHandle(700, handle); }
int CTQZelkoXData::getReal701(double& value) { return getReal(701, value); }
int CTQZelkoXData::getString304(CString& text) { return getString(304, text); }
int CTQZelkoXData::getInt303(int& value) { return getInt(303, value); }
int CTQZelkoXData::getHandle505(CString& handle) { return getHandle(505, handle); }
int CTQZelkoXData::getInt506(int& value) { return getInt(506, value); }

int CTQZelkoXData::getEname700(CTQEname& ename) {
  CString handle;
  return getHandle700(handle) && resolve(handle, ename);
}

int CTQZelkoXData::getInt305(int& value) { return getInt(305, value) || getInt(304, value); }

int CTQZelkoXData::setString1(const char* text) { return setString(1, text); }
int CTQZelkoXData::setLevel(double level) { return setReal(110, level); }
int CTQZelkoXData::setHandle200(const char* handle) { return setHandle(200, handle); }
int CTQZelkoXData::setString302(const char* text) { return setString(302, text); }
int CTQZelkoXData::setHandle201(const char* handle) { return setHandle(201, handle); }
int CTQZelkoXData::setHandle498(const char* handle) { return setHandle(498, handle); }
int CTQZelkoXData::setHandle502(const char* handle) { return setHandle(502, handle); }
int CTQZelkoXData::setHandle503(const char* handle) { return setHandle(503, handle); }
int CTQZelkoXData::setHandle500(const char* handle) { return setHandle(500, handle); }
int CTQZelkoXData::setHandle501(const char* handle) { return setHandle(501, handle); }
int CTQZelkoXData::setMarkerHandle(const char* handle) { return setNamedHandle(kMarkerBlock, handle); }
int CTQZelkoXData::setInt250(int value) { return setInt(250, static_cast<short>(value)); }
int CTQZelkoXData::setHandle700(const char* handle) { return setHandle(700, handle); }
int CTQZelkoXData::setReal701(double value) { return setReal(701, value); }
int CTQZelkoXData::setInt305(int value) { return setInt(305, static_cast<short>(value)); }
int CTQZelkoXData::setString304(const char* text) { return setString(304, text); }
int CTQZelkoXData::setInt303(int value) { return setInt(303, static_cast<short>(value)); }
int CTQZelkoXData::setInt506(int value) { return setInt(506, static_cast<short>(value)); }

int CTQZelkoXData::setHandle505(const char* handle) {
  // A null or empty handle deletes the block instead of storing an empty value.
  if (!handle || !*handle) return removeIdBlock(505);
  return setHandle(505, handle);
}

int CTQZelkoXData::removeHandles500() {
  removeIdBlock(500);
  // Only the removal of 501 is reported; the result for 500 is dropped.
  return removeIdBlock(501);
}

int CTQZelkoXData::removeInt250() { return removeIdBlock(250); }

// --- link items ---------------------------------------------------------------------------------

int CTQZelkoXData::getLinkText(CString& text) {
  if (isEmpty() || !gotoIdBlock(300)) return 0;
  return tqLinkListToString(current, text);
}

int CTQZelkoXData::putLinkItems(const CTQProtocolBuffer& buffer) {
  if (!buffer.isOpen() || isEmpty() || !gotoIdBlock(300)) return 0;
  return tqPutLinkItems(buffer, current);
}

int CTQZelkoXData::setLinkText(const char* text) { return setLinkItemChain(tqLinkStringToList(text)); }

int CTQZelkoXData::setLinkItems(const CTQProtocolBuffer& buffer) {
  if (!buffer.isOpen()) return 0;
  return setLinkItemChain(tqGetLinkItems(buffer));
}

// --- several values ------------------------------------------------------------------------------

int CTQZelkoXData::getInts497(int& a, int& b, int& c) {
  // Clearing first gives defined outputs on failure. A block holding just 7 and 8 yields a = 7, b
  // = 8, c = 0 and the result 0.
  a = b = c = 0;
  if (!gotoIdBlock(497)) return 0;
  int* outs[] = {&a, &b, &c};
  for (int* out : outs) {
    if (!current || current->restype != 1070) return 0;
    *out = current->resval.rint;
    next();
  }
  return 1;
}

int CTQZelkoXData::setInts497(int a, int b, int c) {
  Chain values;
  values.addShort(1070, a);
  values.addShort(1070, b);
  values.addShort(1070, c);
  return replaceBlock(497, nullptr, values.take());
}

int CTQZelkoXData::getDetailHandles(CString& h0, CString& h1, CString& h2, CString& h3, CString& h4) {
  if (!gotoNamedBlock(kDetailBlock)) return 0;
  CString* handles[] = {&h0, &h1, &h2, &h3, &h4};
  return readHandles(kDetailItems, handles);
}

int CTQZelkoXData::getDetailEntities(CTQEname& e0, CTQEname& e1, CTQEname& e2, CTQEname& e3, CTQEname& e4) {
  CString h[kDetailItems];
  // All five handles must be present before any is resolved. Resolution then runs in order, so the
  // names before a failing one are already set.
  if (!getDetailHandles(h[0], h[1], h[2], h[3], h[4])) return 0;
  CTQEname* names[] = {&e0, &e1, &e2, &e3, &e4};
  for (int i = 0; i < kDetailItems; ++i)
    if (!resolve(h[i], *names[i])) return 0;
  return 1;
}

int CTQZelkoXData::setDetailHandles(const char* h0, const char* h1, const char* h2, const char* h3,
                                    const char* h4) {
  Chain values;
  // A null handle is stored as an empty string rather than skipped, which keeps the five positions
  // fixed for getDetailHandles.
  for (const char* handle : {h0, h1, h2, h3, h4}) values.addString(1005, handle);
  return replaceBlock(0, kDetailBlock, values.take());
}

int CTQZelkoXData::getOriginEntities(CTQEnameArray& names) {
  if (!gotoNamedBlock(kOriginBlock)) return 0;
  return readEntities(names);
}

int CTQZelkoXData::setOriginEntities(const CTQEnameArray& names) {
  // Every handle is taken before the block changes, so that a name without an object leaves the
  // data as it was.
  Chain values;
  for (int i = 0; i < names.GetSize(); ++i) {
    CString handle;
    if (!handleOf(names[i], handle)) return 0;
    values.addString(1005, handle);
  }
  // This item follows the handles and is not a 1005, so it ends the loop of readEntities;
  // getOriginEntities never returns it.
  values.addShort(1070, names.GetSize() > 0 ? names.GetSize() - 3 : 0);
  return replaceBlock(0, kOriginBlock, values.take());
}

int CTQZelkoXData::getEntities600(CTQEnameArray& names) {
  if (!gotoIdBlock(600)) return 0;
  return readEntities(names);
}

int CTQZelkoXData::setEntities600(const CTQEnameArray& names) {
  Chain values;
  for (int i = 0; i < names.GetSize(); ++i) {
    CString handle;
    // As with the origin entities, leaving here keeps the stored block 600 intact, since it is
    // replaced only after every handle is known.
    if (!handleOf(names[i], handle)) return 0;
    values.addString(1005, handle);
  }
  // With no names take() gives null, so the block is still written, just without values; setPoints
  // instead drops its block for an empty array.
  return replaceBlock(600, nullptr, values.take());
}

int CTQZelkoXData::getPoints(short id, CTQPointArray& points) {
  if (!gotoIdBlock(id)) return 0;
  // The array is cleared only once the block is found, so a missing block leaves the caller's
  // points alone. The entity readers append instead.
  points.RemoveAll();
  for (; current && current->restype == 1010; next()) {
    CTQPoint3d p;
    points.Add(getPoint(p));
  }
  return 1;
}

int CTQZelkoXData::setPoints(short id, const CTQPointArray& points) {
  // Removal comes before the size check because an empty array means that no block should remain;
  // that case returns 1 whether or not one existed.
  removeIdBlock(id);
  if (points.GetSize() == 0) return 1;
  Chain values;
  // The coordinates are written straight into the new item's rpoint, one 1010 item for each point,
  // in the order getPoints reads them back.
  for (int i = 0; i < points.GetSize(); ++i) points[i].toAds(values.add(1010)->resval.rpoint);
  return replaceBlock(id, nullptr, values.take());
}

// Returns the cursor inside this object's own list, not a copy: the caller must not release it or
// keep using it after block 507 is changed.
resbuf* CTQZelkoXData::getList507() { return gotoIdBlock(507) ? current : nullptr; }

// Takes over the chain, which replaceBlock releases if the block cannot be added, so the caller
// must not free it afterwards. Null just removes the block.
int CTQZelkoXData::setList507(resbuf* chain) {
  removeIdBlock(507);
  if (!chain) return 1;
  return replaceBlock(507, nullptr, chain);
}

// Reads the same block as getHandle200 but needs two 1005 items in a row. With only one stored,
// first is filled and the result is 0.
int CTQZelkoXData::getHandles200(CString& first, CString& second) {
  if (!gotoIdBlock(200)) return 0;
  CString* handles[] = {&first, &second};
  return readHandles(2, handles);
}

int CTQZelkoXData::getEntities200(CTQEname& first, CTQEname& second) {
  CString h1, h2;
  if (!getHandles200(h1, h2)) return 0;
  // The second handle is resolved only if the first was, so first may be set even when the result
  // is 0.
  return resolve(h1, first) && resolve(h2, second);
}
