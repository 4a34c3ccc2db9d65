// Making objects from lists (acdbEntMake, acdbEntMakeX): plain entities, complex entities (INSERT
// with ATTRIBs, POLYLINE with VERTEXes, closed by SEQEND), block definitions (BLOCK ... ENDBLK,
// answered with RTKWORD and the block's name for acedGetInput), symbol-table records and objects;
// the creation of objects by DXF name.
#include <algorithm>
#include <cctype>

#include "cad/blocks.h"
#include "cad/budgets.h"
#include "cad/clone.h"
#include "cad/dictionaries.h"
#include "cad/dimensions.h"
#include "cad/entlist.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "db/core.h"
#include "db/generic.h"
#include "db/listio.h"
#include "db/xdata.h"

namespace cad {

// Generic objects and entities carry their DXF name per instance, so they are asked first. For the
// rest the walk climbs from the object's own class to its ancestors until one has a non-empty
// name, and gives an empty string if none has.
std::string dxfTypeOf(const AcDbObject* obj) {
  if (auto* g = AcDbGenericObject::cast(obj)) return g->dxfName();
  if (auto* g = AcDbGenericEntity::cast(obj)) return g->dxfName();
  AcRxClass* c = obj->isA();
  for (; c; c = c->myParent())
    if (c->dxfName() && *c->dxfName()) return c->dxfName();
  return {};
}

namespace {

// Subclass markers run from base class to derived, so the last 100 group names the most specific
// class. A null list gives an empty string.
std::string lastMarker(const ItemList* groups) {
  std::string m;
  if (groups)
    for (const auto& it : *groups)
      if (it.code == 100) m = it.v.s;
  return m;
}

bool hasMarker(const ItemList* groups, const char* marker) {
  if (groups)
    for (const auto& it : *groups)
      if (it.code == 100 && it.v.s == marker) return true;
  return false;
}

// A group given twice counts as the fields read it: the later holds.
int64_t groupInt(const ItemList* groups, int code, int64_t def) {
  if (groups)
    for (auto it = groups->rbegin(); it != groups->rend(); ++it)
      if (it->code == code) return it->v.asInt();
  return def;
}

}  // namespace

// Failed lookups are remembered too, as null. After 64 names the list stops growing, which bounds
// the linear search, and further names are looked up anew each time. The key must already be in
// upper case.
AcRxClass* ReadNames::classOf(const std::string& upperDxfName) {
  for (const auto& [name, cls] : classes)
    if (name == upperDxfName) return cls;
  AcRxClass* cls = classByDxfName(upperDxfName.c_str());
  if (classes.size() < 64) classes.emplace_back(upperDxfName, cls);
  return cls;
}

// The caller owns the new object, which is in no database yet. Null means that no class answers to
// the name; acdbEntMakeX then makes a generic object that carries it.
AcDbObject* createByDxfName(const std::string& nameIn, const ItemList* groups, ReadNames* read) {
  const std::string upper = upperName(nameIn);
  const std::string_view name = upper;  // compared by length first, no strlen per name
  if (name == "POLYLINE") {
    // Either the marker or the bit in group 70 decides. With no markers, 70 = 9 has bit 8 set and
    // gives a 3D polyline, while 70 = 1 matches none of the tests and falls through to the 2D one.
    int64_t f = groupInt(groups, 70, 0);
    if (hasMarker(groups, "AcDb3dPolyline") || (f & 8)) return new AcDb3dPolyline;
    if (hasMarker(groups, "AcDbPolygonMesh") || (f & 16)) return new AcDbPolygonMesh;
    if (hasMarker(groups, "AcDbPolyFaceMesh") || (f & 64)) return new AcDbPolyFaceMesh;
    return new AcDb2dPolyline;
  }
  if (name == "VERTEX") {
    int64_t f = groupInt(groups, 70, 0);
    // Bits 64 and 128 are read together: 128 alone is a face record, 192 (128 + 64) a polyface
    // vertex, 64 alone a mesh vertex. The test for 192 has to stand before the one for 64, which
    // would also match it.
    if (hasMarker(groups, "AcDbFaceRecord") || ((f & 128) && !(f & 64))) return new AcDbFaceRecord;
    if (hasMarker(groups, "AcDbPolyFaceMeshVertex") || ((f & 128) && (f & 64))) return new AcDbPolyFaceMeshVertex;
    if (hasMarker(groups, "AcDbPolygonMeshVertex") || (f & 64)) return new AcDbPolygonMeshVertex;
    if (hasMarker(groups, "AcDb3dPolylineVertex") || (f & 32)) return new AcDb3dPolylineVertex;
    return new AcDb2dVertex;
  }
  if (name == "DIMENSION") {
    // The last marker is needed here and not just any: a rotated dimension carries
    // AcDbAlignedDimension ahead of its own marker, so hasMarker would take it for an aligned one.
    std::string m = lastMarker(groups);
    if (m == "AcDbRotatedDimension") return new AcDbRotatedDimension;
    if (m == "AcDbAlignedDimension") return new AcDbAlignedDimension;
    if (m == "AcDbRadialDimension") return new AcDbRadialDimension;
    if (m == "AcDbDiametricDimension") return new AcDbDiametricDimension;
    if (m == "AcDb2LineAngularDimension") return new AcDb2LineAngularDimension;
    if (m == "AcDb3PointAngularDimension") return new AcDb3PointAngularDimension;
    if (m == "AcDbOrdinateDimension") return new AcDbOrdinateDimension;
    // Without a known marker the low three bits of group 70 give the type and the higher bits are
    // masked off: 33 & 7 = 1, an aligned dimension. 0 and 7 fall to the rotated one.
    switch (groupInt(groups, 70, 0) & 7) {
      case 1: return new AcDbAlignedDimension;
      case 2: return new AcDb2LineAngularDimension;
      case 3: return new AcDbDiametricDimension;
      case 4: return new AcDbRadialDimension;
      case 5: return new AcDb3PointAngularDimension;
      case 6: return new AcDbOrdinateDimension;
      default: return new AcDbRotatedDimension;
    }
  }
  // These names structure a drawing file and stand for no object, so they are turned away before
  // the class lookup.
  if (name == "TABLE" || name == "SECTION" || name == "ENDSEC" || name == "ENDTAB" || name == "EOF") return nullptr;
  if (AcRxClass* cls = read ? read->classOf(upper) : classByDxfName(upper.c_str()))
    if (AcRxObject* o = cls->create()) {
      if (auto* obj = AcDbObject::cast(o)) return obj;
      // A class may create something that is not a database object; it is freed here, as nobody
      // else holds it.
      delete o;
    }
  return nullptr;
}

namespace {

// Consulted when no class is known for the name, to choose between a generic entity and a generic
// object. One group typical of entities is enough: the marker, a layer (8), a colour (62) or the
// space flag (67).
bool looksLikeEntity(const ItemList& groups) {
  for (const auto& it : groups)
    if ((it.code == 100 && it.v.s == "AcDbEntity") || it.code == 8 || it.code == 62 || it.code == 67) return true;
  return false;
}

// The first failure is the answer: the form of the list, then each application name (1001), which
// must already be registered, then the total size.
Acad::ErrorStatus checkXData(AcDbDatabase* db, const ItemList& xdata) {
  Acad::ErrorStatus es = validateXData(xdata);
  if (es != Acad::eOk) return es;
  for (const auto& it : xdata)
    if (it.code == 1001 && findRecord(db, kAppIdTbl, it.v.s).isNull()) return Acad::eRegappIdNotFound;
  if (xdataSize(xdata) > budget::kXDataBytes) return Acad::eXdataSizeExceeded;
  return Acad::eOk;
}

// Drops a complex entity whose SEQEND never came. Header and parts are already in the database, so
// they are erased there, not deleted. Does nothing when none is open.
void abandonComplex(DatabaseImpl& d) {
  if (!d.pendingComplex) return;
  for (auto id : d.pendingComplex->subs)
    if (AcDbObject* o = objectOf(id)) setErased(o, true);
  if (AcDbObject* h = objectOf(d.pendingComplex->header)) setErased(h, true);
  d.pendingComplex.reset();
}

// The letter comes from the given name when it starts with a star and a letter, else it is U. The
// number is one above the highest in use for that letter: with *U1 and *U7 present, "*U" gives
// *U8. Gaps are not filled.
std::string anonymousName(AcDbDatabase* db, const std::string& given) {
  char letter = 'U';
  if (given.size() >= 2 && given[0] == '*' && std::isalpha(static_cast<unsigned char>(given[1])))
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(given[1])));
  int n = 0;
  std::string prefix = std::string("*") + letter;
  for (auto id : tableOf(db, kBlockTbl)->recordIds()) {
    auto* r = AcDbSymbolTableRecord::cast(objectOf(id));
    std::string nm = r ? upperName(r->name()) : "";
    if (nm.size() > 2 && nm.compare(0, 2, prefix) == 0) {
      // std::stoi throws when no digits follow the letter or the number does not fit an int; such
      // a name just does not count.
      try {
        n = std::max(n, std::stoi(nm.substr(2)));
      } catch (...) {
      }
    }
  }
  return prefix + std::to_string(n + 1);
}

