// CTQXData: keyed blocks in extended data, reading it from an object (joining continued data)
// and writing it (cut at 14500 bytes). A save changes nothing here until the host accepted it,
// so a failed save loses nothing.
#include "common/xdata.h"

#include <cstring>
#include <vector>

#include "cad/entlist.h"

namespace {

constexpr int kIdKey = 1070;
constexpr int kNameKey = 1000;

bool isBrace(const resbuf* item, char brace) {
  return item && item->restype == 1002 && item->resval.rstring && item->resval.rstring[0] == brace;
}

bool isMark(const resbuf* item) {
  return item && item->restype == 1000 && item->resval.rstring &&
         std::strcmp(item->resval.rstring, kTQContinuationMark) == 0;
}

bool keyMatches(const resbuf* key, int keyCode, short id, const char* name) {
  if (!key || key->restype != keyCode) return false;
  if (keyCode == kIdKey) return key->resval.rint == id;
  return key->resval.rstring && name && std::strcmp(key->resval.rstring, name) == 0;
}

resbuf* newString(int code, const char* text) {
  resbuf* item = acutNewRb(code);
  acutNewString(text ? text : "", item->resval.rstring);
  return item;
}

resbuf* newShort(int code, short value) {
  resbuf* item = acutNewRb(code);
  item->resval.rint = value;
  return item;
}

resbuf* newReal(int code, double value) {
  resbuf* item = acutNewRb(code);
  item->resval.rreal = value;
  return item;
}

resbuf* keyItem(int keyCode, short id, const char* name) {
  return keyCode == kIdKey ? newShort(kIdKey, id) : newString(kNameKey, name);
}

// Links chains in order (nulls skipped); answers the first.
resbuf* link(std::initializer_list<resbuf*> parts) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (resbuf* part : parts) {
    if (!part) continue;
    if (tail)
      tail->rbnext = part;
    else
      head = part;
    for (tail = part; tail->rbnext;) tail = tail->rbnext;
  }
  return head;
}

// The chunk as the extended data of an object's list: behind a -3 (unless it brings its own),
// its application registered.
resbuf* asObjectData(resbuf* chunk, const char* appName) {
  if (!std::strchr(appName, '*')) acdbRegApp(appName);
  return chunk->restype == -3 ? chunk : link({acutNewRb(-3), chunk});
}

void freeXdataItem(resbuf* item) {
  item->rbnext = nullptr;
  acutRelRb(item);
}

int resolveHandle(const CString& handle, CTQEname& ename) {
  ads_name name = {0, 0};
  if (acdbHandEnt(handle, name) != RTNORM) return 0;
  ename.set(name);
  return 1;
}

// Where a list over the limit is cut: the number of items the object takes, the application
// whose data goes on after them, and the keys of the blocks still open there (outermost first).
struct CutPoint {
  int items = 0;
  CString appName;
  std::vector<const resbuf*> openKeys;
};

// The last place within the limit where every open block can be reopened: its "{" and its key
// (an item that is no brace) are both before the cut. Nested blocks are closed and reopened
// level by level; in data of all applications the remainder goes on under the application the
// cut falls in.
CutPoint findCut(const resbuf* head, const CString& appName) {
  struct Open {
    int index;
    const resbuf* key;
  };
  std::vector<Open> open;
  int badKeys = 0;   // open blocks whose "{" is not followed by a key
  int size = 0;
  CString app = appName;
  CutPoint best;
  int index = 0;
  for (const resbuf* item = head; item; item = item->rbnext, ++index) {
    size += CTQResbufList::itemXDataSize(item);
    if (size > kTQXDataLimit) break;
    if (item->restype == 1001 && item->resval.rstring) app = item->resval.rstring;
    if (isBrace(item, '{')) {
      const resbuf* key = item->rbnext;
      const bool bad = !key || isBrace(key, '{') || isBrace(key, '}');
      badKeys += bad ? 1 : 0;
      open.push_back({index, bad ? nullptr : key});
    } else if (isBrace(item, '}') && !open.empty()) {
      badKeys -= open.back().key ? 0 : 1;
      open.pop_back();
    }
    const bool clean = badKeys == 0 && (open.empty() || open.back().index < index);
    if (clean) {
      best.items = index + 1;
      best.appName = app;
      best.openKeys.clear();
      for (const Open& level : open) best.openKeys.push_back(level.key);
    }
  }
  return best;
}

}  // namespace

