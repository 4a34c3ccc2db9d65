// CTQResbufList: cursor movement, typed set/put by group code, linking and unlinking items while
// keeping `previous` the predecessor of `current`, and the extended-data size of a list.
#include "common/resbuflist.h"

#include <cstring>

namespace {

resbuf* lastOf(resbuf* chain) {
  while (chain && chain->rbnext) chain = chain->rbnext;
  return chain;
}

void freeOne(resbuf* item) {
  // acutRelRb frees a whole chain, so the link is cut first; otherwise every item after this one
  // would go with it.
  item->rbnext = nullptr;
  acutRelRb(item);
}

void replaceString(resbuf* item, const char* value) {
  // The item owns its string: the old one is released before the copy is stored, otherwise it
  // would leak. A null value becomes an empty string.
  acutDelString(item->resval.rstring);
  acutNewString(value ? value : "", item->resval.rstring);
}

bool between(int code, int low, int high) { return code >= low && code <= high; }

}  // namespace

CTQResbufList::CTQResbufList(resbuf* chain) { attach(chain); }

CTQResbufList::~CTQResbufList() {
  acutRelRb(head);
  head = current = previous = nullptr;
}

int CTQResbufList::set(resbuf* chain) { return attach(chain); }

int CTQResbufList::attach(resbuf* chain) {
  if (chain && chain == head) {   // the list's own chain: nothing to free
    first();
    return 1;
  }
  release();
  head = current = chain;
  previous = nullptr;
  return 1;
}

void CTQResbufList::release() {
  acutRelRb(head);
  head = current = previous = nullptr;
}

// Gives up the chain without freeing it. Whoever took the pointer from getList() must now free it
// or link it into another list; CTQEntity::make and CTQObject::appendAllXData rely on this.
void CTQResbufList::detach() { head = current = previous = nullptr; }

int CTQResbufList::first() {
  current = head;
  previous = nullptr;
  return head ? 1 : 0;
}

// At the last item current becomes null while previous stays on that item, so a following insert()
// links behind the end. Once past the end, another call changes nothing and returns 0.
int CTQResbufList::next() {
  if (!current) return 0;
  previous = current;
  current = current->rbnext;
  return current ? 1 : 0;
}

int CTQResbufList::isEnd() { return current ? 0 : 1; }

int CTQResbufList::isLast() { return (!current || !current->rbnext) ? 1 : 0; }

resbuf* CTQResbufList::gotoIndex(int n) {
  first();
  for (int i = 0; i < n && current; ++i) next();
  return current;
}

resbuf* CTQResbufList::getList() { return head; }

resbuf* CTQResbufList::last() {
  first();
  while (!isLast()) next();
  return current;
}

resbuf* CTQResbufList::find(int code) {
  first();
  return findNext(code);
}

// The search includes the current item, so a caller looking for the next one of the same code must
// call next() first, or it gets the same item again. A miss runs the cursor off the end.
resbuf* CTQResbufList::findNext(int code) {
  while (current) {
    if (current->restype == code) return current;
    next();
  }
  return nullptr;
}

// --- set: only where the group is present --------------------------------------------------------

int CTQResbufList::setEname(int code, const CTQEname& name) {
  // find() leaves the cursor on the group it returns, so the value goes into current. The other
  // set methods work the same way and return 0 with the cursor past the end when the code is
  // absent.
  if (!find(code)) return 0;
  name.getAdsName(current->resval.rlname);
  return 1;
}

int CTQResbufList::setPointXYZ(int code, double x, double y, double z) {
  if (!find(code)) return 0;
  current->resval.rpoint[0] = x;
  current->resval.rpoint[1] = y;
  current->resval.rpoint[2] = z;
  return 1;
}

int CTQResbufList::setPoint(int code, const CTQPoint3d& p) { return setPointXYZ(code, p.x, p.y, p.z); }

int CTQResbufList::setReal(int code, double value) {
  if (!find(code)) return 0;
  current->resval.rreal = value;
  return 1;
}

int CTQResbufList::setInt(int code, short value) {
  if (!find(code)) return 0;
  // A 32-bit group (90-99, 1071, RTLONG) gets the whole value, sign-extended.
  if (cad::groupValueKind(code) == cad::RbKind::Long)
    current->resval.rlong = value;
  else
    current->resval.rint = value;
  return 1;
}

