// XLinks and its links: access, and the record format of the drawing file. A store is a legacy
// marker (false), the version, a 16-bit count and the records; each record has its own marker
// and version. Version 1 named the parts by handle; version 2 files them as hard pointers.
#include "xlinks.h"

#include <algorithm>

#include "cad/database.h"

// Supplies desc(), rxInit() and gpDesc, on which applyPartialUndo and the two registration
// functions at the end rely.
ACRX_DXF_DEFINE_MEMBERS(XLinks, AcDbObject, AcDb::kDHL_1800, AcDb::kMRelease0, 0, XLINKS,
                        SolidlinkAssemblyLinksObjectEnabler)

namespace {

// The marker and version that open a store or a record: a true marker means version 1.
Acad::ErrorStatus readVersion(AcDbDwgFiler* filer, Adesk::Int32& version) {
  Adesk::Boolean legacy = false;
  if (filer->readBoolean(&legacy) != Acad::eOk) return filer->filerStatus();
  // Holds for a true marker, after which no number is filed. After a false marker the number that
  // follows replaces it: false, 2 gives version 2.
  version = 1;
  if (!legacy && filer->readInt32(&version) != Acad::eOk) return filer->filerStatus();
  // eMakeMeProxy makes the host keep a newer record as a proxy with its data unchanged, so a save
  // can write it back.
  return version > XLinks::kVersion ? Acad::eMakeMeProxy : Acad::eOk;
}

// A part named by its handle in the object's drawing; null when it cannot be found.
AcDbObjectId readHandleId(AcDbDwgFiler* filer, AcDbDatabase* db) {
  AcDbHandle handle;
  AcDbObjectId id;
  // The handle is read before db is tested, so the filer moves past it even without a database and
  // the next field is read from the right place.
  if (filer->readAcDbHandle(&handle) != Acad::eOk || !db) return AcDbObjectId::kNull;
  // The false asks for an existing id only; an unknown handle must not create an entry in the
  // drawing.
  if (db->getAcDbObjectId(id, false, handle) != Acad::eOk) return AcDbObjectId::kNull;
  return id;
}

AcDbObjectId readPointerId(AcDbDwgFiler* filer) {
  AcDbHardPointerId id;
  if (filer->readHardPointerId(&id) != Acad::eOk) return AcDbObjectId::kNull;
  return id;
}

}  // namespace

bool XLink::operator==(const XLink& o) const {
  // Numbers are compared exactly, without a tolerance: angles that differ only by rounding make
  // two links unequal.
  return m_sourceId == o.m_sourceId && m_targetId == o.m_targetId && m_sourcePinNumber == o.m_sourcePinNumber &&
         m_targetPinNumber == o.m_targetPinNumber && m_extrusion == o.m_extrusion &&
         m_highOffset == o.m_highOffset && m_lowOffset == o.m_lowOffset && m_angle == o.m_angle &&
         m_explodeFactor == o.m_explodeFactor && m_orientation == o.m_orientation;
}

// Serves the drawing file and the undo journal alike. The order of the fields must stay that of
// the version 2 branch of XLink::dwgInFields; a change of layout needs a new XLinks::kVersion and
// a branch there for the old one.
Acad::ErrorStatus XLink::dwgOutFields(AcDbDwgFiler* filer) const {
  filer->writeBoolean(false);
  filer->writeInt32(XLinks::kVersion);
  filer->writeHardPointerId(AcDbHardPointerId(m_sourceId));
  filer->writeDouble(m_sourcePinNumber);
  filer->writeHardPointerId(AcDbHardPointerId(m_targetId));
  filer->writeDouble(m_targetPinNumber);
  // Filed as a yes or no, so any non-zero orientation reads back as 1.
  filer->writeBoolean(m_orientation != 0);
  filer->writeDouble(m_extrusion);
  filer->writeDouble(m_highOffset);
  filer->writeDouble(m_lowOffset);
  filer->writeDouble(m_angle);
  filer->writeDouble(m_explodeFactor);
  return filer->filerStatus();
}

// The single reads below are not tested one by one; an error met on the way is reported by the
// filer's status at the end. A part that cannot be found is no error and leaves a null id.
Acad::ErrorStatus XLink::dwgInFields(AcDbDwgFiler* filer, AcDbDatabase* db) {
  Adesk::Int32 version = 0;
  if (Acad::ErrorStatus es = readVersion(filer, version); es != Acad::eOk) return es;
  if (version == 1) {
    m_sourceId = readHandleId(filer, db);
    filer->readDouble(&m_sourcePinNumber);
    Adesk::Boolean dropped = false;
    // Version 1 has a flag between the source pin and the target that is no longer kept; it must
    // still be read, or every later field would shift.
    filer->readBoolean(&dropped);
    m_targetId = readHandleId(filer, db);
  } else {
    m_sourceId = readPointerId(filer);
    filer->readDouble(&m_sourcePinNumber);
    m_targetId = readPointerId(filer);
  }
  // From here on both versions have the same layout.
  filer->readDouble(&m_targetPinNumber);
  Adesk::Boolean orientation = true;
  filer->readBoolean(&orientation);
  m_orientation = orientation ? 1 : 0;
  filer->readDouble(&m_extrusion);
  filer->readDouble(&m_highOffset);
  filer->readDouble(&m_lowOffset);
  filer->readDouble(&m_angle);
  filer->readDouble(&m_explodeFactor);
  return filer->filerStatus();
}

