// The host's block and grouping commands: BLOCK, -INSERT (INSERT the same), WBLOCK, -GROUP,
// EXPLODE and OOPS. Blocks and written drawings hold their objects in the coordinates of the
// UCS current when they were made, so that inserting them in that UCS puts them back in place.
// Each command changes the drawing as a whole or not at all: a refusal or an Escape rolls back
// what it did so far.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "cad/blocks.h"
#include "cad/budgets.h"
#include "cad/clone.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/dictionaries.h"
#include "cad/documents.h"
#include "cad/dxf.h"
#include "cad/input.h"
#include "cad/menus.h"
#include "cad/sysvars.h"
#include "cad/tables.h"
#include "cad/terminal.h"
#include "cad/text.h"
#include "hostcmds.h"
#include "internal.h"
#include "win/files.h"
#include "win/paths.h"

namespace cad {

namespace {

using cmd::AllOrNothing;

// Carries out the commands that define, insert, write out, group and explode sets of objects, and
// the one that restores what was last taken out. A command asks its questions, opens an
// AllOrNothing scope around its changes and commits them with keep(), so an earlier return inside
// the scope rolls them back. Making a block or writing out picked objects erases the originals and
// records them in one shared record, which OOPS checks against the current drawing and then
// empties. A walk over block references refuses a definition that would contain itself. Refusals
// that end a command print their reason and answer Failed.
CommandResult refuse(const std::string& message) {
  printText("\n" + message);
  return CommandResult::Failed;
}

// What the last ERASE, BLOCK or WBLOCK took out of the drawing (OOPS puts it back).
struct Removed {
  // The serial of the drawing the ids belong to, -1 when no drawing was current. OOPS restores
  // nothing unless it equals the current drawing's serial.
  long serial = -1;
  std::vector<AcDbObjectId> ids;
};
// One record for all drawings: a removal in a second drawing replaces that of the first.
Removed& lastRemoved() {
  static auto* r = new Removed;
  return *r;
}

}  // namespace

// Replaces the earlier ids instead of adding to them, so OOPS reaches back one removal only.
void cmd::rememberRemoved(const std::vector<AcDbObjectId>& ids) {
  AcDbDatabase* db = currentDatabase();
  lastRemoved() = Removed{db ? db->serial() : -1, ids};
}

namespace {

// Objects that cannot be opened are passed over but still recorded; OOPS later picks out those
// that are really erased.
void eraseAll(const std::vector<AcDbObjectId>& ids) {
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    e->erase();
    e->close();
  }
  cmd::rememberRemoved(ids);
}

// The refused characters include those with a meaning in the prompts: "=" separates name and file
// in -INSERT, "*" stands for the whole drawing or an unnamed group, "?" asks for the list, and
// slashes and colons mark a path.
bool validBlockName(const std::string& n) {
  return !n.empty() && n.size() <= budget::kNameBytes && n.find_first_of("<>/\\\":;?*|,=`") == std::string::npos;
}

// A null id stands for a missing block as well as for no drawing or a table that cannot be opened.
AcDbObjectId blockNamed(AcDbDatabase* db, const std::string& name) {
  AcDbBlockTable* table = nullptr;
  AcDbObjectId id;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return id;
  table->getAt(name.c_str(), id);
  table->close();
  return id;
}

// Whether the layer is locked; its name in `name`.
bool lockedLayer(AcDbObjectId id, std::string& name) {
  AcDbLayerTableRecord* layer = nullptr;
  // A layer that cannot be opened counts as unlocked, and `name` stays as the caller passed it.
  if (acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk) return false;
  layer->getName(name);
  const bool locked = layer->isLocked();
  layer->close();
  return locked;
}

// The blocks that the references among `ids` name, each once, in the order met.
std::vector<AcDbObjectId> referencedBlocks(const std::vector<AcDbObjectId>& ids) {
  std::vector<AcDbObjectId> out;
  const AcRxClass* const references = AcDbBlockReference::desc();
  for (AcDbObjectId id : ids) {
    // only references are opened (a block's entities are mostly other kinds)
    const AcRxClass* kind = id.objectClass();
    if (!kind || !kind->isDerivedFrom(references)) continue;
    AcDbEntity* e = nullptr;
    if (id.isErased() || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* ref = AcDbBlockReference::cast(e)) {
      const AcDbObjectId block = ref->blockTableRecord();
      if (!block.isNull() && std::find(out.begin(), out.end(), block) == out.end()) out.push_back(block);
    }
    e->close();
  }
  return out;
}

// Whether any of `ids` is, or holds somewhere inside, a reference to a block named `name`: a walk
// of the blocks they reach, each block once, without recursion. False when the cancel point
// stopped it (the caller asks loopCancelled).
bool anyRefersTo(const std::vector<AcDbObjectId>& ids, const std::string& name) {
  std::vector<AcDbObjectId> todo = referencedBlocks(ids);
  // Ids already walked. When A holds B and C and both hold D, D is opened once; this also ends the
  // walk on a cycle.
  std::unordered_set<int32_t> seen;
  while (!todo.empty()) {
    if (cancelPoint()) return false;
    const AcDbObjectId block = todo.back();
    todo.pop_back();
    // Tested again here because a block can be put on the list twice before its first visit.
    if (!seen.insert(block.asOldId()).second) continue;
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, block, AcDb::kForRead) != Acad::eOk) continue;
    // Compared by name and not by id, since the entities may belong to another drawing than the
    // block being defined, as in drawingRefersTo.
    const bool found = equalsNoCase(btr->name(), name);
    const std::vector<AcDbObjectId> inside = btr->entityIds();
    btr->close();
    if (found) return true;
    for (AcDbObjectId next : referencedBlocks(inside))
      if (!seen.count(next.asOldId())) todo.push_back(next);
  }
  return false;
}

