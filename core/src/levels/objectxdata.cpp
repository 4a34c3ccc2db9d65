// The extended-data editor of open objects: the chain with its cursor, the keyed blocks and the
// level (block 110, one real).
#include "core/objectxdata.h"

#include <cstring>

#include "cad/dbobject.h"
#include "cad/entlist.h"
#include "mfc/cstring.h"

namespace {

const int kLevelId = 110;

bool isOpening(const resbuf* item) {
  return item && item->restype == 1002 && item->resval.rstring && item->resval.rstring[0] == '{';
}

bool isClosing(const resbuf* item) {
  return item && item->restype == 1002 && item->resval.rstring && item->resval.rstring[0] == '}';
}

// Returns null for an empty chain. It walks the whole chain, so append prefers the remembered last
// item.
resbuf* chainEnd(resbuf* chain) {
  while (chain && chain->rbnext) chain = chain->rbnext;
  return chain;
}

// Frees one item without its successors.
void freeItem(resbuf* item) {
  // acutRelRb frees everything linked behind an item, so the link is cut first. Callers must have
  // saved the successor before.
  item->rbnext = nullptr;
  acutRelRb(item);
}

}  // namespace

CTQObjectXData::CTQObjectXData(const char* appName, const AcDbObject* object) {
  std::strncpy(m_appName, appName ? appName : "", sizeof m_appName - 1);
  load(object);
}

// Without an object or without data for this application it returns 0 and keeps the chain it had.
// A chain delivered by xData belongs to the caller, so the former one is released before it is
// replaced.
int CTQObjectXData::load(const AcDbObject* object) {
  if (!object) return 0;
  object->assertReadEnabled();
  resbuf* chain = object->xData(m_appName);
  if (!chain) return 0;
  if (head) acutRelRb(head);
  head = chain;
  gotoLast(nullptr);
  return 1;
}

// Does two jobs: it tells whether the chain starts with this application's name, ignoring case,
// and it sets the cursor back to the head. clearIdBlock and getLevel call it for the rewind and
// ignore the result.
int CTQObjectXData::checkHeader() {
  if (!head) return 0;
  previous = nullptr;
  current = head;
  index = 0;
  return head->restype == 1001 && head->resval.rstring && CString(head->resval.rstring).CompareNoCase(m_appName) == 0
             ? 1
             : 0;
}

// Takes over the passed chain, which must not be freed by the caller afterwards.
int CTQObjectXData::append(resbuf* chain) {
  if (!chain) return 0;
  resbuf* oldLast = head ? (last ? last : chainEnd(head)) : nullptr;
  if (oldLast)
    oldLast->rbnext = chain;
  else
    head = chain;
  gotoLast(oldLast);
  m_changed = 1;
  return 1;
}

// Needs an item before the cursor, so it fails at the head, where prepend is the one to use. On 0
// the chain still belongs to the caller. The cursor stays on the item it was on, so values
// inserted one after another keep their order.
int CTQObjectXData::insertBeforeCurrent(resbuf* chain) {
  if (!chain || !previous) return 0;
  resbuf* end = chainEnd(chain);
  previous->rbnext = chain;
  end->rbnext = current;
  previous = end;
  ++index;
  // Linked in past the end: the chain's end is the last item now.
  if (!current) last = end;
  m_changed = 1;
  return 1;
}

int CTQObjectXData::prepend(resbuf* chain) {
  if (!chain) return 0;
  resbuf* end = chainEnd(chain);
  end->rbnext = head;
  if (!head) last = end;
  head = chain;
  previous = nullptr;
  current = head;
  index = 0;
  m_changed = 1;
  return 1;
}

// The next item is read before freeItem cuts the link. The cursor moves along if it stood on the
// head, and previous is cleared because it could point to the freed item.
int CTQObjectXData::removeHead() {
  if (!head) return 0;
  resbuf* next = head->rbnext;
  if (current == head) current = next;
  if (last == head) last = nullptr;
  freeItem(head);
  head = next;
  previous = nullptr;
  m_changed = 1;
  return 1;
}