int CTQResbufList::setString(int code, const char* value) {
  if (!find(code)) return 0;
  replaceString(current, value);
  return 1;
}

// --- put: in place, or a new item appended --------------------------------------------------------

int CTQResbufList::putEname(int code, const CTQEname& name) {
  // The set call changes the first item with this code; only when there is none does a new item go
  // to the end, where append() makes it current.
  if (setEname(code, name)) return 1;
  resbuf* item = acutNewRb(code);
  name.getAdsName(item->resval.rlname);
  append(item);
  return 1;
}

int CTQResbufList::putPointXYZ(int code, double x, double y, double z) {
  if (setPointXYZ(code, x, y, z)) return 1;
  resbuf* item = acutNewRb(code);
  item->resval.rpoint[0] = x;
  item->resval.rpoint[1] = y;
  item->resval.rpoint[2] = z;
  append(item);
  return 1;
}

int CTQResbufList::putPoint(int code, const CTQPoint3d& p) { return putPointXYZ(code, p.x, p.y, p.z); }

int CTQResbufList::putReal(int code, double value) {
  if (setReal(code, value)) return 1;
  resbuf* item = acutNewRb(code);
  item->resval.rreal = value;
  append(item);
  return 1;
}

int CTQResbufList::putInt(int code, int value) {
  // A 32-bit group (90-99, 1071, RTLONG) takes the whole value; the others its low 16 bits.
  const bool wide = cad::groupValueKind(code) == cad::RbKind::Long;
  resbuf* item = find(code);
  if (!item) {
    item = acutNewRb(code);
    append(item);
  }
  // For 70000 a wide group holds 70000, a 16-bit one 70000 - 65536 = 4464.
  if (wide)
    item->resval.rlong = value;
  else
    item->resval.rint = static_cast<short>(value);
  return 1;
}

int CTQResbufList::putString(int code, const char* value) {
  if (setString(code, value)) return 1;
  resbuf* item = acutNewRb(code);
  acutNewString(value ? value : "", item->resval.rstring);
  append(item);
  return 1;
}

// The list takes over the chain, which may hold several items: current becomes its first item and
// previous the old tail, so the two stay adjacent wherever the cursor was before.
int CTQResbufList::append(resbuf* chain) {
  if (!chain) return 0;
  if (!head) return attach(chain);
  resbuf* tail = lastOf(head);
  tail->rbnext = chain;
  previous = tail;
  current = chain;
  return 1;
}

// --- the current item -------------------------------------------------------------------------

resbuf* CTQResbufList::getCurrent() { return current; }

resbuf* CTQResbufList::getNext() { return current ? current->rbnext : nullptr; }

resbuf* CTQResbufList::getHead() { return head; }

resbuf* CTQResbufList::getPrevious() { return previous; }

// The value readers do not check current: a caller needs a current item, usually from find(),
// whose type matches the reader.
const char* CTQResbufList::getString() { return current->resval.rstring; }

int CTQResbufList::getInt() { return current->resval.rint; }

double CTQResbufList::getReal() { return current->resval.rreal; }

CTQPoint3d& CTQResbufList::getPoint(CTQPoint3d& out) {
  return out = tqPoint3dFromAds(current->resval.rpoint);
}

double* CTQResbufList::getAdsPoint(ads_point out) {
  out[0] = current->resval.rpoint[0];
  out[1] = current->resval.rpoint[1];
  out[2] = current->resval.rpoint[2];
  return out;
}

CTQEname& CTQResbufList::getEname(CTQEname& out) {
  out.set(current->resval.rlname);
  return out;
}

long* CTQResbufList::getAdsName(ads_name out) {
  out[0] = current->resval.rlname[0];
  out[1] = current->resval.rlname[1];
  return out;
}

// --- the whole list ------------------------------------------------------------------------------

int CTQResbufList::count() {
  int n = 0;
  // Walks with the list's own cursor, which ends past the last item; a caller that needs its
  // position must find it again.
  for (first(); !isEnd(); next()) ++n;
  return n;
}

