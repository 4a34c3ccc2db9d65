// Generators of the previous product line's data for the conversion tests: its configuration file
// (ISO and ANSI), the current user's registry entries of its versions as REGEDIT4 text, and a
// drawing with old lists in model and paper space and old balloon groups (a "ZELKPP" block around
// a type reference, with a radial dimension and a 2D polyline as its leader). Used in this process
// and by the test module oldbills.arx, which writes such a drawing under cadhost.
#pragma once

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/dictionaries.h"
#include "cad/dimensions.h"
#include "cad/entlist.h"
#include "cad/polylines.h"
#include "cad/resbuf.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "partslist/bomdicts.h"
#include "partslist/legacy.h"

namespace oldbills {

// The old configuration file: BOM variables, keys (Key1 and Key3, no Key2), value lists, print
// set and layout, and the structure "Main" for ISO and ANSI with a column that has both a variable
// and a tag and one with fewer than nine items.
inline std::string configuration() {
  return "[BomAttribs]\n"
         "NAME=A,B\n"
         "MATERIAL=MAT\n"
         "[BomAttribsPrompt]\n"
         "NAME=Name of the part\n"
         "MATERIAL=Material\n"
         "[BomAttribsDef]\n"
         "MATERIAL=Steel,Brass\n"
         "FINISH=Painted,Zinc\n"
         "[BomKey]\n"
         "Key1=NAME\n"
         "Key3=MATERIAL\n"
         "[BomVariables]\n"
         "BOMMASS=WEIGHT\n"
         "BOMCOUNT=PIECES\n"
         "[BOMPRINTSET]\n"
         "LINEBORDER=5\n"
         "TITLETEXT=Parts list\n"
         "MARGTOP=12\n"
         "[PartsList]\n"
         "headTxtStyle=STANDARD\n"
         "rowHeight=7\n"
         "[BomStructName.ISO]\n"
         "Main=Main list\n"
         "[BomStructName.ANSI]\n"
         "Main=Main list in inches\n"
         "[Main.ISO]\n"
         "POS=BOMPOSITION,,Item,1,4,10,0,2,2\n"
         "NAME=NAME,PARTNAME,Name,2,20,60,0,0,0\n"
         "QTY=PIECES,,Qty,3,5,15,0,1,1\n"
         "MAT=MATERIAL,MAT,Material\n"
         "[Main.ANSI]\n"
         "POS=BOMPOSITION,,Item,1,4,0.4,0,2,2\n"
         "NAME=NAME,PARTNAME,Name,2,20,2.4,0,0,0\n"
         "[PartListBlock.ISO]\n"
         "ROW=ISO_ROW,ISO_HEAD,ISO_FOOT\n"
         "[PartListBlock.ANSI]\n"
         "ROW=ANSI_ROW,ANSI_HEAD,ANSI_FOOT\n";
}

// REGEDIT4 text of the current user's hive: one (key below "Software\Dulmo", value name, value)
// per entry; an entry without a value name makes the key alone.
struct RegEntry {
  std::string key;
  std::string name;
  std::string value;
};
inline std::string registry(const std::vector<RegEntry>& entries) {
  std::string text = "REGEDIT4\r\n";
  for (const RegEntry& e : entries) {
    text += "\r\n[HKEY_CURRENT_USER\\Software\\Dulmo\\" + e.key + "]\r\n";
    if (e.name.empty()) continue;
    std::string escaped;
    for (char c : e.value) {
      if (c == '\\' || c == '"') escaped += '\\';
      escaped += c;
    }
    text += "\"" + e.name + "\"=\"" + escaped + "\"\r\n";
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// The old drawing

struct DrawingOptions {
  bool unreadableRow = false;      // an entry of the model list that is no old row
  bool balloonWithoutType = false; // a third part whose balloon block holds no type reference
  bool polylineFromPart = false;   // the leader polylines run from the part to the balloon
  bool nutFromXref = false;        // the nut's row links it as a part of an external reference
};

struct Drawing {
  std::vector<AcDbObjectId> parts;
  std::vector<AcDbObjectId> typeRefs;    // the type references inside the balloon blocks
  std::vector<AcDbObjectId> balloons;    // the ZELKPP references in model space
  std::vector<AcDbObjectId> groups;
  std::vector<AcDbObjectId> leaders;     // dimensions and polylines
  AcDbObjectId modelList, paperList;
};

inline AcDbObjectId addBlock(AcDbDatabase* db, const char* name) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord;
  block->setName(name);
  AcDbObjectId id;
  table->add(id, block);
  table->close();
  block->close();
  return id;
}

inline AcDbObjectId append(AcDbObjectId ownerId, AcDbEntity* entity) {
  AcDbBlockTableRecord* owner = nullptr;
  AcDbObjectId id;
  if (acdbOpenObject(owner, ownerId, AcDb::kForWrite) != Acad::eOk) {
    delete entity;
    return id;
  }
  owner->appendAcDbEntity(id, entity);
  entity->close();
  owner->close();
  return id;
}

inline std::string handleOf(AcDbObjectId id) {
  return id.handle().ascii();
}

// The "ZELKO" id block 200 with the part's handle twice.
inline void linkToPart(AcDbObjectId typeRef, AcDbObjectId part) {
  acdbRegApp("ZELKO");
  const std::string handle = handleOf(part);
  resbuf* head = acutNewRb(1001);
  acutNewString("ZELKO", head->resval.rstring);
  resbuf* tail = head;
  const auto add = [&](resbuf* item) { tail = tail->rbnext = item; };
  resbuf* open = acutNewRb(1002);
  acutNewString("{", open->resval.rstring);
  add(open);
  resbuf* id = acutNewRb(1070);
  id->resval.rint = 200;
  add(id);
  for (int i = 0; i < 2; ++i) {
    resbuf* h = acutNewRb(1005);
    acutNewString(handle.c_str(), h->resval.rstring);
    add(h);
  }
  resbuf* close = acutNewRb(1002);
  acutNewString("}", close->resval.rstring);
  add(close);
  AcDbObject* o = nullptr;
  if (acdbOpenObject(o, typeRef, AcDb::kForWrite) == Acad::eOk) {
    o->setXData(head);
    o->close();
  }
  acutRelRb(head);
}

inline AcDbObjectId addGroup(AcDbDatabase* db, const std::string& name, const std::vector<AcDbObjectId>& members) {
  AcDbDictionary* groups = nullptr;
  db->getGroupDictionary(groups, AcDb::kForWrite);
  auto* group = new AcDbGroup("old balloon");
  AcDbObjectId id;
  groups->setAt(name.c_str(), group, id);
  groups->close();
  for (const AcDbObjectId& m : members) group->append(m);
  group->close();
  return id;
}

inline ZelkoBomRow* row(const char* key, const char* position, Adesk::Int16 rank) {
  auto* r = new ZelkoBomRow;
  r->key = key;
  r->position = position;
  r->rank = rank;
  return r;
}

inline std::vector<ZelkoBomColumn> columns() {
  std::vector<ZelkoBomColumn> c(3);
  c[0].columnName = "POS";
  c[0].heading = "Item";
  c[0].variable = "BOMPOSITION";
  c[0].format = 1;
  c[0].width = 10;
  c[1].columnName = "NAME";
  c[1].heading = "Name";
  c[1].variable = "NAME";
  c[1].tag = "NAME";
  c[1].format = 2;
  c[1].width = 60;
  c[2].columnName = "QTY";
  c[2].heading = "Qty";
  c[2].variable = "QTY";
  c[2].format = 3;
  c[2].width = 15;
  c[2].cellJustify = 1;
  return c;
}

inline ZelkoBomLayout layout() {
  ZelkoBomLayout l;
  l.flags1[1] = l.flags1[2] = l.flags1[4] = true;
  l.text1 = "HEAD";
  l.word1 = 4;
  l.text2 = "ROWS";
  l.word2 = 3;
  l.word3 = 8;
  l.word4 = 10;
  return l;
}

inline ZelkoBomPageSetup pageSetup() {
  ZelkoBomPageSetup p;
  p.text1 = "Gearbox";
  p.word1 = 18;
  p.text2 = "TIMES";
  p.text3 = "COURIER";
  p.reals[0] = 5;
  p.reals[1] = 6;
  p.reals[2] = 7;
  p.reals[3] = 8;
  p.flags[0] = p.flags[2] = p.flags[3] = true;
  return p;
}

// A new old list in the named entry of the named-object dictionary (made when missing).
inline AcDbObjectId addList(AcDbDatabase* db, const char* entry, const char* name, const char* settingsName,
                            std::vector<ZelkoBomRow*> rows, std::vector<std::pair<std::string, AcDbObject*>> others = {}) {
  AcDbDictionary* nod = nullptr;
  db->getNamedObjectsDictionary(nod, AcDb::kForWrite);
  AcDbDictionary* lists = nullptr;
  AcDbObjectId listsId;
  if (nod->getAt(entry, listsId) != Acad::eOk) {
    lists = new AcDbDictionary;
    nod->setAt(entry, lists, listsId);
  } else {
    acdbOpenObject(lists, listsId, AcDb::kForWrite);
  }
  nod->close();
  auto* list = new ZelkoBom;
  list->name = name;
  list->settingsName = settingsName;
  list->columns = columns();
  list->setLayout(layout());
  list->setPageSetup(pageSetup());
  AcDbObjectId listId;
  lists->setAt(name, list, listId);
  lists->close();
  int n = 0;
  for (ZelkoBomRow* r : rows) {
    AcDbObjectId id;
    list->setAt(("R" + std::to_string(++n)).c_str(), r, id);
    r->close();
  }
  for (auto& [key, object] : others) {
    AcDbObjectId id;
    list->setAt(key.c_str(), object, id);
    object->close();
  }
  list->close();
  return listId;
}

// Parts with a balloon each in model space, linked from the rows of the model list "GEARBOX";
// a list-only row; the paper list "SHEET" of the same settings with one list-only row.
inline Drawing makeDrawing(AcDbDatabase* db, const DrawingOptions& options = {}) {
  Drawing d;
  const AcDbObjectId model = db->modelSpaceId();
  const AcDbObjectId partBlock = addBlock(db, "OLDPART");
  {
    auto* outline = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 8);
    append(partBlock, outline);
  }
  const AcDbObjectId typeBlock = addBlock(db, "ZELKTYP");
  {
    append(typeBlock, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5));
    auto* def = new AcDbAttributeDefinition(AcGePoint3d(-1.5, -1.75, 0), "", "POS", "Item");
    def->setHeight(3.5);
    append(typeBlock, def);
  }
  const int count = options.balloonWithoutType ? 3 : 2;
  for (int i = 0; i < count; ++i) {
    const double x = 60.0 * i;
    d.parts.push_back(append(model, new AcDbBlockReference(AcGePoint3d(x, 0, 0), partBlock)));
    const std::string name = "ZELKPP" + std::to_string(1000 + i);
    const AcDbObjectId balloonBlock = addBlock(db, name.c_str());
    AcDbObjectId inside;
    if (i < 2) {
      inside = append(balloonBlock, new AcDbBlockReference(AcGePoint3d(0, 0, 0), typeBlock));
      linkToPart(inside, d.parts.back());
    } else {
      inside = append(balloonBlock, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5));
    }
    d.typeRefs.push_back(inside);
    const AcGePoint3d centre(x + 20, 40, 0);
    d.balloons.push_back(append(model, new AcDbBlockReference(centre, balloonBlock)));
    const AcDbObjectId dim =
        append(model, new AcDbRadialDimension(centre, AcGePoint3d(x + 16.5, 36.5, 0), 0.0));
    std::vector<AcGePoint3d> vertices = {AcGePoint3d(x + 16.5, 36.5, 0), AcGePoint3d(x + 4, 20, 0),
                                         AcGePoint3d(x + 2, 6, 0)};
    if (options.polylineFromPart) std::reverse(vertices.begin(), vertices.end());
    const AcDbObjectId poly = append(model, new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices));
    d.leaders.push_back(dim);
    d.leaders.push_back(poly);
    d.groups.push_back(addGroup(db, "OLDBALLOON" + std::to_string(i + 1), {d.balloons.back(), dim, poly}));
  }

  const char* keys[] = {"SHAFT", "NUT", "WASHER"};
  std::vector<ZelkoBomRow*> rows;
  for (int i = 0; i < count; ++i) {
    ZelkoBomRow* r = row(keys[i], std::to_string(i + 1).c_str(), static_cast<Adesk::Int16>(i + 1));
    if (options.nutFromXref && std::string(keys[i]) == "NUT")
      r->links.push_back({AcDbObjectId::kNull, d.parts[i], true});
    else
      r->links.push_back({d.parts[i], d.parts[i], false});
    r->idsB.append(d.typeRefs[i]);
    rows.push_back(r);
  }
  ZelkoBomRow* grease = row("GREASE", std::to_string(count + 1).c_str(), static_cast<Adesk::Int16>(count + 1));
  grease->listOnly = true;
  rows.push_back(grease);
  std::vector<std::pair<std::string, AcDbObject*>> others;
  if (options.unreadableRow) others.emplace_back("R9", new AcDbXrecord);
  d.modelList = addList(db, kOldBomModelDictionary, "GEARBOX", "Main", rows, others);
  ZelkoBomRow* label = row("LABEL", "1", 1);
  label->listOnly = true;
  d.paperList = addList(db, kOldBomPaperDictionary, "SHEET", "Main", {label});
  return d;
}