int CTQXData::append(resbuf* chain) {
  if (!chain) return 0;
  if (!head && !CTQResbufList::append(newString(1001, m_appName))) return 0;
  if (!CTQResbufList::append(chain)) return 0;
  while (!isLast()) next();
  return 1;
}

// --- reading and writing objects ---------------------------------------------------------------

int CTQXData::load(const char* appName, const CTQEname& name) {
  resbuf* groups = nullptr;
  const int result = loadWithGroups(appName, name, groups);
  acutRelRb(groups);
  return result;
}

int CTQXData::loadWithGroups(const char* appName, const CTQEname& name, resbuf*& groups) {
  groups = nullptr;
  m_moreToSave = 0;
  m_appName = appName ? appName : "";
  m_ename = name;
  resbuf* apps = acutBuildList(RTSTR, m_appName.GetString(), RTNONE);
  resbuf* object = tqEntGetX(name, apps);
  acutRelRb(apps);
  if (!object) return 0;

  // Split the object's list at its extended-data marker: the groups before it go to the caller;
  // the data starts after it (or at it, for all applications).
  const bool allApps = std::strchr(m_appName, '*') != nullptr;
  resbuf* before = nullptr;
  resbuf* marker = object;
  while (marker && marker->restype != -3) {
    before = marker;
    marker = marker->rbnext;
  }
  resbuf* data = nullptr;
  if (marker) {
    data = allApps ? marker : marker->rbnext;
    if (!allApps) marker->rbnext = nullptr;
    if (before) before->rbnext = nullptr;
    if (marker == object) object = nullptr;
    if (!allApps) acutRelRb(marker);
  }
  groups = object;
  if (!data) {
    // A continuation keeps what was joined so far; a fresh load leaves the list empty.
    if (!m_continued) release();
    return 0;
  }

  if (m_continued) {
    // Drop what only reopens the cut: the application item (behind the marker for all
    // applications), and inside a block its "{" and key.
    auto dropFront = [&data]() {
      resbuf* dropped = data;
      data = data->rbnext;
      freeXdataItem(dropped);
    };
    if (allApps && data && data->restype == -3) dropFront();
    if (data && data->restype == 1001) dropFront();
    for (int level = 0; level < m_continuationLevels && isBrace(data, '{'); ++level) {
      dropFront();
      if (data) dropFront();
    }
    if (data) CTQResbufList::append(data);
  } else {
    attach(data);
  }
  resbuf* firstNew = data;

  // A continuation mark at the end, followed by the "}" of each block that was open: remove them
  // so that the next object's data joins on.
  std::vector<resbuf*> items;
  for (resbuf* item = head; item; item = item->rbnext) items.push_back(item);
  size_t closing = 0;
  while (closing < items.size() && isBrace(items[items.size() - 1 - closing], '}')) ++closing;
  m_continued = 0;
  if (closing < items.size() && isMark(items[items.size() - 1 - closing])) {
    m_continued = 1;
    m_continuationLevels = static_cast<int>(closing);
    for (size_t i = items.size() - 1 - closing; i < items.size(); ++i) {
      if (items[i] == firstNew) firstNew = nullptr;
      last();
      removeCurrent();
    }
  }

  if (firstNew) {
    first();
    while (current && current != firstNew) next();
  } else {
    last();   // nothing of this object is left: past the end
    next();
  }
  return 1;
}

int CTQXData::saveTo(const CTQEname& name) {
  if (!head) return 0;
  return saveWithGroups(tqEntGet(name));
}