// Answers a copy of the ids with the block closed again, so callers may open the entities for
// writing. Empty when the block cannot be opened.
std::vector<AcDbObjectId> liveEntities(AcDbObjectId btrId) {
  std::vector<AcDbObjectId> out;
  AcDbBlockTableRecord* btr = nullptr;
  if (acdbOpenObject(btr, btrId, AcDb::kForRead) != Acad::eOk) return out;
  for (AcDbObjectId id : btr->entityIds())
    if (!id.isErased()) out.push_back(id);
  btr->close();
  return out;
}

AcGeMatrix3d wcsToUcsMatrix() { return ucsToWcsMatrix().inverse(); }

// Callers use this to skip a transform that would change nothing.
bool worldUcs() { return ucsToWcsMatrix().isEqualTo(AcGeMatrix3d()); }

void listBlocks() {
  AcDbDatabase* db = currentDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  // The ids are copied out and the table closed before the records are opened one by one.
  std::vector<AcDbObjectId> ids = table->recordIds();
  table->close();
  printText("\nDefined blocks.");
  int n = 0;
  for (AcDbObjectId id : ids) {
    AcDbBlockTableRecord* btr = nullptr;
    if (id.isErased() || acdbOpenObject(btr, id, AcDb::kForRead) != Acad::eOk) continue;
    // Layouts and anonymous blocks are neither listed nor counted.
    if (!btr->isLayout() && !btr->isAnonymous()) {
      printText(std::string("\n  \"") + btr->name() + "\"");
      ++n;
    }
    btr->close();
  }
  printText("\n" + std::to_string(n) + " block(s).");
}

// The block name of BLOCK and -INSERT; "?" lists the blocks and asks again.
int askBlockName(std::string& name) {
  for (;;) {
    int rc = cmd::text("\nEnter block name or [?]: ", false, name);
    if (rc != RTNORM) return rc;
    name = trim(name);
    if (name != "?") return RTNORM;
    listBlocks();
  }
}

// --- BLOCK ---

CommandResult blockCommand() {
  AcDbDatabase* db = currentDatabase();
  if (!db) return CommandResult::Failed;
  std::string name;
  if (int rc = askBlockName(name); rc != RTNORM || name.empty()) return cmd::resultOf(rc);
  if (!validBlockName(name)) return refuse("Invalid block name \"" + name + "\".");
  AcDbObjectId existing = blockNamed(db, name);
  if (!existing.isNull()) {
    AcDbBlockTableRecord* btr = nullptr;
    bool layout = acdbOpenObject(btr, existing, AcDb::kForRead) == Acad::eOk && (btr->isLayout() || btr->isFromExternalReference());
    // `btr` is set when the open succeeded, even if neither test held, so it is closed on the
    // pointer and not on `layout`.
    if (btr) btr->close();
    if (layout) return refuse("The block \"" + name + "\" cannot be redefined.");
    // Asked before the question, so the user is not invited to redefine a block whose contents lie
    // on a locked layer.
    if (const std::string locked = cad::lockedRedefinitionRefusal(existing); !locked.empty()) return refuse(locked);
    std::string answer;
    std::string q = "\nBlock \"" + name + "\" already exists. Redefine it? [Yes/No] <N>: ";
    int rc = cmd::keyword(q.c_str(), "Yes No", answer);
    if (rc == RTCAN) return CommandResult::Cancelled;
    // Enter gives no "Yes", so the default keeps the old block and ends the command quietly.
    if (answer != "Yes") return CommandResult::Ended;
  }
  AcGePoint3d base;
  int rc = cmd::point("\nSpecify insertion base point: ", nullptr, base, RSG_NONULL);
  if (rc != RTNORM) return cmd::resultOf(rc);
  std::vector<AcDbObjectId> ids;
  rc = cmd::selectObjects(ids);
  if (rc == RTCAN) return CommandResult::Cancelled;
  if (ids.empty()) return refuse("No objects selected: the block is not made.");
  // Only an existing block can be reached from the chosen objects: nothing in the drawing can
  // refer to a name that is not defined yet.
  const bool cycle = !existing.isNull() && anyRefersTo(ids, name);
  // Comes before `cycle` is used, because a stopped walk answers false, which would read as no
  // cycle.
  if (loopCancelled()) return CommandResult::Cancelled;
  if (cycle)
    return refuse("Block \"" + name + "\" references itself: it is not redefined.");

  AllOrNothing scope;
  AcDbObjectId btrId = existing;
  if (btrId.isNull()) {
    AcDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return CommandResult::Failed;
    auto* btr = new AcDbBlockTableRecord;
    btr->setName(name.c_str());
    // The base point stays in UCS coordinates, because the copies are brought into the same
    // coordinates below.
    btr->setOrigin(base);
    Acad::ErrorStatus es = table->add(btrId, btr);
    table->close();
    if (es != Acad::eOk) {
      // The table did not take the record, so it still belongs to this function.
      delete btr;
      return refuse("Invalid block name \"" + name + "\".");
    }
    btr->close();
  } else {
    // The old contents go; references keep the record.
    if (Acad::ErrorStatus es = cad::emptyBlockForRedefinition(btrId); es != Acad::eOk)
      return refuse(es == Acad::eOnLockedLayer ? cad::lockedRedefinitionRefusal(btrId)
                                               : "The block \"" + name + "\" cannot be redefined.");
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, btrId, AcDb::kForWrite) != Acad::eOk) return CommandResult::Failed;
    btr->setOrigin(base);
    btr->close();
  }
  AcDbObjectIdArray src;
  for (AcDbObjectId id : ids) src.append(id);
  AcDbIdMapping map;
  AcGeMatrix3d toUcs = wcsToUcsMatrix();
  bool world = worldUcs();
  // The originals are not touched: each entity copy is moved from world to UCS coordinates as it
  // is made. In the world UCS the step is left out.
  if (deepCloneObjects(db, src, btrId, map, AcDb::kDcBlock, false, [&](AcDbObject* o) {
        if (auto* e = AcDbEntity::cast(o); e && !world) e->transformBy(toUcs);
      }) != Acad::eOk)
    return refuse("The objects could not be copied into the block.");
  AcDbBlockTableRecord* btr = nullptr;
  if (acdbOpenObject(btr, btrId, AcDb::kForWrite) == Acad::eOk) {
    bool attdefs = btr->hasAttributeDefinitions();
    // Bit 2 says that the block holds attribute definitions and is recomputed from the new
    // contents, the other bits being kept: flags 3 without definitions become 1, flags 0 with some
    // become 2.
    btr->setBlockFlags(static_cast<int16_t>(attdefs ? (btr->blockFlags() | 2) : (btr->blockFlags() & ~2)));
    btr->close();
  }
  // Done only after the copies exist. It also records the ids, which lets OOPS bring the originals
  // back beside the new block.
  eraseAll(ids);
  if (!existing.isNull()) printText("\nBlock \"" + name + "\" redefined.");
  return scope.keep();
}

