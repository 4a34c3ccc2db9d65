// The parts-list worker's settings loaders, row keys and attribute writers.
#include "partslist/partslist.h"

#include <memory>

#include "cad/blocks.h"
#include "cad/input.h"
#include "cad/text.h"
#include "common/kernelsrv.h"
#include "filing.h"
#include "partslist/drawing.h"
#include "partslist/formatfile.h"
#include "partslist/partreader.h"

namespace {

constexpr int kMsgListNoCountVariable = 29;
constexpr int kMsgListNoAttributeSets = 71;
constexpr int kMsgListNoKeyDefinition = 83;

}  // namespace

CTQPartsList::CTQPartsList() = default;
CTQPartsList::CTQPartsList(const char* name) : protocolName(name ? name : "") {}
CTQPartsList::~CTQPartsList() {
  // A bill still held is open, so it is closed with the worker.
  if (bom) bom->close();
}

// Fills keySets and keyAttributes in step, so one index serves both in makeRowKey. Reading stops
// at the first missing number, and a set without tags stands for its own tag.
int CTQPartsList::loadKeyAttributes() {
  keySets.RemoveAll();
  keyAttributes.RemoveAll();
  TQKernelSrv* kernel = tqKernelSrv();
  for (int i = 1; kernel; ++i) {
    CString key, set;
    key.Format("key%i", i);
    if (!kernel->getProfileString("BomKey", key, set, nullptr)) break;
    CStringList tags;
    kernel->getProfileList("BomAttribs", set, &tags, nullptr);
    keySets.Add(set);
    keyAttributes.Add(tags.IsEmpty() ? set : tags.GetHead());
  }
  if (keyAttributes.IsEmpty()) {
    acutPrintf("%s", tqBomMessage(kMsgListNoKeyDefinition));
    return 0;
  }
  return 1;
}

int CTQPartsList::loadAttributeSets() {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return 0;
  // A missing count variable is only reported and loading goes on, while a missing key or missing
  // sets end it with 0.
  if (!kernel->getProfileString("BomVariables", "BOMCOUNT", countVariable, nullptr))
    acutPrintf("%s", tqBomMessage(kMsgListNoCountVariable));
  if (!loadKeyAttributes()) return 0;
  CStringList sets;
  if (!kernel->getSectionKeys("BomAttribs", &sets, nullptr)) {
    acutPrintf("%s", tqBomMessage(kMsgListNoAttributeSets));
    return 0;
  }
  setNames.RemoveAll();
  attributeNames.RemoveAll();
  setTags.clear();
  for (POSITION pos = sets.GetHeadPosition(); pos;) {
    const CString& set = sets.GetNext(pos);
    CStringList tags;
    // Sets without tags are passed over before anything is added, so setNames, attributeNames and
    // setTags keep matching indexes and list[0] exists.
    if (!kernel->getProfileList("BomAttribs", set, &tags, nullptr) || tags.IsEmpty()) continue;
    CStringArray list;
    for (POSITION t = tags.GetHeadPosition(); t;) list.Add(tags.GetNext(t));
    setNames.Add(set);
    attributeNames.Add(list[0]);
    setTags.push_back(list);
  }
  columnSources.RemoveAll();
  // Without a usable format the column list stays empty, and completeAttributes then adds no
  // missing attributes.
  if (!formatPath.IsEmpty() && loadFormat()) {
    CStringArray prompts;
    tqListSourceAttributes(formatPath, columnSources, prompts, &listFormat);
  }
  return 1;
}

namespace {

bool lookupSetValue(const CMapStringToString& values, const CString& set, const CString& firstTag, CString& value) {
  // A value stored under the set name wins over one stored under the set's first tag; an empty
  // value still counts as found.
  return values.Lookup(set, value) || values.Lookup(firstTag, value);
}

}  // namespace

// Values are joined in key order and then normalized like the reader's keys: "M 8" and "20.5" give
// "M8205". Missing values are skipped, so the key can come out empty with a result of 1; 0 means
// no key attributes are loaded.
int CTQPartsList::makeRowKey(const CMapStringToString& values, CString& key) const {
  key.Empty();
  if (keyAttributes.IsEmpty()) return 0;
  CString joined;
  for (int i = 0; i < keyAttributes.GetSize(); ++i) {
    CString value;
    if (lookupSetValue(values, keySets[i], keyAttributes[i], value)) joined += value;
  }
  key = tqNormalizeKey(joined);
  return 1;
}

void CTQPartsList::mapAttributeSets(const CMapStringToString& values, CMapStringToString& tags) const {
  for (int i = 0; i < setNames.GetSize(); ++i) {
    CString value;
    if (!lookupSetValue(values, setNames[i], attributeNames[i], value)) continue;
    // The value goes to each tag of the set, so a block gets it under whichever of them it uses. A
    // tag shared by two sets keeps the value of the later one.
    for (int t = 0; t < setTags[i].GetSize(); ++t) tags.SetAt(setTags[i][t], value);
  }
}

// First writes the values into the attributes the insert has, then adds an attribute for each set
// that a list column uses and the insert lacks. New ones copy their look from the pattern
// attribute; without one, none are added and the result is still 1.
int CTQPartsList::completeAttributes(AcDbObjectId referenceId, const CMapStringToString& tags) const {
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForWrite) != Acad::eOk) return 0;
  CStringArray present;
  AcDbObjectId patternId;
  if (!tqWriteAttributesOpen(reference, tags, present, patternId)) {
    reference->close();
    return 0;
  }
  AcDbAttribute* pattern = nullptr;
  if (!patternId.isNull() && acdbOpenObject(pattern, patternId, AcDb::kForRead) == Acad::eOk) {
    for (int i = 0; i < setNames.GetSize(); ++i) {
      const CString& first = attributeNames[i];
      bool used = false;
      for (int c = 0; c < columnSources.GetSize() && !used; ++c) used = columnSources[c] == first;
      if (!used) continue;
      bool has = false;
      // Any tag of the set will do: an insert with the set's second tag needs no extra attribute
      // under the first.
      for (int t = 0; t < setTags[i].GetSize() && !has; ++t)
        for (int p = 0; p < present.GetSize() && !has; ++p) has = present[p] == setTags[i][t];
      if (has) continue;
      auto* attribute = new AcDbAttribute;
      attribute->setPropertiesFrom(pattern);
      attribute->setTextStyle(pattern->textStyle());
      attribute->setPosition(pattern->position());
      attribute->setHeight(pattern->height());
      attribute->setRotation(pattern->rotation());
      attribute->setHorizontalMode(AcDb::kTextLeft);
      // Invisible, so the block looks the same in the drawing while the value can be read from it.
      attribute->setInvisible(true);
      attribute->setTag(first);
      CString text;
      // A failed lookup leaves the text empty, and the attribute is added all the same.
      tags.Lookup(first, text);
      attribute->setTextString(text);
      if (reference->appendAttribute(attribute) != Acad::eOk) {
        // After a failed append the insert has not taken the attribute over, so it must be deleted
        // here; after a successful one it belongs to the drawing and is closed instead.
        delete attribute;
        continue;
      }
      attribute->close();
      // Recorded so that a later set with the same tag does not add it twice.
      present.Add(first);
    }
    pattern->close();
  }
  // The identity matrix moves nothing, but it passes through the insert as a change while it is
  // still open for write.
  reference->transformBy(AcGeMatrix3d::kIdentity);
  reference->close();
  // Flushed after the close, since the insert's changes are complete only then.
  tqFlushGraphics();
  return 1;
}