// Afterwards the cursor stands on the successor, so calling it repeatedly removes a run of items.
// The index stays, because the successor takes over the position.
int CTQObjectXData::removeCurrent() {
  if (!previous) return removeHead();
  if (!current) return 0;
  resbuf* next = current->rbnext;
  if (last == current) last = previous;
  freeItem(current);
  previous->rbnext = next;
  current = next;
  m_changed = 1;
  return 1;
}

// Searches from the cursor on for an opening brace followed by a 1070 item and returns that id.
// The cursor then stands on the first item after the id, with previous on the id. From a brace at
// index 1 it ends at index 3. At the end of the chain it returns -1, so ids must not be negative.
int CTQObjectXData::nextIdBlock() {
  while (current) {
    if (isOpening(current) && current->rbnext && current->rbnext->restype == 1070) {
      previous = current->rbnext;
      current = previous->rbnext;
      index += 2;
      return previous->resval.rint;
    }
    previous = current;
    current = current->rbnext;
    ++index;
  }
  return -1;
}

// setLevel inserts its value straight after this call and so depends on where append leaves the
// cursor.
void CTQObjectXData::appendIdBlock(int id) {
  if (resbuf* block = acutBuildList(1002, "{", 1070, id, 1002, "}", RTNONE)) append(block);
}

// Empties the block but keeps its braces and its id. The cursor ends on the closing brace, so that
// insertBeforeCurrent puts a new value inside the block. Returns 0 when the id isn't found.
int CTQObjectXData::clearIdBlock(int id) {
  checkHeader();
  for (;;) {
    const int found = nextIdBlock();
    if (found < 0) return 0;
    if (found == id) break;
    if (!current) return 0;
    previous = current;
    current = current->rbnext;
    ++index;
  }
  while (current && !isClosing(current)) removeCurrent();
  return 1;
}

int CTQObjectXData::ensureHeader() {
  if (!m_appName[0]) return 0;
  if (checkHeader()) return 1;
  // A header with another application's name is dropped first, as the chain may carry just the one
  // in front.
  if (head && head->restype == 1001) removeHead();
  // Extended data can't be set on an object under a name that is not registered in the drawing.
  acdbRegApp(m_appName);
  return prepend(acutBuildList(1001, m_appName, RTNONE));
}

// On success the cursor stays on the real itself, and convertEntity relies on this when it calls
// removeCurrent to drop the level. A block 110 that doesn't start with a real is passed over, and
// level is not changed when none is found.
int CTQObjectXData::getLevel(double& level) {
  checkHeader();
  for (;;) {
    const int id = nextIdBlock();
    if (id < 0) return 0;
    if (id == kLevelId && current && current->restype == 1040) {
      level = current->resval.rreal;
      return 1;
    }
    if (!current) return 0;
    previous = current;
    current = current->rbnext;
    ++index;
  }
}

// Changes the chain in memory; the object gets it through save. An existing block 110 is emptied
// and used again, so repeated calls don't pile up blocks.
int CTQObjectXData::setLevel(double level) {
  if (!head) ensureHeader();
  if (!clearIdBlock(kLevelId)) appendIdBlock(kLevelId);
  resbuf* value = acutBuildList(1040, level, RTNONE);
  if (!value) return 0;
  if (!insertBeforeCurrent(value)) {
    // The insertion failed, so the value was not taken over and has to be freed here.
    acutRelRb(value);
    return 0;
  }
  return 1;
}

// With nothing changed it succeeds at once, even if the object is not open for write. After a
// failure the change flag stays set, so save can be tried again.
int CTQObjectXData::save(AcDbObject* object) {
  if (!m_changed) return 1;
  if (!object || !object->isWriteEnabled() || !checkHeader()) return 0;
  if (object->setXData(head) != Acad::eOk) return 0;
  m_changed = 0;
  return 1;
}

CTQZelkoObjectXData::CTQZelkoObjectXData(const AcDbObject* object) : CTQObjectXData("ZELKO", object) {}