// --- -INSERT ---

bool hasFolderOrExtension(const std::string& s) {
  if (s.find_first_of("\\/:") != std::string::npos) return true;
  std::string file = win::fileNameOf(s);
  size_t dot = file.rfind('.');
  return dot != std::string::npos && (equalsNoCase(file.substr(dot), ".dwg") || equalsNoCase(file.substr(dot), ".dxf"));
}

// Cuts at the last dot: "parts/door.v2.dwg" gives "door.v2". A name whose only dot comes first,
// such as ".dwg", is kept whole.
std::string baseNameOf(const std::string& path) {
  std::string file = win::fileNameOf(path);
  size_t dot = file.rfind('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

// The drawing file of a name: as given, else with ".dwg" or ".dxf", searched where the host
// searches files. Empty when none exists.
std::string findDrawing(const std::string& name) {
  // "door" is tried as "door", "door.dwg" and "door.dxf" in that order; a name with a dot is tried
  // only as given.
  std::vector<std::string> tries{name};
  std::string file = win::fileNameOf(name);
  if (file.find('.') == std::string::npos) {
    tries.push_back(name + ".dwg");
    tries.push_back(name + ".dxf");
  }
  for (const std::string& t : tries) {
    char found[4096];
    // A folder of the same name does not end the search; the next spelling is tried.
    if (acedFindFile(t.c_str(), found, sizeof found) == RTNORM && !win::isDirectory(found)) return found;
  }
  return {};
}

// Whether a drawing's model space holds, anywhere inside, a reference to a block named `name`.
bool drawingRefersTo(AcDbDatabase* src, const std::string& name) {
  std::vector<AcDbObjectId> ids = liveEntities(src->modelSpaceId());
  return anyRefersTo(ids, name);
}

// The block of an -INSERT answer: a block of the drawing, a drawing file (a block named after
// it, loaded when the drawing has none of that name) or "name=file" (defined or redefined from
// the file; every reference follows, and `redefined` is set). Null with the reason said when
// refused.
AcDbObjectId insertableBlock(const std::string& answer, bool& failed, bool& redefined) {
  // Set at the start so that each early return counts as a refusal; only the two returns that give
  // a usable block clear it.
  failed = true;
  redefined = false;
  AcDbDatabase* db = currentDatabase();
  std::string name = answer, path;
  bool redefine = false;
  size_t eq = answer.find('=');
  // Tested before the path form, so "door=parts/new.dwg" names the block "door" and reads
  // parts/new.dwg. With nothing after the sign, "door=" looks for a file named like the block.
  if (eq != std::string::npos) {
    name = trim(answer.substr(0, eq));
    path = trim(answer.substr(eq + 1));
    if (path.empty()) path = name;
    redefine = true;
  } else if (hasFolderOrExtension(answer)) {
    path = answer;
    name = baseNameOf(answer);
  }
  if (!validBlockName(name)) {
    printText("\nInvalid block name \"" + name + "\".");
    return AcDbObjectId();
  }
  AcDbObjectId id = blockNamed(db, name);
  // A block already in the drawing wins over a drawing file of the same name; only the "=" form
  // reads the file again.
  if (!id.isNull() && !redefine) {
    failed = false;
    return id;
  }
  if (path.empty()) path = name;
  std::string file = findDrawing(path);
  if (file.empty()) {
    printText("\nBlock \"" + name + "\" not found, and there is no drawing file \"" + path + "\".");
    return AcDbObjectId();
  }
  // A separate database holds the drawing while it is read and checked; the pointer deletes it on
  // every return.
  std::unique_ptr<AcDbDatabase> src(new AcDbDatabase(false, true));
  // Cleared first, so that a value found after a failed read does not come from some earlier call.
  errno = 0;
  if (src->readDwgFile(file.c_str()) != Acad::eOk) {
    // Where the reader refused the text, its own words (the line and what it holds), as the
    // drawing library says them; else the system's reason.
    const int error = errno;
    const std::string why = error != 0 ? win::fileFailure(error) : drawingReadFault(src.get(), 0);
    printText("\nThe drawing file \"" + win::nativePath(file) + "\" cannot be read: " + why + ".");
    return AcDbObjectId();
  }
  const bool cycle = drawingRefersTo(src.get(), name);
  // A stopped walk also answers false, so the cancel is tested before the result is relied on;
  // `failed` is still true here.
  if (loopCancelled()) return AcDbObjectId();
  if (cycle) {
    printText("\nThe drawing file \"" + win::nativePath(file) + "\" refers to block \"" + name +
              "\" itself: the block is not defined from it.");
    return AcDbObjectId();
  }
  AcDbObjectId made;
  const Acad::ErrorStatus es = db->insert(made, name.c_str(), src.get());
  if (es == Acad::eOnLockedLayer) {
    printText("\n" + cad::lockedRedefinitionRefusal(id));
    return AcDbObjectId();
  }
  if (es != Acad::eOk) {
    printText("\nThe drawing file \"" + win::nativePath(file) + "\" cannot be inserted as block \"" + name + "\".");
    return AcDbObjectId();
  }
  // `id` is from before the insert: null means the block is new, anything else that its definition
  // was replaced.
  redefined = !id.isNull();
  failed = false;
  return made;
}

// `out` changes only on RTNORM. On RTNONE the caller puts in its own default.
int realValue(const char* prompt, double& out, int flags) {
  setInitGet(flags, "");
  InputValue v;
  int rc = readInput(Want::Real, nullptr, prompt, v);
  if (rc == RTNORM) out = v.real;
  return rc;
}

// A definition and the text its attribute will get, which starts as the definition's default and
// may be replaced by a typed value.
struct AttributeValue {
  AcDbObjectId def;
  std::string value;
};

CommandResult insertCommand() {
  AcDbDatabase* db = currentDatabase();
  if (!db) return CommandResult::Failed;
  std::string answer;
  if (int rc = askBlockName(answer); rc != RTNORM || answer.empty()) return cmd::resultOf(rc);
  // Opened before the remaining prompts, because finding the block may already load or redefine
  // it; an Escape at the scale prompt then takes that back too.
  AllOrNothing scope;
  bool failed = false, redefined = false;
  AcDbObjectId btrId = insertableBlock(answer, failed, redefined);
  if (failed) return CommandResult::Failed;
  // Said once the insert is made: an Escape before takes the redefinition back with it.
  const auto keep = [&] {
    // For "door = new.dwg" this prints "door", the trimmed part before the sign.
    if (redefined) printText("\nBlock \"" + trim(answer.substr(0, answer.find('='))) + "\" redefined.");
    return scope.keep();
  };

  AcGePoint3d at;
  int rc = cmd::point("\nSpecify insertion point: ", nullptr, at, RSG_NONULL);
  if (rc != RTNORM) return cmd::resultOf(rc);
  double sx = 1, sy = 1, rotation = 0;
  rc = realValue("\nEnter X scale factor <1>: ", sx, RSG_NOZERO);
  if (rc == RTNONE) sx = 1;
  else if (rc != RTNORM) return cmd::resultOf(rc);
  rc = realValue("\nEnter Y scale factor <use X scale factor>: ", sy, RSG_NOZERO);
  // Enter repeats the X factor: 2 and then Enter gives 2 for both.
  if (rc == RTNONE) sy = sx;
  else if (rc != RTNORM) return cmd::resultOf(rc);
  rc = cmd::angle("\nSpecify rotation angle <0>: ", &at, rotation);
  if (rc == RTNONE) rotation = 0;
  else if (rc != RTNORM) return cmd::resultOf(rc);

  // Attribute values in the order of the definitions, asked while ATTREQ is 1.
  std::vector<AttributeValue> values;
  AcGePoint3d origin;
  {
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, btrId, AcDb::kForRead) != Acad::eOk) return CommandResult::Failed;
    origin = btr->origin();
    std::vector<AcDbObjectId> inside = btr->entityIds();
    btr->close();
    for (AcDbObjectId id : inside) {
      AcDbAttributeDefinition* def = nullptr;
      if (id.isErased() || acdbOpenObject(def, id, AcDb::kForRead) != Acad::eOk) continue;
      // Constant definitions get no attribute on the reference and are not asked for.
      if (!def->isConstant()) values.push_back({id, def->textStringConst()});
      def->close();
    }
  }
  // With another ATTREQ value the prompts are skipped, but the attributes are still made below
  // from the default texts.
  if (!values.empty() && getSysVarInt("ATTREQ", 1) == 1) {
    printText("\nEnter attribute values");
    for (AttributeValue& v : values) {
      AcDbAttributeDefinition* def = nullptr;
      if (acdbOpenObject(def, v.def, AcDb::kForRead) != Acad::eOk) continue;
      // A definition without a prompt is asked for by its tag.
      std::string prompt = *def->promptConst() ? def->promptConst() : def->tagConst();
      // Closed before the question, so the definition is not held open while the user types.
      def->close();
      std::string typed;
      std::string p = "\n" + prompt + (v.value.empty() ? std::string() : " <" + v.value + ">") + ": ";
      rc = cmd::text(p.c_str(), true, typed);
      if (rc != RTNORM) return cmd::resultOf(rc);
      // Enter keeps the default shown in angle brackets.
      if (!typed.empty()) v.value = typed;
    }
  }

  // The reference lies in the UCS plane, so its normal is the UCS Z axis in world coordinates.
  AcGeVector3d n = ucsToWcsVector(AcGeVector3d(0, 0, 1)).normal();
  // The angle was given from the UCS X axis, but a reference stores it from the X axis of its own
  // plane. So the direction goes to world, then to that plane, and is measured there. With a UCS
  // turned 90 degrees about world Z, a typed 30 is stored as 120.
  AcGeVector3d along = ucsToWcsVector(AcGeVector3d(std::cos(rotation), std::sin(rotation), 0));
  AcGeVector3d ocsAlong = wcsToOcs(along, n);
  auto* ref = new AcDbBlockReference(ucsToWcs(at), btrId);
  ref->setNormal(n);
  ref->setPosition(ucsToWcs(at));
  ref->setRotation(normalizeAngle(std::atan2(ocsAlong.y, ocsAlong.x)));
  // No Z factor is asked for; Z takes the X factor.
  ref->setScaleFactors(AcGeScale3d(sx, sy, sx));
  AcDbObjectId refId = cmd::append(ref);
  if (refId.isNull()) return refuse("The block reference could not be added.");
  if (!values.empty()) {
    AcDbBlockReference* open = nullptr;
    if (acdbOpenObject(open, refId, AcDb::kForWrite) != Acad::eOk) return CommandResult::Failed;
    // Moves the block's base point to zero before scaling, turning and placing. With base (2,0),
    // insertion point (10,0), scale 2 and no rotation, a definition at (3,0) goes to (1,0), (2,0)
    // and then (12,0).
    AcGeMatrix3d m = open->blockTransform() * AcGeMatrix3d::translation(-origin.asVector());
    for (const AttributeValue& v : values) {
      AcDbAttributeDefinition* def = nullptr;
      if (acdbOpenObject(def, v.def, AcDb::kForRead) != Acad::eOk) continue;
      auto* attr = new AcDbAttribute;
      attr->setAttributeFromBlock(def, m);
      attr->setTextString(v.value.c_str());
      def->close();
      AcDbObjectId attrId;
      // An attribute the reference took is only closed; one it refused still belongs here and is
      // deleted.
      if (open->appendAttribute(attrId, attr) == Acad::eOk) attr->close();
      else delete attr;
    }
    open->close();
  }
  // Commits the loaded block, the reference and its attributes together.
  return keep();
}

