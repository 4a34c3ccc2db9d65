// A gearbox drawing for the bill's tests and benchmark: part blocks carrying the attributes of the
// placeholder part (POS, QTY, NAME, DESIGNATION, MATERIAL, MASS) for four standard parts and, two
// levels down in a subassembly, a shaft and a cover of our own.
//
// Masses from the standards' nominal dimensions, steel at 7.85 kg/dm3 (7.85e-6 kg/mm3):
//   screw ISO 4017 M10x40: head s 16, k 6.4: 0.866 * 16^2 * 6.4 = 1418.9 mm3; shank d 10, l 40:
//                          pi/4 * 10^2 * 40 = 3141.6 mm3; 4560.5 mm3 -> 35.8 g
//   nut ISO 4032 M10:      s 16, m 8.4: 0.866 * 16^2 * 8.4 - pi/4 * 10^2 * 8.4 = 1202.7 mm3 -> 9.4 g
//   washer ISO 7089 10:    d1 10.5, d2 20, h 2: pi/4 * (20^2 - 10.5^2) * 2 = 455.1 mm3 -> 3.6 g
//   key DIN 6885 A 8x7x40: b 8, h 7, l 40, round ends: 7 * (8 * 32 + pi/4 * 8^2) = 2143.9 mm3 -> 16.8 g
//   shaft (ours), d 40, l 200: pi/4 * 40^2 * 200 = 251327 mm3 -> 1.973 kg
//   cover (ours), d 120, t 10: pi/4 * 120^2 * 10 = 113097 mm3 -> 0.888 kg
#pragma once

#include <string>

#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/header.h"
#include "cad/polylines.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "mfc/collections.h"
#include "partslist/drawing.h"

namespace gearbox {

struct Part {
  const char* block;
  const char* name;
  const char* designation;
  const char* material;
  const char* mass;   // kg
};

// clang-format off
//                           block          name                  designation                   material        mass
inline constexpr Part kScrew  {"ISO4017_M10X40", "Hexagon head screw", "ISO 4017 - M10 x 40 - 8.8",  "Steel 8.8",    "0.0358"};
inline constexpr Part kNut    {"ISO4032_M10",    "Hexagon nut",        "ISO 4032 - M10 - 8",         "Steel 8",      "0.0094"};
inline constexpr Part kWasher {"ISO7089_10",     "Washer",             "ISO 7089 - 10 - 200 HV",     "Steel 200 HV", "0.0036"};
inline constexpr Part kKey    {"DIN6885_A8X7X40","Parallel key",       "DIN 6885 - A 8 x 7 x 40",    "C45+C",        "0.0168"};
inline constexpr Part kShaft  {"GB_SHAFT",       "Shaft",              "GB-100-01",                  "C45E",         "1.973"};
inline constexpr Part kCover  {"GB_COVER",       "Cover",              "GB-100-02",                  "S235JR",       "0.888"};
// clang-format on
inline constexpr const Part* kParts[] = {&kScrew, &kNut, &kWasher, &kKey, &kShaft, &kCover};

// The subassembly: SHAFT_UNIT holds one insert of SHAFT_GROUP (at 50,0, turned 90 degrees), which
// holds the shaft at 10,0 and the cover at 0,30.
inline constexpr const char* kUnitBlock = "SHAFT_UNIT";
inline constexpr const char* kGroupBlock = "SHAFT_GROUP";

inline AcDbObjectId addBlock(AcDbDatabase* db, const char* name, bool withAttributes) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord;
  block->setName(name);
  AcDbObjectId id;
  table->add(id, block);
  table->close();
  auto* outline = new AcDbPolyline;
  outline->addVertexAt(0, AcGePoint2d(0, 0));
  outline->addVertexAt(1, AcGePoint2d(10, 0));
  outline->addVertexAt(2, AcGePoint2d(10, 5));
  outline->setClosed(true);
  block->appendAcDbEntity(outline);
  outline->close();
  if (withAttributes) {
    double y = -4;
    for (const char* tag : {"POS", "QTY", "NAME", "DESIGNATION", "MATERIAL", "MASS"}) {
      auto* def = new AcDbAttributeDefinition(AcGePoint3d(1, y, 0), "", tag, tag);
      def->setHeight(2.5);
      def->setInvisible(std::string(tag) != "POS");
      block->appendAcDbEntity(def);
      def->close();
      y -= 4;
    }
  }
  block->close();
  return id;
}

// An insert of the named block in the owner record, with the part's attributes when given.
inline AcDbObjectId insert(AcDbDatabase* db, AcDbObjectId ownerId, const char* blockName, const AcGePoint3d& at,
                           double rotation = 0, const Part* part = nullptr) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForRead);
  AcDbObjectId blockId;
  table->getAt(blockName, blockId);
  table->close();
  AcDbBlockTableRecord* owner = nullptr;
  acdbOpenObject(owner, ownerId, AcDb::kForWrite);
  auto* ref = new AcDbBlockReference(at, blockId);
  ref->setRotation(rotation);
  AcDbObjectId id;
  owner->appendAcDbEntity(id, ref);
  owner->close();
  if (part) {
    CMapStringToString values;
    values.SetAt("QTY", "1");
    values.SetAt("NAME", part->name);
    values.SetAt("DESIGNATION", part->designation);
    values.SetAt("MATERIAL", part->material);
    values.SetAt("MASS", part->mass);
    tqAddAttributesFromDefinitions(ref, values, 1.0);
  }
  ref->close();
  return id;
}

inline AcDbObjectId blockId(AcDbDatabase* db, const char* name) {
  AcDbBlockTable* table = nullptr;
  db->getBlockTable(table, AcDb::kForRead);
  AcDbObjectId id;
  table->getAt(name, id);
  table->close();
  return id;
}

// The part blocks and the two subassembly blocks.
inline void makeBlocks(AcDbDatabase* db) {
  for (const Part* part : kParts) addBlock(db, part->block, true);
  const AcDbObjectId group = addBlock(db, kGroupBlock, false);
  insert(db, group, kShaft.block, AcGePoint3d(10, 0, 0), 0, &kShaft);
  insert(db, group, kCover.block, AcGePoint3d(0, 30, 0), 0, &kCover);
  const AcDbObjectId unit = addBlock(db, kUnitBlock, false);
  insert(db, unit, kGroupBlock, AcGePoint3d(50, 0, 0), 1.5707963267948966);
}

// The gearbox in model space: four screws, each with a washer and a nut, one key and the shaft
// unit at 200,100. Answers the unit's insert.
inline AcDbObjectId makeDrawing(AcDbDatabase* db) {
  // Drawn in millimetres, and saying so: a drawing the host makes alone is imperial, and the core
  // gives a drawing of other units the standard of its units.
  db->setHeaderVar("INSUNITS", cad::HeaderValue::shortValue(4));
  db->setHeaderVar("MEASUREMENT", cad::HeaderValue::shortValue(1));
  makeBlocks(db);
  const AcDbObjectId space = db->modelSpaceId();
  for (int i = 0; i < 4; ++i) {
    const AcGePoint3d at(20.0 + 40.0 * i, 20, 0);
    insert(db, space, kScrew.block, at, 0, &kScrew);
    insert(db, space, kWasher.block, at + AcGeVector3d(0, 5, 0), 0, &kWasher);
    insert(db, space, kNut.block, at + AcGeVector3d(0, 10, 0), 0, &kNut);
  }
  insert(db, space, kKey.block, AcGePoint3d(120, 80, 0), 0, &kKey);
  return insert(db, space, kUnitBlock, AcGePoint3d(200, 100, 0));
}

}  // namespace gearbox
