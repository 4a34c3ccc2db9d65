// The drawing service's DXF import: the lines, arcs, circles, ellipses, 2-D solids, texts and
// attribute definitions of a file's ENTITIES section, drawn into the target space at a point and
// rotation, each on the layer definition its layer number names.
#include <memory>
#include <string>

#include "adapter/otherservices.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/input.h"
#include "cad/reach.h"
#include "cad/services.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "drawpaths.h"
#include "dxfreader.h"
#include "services.h"
#include "win/paths.h"

namespace {

constexpr double kDegree = 0.017453292519943295;

AcGePoint3d pointOf(const drawlib::DxfReader& reader, int xCode) {
  double x = 0, y = 0;
  reader.getReal(xCode, x);
  reader.getReal(xCode + 10, y);
  return AcGePoint3d(x, y, 0);
}

double realOf(const drawlib::DxfReader& reader, int code) {
  double value = 0;
  reader.getReal(code, value);
  return value;
}

// The text properties TEXT and ATTDEF share; `verticalCode` is 73 for TEXT and 74 for ATTDEF.
void setTextFields(AcDbText& text, const drawlib::DxfReader& reader, int verticalCode) {
  text.setPosition(pointOf(reader, 10));
  std::string value;
  reader.findValue(1, value);
  text.setTextString(value.c_str());
  text.setHeight(realOf(reader, 40));
  text.setRotation(realOf(reader, 50) * kDegree);
  double oblique = 0, width = 0;
  if (reader.getReal(51, oblique)) text.setOblique(oblique * kDegree);
  if (reader.getReal(41, width)) text.setWidthFactor(width);
  int horizontal = 0, vertical = 0;
  const bool hasHorizontal = reader.getInt(72, horizontal);
  const bool hasVertical = reader.getInt(verticalCode, vertical);
  if (horizontal >= 1 && horizontal <= 5) text.setHorizontalMode(static_cast<AcDb::TextHorzMode>(horizontal));
  if (vertical >= 1 && vertical <= 3) text.setVerticalMode(static_cast<AcDb::TextVertMode>(vertical));
  if ((hasHorizontal && horizontal != 0) || (hasVertical && vertical != 0)) text.setAlignmentPoint(pointOf(reader, 11));
}

// The entities one DXF entity becomes (a circle two half arcs); none for a skipped one.
void entitiesOf(const drawlib::DxfReader& reader, std::vector<std::unique_ptr<AcDbEntity>>& made) {
  const AcGeVector3d normal(0, 0, 1);
  if (reader.isType("LINE")) {
    made.emplace_back(new AcDbLine(pointOf(reader, 10), pointOf(reader, 11)));
  } else if (reader.isType("ARC")) {
    made.emplace_back(new AcDbArc(pointOf(reader, 10), normal, realOf(reader, 40), realOf(reader, 50) * kDegree,
                                  realOf(reader, 51) * kDegree));
  } else if (reader.isType("CIRCLE")) {
    const AcGePoint3d center = pointOf(reader, 10);
    const double radius = realOf(reader, 40);
    made.emplace_back(new AcDbArc(center, normal, radius, 0, cad::kPi));
    made.emplace_back(new AcDbArc(center, normal, radius, cad::kPi, cad::kTwoPi));
  } else if (reader.isType("ELLIPSE")) {
    auto ellipse = std::make_unique<AcDbEllipse>();
    const AcGePoint3d major = pointOf(reader, 11);
    // An ellipse the host refuses (no axis, ratio out of range) is not drawn.
    if (ellipse->set(pointOf(reader, 10), normal, major.asVector(), realOf(reader, 40), 0, cad::kTwoPi) == Acad::eOk)
      made.push_back(std::move(ellipse));
  } else if (reader.isType("SOLID")) {
    made.emplace_back(new AcDbSolid(pointOf(reader, 10), pointOf(reader, 11), pointOf(reader, 12), pointOf(reader, 13)));
  } else if (reader.isType("TEXT")) {
    std::string value;
    reader.findValue(1, value);
    if (value == " ") return;
    auto text = std::make_unique<AcDbText>();
    setTextFields(*text, reader, 73);
    made.push_back(std::move(text));
  } else if (reader.isType("ATTDEF")) {
    auto definition = std::make_unique<AcDbAttributeDefinition>();
    setTextFields(*definition, reader, 74);
    std::string tag, prompt;
    reader.findValue(2, tag);
    reader.findValue(3, prompt);
    definition->setTag(tag.c_str());
    definition->setPrompt(prompt.c_str());
    made.push_back(std::move(definition));
  }
}

}  // namespace

int XavDrawSrv::importDxf(const char* path, AcGePoint3d insertion, double rotation, int) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!path || !db || target().isNull()) return 0;
  drawlib::DxfReader reader;
  const std::string file = win::nativePath(drawlib::withoutExtension(path) + ".dxf");
  if (!reader.open(file)) return 0;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, target(), AcDb::kForWrite) != Acad::eOk) return 0;
  if (!reader.findSection(drawlib::DxfReader::kEntities, 0, 0)) {
    record->close();
    return 0;
  }
  TQRxLayerSrv* layers = tqHostService<TQRxLayerSrv>("TQLayersService");
  const AcDbObjectId layerBefore = db->clayer();
  std::string previousLayer;
  std::vector<std::unique_ptr<AcDbEntity>> made;
  // Moved from the origin to the insertion point and turned about it, before they are added.
  const AcGeMatrix3d placing = AcGeMatrix3d::rotation(rotation, AcGeVector3d(0, 0, 1), insertion) *
                               AcGeMatrix3d::translation(insertion.asVector());
  bool refused = false;  // an entity the drawing cannot hold (beyond its reach)
  while (reader.readEntity()) {
    std::string layer;
    reader.findValue(8, layer);
    if (layer != previousLayer) {
      if (layers) layers->setCurrentLayer(drawlib::leadingInt(layer));
      previousLayer = layer;
    }
    int colour = 0;
    if (!reader.getInt(62, colour) || colour < 1 || colour > 256) colour = 256;
    made.clear();
    entitiesOf(reader, made);
    for (std::unique_ptr<AcDbEntity>& entity : made) {
      entity->transformBy(placing);
      entity->setDatabaseDefaults(db);
      entity->setColorIndex(static_cast<short>(colour));
      AcDbObjectId id;
      const Acad::ErrorStatus es = record->appendAcDbEntity(id, entity.get());
      if (es == Acad::eInvalidExtents) {
        acutPrintf("\nThe DXF import of \"%s\" leaves an entity out: %s.", file.c_str(),
                   cad::beyondReachOf(entity.get()).c_str());
        refused = true;
      }
      if (es != Acad::eOk) continue;
      entity.release()->close();
    }
  }
  const bool complete = reader.sectionEnded();
  reader.close();
  record->close();
  db->setClayer(layerBefore);
  // A section cut short by the end of the file lost what followed, an entity left out is missing:
  // the caller is told.
  return complete && !refused ? 1 : 0;
}