int makeBlockEnd(AcDbDatabase* db, DatabaseImpl& d) {
  // Taking the pending block out first means that every return below leaves no definition open, so
  // a new BLOCK can follow even after an error. The caller has checked that one is pending.
  auto pb = std::move(d.pendingBlock);
  bool anonymous = (pb->flags & 1) != 0 || (pb->name.size() > 0 && pb->name[0] == '*');
  std::string name = anonymous ? anonymousName(db, pb->name) : pb->name;
  // An anonymous block gets a fresh record and never redefines one. A named block that exists is
  // emptied and filled again under the same id, so whatever refers to that id sees the new
  // contents.
  AcDbObjectId btrId = anonymous ? AcDbObjectId::kNull : findRecord(db, kBlockTbl, name);
  AcDbBlockTableRecord* btr = nullptr;
  if (btrId.isNull()) {
    btr = new AcDbBlockTableRecord;
    btr->setName(name.c_str());
    if (addRecordInternal(tableOf(db, kBlockTbl), btr, btrId) != Acad::eOk) {
      delete btr;
      return RTERROR;
    }
    closeObject(btr);
  } else {
    if (emptyBlockForRedefinition(btrId) != Acad::eOk) {  // the definition made by the list goes
      for (auto id : pb->entities)
        if (AcDbObject* o = objectOf(id)) setErased(o, true);
      if (AcDbObject* begin = objectOf(pb->begin)) setErased(begin, true);
      return RTERROR;
    }
    btr = blockRecordOf(btrId);
  }
  journalBeforeChange(btr);
  btr->setOrigin(pb->base);
  btr->setPathName(pb->path.c_str());
  btr->setComments(pb->comments.c_str());
  int16_t flags = static_cast<int16_t>(pb->flags | (anonymous ? 1 : 0));
  bool attdefs = false;
  for (auto id : pb->entities) {
    AcDbObject* o = objectOf(id);
    // Entities made since BLOCK may have been erased before ENDBLK; they do not enter the
    // definition.
    if (!o || o->isErased()) continue;
    journalBeforeChange(o);
    // Until now the entity had no owner: acdbEntMakeX added it with a null one because the record
    // did not exist. Owner and list entry are set together so that they agree.
    o->core().owner = btrId;
    btr->entityIdsForWrite().push_back(id);
    if (AcDbAttributeDefinition::cast(o)) attdefs = true;
  }
  // Bit 2 follows the contents, not the list: flags 0 with an attribute definition become 2, and
  // flags 3 without one become 1.
  btr->setBlockFlags(static_cast<int16_t>(attdefs ? (flags | 2) : (flags & ~2)));
  // the BLOCK entity made by the list becomes the record's
  if (AcDbObject* begin = objectOf(pb->begin)) {
    if (AcDbObject* old = objectOf(btr->blockBeginId()); old && old != begin) setErased(old, true);
    begin->core().owner = btrId;
    btr->blockBeginIdRef() = pb->begin;
  }
  btr->ensureBeginEnd();
  // For an anonymous block this is the generated name, which the caller could not know from its
  // own list.
  setPendingInput(name);
  return RTKWORD;
}

}  // namespace

}  // namespace cad

