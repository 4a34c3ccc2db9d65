// Attributes of block references (read, written, made from the block's definitions), the tags
// and prompts of a block's definitions, and the placeholder part insert "SOUCAST".
#include <memory>
#include <string>
#include <utility>

#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/polylines.h"
#include "cad/input.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "common/kernelsrv.h"
#include "partslist/drawing.h"

namespace {

// Calls visit(attribute) on each attribute of the reference, opened in the mode; false when the
// reference gives no attribute iterator.
template <class Visit>
bool eachAttribute(const AcDbBlockReference* reference, AcDb::OpenMode mode, Visit visit) {
  // The caller owns the iterator, hence the smart pointer. An attribute that cannot be opened is
  // passed over, and the result is still true.
  std::unique_ptr<AcDbObjectIterator> it(reference->attributeIterator());
  if (!it) return false;
  for (; !it->done(); it->step()) {
    AcDbAttribute* attribute = nullptr;
    if (acdbOpenObject(attribute, it->objectId(), mode) != Acad::eOk) continue;
    visit(*attribute);
    attribute->close();
  }
  return true;
}

// Calls visit(definition) on each non-constant attribute definition of the block record.
template <class Visit>
bool eachDefinition(const AcDbBlockTableRecord* block, Visit visit) {
  AcDbBlockTableRecordIterator* it = nullptr;
  const Acad::ErrorStatus es = block->newIterator(it);
  if (es != Acad::eOk || !it) {
    acutPrintf("\nNewIterator failed [es==%d : %s]\n", static_cast<int>(es), acadErrorStatusText(es));
    return false;
  }
  for (; !it->done(); it->step()) {
    AcDbEntity* ent = nullptr;
    if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
    // Constant definitions are skipped because a block reference carries no attribute object for
    // them.
    if (const AcDbAttributeDefinition* def = AcDbAttributeDefinition::cast(ent); def && !def->isConstant()) visit(*def);
    ent->close();
  }
  delete it;
  return true;
}

// The map with its tags in upper case.
CMapStringToString byUpperTag(const CMapStringToString& attributes) {
  // Tags that differ only in case fall together here, and the one visited last keeps its text.
  CMapStringToString upper;
  for (POSITION pos = attributes.GetStartPosition(); pos;) {
    CString tag, text;
    attributes.GetNextAssoc(pos, tag, text);
    upper.SetAt(tqUpperTag(tag), text);
  }
  return upper;
}

// The identity transform moves nothing but counts as a change, which makes the reference redraw.
// It must be open for writing, and the caller must not use the pointer afterwards.
void redrawAndClose(AcDbBlockReference* reference) {
  reference->transformBy(AcGeMatrix3d::kIdentity);
  reference->close();
  tqFlushGraphics();
}

}  // namespace

// Puts a backslash before the characters that MText reads as formatting, so A{1} becomes A\{1\}
// and shows as typed. Null gives an empty text.
CString tqMTextLiteral(const char* value) {
  std::string contents;
  for (const char* p = value ? value : ""; *p; ++p) {
    if (*p == '\\' || *p == '{' || *p == '}') contents += '\\';
    contents += *p;
  }
  return CString(std::move(contents));
}

CString tqUpperTag(const char* tag) {
  CString upper = tag ? tag : "";
  upper.MakeUpper();
  return upper;
}

// Adds to the map without clearing it, so a caller can gather several references in one map; an
// equal tag overwrites the earlier text.
int tqReadAttributesOpen(const AcDbBlockReference* reference, CMapStringToString& attributes) {
  if (!reference) return 0;
  return eachAttribute(reference, AcDb::kForRead, [&](AcDbAttribute& a) {
    attributes.SetAt(tqUpperTag(a.tagConst()), CString(a.textStringConst()));
  }) ? 1 : 0;
}

int tqReadAttributes(AcDbObjectId referenceId, CMapStringToString& attributes) {
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForRead) != Acad::eOk) return 0;
  // The result is not passed on: 1 means that the reference could be opened, even if it gave no
  // attributes.
  tqReadAttributesOpen(reference, attributes);
  reference->close();
  return 1;
}

int tqSetAllAttributeTexts(AcDbObjectId referenceId, const char* text) {
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForWrite) != Acad::eOk) return 0;
  if (!eachAttribute(reference, AcDb::kForWrite, [&](AcDbAttribute& a) { a.setTextString(text ? text : ""); })) {
    reference->close();
    return 0;
  }
  redrawAndClose(reference);
  return 1;
}

// The reference must already be open. An attribute whose tag is not in the map keeps its text, but
// its tag is still added to tags, so that list shows what the reference has and not what was
// written. lastAttribute stays unchanged when there are no attributes.
int tqWriteAttributesOpen(AcDbBlockReference* reference, const CMapStringToString& attributes, CStringArray& tags,
                          AcDbObjectId& lastAttribute) {
  if (!reference) return 0;
  const CMapStringToString byTag = byUpperTag(attributes);
  return eachAttribute(reference, AcDb::kForWrite, [&](AcDbAttribute& a) {
    CString text;
    if (byTag.Lookup(tqUpperTag(a.tagConst()), text)) a.setTextString(text);
    tags.Add(a.tagConst());
    lastAttribute = a.objectId();
  }) ? 1 : 0;
}

int tqWriteAttributes(AcDbObjectId referenceId, const CMapStringToString& attributes) {
  AcDbBlockReference* reference = nullptr;
  if (acdbOpenObject(reference, referenceId, AcDb::kForWrite) != Acad::eOk) return 0;
  CStringArray tags;
  AcDbObjectId last;
  if (!tqWriteAttributesOpen(reference, attributes, tags, last)) {
    reference->close();
    return 0;
  }
  redrawAndClose(reference);
  return 1;
}