// --- WBLOCK ---

CommandResult wblockCommand() {
  AcDbDatabase* db = currentDatabase();
  if (!db) return CommandResult::Failed;
  std::string path;
  int rc = cmd::text("\nEnter name of output file: ", true, path);
  if (rc != RTNORM) return cmd::resultOf(rc);
  path = trim(path);
  if (path.empty()) return CommandResult::Ended;
  // A name with any dot in it is taken as typed; "door" becomes "door.dwg".
  if (win::fileNameOf(path).find('.') == std::string::npos) path += ".dwg";
  if (win::isDirectory(path)) return refuse("\"" + win::nativePath(path) + "\" is a folder: nothing was written.");
  if (win::fileExists(path)) {
    std::string answer;
    rc = cmd::keyword("\nA drawing with this name already exists.\nDo you want to replace it? <N>: ", "Yes No", answer);
    if (rc == RTCAN) return CommandResult::Cancelled;
    if (answer != "Yes") return CommandResult::Ended;
  }
  std::string which;
  rc = cmd::text("\nEnter name of existing block or\n[= (block=output file)/* (whole drawing)] <define new drawing>: ",
                 false, which);
  if (rc != RTNORM) return cmd::resultOf(rc);
  which = trim(which);

  AcDbObjectIdArray ids;
  // Filled only when the user picks objects; a block or the whole drawing written out leaves it
  // empty, and nothing is erased.
  std::vector<AcDbObjectId> objects;  // the objects that leave the drawing
  AcGePoint3d base;
  bool toUcs = false;
  if (which.empty()) {
    rc = cmd::point("\nSpecify insertion base point: ", nullptr, base, RSG_NONULL);
    if (rc != RTNORM) return cmd::resultOf(rc);
    rc = cmd::selectObjects(objects);
    if (rc == RTCAN) return CommandResult::Cancelled;
    if (objects.empty()) return refuse("No objects selected: nothing was written.");
    for (AcDbObjectId id : objects) ids.append(id);
    // Only picked objects need moving to the UCS: a block's entities are already in its own
    // coordinates, and the whole drawing keeps world ones.
    toUcs = !worldUcs();
  } else if (which == "*") {
    for (AcDbObjectId id : liveEntities(db->modelSpaceId())) ids.append(id);
    base = db->insbase();
  } else {
    // "=" takes the block named like the output: for "parts/door.dwg" it is "door".
    std::string name = which == "=" ? baseNameOf(path) : which;
    AcDbObjectId btrId = blockNamed(db, name);
    AcDbBlockTableRecord* btr = nullptr;
    if (btrId.isNull() || acdbOpenObject(btr, btrId, AcDb::kForRead) != Acad::eOk)
      return refuse("Block \"" + name + "\" not found.");
    bool layout = btr->isLayout();
    base = btr->origin();
    btr->close();
    // The space of a layout is a block record too, but it is answered as if there were no such
    // block.
    if (layout) return refuse("Block \"" + name + "\" not found.");
    for (AcDbObjectId id : liveEntities(btrId)) ids.append(id);
  }

  AcDbDatabase* out = nullptr;
  if (db->wblock(out, ids, base) != Acad::eOk || !out) return refuse("The objects could not be written out.");
  // The new database belongs to this function and is deleted on every return after this.
  std::unique_ptr<AcDbDatabase> written(out);
  if (toUcs) {
    AcGeMatrix3d m = wcsToUcsMatrix();
    // Moves the copies in the new drawing, not the originals, which stay where they are in case
    // the save fails.
    for (AcDbObjectId id : liveEntities(out->modelSpaceId())) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
      e->transformBy(m);
      e->close();
    }
    // The base is set in UCS coordinates to match the objects just moved.
    out->setInsbase(AcGePoint3d(base));
  }
  if (const Acad::ErrorStatus es = out->saveAs(path.c_str()); es != Acad::eOk)
    return refuse("Cannot write the file \"" + win::nativePath(path) + "\": " +
                  (es == Acad::eInvalidExtents ? writeRefusal(out) + "; " : std::string()) + "nothing was written.");
  // Reached only after a successful save, so a failed write leaves the picked objects in the
  // drawing.
  if (!objects.empty()) {
    AllOrNothing scope;
    eraseAll(objects);
    return scope.keep();
  }
  return CommandResult::Ended;
}

