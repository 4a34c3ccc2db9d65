// The list interface: entity names, acdbEntGet/GetX/Mod/Del/Next/Last/Upd, acdbHandEnt, the
// symbol-table functions, acdbRegApp, text boxes, and the pending input text of ENDBLK.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cad/blocks.h"
#include "cad/budgets.h"
#include "cad/dimensions.h"
#include "cad/entlist.h"
#include "cad/polylines.h"
#include "cad/tables.h"
#include "cad/terminal.h"
#include "cad/text.h"
#include "db/core.h"
#include "db/fields.h"
#include "db/listio.h"
#include "db/xdata.h"

namespace cad {

namespace {
// Turns database objects into result-buffer chains and back, and walks entities and symbol tables
// by ads_name. Reading goes through objectToList and chainFromItems; acdbEntMod goes the other way
// through splitXData and applyList, with a snapshot to fall back on. Two walks keep state in the
// database between calls: the entity walk remembers its last position in layoutEntities, and the
// table walk keeps one cursor for each table name. The pending input text is separate, a single
// string shared by the whole process.
std::string gPendingInput;
}

void setPendingInput(const std::string& text) { gPendingInput = text; }
const std::string& pendingInput() { return gPendingInput; }
AcDbDatabase* listDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// Everything after the first -3 counts as extended data, and the marker itself goes to neither
// list. hasXData is therefore true even for a bare -3 with nothing behind it, which acdbEntMod
// still passes on to applyXData.
void splitXData(const ItemList& all, ItemList& groups, ItemList& xdata, bool& hasXData) {
  groups.clear();
  xdata.clear();
  hasXData = false;
  for (const auto& it : all) {
    if (it.code == -3) {
      hasXData = true;
      continue;
    }
    (hasXData ? xdata : groups).push_back(it);
  }
}

ItemList objectToList(const AcDbObject* obj, const std::vector<std::string>* apps) {
  ItemList out;
  objectToList(obj, apps, out);
  return out;
}

void objectToList(const AcDbObject* obj, const std::vector<std::string>* apps, ItemList& out) {
  DxfStream s;
  out.clear();
  // Swapping the emptied list in, and out again at the end, lets the stream reuse the caller's
  // storage instead of allocating anew for each object.
  s.items.swap(out);
  s.mode = Mode::List;
  s.db = obj->database();
  s.putId(-1, obj->objectId());
  s.putString(0, dxfTypeOf(obj));
  s.putId(330, obj->ownerId());
  // Dimension styles carry their handle in 105 because 5 has another meaning among their groups.
  s.putString(AcDbDimStyleTableRecord::cast(obj) ? 105 : 5, obj->handle().ascii());
  const ObjectExtras& c = obj->core().peek();
  if (!c.reactors.empty()) {
    s.putString(102, "{ACAD_REACTORS");
    for (auto r : c.reactors) s.putId(330, r);
    s.putString(102, "}");
  }
  if (!c.xdict.isNull()) {
    s.putString(102, "{ACAD_XDICTIONARY");
    s.putId(360, c.xdict);
    s.putString(102, "}");
  }
  AcDbDxfFiler filer(s);
  obj->dxfOutFields(&filer);
  if (AcDbSequenceEnd::cast(obj)) s.putId(-2, obj->ownerId());
  if (AcDbBlockBegin::cast(obj)) {
    // Group -2 names the first entity of the block that is not erased; an empty block gets none.
    if (auto* btr = blockRecordOf(obj->ownerId()))
      for (auto id : btr->entityIds())
        if (!id.isErased()) {
          s.putId(-2, id);
          break;
        }
  }
  if (apps && !apps->empty()) {  // the marker only when some of the applications have data
    ItemList sections = xdataSections(obj->core(), *apps);
    if (!sections.empty()) {
      s.put(-3, DxfValue());
      for (auto& it : sections) s.putItem(it);
    }
  }
  s.items.swap(out);
}

// Identity groups are filtered out first, so a list cannot change an object's name, type or
// handle. The result is the stream's status; undoing a partial change is left to the caller.
Acad::ErrorStatus applyList(AcDbObject* obj, const ItemList& items, AcDbDatabase* db) {
  DxfStream s;
  s.mode = Mode::List;
  s.db = db ? db : obj->database();
  for (const auto& it : items)
    if (it.code != -1 && it.code != 0 && it.code != 5 && it.code != 105 && it.code != -2) s.putItem(it);
  // the owner (330) belongs to the object level: it is not changed through a list
  if (!s.items.empty() && s.items.front().code == 330) s.items.erase(s.items.begin());
  AcDbDxfFiler filer(s);
  obj->dxfInFields(&filer);
  return s.status;
}

namespace {

// An erased object can still come back from here: acdbEntDel needs it to undo an erase, and the
// other callers test isErased themselves where it matters.
AcDbObject* objectOfName(const ads_name name) {
  if (!name) return nullptr;
  AcDbObjectId id = idFromName(name);
  return objectOf(id);
}

// Entities in ordinary block definitions and sub-entities fail this test, since their owner is
// neither model space nor a layout block.
bool isMainEntity(AcDbObjectId id, AcDbDatabase* db) {
  auto* ent = AcDbEntity::cast(objectOf(id));
  return ent && !ent->isErased() && (ent->ownerId() == db->modelSpaceId() || isLayoutBlock(ent->ownerId()));
}

// The entity after `ent` within the same owner block, skipping erased ones; null at the end.
AcDbObjectId nextInBlock(AcDbBlockTableRecord* btr, AcDbObjectId ent) {
  const auto& ids = btr->entityIds();
  // A null start counts as already found, so the first entity that is not erased is returned.
  bool found = ent.isNull();
  for (auto id : ids) {
    if (found && !id.isErased()) return id;
    if (id == ent) found = true;
  }
  return AcDbObjectId::kNull;
}

AcDbObjectId firstSub(AcDbObject* o) {
  AcDbObjectIdArray subs;
  if (auto* e = AcDbEntity::cast(o)) e->subEntityIds(subs);
  for (auto id : subs)
    if (!id.isErased()) return id;
  return AcDbObjectId::kNull;
}

// A null start begins at the front of the list. The remembered position is only a hint: it is used
// when the id stored there equals the one asked for, so after jumps or changes the search takes
// over. If layoutWalk is 4 and ids[4] is the given entity, the scan starts at 5.
AcDbObjectId nextMain(AcDbDatabase* db, AcDbObjectId after) {
  DatabaseImpl& d = dbi(db);
  const auto& ids = d.layoutEntities;
  size_t from = 0;
  if (!after.isNull()) {
    // A walk asks for the entity after the one it was given last: found without a search, so
    // that walking the whole drawing stays linear.
    if (d.layoutWalk < ids.size() && ids[d.layoutWalk] == after) {
      from = d.layoutWalk + 1;
    } else {
      const auto at = std::find(ids.begin(), ids.end(), after);
      if (at == ids.end()) return AcDbObjectId::kNull;
      from = static_cast<size_t>(at - ids.begin()) + 1;
    }
  }
  for (size_t k = from; k < ids.size(); ++k)
    if (isMainEntity(ids[k], db)) {
      d.layoutWalk = k;
      return ids[k];
    }
  return AcDbObjectId::kNull;
}

std::string tableKey(const char* name) { return upperName(name ? name : ""); }

// For an unknown name the returned index is just a filler, so callers must test ok before using
// it.
TableIndex tableByName(const std::string& key, bool& ok) {
  ok = true;
  if (key == "LAYER") return kLayerTbl;
  if (key == "LTYPE") return kLtypeTbl;
  if (key == "STYLE") return kStyleTbl;
  if (key == "DIMSTYLE") return kDimStyleTbl;
  if (key == "BLOCK") return kBlockTbl;
  if (key == "APPID") return kAppIdTbl;
  if (key == "UCS") return kUcsTbl;
  if (key == "VIEW") return kViewTbl;
  if (key == "VPORT") return kVportTbl;
  ok = false;
  return kLayerTbl;
}

bool listedInTable(AcDbSymbolTableRecord* rec) {
  if (!rec || rec->isErased()) return false;
  if (auto* btr = AcDbBlockTableRecord::cast(rec)) return !btr->isLayout();
  return true;
}

// A block is shown through its begin entity, whose -2 group leads to the contents. Names, handles,
// owners, subclass markers and space or layer groups are dropped, as table lists do not report
// them.
resbuf* tableList(AcDbSymbolTableRecord* rec) {
  const AcDbObject* shown = rec;
  if (auto* btr = AcDbBlockTableRecord::cast(rec)) shown = objectOf(btr->blockBeginId());
  if (!shown) return nullptr;
  ItemList all = objectToList(shown), out;
  int depth = 0;
  for (const auto& it : all) {
    if (it.code == 102) {
      // Braced groups are skipped whole: "{ACAD_REACTORS" raises the depth to 1, the 330s inside
      // are passed over, and "}" brings it back to 0.
      depth += it.v.s.size() && it.v.s[0] == '{' ? 1 : -1;
      continue;
    }
    if (depth > 0) continue;
    if (it.code == -1 || it.code == 5 || it.code == 105 || it.code == 330 || it.code == 100 || it.code == 360 ||
        it.code == 8 || it.code == 67 || it.code == 410)
      continue;
    out.push_back(it);
  }
  return chainFromItems(out);
}

}  // namespace

}  // namespace cad