// A larger old drawing for timing: `lists` model-space lists of `rowsPerList` rows, each row with
// its own part and its own balloon group.
inline void makeManyLists(AcDbDatabase* db, int lists, int rowsPerList) {
  const AcDbObjectId model = db->modelSpaceId();
  const AcDbObjectId partBlock = addBlock(db, "OLDPART");
  append(partBlock, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 8));
  const AcDbObjectId typeBlock = addBlock(db, "ZELKTYP");
  append(typeBlock, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5));
  int n = 0;
  for (int l = 0; l < lists; ++l) {
    std::vector<ZelkoBomRow*> rows;
    for (int r = 0; r < rowsPerList; ++r, ++n) {
      const double x = 30.0 * (n % 100), y = 80.0 * (n / 100);
      const AcDbObjectId part = append(model, new AcDbBlockReference(AcGePoint3d(x, y, 0), partBlock));
      const AcDbObjectId balloonBlock = addBlock(db, ("ZELKPP" + std::to_string(100000 + n)).c_str());
      const AcDbObjectId inside = append(balloonBlock, new AcDbBlockReference(AcGePoint3d(0, 0, 0), typeBlock));
      linkToPart(inside, part);
      const AcGePoint3d centre(x + 10, y + 40, 0);
      const AcDbObjectId balloon = append(model, new AcDbBlockReference(centre, balloonBlock));
      const AcDbObjectId dim = append(model, new AcDbRadialDimension(centre, AcGePoint3d(x + 6.5, y + 36.5, 0), 0.0));
      const std::vector<AcGePoint3d> vertices = {AcGePoint3d(x + 6.5, y + 36.5, 0), AcGePoint3d(x + 2, y + 6, 0)};
      const AcDbObjectId poly = append(model, new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices));
      addGroup(db, "OLDBALLOON" + std::to_string(n), {balloon, dim, poly});
      ZelkoBomRow* r0 = row(("PART" + std::to_string(n)).c_str(), std::to_string(r + 1).c_str(),
                            static_cast<Adesk::Int16>(r + 1));
      r0->links.push_back({part, part, false});
      r0->idsB.append(inside);
      rows.push_back(r0);
    }
    addList(db, kOldBomModelDictionary, ("LIST" + std::to_string(l)).c_str(), ("Set" + std::to_string(l % 4)).c_str(),
            rows);
  }
}

}  // namespace oldbills