int tqGetAttributeDefinitions(AcDbObjectId referenceId, CStringArray& tags, CStringArray& prompts) {
  AcDbBlockReference* reference = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(reference, referenceId, AcDb::kForRead);
  if (es != Acad::eOk) {
    acutPrintf("\nOpen entity failed [es==%d : %s]\n", static_cast<int>(es), acadErrorStatusText(es));
    return 0;
  }
  const AcDbObjectId blockId = reference->blockTableRecord();
  // Only the block's id is needed from here on, so the reference is closed before its definition
  // is opened.
  reference->close();
  AcDbBlockTableRecord* block = nullptr;
  if ((es = acdbOpenObject(block, blockId, AcDb::kForRead)) != Acad::eOk) {
    acutPrintf("\nOpen definition failed [es==%d : %s]\n", static_cast<int>(es), acadErrorStatusText(es));
    return 0;
  }
  const bool ok = eachDefinition(block, [&](const AcDbAttributeDefinition& def) {
    tags.Add(def.tagConst());
    // An empty prompt is replaced by the tag, so both arrays grow together and equal indexes
    // belong to the same definition.
    prompts.Add(*def.promptConst() ? def.promptConst() : def.tagConst());
  });
  block->close();
  return ok ? 1 : 0;
}

int tqGetBlockAttributeTags(const char* blockName, CStringArray& tags) {
  AcDbObjectId blockId;
  // The library is tried only when the drawing does not have the block yet.
  if (!tqGetBlockId(blockName, blockId) && !tqLoadBlockFromLibrary(blockName, blockId)) return 0;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return 0;
  const bool ok = eachDefinition(block, [&](const AcDbAttributeDefinition& def) { tags.Add(def.tagConst()); });
  block->close();
  return ok ? 1 : 0;
}

// The reference must be open for writing. Its own scale and rotation are not read: the caller
// passes the scale, and the placement suits an unrotated reference.
int tqAddAttributesFromDefinitions(AcDbBlockReference* reference, const CMapStringToString& attributes, double scale) {
  if (!reference) return 0;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, reference->blockTableRecord(), AcDb::kForRead) != Acad::eOk) return 0;
  const AcGeVector3d at = reference->position() - AcGePoint3d::kOrigin;
  const CMapStringToString byTag = byUpperTag(attributes);
  std::vector<AcDbAttribute*> made;
  const bool ok = eachDefinition(block, [&](const AcDbAttributeDefinition& def) {
    auto* a = new AcDbAttribute;
    a->setPropertiesFrom(&def);
    a->setInvisible(def.isInvisible());
    a->setWidthFactor(def.widthFactor());
    a->setTextStyle(def.textStyle());
    a->setHorizontalMode(def.horizontalMode());
    a->setVerticalMode(def.verticalMode());
    // Turns block coordinates into drawing coordinates, scaled and then shifted. With scale 2 and
    // the reference at (100,50), a definition at (10,5) gives (120,60).
    a->setPosition(AcGePoint3d::kOrigin + (def.position() - AcGePoint3d::kOrigin) * scale + at);
    a->setAlignmentPoint(AcGePoint3d::kOrigin + (def.alignmentPoint() - AcGePoint3d::kOrigin) * scale + at);
    a->setHeight(scale * def.height());
    a->setRotation(def.rotation());
    a->setTag(def.tagConst());
    a->setFieldLength(def.fieldLength());
    CString text;
    // A tag without a given value takes the definition's default text.
    if (byTag.IsEmpty() || !byTag.Lookup(tqUpperTag(def.tagConst()), text)) text = def.textStringConst();
    a->setTextString(text);
    made.push_back(a);
  });
  block->close();
  for (AcDbAttribute* a : made) {
    // A refused attribute still belongs to this function and is deleted; an accepted one belongs
    // to the database and is only closed.
    if (reference->appendAttribute(a) != Acad::eOk) {
      delete a;
      continue;
    }
    a->close();
  }
  return ok ? 1 : 0;
}

// The placeholder block must already be in the drawing, as it is not fetched from the library
// here. The caller must check the result and not the id, which stays set even when the insert is
// erased again.
int tqInsertPlaceholderPart(AcDbObjectId& id, const CMapStringToString& attributes) {
  AcDbObjectId blockId;
  if (!tqGetBlockId(kPlaceholderBlock, blockId)) return 0;
  double scale = 1.0;
  if (TQKernelSrv* kernel = tqKernelSrv()) scale = kernel->getScale();
  auto* reference = new AcDbBlockReference;
  reference->setDatabaseDefaults(tqWorkingDatabase());
  reference->setBlockTableRecord(blockId);
  reference->setPosition(AcGePoint3d::kOrigin);
  reference->setRotation(0);
  reference->setScaleFactors(AcGeScale3d(scale, scale, scale));
  // Nothing shows in the drawing, yet the reference is a real object that a bill row can link to
  // and read attributes from.
  reference->setVisibility(AcDb::kInvisible);
  if (!tqAppendToCurrentSpace(reference, id)) {
    // A reference that was not appended has no other owner, so it is freed here; after a
    // successful append it must only be closed.
    delete reference;
    return 0;
  }
  reference->close();
  if (acdbOpenObject(reference, id, AcDb::kForWrite) != Acad::eOk) return 0;
  const int added = tqAddAttributesFromDefinitions(reference, attributes, scale);
  reference->close();
  // Without its attributes the placeholder could not carry the part's data, so it is removed,
  // after the close because erasing goes by id.
  if (!added) tqEraseObject(id);
  return added;
}