int CTQXData::saveWithGroups(resbuf* groups, bool keep) {
  CTQResbufList object(groups);
  if (!head || !groups) return 0;

  // What goes to this object: the whole list, or its front part up to the limit.
  resbuf* chunk = nullptr;
  resbuf* remainderPrefix = nullptr;
  int movedItems = 0;
  const bool whole = getXDataSize() <= kTQXDataLimit;
  if (whole) {
    chunk = cad::duplicateChain(head);
  } else {
    const CutPoint cut = findCut(head, m_appName);
    if (cut.items == 0) return 0;   // a first item that alone exceeds the limit
    movedItems = cut.items;
    resbuf* front = nullptr;
    resbuf** tail = &front;
    const resbuf* source = head;
    for (int i = 0; i < movedItems; ++i, source = source->rbnext) {
      *tail = cad::duplicateRb(source);
      tail = &(*tail)->rbnext;
    }
    // Every block still open is closed behind the mark and reopened with its key.
    chunk = link({front, newString(1000, kTQContinuationMark)});
    remainderPrefix = newString(1001, cut.appName);
    for (const resbuf* key : cut.openKeys) {
      link({chunk, newString(1002, "}")});
      link({remainderPrefix, newString(1002, "{"), cad::duplicateRb(key)});
    }
  }

  // Behind the object's own groups: -3 (unless the list brings its own) and the chunk.
  object.append(asObjectData(chunk, m_appName));
  if (acdbEntMod(object.getList()) != RTNORM) {
    acutRelRb(remainderPrefix);
    return 0;
  }

  if (whole) {
    m_moreToSave = 0;
    if (keep) {
      m_continued = 0;   // as a fresh load of what was written
      first();
    } else {
      release();
    }
  } else {
    m_moreToSave = 1;
    for (int i = 0; i < movedItems; ++i) removeFirst();
    prepend(remainderPrefix);
  }
  return 1;
}

resbuf* CTQXData::copyForNewObject() {
  if (!head || getXDataSize() > kTQXDataLimit) return nullptr;
  return asObjectData(cad::duplicateChain(head), m_appName);
}

int CTQXData::save() { return saveTo(m_ename); }

// --- name, flags, cursor on blocks -----------------------------------------------------------------

CString CTQXData::getAppName() { return m_appName; }

int CTQXData::setAppName(const char* appName) {
  if (find(1001)) CTQResbufList::setString(1001, appName);
  m_appName = appName ? appName : "";
  return 1;
}

int CTQXData::isBlockStart() { return isBrace(current, '{') ? 1 : 0; }

int CTQXData::isBlockEnd() { return isBrace(current, '}') ? 1 : 0; }

int CTQXData::isAllSaved() { return m_moreToSave == 0 ? 1 : 0; }

int CTQXData::isAllLoaded() { return m_continued == 0 ? 1 : 0; }

int CTQXData::findBlockStart() {
  while (next() && !isLast())
    if (isBlockStart()) return 1;
  return 0;
}

int CTQXData::findBlockEnd() {
  while (next() && !isLast())
    if (isBlockEnd()) return 1;
  return 0;
}

int CTQXData::findBlock(int keyCode, short id, const char* name) {
  for (first(); current; next())
    if (isBlockStart() && keyMatches(current->rbnext, keyCode, id, name)) return 1;
  return 0;
}

int CTQXData::gotoBlock(int keyCode, short id, const char* name) {
  if (!findBlock(keyCode, id, name)) return 0;
  next();
  next();
  return 1;
}

int CTQXData::findNamedBlock(const char* name) { return findBlock(kNameKey, 0, name); }

int CTQXData::findIdBlock(short id) { return findBlock(kIdKey, id, nullptr); }

int CTQXData::gotoNamedBlock(const char* name) { return gotoBlock(kNameKey, 0, name); }

int CTQXData::gotoIdBlock(short id) { return gotoBlock(kIdKey, id, nullptr); }

int CTQXData::getBlockId(int& id) {
  resbuf* key = getNext();
  if (!key || key->restype != kIdKey) return 0;
  id = key->resval.rint;
  return 1;
}

int CTQXData::getBlockName(CString& name) {
  resbuf* key = getNext();
  if (!key || key->restype != kNameKey) return 0;
  name = key->resval.rstring ? key->resval.rstring : "";
  return 1;
}

// --- removing, clearing and adding blocks ---------------------------------------------------------

int CTQXData::removeBlock(int keyCode, short id, const char* name) {
  if (!findBlock(keyCode, id, name)) return 0;
  removeCurrent();   // the "{"
  while (current) {
    const bool end = isBlockEnd();
    removeCurrent();
    if (end) break;
  }
  return 1;
}

int CTQXData::clearBlock(int keyCode, short id, const char* name) {
  if (!gotoBlock(keyCode, id, name)) return 0;
  while (current && !isBlockEnd()) removeCurrent();
  return 1;
}