int XLinks::count() const {
  assertReadEnabled();
  return static_cast<int>(m_links.size());
}

const XLink* XLinks::at(int index) const {
  assertReadEnabled();
  if (index < 0 || index >= static_cast<int>(m_links.size())) return nullptr;
  // The store keeps ownership. The pointer survives appends, which move only the unique_ptrs, but
  // not the link's removal or a new read of the store.
  return m_links[static_cast<size_t>(index)].get();
}

int XLinks::indexOf(const XLink* link) const {
  // Compares addresses, not values: a copy equal to a stored link gives -1.
  for (size_t i = 0; i < m_links.size(); ++i)
    if (m_links[i].get() == link) return static_cast<int>(i);
  return -1;
}

std::vector<int> XLinks::positions(const std::multimap<AcDbObjectId, const XLink*>& byPart, AcDbObjectId part) const {
  std::vector<int> found;
  const auto [from, to] = byPart.equal_range(part);
  for (auto it = from; it != to; ++it) found.push_back(indexOf(it->second));
  // The map keeps links of one part in the order they were indexed, which is not store order after
  // a replace: with links 0 and 2 of one parent, replaceAt(0) indexes 0 anew behind 2, giving 2, 0
  // before the sort.
  std::sort(found.begin(), found.end());
  return found;
}

int XLinks::firstOfChild(AcDbObjectId part) const {
  assertReadEnabled();
  const std::vector<int> found = positions(m_byTarget, part);
  return found.empty() ? -1 : found.front();
}

std::vector<int> XLinks::linksFromParent(AcDbObjectId part) const {
  assertReadEnabled();
  return positions(m_bySource, part);
}

std::vector<int> XLinks::linksOfPart(AcDbObjectId part) const {
  assertReadEnabled();
  std::vector<int> found = positions(m_bySource, part);
  // A link from the part to itself is in both maps and was already taken from m_bySource. With 0:
  // P to Q, 1: P to P, 2: R to P, the first call gives 0, 1 and the second 1, 2; skipping 1 leaves
  // 0, 1, 2.
  for (int i : positions(m_byTarget, part))
    if (m_links[static_cast<size_t>(i)]->sourceId() != part) found.push_back(i);
  std::sort(found.begin(), found.end());
  return found;
}

// The ids are copied as keys at this moment, so a stored link may change its ids only between
// unindex and index.
void XLinks::index(const XLink* link) {
  m_bySource.emplace(link->sourceId(), link);
  m_byTarget.emplace(link->targetId(), link);
}

void XLinks::unindex(const XLink* link) {
  for (auto* byPart : {&m_bySource, &m_byTarget}) {
    // Looks under the ids the link has now, so this must run before they change or the link is
    // deleted.
    const auto [from, to] = byPart->equal_range(byPart == &m_bySource ? link->sourceId() : link->targetId());
    for (auto it = from; it != to; ++it)
      if (it->second == link) {
        byPart->erase(it);
        // The erased iterator can't be advanced, and a link stands only once in each map.
        break;
      }
  }
}

namespace {
// What undoes a change: the link appended last goes; the link filed after it comes back at its
// index; the link at the index takes the values filed after it again.
enum UndoKind : Adesk::Int16 { kUndoAppend = 1, kUndoRemove = 2, kUndoReplace = 3 };
}  // namespace

int XLinks::append(XLink* link) {
  // The false turns off the host's automatic undo copy of the whole object; the record written
  // below takes its place.
  assertWriteEnabled(false);
  if (!link || static_cast<int>(m_links.size()) >= kMaxLinks) return -1;
  // Neither index nor values are needed: undo runs backwards, so when this record is applied the
  // appended link is the last one again.
  if (AcDbDwgFiler* undo = undoFiler()) undo->writeInt16(kUndoAppend);
  m_links.emplace_back(link);
  index(link);
  return static_cast<int>(m_links.size()) - 1;
}

bool XLinks::removeAt(int index) {
  assertWriteEnabled(false);
  if (index < 0 || index >= static_cast<int>(m_links.size())) return false;
  const XLink* link = m_links[static_cast<size_t>(index)].get();
  // The index and old values are journalled while the link still exists; applyPartialUndo reads
  // them back in this same order.
  if (AcDbDwgFiler* undo = undoFiler()) {
    undo->writeInt16(kUndoRemove);
    undo->writeInt32(index);
    link->dwgOutFields(undo);
  }
  // Must come before the erase, which deletes the link while both maps still point to it.
  unindex(link);
  m_links.erase(m_links.begin() + index);
  return true;
}