using cad::objectOf;

resbuf* acdbEntGet(const ads_name ent) {
  AcDbObject* o = cad::objectOfName(ent);
  if (!o || o->isErased()) return nullptr;
  cad::ScratchItems scratch;
  cad::objectToList(o, nullptr, scratch.list());
  return cad::chainFromItems(scratch.list());
}

int acdbEntGet(const ads_name ent, resbuf*& result) {
  result = acdbEntGet(ent);
  return result ? RTNORM : RTERROR;
}

resbuf* acdbEntGetX(const ads_name ent, const resbuf* apps) {
  AcDbObject* o = cad::objectOfName(ent);
  if (!o || o->isErased()) return nullptr;
  std::vector<std::string> names;
  for (const resbuf* rb = apps; rb; rb = rb->rbnext)
    if (rb->restype == RTSTR && rb->resval.rstring) names.emplace_back(rb->resval.rstring);
  cad::ScratchItems scratch;
  // With no application names a null pointer is passed, so the list comes out as acdbEntGet would
  // give it, without a -3 section.
  cad::objectToList(o, names.empty() ? nullptr : &names, scratch.list());
  return cad::chainFromItems(scratch.list());
}

// Changes all or nothing. The object is found through the -1 group, and a type in group 0 must
// match its real type. Every way out after the open has to close the object again.
int acdbEntMod(const resbuf* ent) {
  cad::ItemList all = cad::itemsFromChain(ent), groups, xdata;
  bool hasX = false;
  cad::splitXData(all, groups, xdata, hasX);
  AcDbObjectId id;
  std::string type;
  for (const auto& it : groups) {
    if (it.code == -1) id = it.v.id;
    if (it.code == 0) type = it.v.s;
  }
  AcDbObject* o = nullptr;
  if (cad::openObject(o, id, AcDb::kForWrite, false, 0) != Acad::eOk) return RTERROR;
  if ((!type.empty() && !cad::namesEqual(type, cad::dxfTypeOf(o))) || (AcDbEntity::cast(o) && cad::beyondReach(groups))) {
    cad::closeObject(o);
    return RTERROR;
  }
  // Taken before the first write, because applyList may have changed some members by the time it
  // fails.
  std::string before = cad::snapshot(o);
  Acad::ErrorStatus es = cad::applyList(o, groups, o->database());
  // Extended data is touched only once the ordinary groups have been accepted.
  if (es == Acad::eOk && hasX) es = cad::applyXData(o, xdata, true);
  // A layer keeps only a name the drawing file can keep.
  if (auto* layer = AcDbLayerTableRecord::cast(o);
      es == Acad::eOk && layer && acdbSNValid(layer->name(), layer->isDependent() ? 0 : 1) != RTNORM)
    es = Acad::eInvalidInput;
  if (es != Acad::eOk) {
    cad::restoreSnapshot(o, before);
    cad::closeObject(o);
    return RTERROR;
  }
  cad::closeObject(o);
  return RTNORM;
}

