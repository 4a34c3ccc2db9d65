// The part reader: key definition, finding the carrier of a part's key attributes on a picked
// insert or below it, and adding, removing and re-filing parts in the bills.
#include "partslist/partreader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "cad/polylines.h"
#include "cad/sysvars.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "common/kernelsrv.h"
#include "common/tqstring.h"
#include "filing.h"
#include "mfc/app.h"
#include "partslist/bomdicts.h"
#include "partslist/drawing.h"
#include "partslist/settings.h"
#include "win/shell.h"

namespace {

// Message numbers handed to tqBomMessage, which supplies the text, so changing a number here shows
// the user a different message.
constexpr int kMsgBomNotOpened = 1;
constexpr int kMsgNoAttributeSets = 71;
constexpr int kMsgNoKeyDefinition = 83;
constexpr int kMsgUpdateQuestion = 97;

// An insert of a level of the nested search with the matrix from its owner block to the world.
struct Candidate {
  AcDbObjectId id;
  // Maps the coordinates of the block that holds the insert. The insert's own transform is not in
  // it; makePlaces multiplies that in when it goes one level down.
  AcGeMatrix3d toWorld;
};

// The insert open for read when it is a visible block reference; null otherwise.
AcDbBlockReference* openVisibleInsert(AcDbObjectId id) {
  AcDbBlockReference* insert = nullptr;
  // The typed open fails for entities that are not block references, so callers can pass each id
  // of a block and skip the nulls. A non-null result is open, and the caller must close it.
  if (acdbOpenObject(insert, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  if (insert->visibility() == AcDb::kInvisible) {
    insert->close();
    return nullptr;
  }
  return insert;
}

// The matrix from the insert's block to its owner's coordinates, base point included.
AcGeMatrix3d insertTransform(const AcDbBlockReference* insert) {
  AcGeMatrix3d matrix = insert->blockTransform();
  tqBlockTransform(insert, matrix);
  return matrix;
}

// The entities of the insert's block join the next level, each block once a search: a block met
// again holds nothing the search has not looked at already (and a block holding itself ends).
void appendBlockEntities(const AcDbBlockReference* insert, const AcGeMatrix3d& toWorld, std::vector<Candidate>& next,
                         std::set<AcDbObjectId>& expanded) {
  // The block is marked before it is opened, so a block that fails to open is not tried again in
  // the same search.
  if (!expanded.insert(insert->blockTableRecord()).second) return;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, insert->blockTableRecord(), AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectIdArray ids;
  tqCollectAllEntities(ids, block);
  block->close();
  for (const AcDbObjectId& id : ids) next.push_back({id, toWorld});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Free helpers

CString tqNormalizeKey(const char* text) {
  // Blanks and dots are dropped and a to z become capitals, so "m 8.8 x 20" gives "M88X20". Other
  // bytes pass unchanged, and null gives an empty key. Keys are compared in this form, so both
  // sides of a comparison must have gone through here.
  std::string key;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == ' ' || *p == '.') continue;
    key += (*p >= 'a' && *p <= 'z') ? static_cast<char>(*p - 'a' + 'A') : *p;
  }
  return CString(std::move(key));
}

void tqTrimString(CString& text) {
  std::string buffer = text.str();
  // The trimming works in place on the character buffer. Assigning back through c_str() takes the
  // text up to its terminator, so a string cut short in the buffer also gets its new length.
  CTQString::trimBlanks(buffer.data());
  text = buffer.c_str();
}

int tqSplitList(const char* text, char separator, CStringList& list) {
  // Emptied before the null check, so a caller never sees entries of an earlier split, even when
  // -1 comes back.
  list.RemoveAll();
  if (!text) return -1;
  return CTQString(text).split(list, separator);
}

int tqSelectionToIds(const ads_name selectionSet, AcDbObjectIdArray& ids) {
  long length = 0;
  if (acedSSLength(selectionSet, &length) != RTNORM) {
    acutPrintf("Invalid selection set.\n");
    return 0;
  }
  for (long i = 0; i < length; ++i) {
    ads_name entity = {0, 0};
    AcDbObjectId id;
    if (acedSSName(selectionSet, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk) {
      acutPrintf("Error retrieving object id.\n");
      return 0;
    }
    // Ids are added to what the array already holds, and repeats are skipped. When a later entity
    // fails, the function returns 0 but the ids added so far stay in the array.
    if (!ids.contains(id)) ids.append(id);
  }
  return 1;
}

int tqDefaultBomName(CString& name) {
  resbuf value;
  value.rbnext = nullptr;
  name.Empty();
  if (acedGetVar("DWGNAME", &value) != RTNORM || value.restype != RTSTR) return 0;
  CString text(value.resval.rstring ? value.resval.rstring : "");
  // acedGetVar allocates the string for the caller, so it is released here, after text has taken
  // its copy.
  acutDelString(value.resval.rstring);
  // Either slash may separate folders. ReverseFind gives -1 when there is none, so the larger
  // result is the last separator, or -1 for a bare name.
  const int slash = std::max(text.ReverseFind('\\'), text.ReverseFind('/'));
  if (slash >= 0) text = text.Mid(slash + 1);
  const int dot = text.ReverseFind('.');
  if (dot >= 0) {
    CString extension = text.Mid(dot);
    // Only a .dwg ending is cut, in any case: "C:\jobs\Plant.v2.dwg" gives "Plant.v2", while a
    // bare "Plant.v2" stays whole. The capitals are made in the copy, so the name keeps its own
    // spelling.
    if (extension.MakeUpper() == ".DWG") text = text.Left(dot);
  }
  name = text;
  return 1;
}

int tqHasValidAxes(const AcGeMatrix3d& matrix) {
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  matrix.getCoordSystem(origin, x, y, z);
  // Tests for an axis of exactly zero length, as a zero scale produces; a very small scale still
  // passes.
  return x.length() == 0.0 || y.length() == 0.0 || z.length() == 0.0 ? 0 : 1;
}

// makePlaces looks into each block once and so finds a carrier once, however many inserts lead to
// it. This count supplies the multiplicity: it follows the paths from the reference down to the
// carrier and multiplies the array sizes along each.
long long tqElementCount(AcDbObjectId reference, AcDbObjectId carrier) {
  // Both helpers stop at kTQMaxElements and test before calculating, so the result cannot
  // overflow. With a limit of 1000, times(300, 4) compares 300 with 250 and returns 1000.
  auto times = [](long long a, long long b) { return b != 0 && a > kTQMaxElements / b ? kTQMaxElements : a * b; };
  auto plus = [](long long a, long long b) { return a > kTQMaxElements - b ? kTQMaxElements : a + b; };
  // The parts a block places: every path from its entities down to the carrier, each the product
  // of its arrays. A block counted once is remembered; one met again on its own path adds nothing.
  std::map<AcDbObjectId, long long> counted;
  std::set<AcDbObjectId> open;
  std::function<long long(AcDbObjectId)> inBlock = [&](AcDbObjectId block) -> long long {
    if (auto known = counted.find(block); known != counted.end()) return known->second;
    // The block is already on the path being followed, so it holds itself; returning 0 ends the
    // recursion.
    if (!open.insert(block).second) return 0;
    AcDbBlockTableRecord* record = nullptr;
    AcDbObjectIdArray ids;
    if (acdbOpenObject(record, block, AcDb::kForRead) == Acad::eOk) {
      tqCollectAllEntities(ids, record);
      record->close();
    }
    long long total = 0;
    for (const AcDbObjectId& id : ids) {
      AcDbBlockReference* insert = openVisibleInsert(id);
      if (!insert) continue;
      // Counts below 1 are raised to 1, so an insert without an array is one piece. The cast comes
      // before the product to keep it in 64 bits.
      const long long own = static_cast<long long>(std::max(insert->columns(), 1)) * std::max(insert->rows(), 1);
      const AcDbObjectId inner = insert->blockTableRecord();
      // Closed before the recursion, so no insert stays open while the blocks below it are read.
      insert->close();
      // The carrier counts with its own array and is not searched below. If a block holds inserts
      // of B as 1x1 and 3x1, and B holds the carrier as 2x1, the total is 1*2 + 3*2 = 8.
      total = plus(total, id == carrier ? own : times(own, inBlock(inner)));
    }
    open.erase(block);
    counted[block] = total;
    return total;
  };
  AcDbBlockReference* insert = nullptr;
  if (acdbOpenObject(insert, reference, AcDb::kForRead) != Acad::eOk) return 1;
  const long long own = static_cast<long long>(std::max(insert->columns(), 1)) * std::max(insert->rows(), 1);
  const AcDbObjectId block = insert->blockTableRecord();
  insert->close();
  if (reference == carrier) return own;
  const long long below = inBlock(block);
  // Zero means no visible path reaches the carrier; the part then counts as one piece, and the
  // array of the reference is left out.
  return below == 0 ? 1 : times(own, below);
}

// The outputs are written only for the tags that are found, so the caller must set them
// beforehand. DX and DY each give a value and the position of their attribute text.
int tqReadFrameValues(const ads_name frame, AcGePoint3d& dyPosition, AcGePoint3d& dxPosition, double& dx,
                      double& dy, double& steps) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, frame) != Acad::eOk) return RTERROR;
  AcDbBlockReference* insert = nullptr;
  if (acdbOpenObject(insert, id, AcDb::kForRead) != Acad::eOk) return RTERROR;
  std::unique_ptr<AcDbObjectIterator> it(insert->attributeIterator());
  for (; it && !it->done(); it->step()) {
    AcDbAttribute* attribute = nullptr;
    if (acdbOpenObject(attribute, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    const CString tag = attribute->tagConst();
    if (tag == "DX") {
      dxPosition = attribute->position();
      dx = tqBomReadReal(attribute->textStringConst());
    } else if (tag == "DY") {
      dyPosition = attribute->position();
      dy = tqBomReadReal(attribute->textStringConst());
    }
    attribute->close();
  }
  insert->close();
  // Written as a negation so that a NaN is refused along with zero and negative values, before dy
  // is used as a divisor.
  if (!(dy > 0.00001)) return RTERROR;
  // The vertical distance between the two texts in units of dy: heights of 50 and 20 with dy = 10
  // give 3 steps.
  steps = std::fabs(dxPosition.y - dyPosition.y) / dy;
  return RTNORM;
}

int tqAskUpdatePartsLists() {
  CString value;
  TQKernelSrv* kernel = tqKernelSrv();
  // Without the kernel or the entry the answer is yes and nobody is asked. "0" and "1" also settle
  // it silently; any other value leads to the question.
  if (!kernel || !kernel->getProfileString("BomVariables", "UPDPLIST", value, nullptr)) return 1;
  if (value == "0") return 0;
  if (value == "1") return 1;
  return AfxMessageBox(tqBomMessage(kMsgUpdateQuestion), MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// CTQPartReader

CTQPartReader::CTQPartReader() = default;
CTQPartReader::~CTQPartReader() = default;

int CTQPartReader::loadKeyDefinition() {
  keyComponents.clear();
  TQKernelSrv* kernel = tqKernelSrv();
  // Entries are read as key1, key2 and so on until one is missing, so a gap ends the definition:
  // with key1 and key3 present, only key1 counts. The order of the entries is the order in which
  // the key is joined.
  for (int i = 1; kernel; ++i) {
    CString key, component;
    key.Format("key%i", i);
    if (!kernel->getProfileString("BomKey", key, component, nullptr)) break;
    auto tags = std::make_unique<CStringList>();
    if (!kernel->getProfileList("BomAttribs", component, tags.get(), nullptr)) {
      // A component without a tag list of its own stands for a single tag of the same name.
      tags->RemoveAll();
      tags->AddTail(component);
    }
    for (POSITION pos = tags->GetHeadPosition(); pos;) {
      // GetNext returns a reference into the list, so the capitals are stored there and
      // readKeyFromInsert can look the tags up directly.
      CString& tag = tags->GetNext(pos);
      tag = tqUpperTag(tag);
    }
    keyComponents.push_back(std::move(tags));
  }
  if (keyComponents.empty()) {
    AfxMessageBox(tqBomMessage(kMsgNoKeyDefinition), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  return 1;
}

int CTQPartReader::loadAttributeMap() {
  TQKernelSrv* kernel = tqKernelSrv();
  firstTags.clear();
  CStringList sets;
  if (!kernel || !kernel->getSectionKeys("BomAttribs", &sets, nullptr)) {
    AfxMessageBox(tqBomMessage(kMsgNoAttributeSets), MB_OK);
    return 0;
  }
  for (POSITION pos = sets.GetHeadPosition(); pos;) {
    const CString& set = sets.GetNext(pos);
    CStringList tags;
    kernel->getProfileList("BomAttribs", set, &tags, nullptr);
    if (!tags.IsEmpty()) firstTags.emplace_back(set, tags.GetHead());
    // The map runs from capitalised tag to set name for readValues. A tag listed in several sets
    // ends up with the last of them.
    for (POSITION t = tags.GetHeadPosition(); t;) tagToVariable.SetAt(tqUpperTag(tags.GetNext(t)), set);
  }
  return 1;
}

// Joins one value per component, unnormalized: components {PARTNO, NO} and {SIZE} on an insert
// with NO=12 and SIZE=M8 give "12M8". Missing components are left out, and one tag present is
// enough, even if its value is empty. On 0 the place is untouched, which lets makePlaces offer the
// same object again.
int CTQPartReader::readKeyFromInsert(const AcDbBlockReference* insert, TQPartPlace& place) const {
  CMapStringToString attributes;
  if (!insert || !tqReadAttributesOpen(insert, attributes)) return 0;
  // A component carrying several of its tags takes the one listed first (the preferred one).
  bool isPart = false;
  CString key;
  for (const auto& tags : keyComponents) {
    for (POSITION pos = tags->GetHeadPosition(); pos;) {
      CString value;
      if (!attributes.Lookup(tags->GetNext(pos), value)) continue;
      key += value;
      isPart = true;
      break;
    }
  }
  if (!isPart) return 0;
  place.key = key.str();
  place.idLink = insert->objectId();
  place.position = insert->position();
  return 1;
}

int CTQPartReader::makePlaces(AcDbObjectId pickedId, std::vector<std::unique_ptr<TQPartPlace>>& found) const {
  found.clear();
  AcDbBlockReference* picked = openVisibleInsert(pickedId);
  if (!picked) return 0;
  auto place = std::make_unique<TQPartPlace>();
  place->idReference = pickedId;
  // The picked insert carries the key itself, so it is the only place and nothing below is
  // searched. Its position needs no matrix from the chain below.
  if (readKeyFromInsert(picked, *place)) {
    picked->close();
    found.push_back(std::move(place));
    return 1;
  }
  const AcGeMatrix3d pickedTransform = insertTransform(picked);
  bool fromXref = false;
  AcDbBlockTableRecord* pickedBlock = nullptr;
  if (acdbOpenObject(pickedBlock, picked->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
    fromXref = pickedBlock->isFromExternalReference();
    pickedBlock->close();
  }
  std::vector<Candidate> level;
  std::set<AcDbObjectId> expanded;
  appendBlockEntities(picked, pickedTransform, level, expanded);
  picked->close();
  // Level by level through every branch; a carrier is a part whole (not searched below) and its
  // position goes through the transforms of its own chain of inserts.
  while (!level.empty()) {
    std::vector<Candidate> next;
    for (const Candidate& candidate : level) {
      AcDbBlockReference* insert = openVisibleInsert(candidate.id);
      if (!insert) continue;
      if (readKeyFromInsert(insert, *place)) {
        insert->close();
        place->fromXref = fromXref;
        // With a collapsed axis the position stays in the coordinates of the carrier's own block.
        if (tqHasValidAxes(candidate.toWorld)) place->position = candidate.toWorld * place->position;
        found.push_back(std::move(place));
        // The filled place has moved into found, so the next candidate needs a fresh one with the
        // picked reference set again.
        place = std::make_unique<TQPartPlace>();
        place->idReference = pickedId;
        continue;
      }
      // The insert's own matrix applies first, then that of its owner. With pure shifts of 5 for
      // this insert and 10 for the owner, a point at x = 1 lands at 16.
      appendBlockEntities(insert, candidate.toWorld * insertTransform(insert), next, expanded);
      insert->close();
    }
    level = std::move(next);
  }
  return static_cast<int>(found.size());
}

int CTQPartReader::makePlace(AcDbObjectId pickedId, std::unique_ptr<TQPartPlace>& place) const {
  place.reset();
  std::vector<std::unique_ptr<TQPartPlace>> found;
  if (!makePlaces(pickedId, found)) return 0;
  // The search runs level by level, so the first place is a carrier on the shallowest level that
  // has one. Its key is still unnormalized.
  place = std::move(found.front());
  return 1;
}

// Keys are normalized here, so addPartsToBom can group and look up by plain comparison. Places are
// added to those already held, and the result counts both.
int CTQPartReader::collectPlaces() {
  for (const AcDbObjectId& id : selection) {
    std::vector<std::unique_ptr<TQPartPlace>> found;
    makePlaces(id, found);
    for (auto& place : found) {
      place->key = tqNormalizeKey(place->key.c_str()).str();
      places.push_back(std::move(place));
    }
  }
  return static_cast<int>(places.size());
}

// Needs loadAttributeMap first, since attributes whose tag is not in the map are dropped. If
// several tags of one set are present, the one visited last supplies the value.
int CTQPartReader::readValues(AcDbObjectId insertId, CMapStringToString& valuesByVariable) const {
  CMapStringToString attributes;
  if (!tqReadAttributes(insertId, attributes)) return 0;
  for (POSITION pos = attributes.GetStartPosition(); pos;) {
    CString tag, value, variable;
    attributes.GetNextAssoc(pos, tag, value);
    if (tagToVariable.Lookup(tag, variable)) valuesByVariable.SetAt(variable, value);
  }
  return 1;
}

// New rows take the numbers after the highest in use. With a highest position of 4 and places
// keyed A, B, A, row A gets "5", row B gets "6", and the third place becomes a second link in row
// A.
int CTQPartReader::addPartsToBom(AcDbObjectId bomId) {
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf("%s", tqBomMessage(kMsgBomNotOpened));
    return 0;
  }
  int maxPosition = 0, maxRank = 0;
  bom->maxNumbers(maxPosition, maxRank);
  int position = maxPosition + 1;
  int rank = maxRank + 1;
  int added = 0;
  // The places grouped by key, in the order of their first place: the same rows, numbers and
  // link order as filing them one by one.
  std::map<std::string, std::vector<const TQPartPlace*>> followers;
  // These pointers borrow from places, which must not change until the rows are filed.
  std::vector<const TQPartPlace*> firsts;
  for (const auto& place : places) {
    auto [it, isNew] = followers.try_emplace(place->key);
    if (isNew) firsts.push_back(place.get());
    else it->second.push_back(place.get());
  }
  alreadyListed = 0;
  for (const TQPartPlace* place : firsts) {
    const std::vector<const TQPartPlace*>& rest = followers[place->key];
    TQPBomRow* row = bom->findRowByKey(place->key.c_str());
    if (row) {
      if (row->addLink(*place)) ++added;
      else ++alreadyListed;
    } else {
      CString text;
      text.Format("%i", position);
      // A refused part uses up no number, and the other places of its key are skipped with it.
      if (bom->addPart(*place, text, static_cast<Adesk::Int16>(rank)) != Acad::eOk) continue;
      ++added;
      ++position;
      ++rank;
      if (rest.empty()) continue;
      // addPart leaves no open row behind for this code, so the row is looked up again, and only
      // when more links are waiting.
      row = bom->findRowByKey(place->key.c_str());
      if (!row) continue;
    }
    // Places of one key after its first go straight into the row, opened once.
    for (const TQPartPlace* other : rest) {
      if (row->addLink(*other)) ++added;
      else ++alreadyListed;
    }
    row->close();
  }
  bom->close();
  return added;
}

// Takes out the link of each place and drops a row once its last link is gone. The result counts
// places, not rows.
int CTQPartReader::removePartsFromBom(AcDbObjectId bomId) {
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf("%s", tqBomMessage(kMsgBomNotOpened));
    return 0;
  }
  int removed = 0;
  for (const auto& place : places) {
    AcDbObjectId rowId;
    std::string position;
    if (!bom->findRowOfOccurrence(*place, rowId, position)) continue;
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, rowId, AcDb::kForWrite) != Acad::eOk) continue;
    row->removeLink(*place);
    const bool empty = row->links().empty();
    // The row is closed before removeRow gets its id, so the bill does not act on a row still open
    // here; emptiness is noted beforehand for that reason.
    row->close();
    if (empty) bom->removeRow(rowId, true);
    ++removed;
  }
  bom->close();
  return removed;
}

// Moves a part to the key of the first place in each bill that lists it. If the new key has no row
// and the whole old row is affected, that row is renamed and keeps its number; otherwise the links
// move to the row of the new key, which is added if needed.
void CTQPartReader::rekeyPart(AcDbObjectId idReference, AcDbObjectId newIdLink, AcDbObjectIdArray& bomIds) {
  if (places.empty()) return;
  const char* newKey = places.front()->key.c_str();
  AcDbObjectIdArray boms;
  tqGetBomIds(boms);
  for (const AcDbObjectId& bomId : boms) {
    TQPBom* bom = nullptr;
    if (acdbOpenObject(bom, bomId, AcDb::kForWrite) != Acad::eOk) continue;
    // The carrier of the picked reference in this bill.
    AcDbObjectId carrier;
    bool known = false;
    for (const AcDbObjectId& rowId : bom->rowIds()) {
      TQPBomRow* row = nullptr;
      if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) continue;
      known = row->findLinkByReference(idReference, carrier);
      row->close();
      if (known) break;
    }
    AcDbObjectIdArray references;
    bool partial = false;
    AcDbObjectId fromRow;
    // The bill is left alone when no row links the picked reference. Otherwise the references
    // sharing its carrier are collected, because they change key together.
    if (!known || !bom->findRowCollectReferences(carrier, references, partial, fromRow)) {
      bom->close();
      continue;
    }
    AcDbObjectId toRow;
    const bool exists = bom->findRowIdByKey(newKey, toRow);
    bool done = true;
    if (partial || exists) {
      if (!exists) {
        int maxPosition = 0, maxRank = 0;
        bom->maxNumbers(maxPosition, maxRank);
        CString position;
        position.Format("%i", maxPosition + 1);
        done = bom->addRow(position, newKey, static_cast<Adesk::Int16>(maxRank + 1), toRow) == Acad::eOk;
      }
      TQPBomRow* row = nullptr;
      if (done && acdbOpenObject(row, toRow, AcDb::kForWrite) == Acad::eOk) {
        row->moveLinksFrom(fromRow, references, newIdLink);
        row->close();
        // When the collected references were the whole row, nothing is left in it and it goes; a
        // partial row stays with its remaining links.
        if (!partial) bom->removeRow(fromRow, true);
      }
    } else {
      TQPBomRow* row = nullptr;
      if (acdbOpenObject(row, fromRow, AcDb::kForWrite) == Acad::eOk) {
        // Each reference keeps its link and only the carrier is exchanged, so the row's links
        // match the new key set next.
        for (const AcDbObjectId& reference : references) row->replaceLink(reference, carrier, reference, newIdLink);
        row->setKey(newKey);
        row->close();
      }
    }
    // Reports only bills that have live tables, and not those where the needed row could not be
    // added.
    if (done && bom->countLiveTables() > 0) bomIds.append(bomId);
    bom->close();
  }
}