// --- -GROUP ---

CommandResult groupCommand() {
  AcDbDatabase* db = currentDatabase();
  if (!db) return CommandResult::Failed;
  std::string option;
  int rc = cmd::keyword("\nEnter a group option [Create] <Create>: ", "Create", option);
  // Create is the only option, so the keyword itself is not looked at; only Escape matters.
  if (rc == RTCAN) return CommandResult::Cancelled;
  std::string name;
  rc = cmd::text("\nEnter a group name: ", false, name);
  if (rc != RTNORM) return cmd::resultOf(rc);
  name = trim(name);
  if (name.empty()) return CommandResult::Ended;
  // "*" asks for an unnamed group, which skips both the name check and the search for an existing
  // group.
  bool unnamed = name == "*";
  if (!unnamed && !validBlockName(name)) return refuse("Invalid group name \"" + name + "\".");
  if (!unnamed) {
    AcDbDictionary* groups = nullptr;
    bool taken = false;
    if (db->getGroupDictionary(groups, AcDb::kForRead) == Acad::eOk) {
      // Looked up before the remaining questions, so a taken name is refused before the user has
      // picked anything.
      taken = groups->has(name.c_str());
      groups->close();
    }
    if (taken) return refuse("A group named \"" + name + "\" already exists.");
  }
  std::string description;
  rc = cmd::text("\nEnter a group description: ", true, description);
  // Only Escape stops here; an empty description is accepted.
  if (rc == RTCAN) return CommandResult::Cancelled;
  std::vector<AcDbObjectId> ids;
  rc = cmd::selectObjects(ids);
  if (rc == RTCAN) return CommandResult::Cancelled;
  if (ids.empty()) return refuse("No objects selected: the group is not made.");

  AllOrNothing scope;
  AcDbDictionary* groups = nullptr;
  if (db->getGroupDictionary(groups, AcDb::kForWrite) != Acad::eOk) return CommandResult::Failed;
  auto* group = new AcDbGroup(description.c_str(), true);
  if (unnamed) group->setAnonymous();
  AcDbObjectId groupId;
  Acad::ErrorStatus es = groups->setAt(unnamed ? "*" : name.c_str(), group, groupId);
  groups->close();
  if (es != Acad::eOk) {
    // The dictionary did not take the group, so it is deleted here.
    delete group;
    return refuse("The group could not be made.");
  }
  for (AcDbObjectId id : ids) group->append(id);
  group->close();
  return scope.keep();
}