int CTQXData::addBlock(resbuf* key) {
  resbuf* block = link({newString(1002, "{"), key, newString(1002, "}")});
  if (!append(block)) {
    acutRelRb(block);
    return 0;
  }
  return 1;
}

int CTQXData::removeNamedBlock(const char* name) { return removeBlock(kNameKey, 0, name); }

int CTQXData::removeIdBlock(short id) { return removeBlock(kIdKey, id, nullptr); }

int CTQXData::clearNamedBlock(const char* name) { return clearBlock(kNameKey, 0, name); }

int CTQXData::clearIdBlock(short id) { return clearBlock(kIdKey, id, nullptr); }

int CTQXData::addNamedBlock(const char* name) { return addBlock(keyItem(kNameKey, 0, name)); }

int CTQXData::addIdBlock(short id) { return addBlock(keyItem(kIdKey, id, nullptr)); }

// --- typed values --------------------------------------------------------------------------------

resbuf* CTQXData::firstValue(int keyCode, short id, const char* name, int valueCode) {
  if (!gotoBlock(keyCode, id, name)) return nullptr;
  if (!current || isBlockEnd() || current->restype != valueCode) return nullptr;
  return current;
}

int CTQXData::getInt(short id, int& value) {
  resbuf* item = firstValue(kIdKey, id, nullptr, 1070);
  if (!item) return 0;
  value = item->resval.rint;
  return 1;
}

int CTQXData::getReal(short id, double& value) {
  resbuf* item = firstValue(kIdKey, id, nullptr, 1040);
  if (!item) return 0;
  value = item->resval.rreal;
  return 1;
}

int CTQXData::getString(short id, CString& value) {
  resbuf* item = firstValue(kIdKey, id, nullptr, 1000);
  if (!item) return 0;
  value = item->resval.rstring ? item->resval.rstring : "";
  return 1;
}

int CTQXData::getNamedHandle(const char* name, CString& handle) {
  resbuf* item = firstValue(kNameKey, 0, name, 1005);
  if (!item) return 0;
  handle = item->resval.rstring ? item->resval.rstring : "";
  return 1;
}

int CTQXData::getHandle(short id, CString& handle) {
  resbuf* item = firstValue(kIdKey, id, nullptr, 1005);
  if (!item) return 0;
  handle = item->resval.rstring ? item->resval.rstring : "";
  return 1;
}

int CTQXData::getNamedEname(const char* name, CTQEname& ename) {
  CString handle;
  return getNamedHandle(name, handle) && resolveHandle(handle, ename);
}

int CTQXData::getEname(short id, CTQEname& ename) {
  CString handle;
  return getHandle(id, handle) && resolveHandle(handle, ename);
}

int CTQXData::insertValue(resbuf* item) {
  if (!insert(item)) {
    acutRelRb(item);
    return 0;
  }
  return 1;
}

int CTQXData::setValue(int keyCode, short id, const char* name, resbuf* item) {
  if (gotoBlock(keyCode, id, name) && current) {
    if (isBlockEnd()) return insertValue(item);   // an empty block takes the value
    if (current->restype == item->restype) {
      if (cad::groupValueKind(item->restype) == cad::RbKind::String) {
        acutDelString(current->resval.rstring);
        current->resval.rstring = item->resval.rstring;
        item->resval.rstring = nullptr;
      } else {
        current->resval = item->resval;
      }
      freeXdataItem(item);
      return 1;
    }
  }
  if (!addBlock(keyItem(keyCode, id, name))) {
    acutRelRb(item);
    return 0;
  }
  return insertValue(item);
}

int CTQXData::setInt(short id, short value) { return setValue(kIdKey, id, nullptr, newShort(1070, value)); }

int CTQXData::setReal(short id, double value) { return setValue(kIdKey, id, nullptr, newReal(1040, value)); }

int CTQXData::setString(short id, const char* value) {
  return setValue(kIdKey, id, nullptr, newString(1000, value));
}

int CTQXData::setNamedHandle(const char* name, const char* handle) {
  return setValue(kNameKey, 0, name, newString(1005, handle));
}

int CTQXData::setHandle(short id, const char* handle) {
  return setValue(kIdKey, id, nullptr, newString(1005, handle));
}