int acdbEntDel(const ads_name ent) {
  AcDbObject* o = cad::objectOfName(ent);
  auto* e = AcDbEntity::cast(o);
  if (!e) return RTERROR;
  if (AcDbEntity::cast(objectOf(e->ownerId()))) return RTERROR;  // a sub-entity goes with its header
  AcDbObject* opened = nullptr;
  if (cad::openObject(opened, e->objectId(), AcDb::kForWrite, true, 0) != Acad::eOk) return RTERROR;
  // Erasing is a toggle: a second call on the same name brings the entity back, which is why it
  // was opened with erased objects allowed.
  Acad::ErrorStatus es = opened->erase(!opened->isErased());
  cad::closeObject(opened);
  return es == Acad::eOk ? RTNORM : RTERROR;
}

// The order is depth first: a block's begin entity leads to the block's contents, an entity with
// sub-entities leads to the first of them, and the last sub-entity leads to whatever follows its
// header. A walk inside an ordinary block ends with that block instead of running on into the
// drawing. The result is written last, so both arguments may be the same name.
int acdbEntNext(const ads_name ent, ads_name result) {
  AcDbDatabase* db = cad::listDatabase();
  if (!result || cad::cancelPoint()) return RTERROR;  // a stopped walk ends
  AcDbObjectId next;
  if (!ent || (ent[0] == 0 && ent[1] == 0)) {
    if (!db) return RTERROR;
    next = cad::nextMain(db, AcDbObjectId::kNull);
  } else {
    AcDbObject* o = cad::objectOfName(ent);
    if (!o) return RTERROR;
    db = o->database();
    AcDbObject* owner = objectOf(o->ownerId());
    if (AcDbBlockBegin::cast(o)) {
      if (auto* btr = AcDbBlockTableRecord::cast(owner)) next = cad::nextInBlock(btr, AcDbObjectId::kNull);
    } else if (AcDbObjectId sub = cad::firstSub(o); !sub.isNull()) {
      next = sub;
    } else if (auto* header = AcDbEntity::cast(owner)) {  // a sub-entity: the next one, then past the header
      AcDbObjectIdArray subs;
      header->subEntityIds(subs);
      bool found = false;
      for (auto id : subs) {
        if (found && !id.isErased()) {
          next = id;
          break;
        }
        if (id == o->objectId()) found = true;
      }
      // No sub-entity is left, so the walk resumes after the header. Visiting sub-entities did not
      // move layoutWalk, so nextMain normally still finds the header there without a search.
      if (next.isNull()) {
        auto* hb = cad::blockRecordOf(header->ownerId());
        next = hb && !hb->isLayout() ? cad::nextInBlock(hb, header->objectId()) : cad::nextMain(db, header->objectId());
      }
    } else if (auto* btr = AcDbBlockTableRecord::cast(owner); btr && !btr->isLayout()) {
      next = cad::nextInBlock(btr, o->objectId());
    } else {
      next = cad::nextMain(db, o->objectId());
    }
  }
  if (next.isNull()) return RTERROR;
  cad::nameFromId(next, result);
  return RTNORM;
}