// --- EXPLODE ---

// The pieces of an entity that is not a block reference, added to the block that owns it.
bool explodeInPlace(AcDbEntity* e, std::vector<AcDbObjectId>& made) {
  AcDbVoidPtrArray parts;
  if (e->explode(parts) != Acad::eOk || parts.isEmpty()) {
    // A failed explode may still have left some pieces in the array.
    for (void* p : parts) delete static_cast<AcDbEntity*>(p);
    return false;
  }
  AcDbBlockTableRecord* owner = nullptr;
  // The pieces go to the block that holds the entity, which need not be the current space.
  if (acdbOpenObject(owner, e->ownerId(), AcDb::kForWrite) != Acad::eOk) {
    for (void* p : parts) delete static_cast<AcDbEntity*>(p);
    return false;
  }
  for (void* p : parts) {
    auto* part = static_cast<AcDbEntity*>(p);
    AcDbObjectId id;
    if (owner->appendAcDbEntity(id, part) == Acad::eOk) {
      part->close();
      made.push_back(id);
    } else {
      delete part;
    }
  }
  owner->close();
  return true;
}

// The locked layer ("" when none) that a piece of the reference would go to: a piece keeps its
// layer, one on layer 0 takes the reference's.
std::string lockedLayerOfPieces(const AcDbBlockReference* ref, const AcDbBlockTableRecord* btr) {
  for (AcDbObjectId id : btr->entityIds()) {
    AcDbEntity* piece = nullptr;
    if (acdbOpenObject(piece, id, AcDb::kForRead) != Acad::eOk) continue;
    const AcDbObjectId layerId = piece->layerId();
    piece->close();
    std::string name;
    bool locked = lockedLayer(layerId, name);
    // Asks again with the reference's layer and overwrites `name`, so the message names the layer
    // the piece would really land on and not "0".
    if (name == "0") locked = lockedLayer(ref->layerId(), name);
    if (locked) return name;
  }
  return "";
}