bool XLinks::replaceAt(int index, const XLink& values) {
  assertWriteEnabled(false);
  if (index < 0 || index >= static_cast<int>(m_links.size())) return false;
  XLink* link = m_links[static_cast<size_t>(index)].get();
  if (AcDbDwgFiler* undo = undoFiler()) {
    undo->writeInt16(kUndoReplace);
    undo->writeInt32(index);
    link->dwgOutFields(undo);
  }
  // Taken out under the old ids and put back under the new ones. The XLink object itself stays, so
  // pointers to it remain valid and see the new values.
  unindex(link);
  *link = values;
  this->index(link);
  return true;
}

Acad::ErrorStatus XLinks::applyPartialUndo(AcDbDwgFiler* filer, AcRxClass* cls) {
  // A record filed by a base class is left to that class to undo.
  if (cls != desc()) return AcDbObject::applyPartialUndo(filer, cls);
  Adesk::Int16 kind = 0;
  Adesk::Int32 at = 0;
  if (filer->readInt16(&kind) != Acad::eOk) return filer->filerStatus();
  if (kind == kUndoAppend) {
    if (m_links.empty()) return Acad::eInvalidInput;
    unindex(m_links.back().get());
    m_links.pop_back();
    return Acad::eOk;
  }
  if (filer->readInt32(&at) != Acad::eOk) return filer->filerStatus();
  auto link = std::make_unique<XLink>();
  // The link is read completely, and its index checked, before the store is touched, so a bad
  // record changes nothing.
  if (Acad::ErrorStatus es = link->dwgInFields(filer, database()); es != Acad::eOk) return es;
  const size_t size = m_links.size();
  // An index equal to the size is right for a removed last link: taking 2 out of three leaves two,
  // and it goes back at 2. A replaced link must still exist, so there the index has to be below
  // the size.
  if (at < 0 || static_cast<size_t>(at) > size || (kind == kUndoReplace && static_cast<size_t>(at) == size))
    return Acad::eInvalidInput;
  if (kind == kUndoRemove) {
    // Indexed before the move, after which link.get() would be null.
    index(link.get());
    m_links.insert(m_links.begin() + at, std::move(link));
  } else if (kind == kUndoReplace) {
    XLink* now = m_links[static_cast<size_t>(at)].get();
    unindex(now);
    *now = *link;
    index(now);
  } else {
    return Acad::eInvalidInput;
  }
  return Acad::eOk;
}

Acad::ErrorStatus XLinks::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  if ((es = filer->writeBoolean(false)) != Acad::eOk) return es;
  if ((es = filer->writeInt32(kVersion)) != Acad::eOk) return es;
  // The cast can't overflow, because append stops at kMaxLinks and a read takes its count from the
  // same 16-bit field.
  if ((es = filer->writeInt16(static_cast<Adesk::Int16>(m_links.size()))) != Acad::eOk) return es;
  for (const auto& link : m_links)
    if ((es = link->dwgOutFields(filer)) != Acad::eOk) return es;
  return filer->filerStatus();
}

Acad::ErrorStatus XLinks::dwgInFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  Adesk::Int32 version = 0;
  if ((es = readVersion(filer, version)) != Acad::eOk) return es;
  Adesk::Int16 n = 0;
  if ((es = filer->readInt16(&n)) != Acad::eOk) return es;
  // A negative count is a damaged record, not an empty store.
  if (n < 0) {
    filer->setFilerStatus(Acad::eFilerError);
    return Acad::eFilerError;
  }
  // The three are cleared together, since the maps point into the links freed here. It happens
  // only after the header has been accepted, so a newer version or a bad count leaves the old
  // content in place.
  m_links.clear();
  m_bySource.clear();
  m_byTarget.clear();
  m_links.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto link = std::make_unique<XLink>();
    es = link->dwgInFields(filer, database());
    // Indexed and stored before es is tested, so the maps and the vector agree even when this
    // record fails and the read stops.
    index(link.get());
    m_links.push_back(std::move(link));
    if (es != Acad::eOk) return es;
  }
  return filer->filerStatus();
}

void registerXLinksClass() {
  if (!acrxFindAcRxClass("XLinks")) XLinks::rxInit();
  // Looked up rather than taken from rxInit, so gpDesc also points to the registered class when an
  // earlier registration was kept.
  XLinks::gpDesc = acrxFindAcRxClass("XLinks");
}

void unregisterXLinksClass() {
  // Stores in open drawings stay behind as proxies, which become links again once the class is
  // registered anew.
  if (AcRxClass* cls = acrxFindAcRxClass("XLinks")) deleteAcRxClass(cls);
  XLinks::gpDesc = nullptr;
}