int acdbEntLast(ads_name result) {
  AcDbDatabase* db = cad::listDatabase();
  if (!db || !result) return RTERROR;
  const auto& ids = cad::dbi(db).layoutEntities;
  // The test lowers k before the body runs, so three ids are tried as 2, 1, 0 and the unsigned
  // index never wraps inside the loop.
  for (size_t k = ids.size(); k-- > 0;)
    if (cad::isMainEntity(ids[k], db)) {
      cad::nameFromId(ids[k], result);
      return RTNORM;
    }
  return RTERROR;
}

int acdbEntUpd(const ads_name ent) {
  AcDbObject* o = cad::objectOfName(ent);
  if (!o || o->isErased()) return RTERROR;
  // Only a dimension has derived graphics to rebuild here; other entities simply report success.
  if (auto* d = AcDbDimension::cast(o)) cad::regenerateDimension(d);
  return RTNORM;
}

int acdbHandEnt(const char* handle, ads_name entres) {
  AcDbDatabase* db = cad::listDatabase();
  if (!db || !handle || !entres) return RTERROR;
  AcDbHandle h(handle);
  if (h.isNull()) return RTERROR;
  AcDbObjectId id;
  // The false argument forbids creating an id for a handle the drawing does not know.
  if (db->getAcDbObjectId(id, false, h) != Acad::eOk) return RTERROR;
  AcDbObject* o = objectOf(id);
  if (!o || o->isErased()) return RTERROR;
  cad::nameFromId(id, entres);
  return RTNORM;
}