CommandResult explodeCommand() {
  std::vector<AcDbObjectId> ids;
  int rc = cmd::selectObjects(ids);
  if (rc == RTCAN) return CommandResult::Cancelled;
  if (ids.empty()) return refuse("No objects selected: nothing was exploded.");
  // The count of objects left out has already been told to the user, so with none left the command
  // just ends.
  if (cmd::leaveOutLocked(ids) == 0) return CommandResult::Ended;
  AllOrNothing scope;
  int refused = 0, tooMany = 0;
  for (AcDbObjectId id : ids) {
    if (cancelPoint()) return CommandResult::Cancelled;  // the scope gives back what was exploded
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    std::vector<AcDbObjectId> made;
    bool done = false;
    if (auto* ref = AcDbBlockReference::cast(e)) {
      AcDbBlockTableRecord* btr = nullptr;
      bool xref = acdbOpenObject(btr, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk &&
                  btr->isFromExternalReference();
      // The most pieces the reference can give: a 100 by 100 array of a block with 50 entities
      // makes 500000. Reckoned as a double, so that large row and column counts do not overflow an
      // integer.
      const double parts = btr ? static_cast<double>(ref->copyCount()) * btr->entityIds().size() : 0;
      const std::string locked = btr && !xref ? lockedLayerOfPieces(ref, btr) : "";
      std::string block;
      // The name is read while the record is open, as the message below comes after it is closed.
      if (btr) btr->getName(block);
      if (btr) btr->close();
      if (parts > kMostExploded) ++tooMany;
      if (!locked.empty()) {
        printText("\nThe pieces of a reference of \"" + block + "\" would go to the locked layer \"" + locked +
                  "\": it is not exploded.");
        e->close();
        // The reason has just been given, so this reference is not counted among the refused ones.
        continue;
      }
      // The limit is tested before the call, so no pieces are made for a reference that is over
      // it.
      done = !xref && parts <= kMostExploded && explodeReference(ref, made) == Acad::eOk;
    } else {
      done = explodeInPlace(e, made);
    }
    // The original goes only when its pieces are in the drawing; otherwise it stays as it was.
    if (done) e->erase();
    else ++refused;
    e->close();
  }
  if (refused) printText("\n" + std::to_string(refused) + (refused == 1 ? " object" : " objects") + " could not be exploded.");
  if (tooMany)
    printText("\n" + std::to_string(tooMany) + " multiple insert(s) would make more than " + std::to_string(kMostExploded) +
              " objects each.");
  // Commits even when some objects were refused: those that did explode stay exploded.
  return scope.keep();
}

// --- OOPS ---

CommandResult oopsCommand() {
  AcDbDatabase* db = currentDatabase();
  Removed& r = lastRemoved();
  if (!db || r.serial != db->serial() || r.ids.empty()) return refuse("Nothing to restore.");
  // Only what is still erased and still in its block: an UNDO may have brought the objects back,
  // or taken back the commands that made them.
  std::vector<AcDbObjectId> erased;
  std::unordered_map<int32_t, std::unordered_set<int32_t>> listedIn;  // by block, its entities
  for (AcDbObjectId id : r.ids) {
    AcDbEntity* e = nullptr;
    // The last argument lets erased objects be opened, which is what is looked for here.
    if (acdbOpenObject(e, id, AcDb::kForRead, true) != Acad::eOk) continue;
    const bool gone = e->isErased();
    const AcDbObjectId owner = e->ownerId();
    e->close();
    if (!gone) continue;
    auto listed = listedIn.find(owner.asOldId());
    // A block's entity list is read once, on the first of its objects: 500 objects erased from one
    // block cost one reading and 500 lookups. A block that cannot be opened leaves an empty set,
    // and its objects are not restored.
    if (listed == listedIn.end()) {
      listed = listedIn.emplace(owner.asOldId(), std::unordered_set<int32_t>()).first;
      AcDbBlockTableRecord* btr = nullptr;
      if (acdbOpenObject(btr, owner, AcDb::kForRead) == Acad::eOk) {
        for (AcDbObjectId in : btr->entityIds()) listed->second.insert(in.asOldId());
        btr->close();
      }
    }
    if (listed->second.count(id.asOldId())) erased.push_back(id);
  }
  // Emptied before the restore, so a second OOPS finds nothing and does not repeat it.
  r = Removed();
  if (erased.empty()) return refuse("Nothing to restore.");
  for (AcDbObjectId id : erased) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite, true) != Acad::eOk) continue;
    // Passing false takes the erasure back.
    e->erase(false);
    e->close();
  }
  return CommandResult::Ended;
}

}  // namespace