// One call takes one list, but sequences span calls through two states kept with the database:
// pendingBlock from BLOCK to ENDBLK, and pendingComplex from a header to its SEQEND. A complex
// entity may be built inside an open block. The result name is zeroed first, so it stays null on
// errors, and also after ENDBLK, which answers through the pending input.
int acdbEntMakeX(const resbuf* entm, ads_name result) {
  using namespace cad;
  if (result) result[0] = result[1] = 0;
  AcDbDatabase* db = listDatabase();
  if (!db || !entm) return RTERROR;
  DatabaseImpl& d = dbi(db);
  ItemList all = itemsFromChain(entm), groups, xdata;
  bool hasX = false;
  splitXData(all, groups, xdata, hasX);
  std::string type;
  ItemList body;
  for (const auto& it : groups) {
    // Names, handles and the owner (-1, -2, 5, 105, 330) belong to the object a list was taken
    // from. Leaving them out lets such a list make a new object with an identity of its own.
    if (it.code == 0) type = upperName(it.v.s);
    else if (it.code != -1 && it.code != 5 && it.code != 105 && it.code != 330 && it.code != -2) body.push_back(it);
  }
  if (type.empty()) return RTERROR;
  if (hasX && checkXData(db, xdata) != Acad::eOk) return RTERROR;
  if (beyondReach(body)) return RTERROR;  // as a prompt refuses such a point

  if (type == "BLOCK") {
    if (d.pendingBlock) return RTERROR;  // definitions do not nest
    abandonComplex(d);
    auto pb = std::make_unique<PendingBlock>();
    for (const auto& it : body) {
      if (it.code == 2) pb->name = it.v.s;
      else if (it.code == 70) pb->flags = static_cast<int16_t>(it.v.asInt());
      else if (it.code == 10) pb->base = it.v.p;
      else if (it.code == 1) pb->path = it.v.s;
      else if (it.code == 4) pb->comments = it.v.s;
    }
    // Only a block flagged anonymous may come without a name, since makeBlockEnd generates one.
    if (pb->name.empty() && !(pb->flags & 1)) return RTERROR;
    auto* begin = new AcDbBlockBegin;
    begin->setLayer(findRecord(db, kLayerTbl, "0"));
    if (addObject(db, begin, AcDbObjectId::kNull) != Acad::eOk) {
      // The same rule holds throughout this function: until the add succeeds the object is ours to
      // delete, and afterwards the database owns it.
      delete begin;
      return RTERROR;
    }
    closeObject(begin);
    pb->begin = begin->objectId();
    d.pendingBlock = std::move(pb);
    if (result) nameFromId(begin->objectId(), result);
    return RTNORM;
  }
  if (type == "ENDBLK") {
    if (!d.pendingBlock) return RTERROR;
    // A header still waiting for SEQEND is not yet among the block's entities, so it is erased and
    // does not enter the definition.
    abandonComplex(d);
    return makeBlockEnd(db, d);
  }
  if (type == "SEQEND") {
    if (!d.pendingComplex) return RTERROR;
    auto pc = std::move(d.pendingComplex);
    auto* header = AcDbEntity::cast(objectOf(pc->header));
    if (!header) return RTERROR;
    auto* se = new AcDbSequenceEnd;
    applyList(se, body, db);
    // Applied after the list, so the header's properties win over any that the SEQEND list gives.
    se->setPropertiesFrom(header);
    if (addObject(db, se, header->objectId()) != Acad::eOk) {
      delete se;
      return RTERROR;
    }
    closeObject(se);
    if (auto* ref = AcDbBlockReference::cast(header)) {
      // The parts are handed over in the order their lists arrived, which is the order of the
      // vertices or attributes.
      ref->attributeIdsForWrite() = pc->subs;
      ref->setSeqendId(se->objectId());
    } else if (auto* pl = AcDbComplexPolyline::cast(header)) {
      pl->vertexIdsForWrite() = pc->subs;
      pl->setSeqendId(se->objectId());
    }
    // the header joins its block now (an entity not yet in a block is added to the database
    // first; append it to the owner's list)
    AcDbObjectId space = d.pendingBlock ? AcDbObjectId::kNull
                         : header->spaceFlag() == 1 ? db->paperSpaceId() : db->currentSpaceId();
    if (d.pendingBlock) {
      d.pendingBlock->entities.push_back(header->objectId());
    } else if (auto* btr = blockRecordOf(space)) {
      header->core().owner = space;
      appendToBlockList(btr, header->objectId());
    }
    // Announced only now, header first, so that a listener finds the entity with its parts and its
    // place already set.
    notifyAppended(header);
    for (auto id : pc->subs)
      if (AcDbObject* s = objectOf(id)) notifyAppended(s);
    notifyAppended(se);
    // SEQEND's own name is returned; the header's was given when its list was made.
    if (result) nameFromId(se->objectId(), result);
    return RTNORM;
  }

  // records of symbol tables
  static const std::pair<const char*, TableIndex> kRecords[] = {
      {"LAYER", kLayerTbl}, {"LTYPE", kLtypeTbl}, {"STYLE", kStyleTbl}, {"DIMSTYLE", kDimStyleTbl},
      {"APPID", kAppIdTbl}, {"UCS", kUcsTbl},     {"VIEW", kViewTbl},   {"VPORT", kVportTbl}};
  for (const auto& [name, table] : kRecords)
    if (type == name) {
      auto* rec = AcDbSymbolTableRecord::cast(createByDxfName(type, &body));
      if (!rec) return RTERROR;
      // The name is known only once the list is applied, so the checks follow it. An empty name is
      // refused, and so is one already in the table: unlike BLOCK, a record list does not
      // redefine.
      if (applyList(rec, body, db) != Acad::eOk || !*rec->name() || !findRecord(db, table, rec->name()).isNull()) {
        delete rec;
        return RTERROR;
      }
      if (hasX) rec->core().extras().xdata = xdata;
      AcDbObjectId id;
      if (addRecordInternal(tableOf(db, table), rec, id) != Acad::eOk) {
        delete rec;
        return RTERROR;
      }
      closeObject(rec);
      if (result) nameFromId(id, result);
      return RTNORM;
    }
  // Block records come into being only through BLOCK and ENDBLK.
  if (type == "BLOCK_RECORD") return RTERROR;

  bool entity = looksLikeEntity(groups);
  AcDbObject* obj = createByDxfName(type, &body);
  if (!obj) {
    if (entity) {
      auto* g = new AcDbGenericEntity;
      g->setDxfName(type.c_str());
      obj = g;
    } else {
      auto* g = new AcDbGenericObject;
      g->setDxfName(type.c_str());
      obj = g;
    }
  }
  auto* ent = AcDbEntity::cast(obj);
  bool isSub = AcDbAttribute::cast(obj) || AcDbVertex::cast(obj);
  // Anything but an attribute or vertex breaks off an unfinished complex entity, and a part
  // without an open header is refused just below.
  if (!isSub) abandonComplex(d);
  if (isSub && !d.pendingComplex) {
    delete obj;
    return RTERROR;
  }
  if (ent) {
    bool hasLayer = false, hasLtype = false;
    for (const auto& it : body) {
      if (it.code == 8) hasLayer = true;
      if (it.code == 6) hasLtype = true;
    }
    // Defaults are set before the list is applied, and just for groups it lacks. Without a current
    // layer, layer "0" is used.
    if (!hasLayer) ent->setLayer(db->clayer().isNull() ? findRecord(db, kLayerTbl, "0") : db->clayer());
    if (!hasLtype) ent->setLinetype(db->byLayerLinetype());
    // A dimension or leader without a style (3) takes the drawing's current one, as a new
    // entity's database defaults do.
    const bool hasStyle = std::any_of(body.begin(), body.end(), [](const auto& it) { return it.code == 3; });
    if (!hasStyle && !db->dimstyle().isNull()) {
      if (auto* dim = AcDbDimension::cast(obj)) dim->setDimensionStyle(db->dimstyle());
      else if (auto* leader = AcDbLeader::cast(obj)) leader->setDimensionStyle(db->dimstyle());
    }
  }
  if (applyList(obj, body, db) != Acad::eOk) {
    delete obj;
    return RTERROR;
  }
  if (hasX) obj->core().extras().xdata = xdata;
  if (!ent) {  // an object: owned by the object named in 330, else by nothing
    AcDbObjectId owner;
    // Read from the full groups, as body has lost its 330. If several are given, the last one
    // holds.
    for (const auto& it : groups)
      if (it.code == 330) owner = it.v.id;
    if (addObject(db, obj, owner) != Acad::eOk) {
      delete obj;
      return RTERROR;
    }
    closeObject(obj);
    notifyAppended(obj);
    if (result) nameFromId(obj->objectId(), result);
    return RTNORM;
  }
  if (isSub) {
    auto* header = objectOf(d.pendingComplex->header);
    // Attributes fit only a block reference and vertices only a polyline. A part that does not fit
    // is refused, but the header stays open for the next one.
    bool fits = (AcDbAttribute::cast(obj) && AcDbBlockReference::cast(header)) ||
                (AcDbVertex::cast(obj) && AcDbComplexPolyline::cast(header));
    if (!fits || addObject(db, obj, header->objectId()) != Acad::eOk) {
      delete obj;
      return RTERROR;
    }
    closeObject(obj);
    d.pendingComplex->subs.push_back(obj->objectId());
    if (result) nameFromId(obj->objectId(), result);
    return RTNORM;
  }
  // A polyline of this kind always waits for its vertices and SEQEND; an INSERT does so only when
  // group 66 is 1, and otherwise is complete at once.
  bool complex = AcDbComplexPolyline::cast(obj) || (AcDbBlockReference::cast(obj) && groupInt(&body, 66, 0) == 1);
  if (complex) {
    // in the database at once (its name works), in a block when the SEQEND comes
    if (addObject(db, obj, AcDbObjectId::kNull) != Acad::eOk) {
      delete obj;
      return RTERROR;
    }
    closeObject(obj);
    d.pendingComplex = std::make_unique<PendingComplex>();
    d.pendingComplex->header = obj->objectId();
    if (result) nameFromId(obj->objectId(), result);
    return RTNORM;
  }
  if (d.pendingBlock) {
    // Inside an open block the entity has no owner yet; makeBlockEnd sets it when the record
    // exists.
    if (addObject(db, obj, AcDbObjectId::kNull) != Acad::eOk) {
      delete obj;
      return RTERROR;
    }
    if (AcDbDimension::cast(obj)) regenerateDimension(ent);
    closeObject(obj);
    d.pendingBlock->entities.push_back(obj->objectId());
    notifyAppended(obj);
    if (result) nameFromId(obj->objectId(), result);
    return RTNORM;
  }
  AcDbObjectId space = ent->spaceFlag() == 1 ? db->paperSpaceId() : db->currentSpaceId();
  auto* btr = blockRecordOf(space);
  if (!btr || appendEntityTo(btr, ent) != Acad::eOk) {
    delete obj;
    return RTERROR;
  }
  closeObject(obj);
  if (result) nameFromId(obj->objectId(), result);
  return RTNORM;
}

// Same answers as acdbEntMakeX, RTKWORD for ENDBLK included; only the entity's name is dropped.
int acdbEntMake(const resbuf* ent) {
  ads_name dummy;
  return acdbEntMakeX(ent, dummy);
}