resbuf* acdbTblNext(const char* tblname, int rewind) {
  AcDbDatabase* db = cad::listDatabase();
  bool ok = false;
  std::string key = cad::tableKey(tblname);
  cad::TableIndex t = cad::tableByName(key, ok);
  if (!db || !ok) return nullptr;
  auto* table = cad::tableOf(db, t);
  if (!table) return nullptr;
  // The key is in upper case, so "layer" and "LAYER" share one position. A table not walked before
  // starts at 0.
  size_t& cursor = cad::dbi(db).tblCursor[key];
  if (rewind) cursor = 0;
  const auto& ids = table->recordIds();
  while (cursor < ids.size()) {
    // The cursor moves on before the record is judged, so skipped records are not tested again on
    // the next call.
    auto* rec = AcDbSymbolTableRecord::cast(objectOf(ids[cursor++]));
    if (cad::listedInTable(rec)) return cad::tableList(rec);
  }
  return nullptr;
}

resbuf* acdbTblSearch(const char* tblname, const char* sym, int setnext) {
  AcDbDatabase* db = cad::listDatabase();
  bool ok = false;
  std::string key = cad::tableKey(tblname);
  cad::TableIndex t = cad::tableByName(key, ok);
  if (!db || !ok || !sym) return nullptr;
  auto* table = cad::tableOf(db, t);
  if (!table) return nullptr;
  const auto& ids = table->recordIds();
  for (size_t k = 0; k < ids.size(); ++k) {
    auto* rec = AcDbSymbolTableRecord::cast(objectOf(ids[k]));
    if (!cad::listedInTable(rec) || !cad::namesEqual(rec->name(), sym)) continue;
    // The next acdbTblNext then continues behind the match: a record found at index 2 sets the
    // cursor to 3. Without setnext the running walk is left undisturbed.
    if (setnext) cad::dbi(db).tblCursor[key] = k + 1;
    return cad::tableList(rec);
  }
  return nullptr;
}