// Blocks on a cycle of the block graph (a block whose references lead back to it): the strongly
// connected components of more than one block, and blocks that reference themselves, found by one
// depth-first search without recursion (Tarjan's), linear in the blocks and their references.
std::vector<std::string> selfReferencingBlocks(AcDbDatabase* db) {
  std::vector<std::string> names;
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return names;
  const std::vector<AcDbObjectId> blocks = table->recordIds();
  table->close();
  const size_t n = blocks.size();
  std::unordered_map<int32_t, size_t> indexOf;
  // Turns an id into its place in `blocks`, so the search below works on plain numbers from 0 to
  // n-1.
  for (size_t i = 0; i < n; ++i) indexOf.emplace(blocks[i].asOldId(), i);
  std::vector<std::vector<size_t>> edges(n);
  std::vector<std::string> blockName(n);
  std::vector<bool> selfLoop(n, false);
  for (size_t i = 0; i < n; ++i) {
    // A cancel answers an empty list, the same as for a drawing without cycles; the caller has to
    // ask whether the loop was cancelled.
    if (cancelPoint()) return {};
    AcDbBlockTableRecord* btr = nullptr;
    // A block that cannot be opened keeps its place with no edges, so the numbering stays in step.
    if (acdbOpenObject(btr, blocks[i], AcDb::kForRead) != Acad::eOk) continue;
    blockName[i] = btr->name();
    const std::vector<AcDbObjectId> inside = btr->entityIds();
    btr->close();
    for (AcDbObjectId to : referencedBlocks(inside))
      if (auto at = indexOf.find(to.asOldId()); at != indexOf.end()) {
        edges[i].push_back(at->second);
        // Noted apart because such a block may form a component of one, which otherwise counts as
        // no cycle.
        if (at->second == i) selfLoop[i] = true;
      }
  }
  constexpr size_t kUnvisited = static_cast<size_t>(-1);
  // `order` is the number of a block's first visit; `low` is the smallest such number found so far
  // from it among blocks still on the stack.
  std::vector<size_t> order(n, kUnvisited), low(n, 0);
  std::vector<bool> onStack(n, false), cyclic(n, false);
  std::vector<size_t> stack;
  std::vector<std::pair<size_t, size_t>> frames;  // a block and the next of its edges to follow
  size_t counter = 0;
  for (size_t root = 0; root < n; ++root) {
    if (order[root] != kUnvisited) continue;
    frames.emplace_back(root, 0);
    order[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = true;
    while (!frames.empty()) {
      // These refer into `frames` and are not valid after it grows or shrinks, so each branch that
      // changes it stops using them.
      auto& [v, next] = frames.back();
      if (next < edges[v].size()) {
        // The position moves on before going down into w, so the search resumes at the following
        // edge when it comes back.
        const size_t w = edges[v][next++];
        if (order[w] == kUnvisited) {
          order[w] = low[w] = counter++;
          stack.push_back(w);
          onStack[w] = true;
          frames.emplace_back(w, 0);
        } else if (onStack[w]) {
          low[v] = std::min(low[v], order[w]);
        }
        continue;
      }
      // Copied because pop_back() ends the life of the frame that `v` refers to.
      const size_t done = v;
      frames.pop_back();
      // What the finished block reached is passed up to the block it was entered from.
      if (!frames.empty()) low[frames.back().first] = std::min(low[frames.back().first], low[done]);
      // Unequal numbers mean the block reaches an earlier one, so it waits on the stack for the
      // root of its component.
      if (low[done] != order[done]) continue;
      // The component is the stack from `done` to the top. For A to B, B to C and C back to B, the
      // visits are 0, 1 and 2; at B the stack is A B C and `first` becomes 1, so B and C are a
      // cycle of two. A is left alone and is not reported.
      size_t first = stack.size();
      while (stack[first - 1] != done) --first;
      --first;
      const bool cycle = stack.size() - first > 1 || selfLoop[done];
      for (size_t k = first; k < stack.size(); ++k) {
        onStack[stack[k]] = false;
        cyclic[stack[k]] = cycle;
      }
      stack.resize(first);
    }
  }
  // Names come in the order of the block table, not in that of the search.
  for (size_t i = 0; i < n; ++i)
    if (cyclic[i]) names.push_back(blockName[i]);
  return names;
}

// The names with and without the hyphen lead to the same function, as both ask on the command
// line.
void registerBlockCommands() {
  addHostCommand("BLOCK", blockCommand);
  addHostCommand("-BLOCK", blockCommand);
  addHostCommand("-INSERT", insertCommand);
  // Run from a program or a script, INSERT asks on the command line as -INSERT does.
  addHostCommand("INSERT", insertCommand);
  addHostCommand("WBLOCK", wblockCommand);
  addHostCommand("-WBLOCK", wblockCommand);
  addHostCommand("-GROUP", groupCommand);
  addHostCommand("GROUP", groupCommand);
  addHostCommand("EXPLODE", explodeCommand);
  addHostCommand("OOPS", oopsCommand);
}

}  // namespace cad
