// The drafting module's helpers: the layer off-list, one layer switched off or on, and the pick
// of a straight line or polyline segment.
#include "helpers.h"

#include <memory>

#include "cad/curves.h"
#include "cad/entlist.h"
#include "common/blockdef.h"
#include "common/polylines.h"
#include "common/records.h"
#include "common/uisrv.h"
#include "common/wrapperarrays.h"

int CTQLayerOffList::build() {
  CTQObjectArray layers;
  if (!CTQSymbolTable().getRecords("LAYER", layers)) return 0;
  records_.RemoveAll();
  for (int i = 0; i < layers.GetSize(); ++i) {
    auto* layer = dynamic_cast<CTQLayer*>(layers[i]);
    if (!layer) continue;
    Record record;
    record.name = layer->getEntityName();
    record.off = layer->isOff() ? 1 : 0;
    record.layerName = layer->getName();
    records_.Add(record);
  }
  return 1;
}

void CTQLayerOffList::switchAll(int off) {
  for (int i = 0; i < records_.GetSize(); ++i) tqSetLayerOff(records_[i].name, off);
}

void CTQLayerOffList::restore() {
  for (int i = 0; i < records_.GetSize(); ++i) tqSetLayerOff(records_[i].name, records_[i].off);
}

void CTQLayerOffList::names(CStringList& out) const {
  for (int i = 0; i < records_.GetSize(); ++i) out.AddTail(records_[i].layerName);
}

int tqSetLayerOff(const CTQEname& layer, int off) {
  std::unique_ptr<CTQObject> wrapper(CTQObject::createFromName(layer));
  auto* record = dynamic_cast<CTQLayer*>(wrapper.get());
  if (!record) return 0;
  record->setOff(off);
  return 1;   // the wrapper writes the change when it goes
}

namespace {

// The entity is of the wrapper class (the DXF-name factory's wrapper cast to it).
template <class Wrapper>
bool isOpenedAs(const CTQEname& name) {
  std::unique_ptr<CTQObject> wrapper(CTQObject::createFromName(name));
  return wrapper && Wrapper::cast(wrapper.get()) != nullptr;
}

}  // namespace

int tqPickPolylineLineSegment(const char* prompt, CTQResbufList& segment, CTQPoint3d& pick, int& isPolyline) {
  TQUISrv* ui = tqUISrv();
  if (!ui) return 0;
  segment.attach(ui->nentSelPSegment(prompt));
  // Only a straight piece is described as "LINE" (arcs and circles carry 10, 11 and 18 too).
  const resbuf* type = segment.find(0);
  if (!type || !type->resval.rstring || CString(type->resval.rstring) != "LINE") return 0;
  if (!segment.find(10) || !segment.find(11) || !segment.find(18)) return 0;
  segment.getPoint(pick);
  // Group 70 is 1 for a pick inside a block reference.
  if (!segment.find(70) || segment.getInt() == 1) return 0;
  CTQEname owner;
  if (segment.find(-1)) segment.getEname(owner);
  isPolyline = isOpenedAs<CTQPolyline>(owner) || isOpenedAs<CTQLWPolyline>(owner) ? 1 : 0;
  return 1;
}

bool tqSplineFlattening(CTQEntity& spline, std::vector<AcGePoint3d>& points) {
  ads_name name;
  spline.getEntityName().getAdsName(name);
  AcDbObjectId id;
  AcDbSpline* opened = nullptr;
  if (acdbGetObjectId(id, name) != Acad::eOk || acdbOpenObject(opened, id, AcDb::kForRead) != Acad::eOk) return false;
  AcGeVector3d startTangent, endTangent;
  const bool flat = opened->flattening(points, startTangent, endTangent);
  opened->close();
  return flat && !points.empty();
}