int acdbTblObjName(const char* tblname, const char* sym, ads_name result) {
  AcDbDatabase* db = cad::listDatabase();
  bool ok = false;
  cad::TableIndex t = cad::tableByName(cad::tableKey(tblname), ok);
  if (!db || !ok || !sym || !*sym || !result) return RTERROR;
  AcDbObjectId id = cad::findRecord(db, t, sym);
  if (id.isNull()) return RTERROR;
  if (t == cad::kBlockTbl) {
    auto* btr = cad::blockRecordOf(id);
    if (!btr) return RTERROR;
    // A block is named by its begin entity, so that entity has to exist before its id is taken.
    // Passing the name to acdbEntNext then walks the block's contents.
    btr->ensureBeginEnd();
    id = btr->blockBeginId();
  }
  cad::nameFromId(id, result);
  return RTNORM;
}

int acdbRegApp(const char* appname) {
  AcDbDatabase* db = cad::listDatabase();
  if (!db || !appname || !*appname || std::strlen(appname) > cad::budget::kNameBytes || std::strpbrk(appname, "<>/\\\":;?*|,=`"))
    return RTERROR;
  if (!cad::findRecord(db, cad::kAppIdTbl, appname).isNull()) return RTERROR;  // already registered
  auto* rec = new AcDbRegAppTableRecord;
  rec->setName(appname);
  AcDbObjectId id;
  if (cad::addRecordInternal(cad::tableOf(db, cad::kAppIdTbl), rec, id) != Acad::eOk) {
    // The record belongs to the table only after a successful add; until then it must be freed
    // here.
    delete rec;
    return RTERROR;
  }
  cad::closeObject(rec);
  return RTNORM;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId) {
  if (!objId.isValid()) {
    // The name is cleared on failure, so a caller that ignores the status holds a nil name and not
    // stale values.
    objName[0] = objName[1] = 0;
    return Acad::eInvalidAdsName;
  }
  cad::nameFromId(objId, objName);
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName) {
  objId = cad::idFromName(objName);
  return objId.isNull() ? Acad::eInvalidAdsName : Acad::eOk;
}

int acedTextBox(const resbuf* args, ads_point pt1, ads_point pt2) {
  if (!args || !pt1 || !pt2) return RTERROR;
  std::string text;
  double height = 0, width = 1;
  bool haveHeight = false, haveWidth = false;
  for (const resbuf* rb = args; rb; rb = rb->rbnext) {
    if (rb->restype == -1) {
      if (auto* t = AcDbText::cast(objectOf(cad::idFromName(rb->resval.rlname)))) {
        text = t->textStringConst();
        height = t->height();
        width = t->widthFactor();
        haveHeight = haveWidth = true;
      }
    } else if (rb->restype == 1 && rb->resval.rstring) {
      text = rb->resval.rstring;
    } else if (rb->restype == 40) {
      height = rb->resval.rreal;
      haveHeight = true;
    } else if (rb->restype == 41) {
      width = rb->resval.rreal;
      haveWidth = true;
    }
  }
  if (!haveHeight) {
    AcDbDatabase* db = cad::listDatabase();
    height = db ? db->textsize() : 0.2;
  }
  if (!haveWidth || width <= 0) width = 1;
  pt1[0] = pt1[1] = pt1[2] = 0;
  // The width is an estimate from the character count, not from font outlines: 5 shown characters
  // at height 2 and width factor 1 give 10 times kCharAdvance. The box starts at the origin and
  // ignores rotation.
  pt2[0] = cad::shownLength(text) * cad::kCharAdvance * height * width;
  pt2[1] = text.empty() ? 0 : height;
  pt2[2] = 0;
  return RTNORM;
}

int ads_name_clear(ads_name name) { name[0] = name[1] = 0; return RTNORM; }
int ads_name_set(const ads_name from, ads_name to) { to[0] = from[0]; to[1] = from[1]; return RTNORM; }
// This and ads_name_nil return 1 or 0 as a truth value, unlike the two above, which return RTNORM.
int ads_name_equal(const ads_name a, const ads_name b) { return a[0] == b[0] && a[1] == b[1]; }
int ads_name_nil(const ads_name name) { return name[0] == 0 && name[1] == 0; }