int CTQResbufList::itemXDataSize(const resbuf* item) {
  // The size is a fixed 2 plus the value's bytes, strings without their ending zero. The string
  // ABCD in group 1000 gives 2 + 4 = 6, a point in group 1010 gives 2 + 24 = 26, and a code in
  // none of the ranges gives 2.
  const int code = item->restype;
  int value = 0;
  if (between(code, 1, 8) || code == 100 || code == 105 || between(code, 300, 309) ||
      between(code, 320, 329) || between(code, 999, 1003) || code == 1005 || code == RTSTR ||
      code == RTLB || code == RTLE || code == RTDXF0) {
    value = item->resval.rstring ? static_cast<int>(std::strlen(item->resval.rstring)) : 0;
  } else if (between(code, 10, 18) || code == 210 || between(code, 1010, 1013) || code == RTPOINT ||
             code == RTORINT || code == RT3DPOINT) {
    value = 24;
  } else if (between(code, 40, 48) || between(code, 50, 58) || between(code, 330, 369) ||
             between(code, 1040, 1042) || code == RTREAL || code == RTANG || code == RTENAME) {
    value = 8;
  } else if (code == 62 || code == 66 || code == 67 || between(code, 70, 78) || code == 1070 ||
             code == RTSHORT) {
    value = 2;
  } else if (between(code, 90, 99) || code == 1071 || code == RTLONG) {
    value = 4;
  } else if (between(code, 280, 289)) {
    value = 1;
  }
  return 2 + value;
}

int CTQResbufList::getXDataSize() {
  int size = 0;
  for (const resbuf* item = head; item; item = item->rbnext) size += itemXDataSize(item);
  return size;
}

int CTQResbufList::isEmpty() { return head ? 0 : 1; }

int CTQResbufList::hasItems() { return head ? 1 : 0; }

int CTQResbufList::getType(resbuf* item) {
  if (item) return item->restype;
  return current ? current->restype : static_cast<int>(RTNONE);
}

// --- removing and inserting ------------------------------------------------------------------------

int CTQResbufList::removeFirst() {
  if (!head) return 0;
  resbuf* removed = head;
  head = removed->rbnext;
  // The cursor must not keep pointing at the freed item: current moves on to the new head, and
  // previous becomes null when the second item, now the first, was current.
  if (current == removed) current = head;
  if (previous == removed) previous = nullptr;
  freeOne(removed);
  return 1;
}

int CTQResbufList::removeAt(int index) {
  if (index == 0) return removeFirst();
  if (!gotoIndex(index)) return 0;
  return removeCurrent();
}

int CTQResbufList::removeCurrent() {
  if (!current) return 0;
  resbuf* removed = current;
  resbuf* successor = removed->rbnext;
  if (previous)
    previous->rbnext = successor;
  else
    head = successor;
  // previous stays where it is, since it now precedes the successor. In A B C with the cursor on
  // B, the result is A C with current on C; removing the last item leaves current null.
  current = successor;
  freeOne(removed);
  return 1;
}

int CTQResbufList::insert(resbuf* chain) {
  if (!chain) return 0;
  // The chain's end is joined to current before its front is linked in. In A B with the cursor on
  // B, inserting X Y gives A X Y B with current on X. With the cursor past the end, the chain goes
  // behind the last item.
  lastOf(chain)->rbnext = current;
  if (previous)
    previous->rbnext = chain;
  else
    head = chain;
  current = chain;
  return 1;
}

int CTQResbufList::insertAt(int index, resbuf* chain) {
  if (index == 0) return prepend(chain);
  if (gotoIndex(index)) return insert(chain);
  return append(chain);
}

int CTQResbufList::prepend(resbuf* item) {
  if (!item) return 0;
  // A chain keeps its own items in front of the old first item.
  lastOf(item)->rbnext = head;
  head = current = item;
  previous = nullptr;
  return 1;
}

resbuf* CTQResbufList::duplicateResbuf(const resbuf* item) { return item ? cad::duplicateRb(item) : nullptr; }

resbuf* CTQResbufList::duplicateCurrent() { return duplicateResbuf(current); }

void CTQResbufList::setCurrentNext(resbuf* item) {
  // Changes the link alone: the items that followed are neither freed nor joined to the new one,
  // so a caller still needing them must take getNext() first.
  if (current) current->rbnext = item;
}
