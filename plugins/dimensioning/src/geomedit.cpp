// DIMGEOMEDT and the scaling of a measured circle with its dimension and centre lines.
#include "geomedit.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "cad/commands.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "common/dimkinds.h"
#include "common/intersect.h"
#include "common/layersrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "dimmessages.h"
#include "halfholes.h"
#include "stretchedit.h"

namespace {

constexpr int kMsgNewSize = 27, kMsgNewRadius = 28, kMsgNoGeometry = 57;
constexpr int kCentreLineLayer = 4;
constexpr const char* kCircleSymbol = "ZLCIRTOP";

}  // namespace

bool tqSelectCrossingPolygon(const CTQPointArray& ucsPoints, CTQSelectionSet& names) {
  // The points are chained in order through rbnext; tail marks where the next one is hung, and the
  // first becomes the head that is passed on and released.
  resbuf *head = nullptr, *tail = nullptr;
  for (int i = 0; i < ucsPoints.GetSize(); ++i) {
    resbuf* item = acutNewRb(RT3DPOINT);
    ucsPoints[i].toAds(item->resval.rpoint);
    (tail ? tail->rbnext : head) = item;
    tail = item;
  }
  ads_name ss;
  const int found = acedSSGet("_CP", head, nullptr, nullptr, ss);
  // Released before the result is tested, so that both ways out free the list.
  acutRelRb(head);
  if (found != RTNORM) return false;
  names.setFromSelectionSet(ss);
  acedSSFree(ss);
  return names.GetSize() > 0;
}

// VIEWSIZE is the height of the view in drawing units and SCREENSIZE.y the same height in pixels.
// With 300 and 1000, 3 pixels are 0.9 units. Each variable that cannot be read falls back by
// itself.
double tqPixelsToDrawing(const char* variable, int fallback) {
  int pixels = fallback;
  double viewSize = 1.0;
  ads_point screen = {1.0, 1.0, 0.0};
  if (TQUtilsSrv* utils = tqUtilsSrv()) {
    if (!utils->getVarInt(variable, &pixels)) pixels = fallback;
    if (!utils->getVarReal("VIEWSIZE", &viewSize)) viewSize = 1.0;
    if (!utils->getVarPoint("SCREENSIZE", screen)) screen[1] = 1.0;
  }
  const double height = screen[1] > 0.0 ? screen[1] : 1.0;
  return viewSize / height * pixels;
}

double tqPickAperture() { return tqPixelsToDrawing("PICKBOX", 3); }

bool tqIsAssociative(CTQDimension& dimension) {
  for (resbuf* item = dimension.getList(); item; item = item->rbnext) {
    // Group 330 can name an owner or other reactors as well, so each named object is opened and
    // its type compared.
    if (item->restype != 330) continue;
    resbuf* list = acdbEntGet(item->resval.rlname);
    bool found = false;
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 0 && rb->resval.rstring) {
        found = strcasecmp(rb->resval.rstring, "DIMASSOC") == 0;
        // The first group 0 holds the object's type; later groups have no say in it.
        break;
      }
    acutRelRb(list);
    if (found) return true;
  }
  return false;
}

// Keeps the sign of a negative factor. Callers that need a plain size take the absolute value, and
// the 1 in place of 0 lets them divide by it.
double tqEffectiveDimlfac(CTQDimension& dimension) {
  const double factor = dimension.getDimlfac();
  return factor == 0.0 ? 1.0 : factor;
}

bool tqShownValue(CTQDimension& dimension, double& value) {
  // Group 42 is the bare measurement; without it the wrapper computes the shown value.
  if (resbuf* measured = dimension.find(42); measured && measured->resval.rreal >= 0.0) {
    // A measurement of 10 with DIMLFAC -2 is shown as 20.
    value = measured->resval.rreal * std::fabs(tqEffectiveDimlfac(dimension));
    return true;
  }
  return dimension.getMeasurement(value) != 0;
}

// Sets m_kind and m_diameterFactor from the type of dimension, then looks for the circle at a
// definition point that lies on its outline. editSize() and updateDimension() rely on these
// members, so this must succeed before they are called.
bool CTQDimGeometry::find() {
  CTQPoint3d at;
  if (CTQDiametricDimension* diameter = CTQDiametricDimension::cast(&m_dimension)) {
    if (!diameter->find(15)) return false;
    m_diameterFactor = 1.0, m_kind = 1;
    at = diameter->getDefinitionPoint2();
  } else if (CTQRadialDimension* radius = CTQRadialDimension::cast(&m_dimension)) {
    if (!radius->find(15)) return false;
    m_diameterFactor = 0.0, m_kind = 0;
    at = radius->getDefinitionPoint2();
  } else if (CTQAlignedDimension* linear = CTQAlignedDimension::cast(&m_dimension)) {
    // Made upper case in this copy, so that both "%%c" and "%%C" mark a diameter.
    CString prefix = m_dimension.getPrefix();
    prefix.MakeUpper();
    if (prefix.Find("%%C") < 0 || !linear->find(13)) return false;
    m_diameterFactor = 1.0, m_kind = 2;
    at = linear->getExtensionPoint1();
  } else {
    return false;
  }
  // The definition point is in world coordinates while the selection window takes UCS points. Arcs
  // are left out.
  return findAtPoint(tqWcsToUcs(at), false);
}

bool CTQDimGeometry::findAtPoint(const CTQPoint3d& ucsPoint, bool arcsAllowed) {
  // Cleared first, so after a failure geometry() does not name the entity of an earlier search.
  m_geometry.clear();
  const double a = tqPickAperture();
  ads_point p1, p2;
  (ucsPoint + CTQPoint3d(a, a, 0)).toAds(p1);
  (ucsPoint - CTQPoint3d(a, a, 0)).toAds(p2);
  ads_name ss;
  if (acedSSGet("_C", p1, p2, nullptr, ss) != RTNORM) return false;
  CTQEntityArray selected;
  selected.setFromSelectionSet(ss);
  acedSSFree(ss);
  // The first fitting entity in the order of the selection wins; where several circles cross the
  // window, the others are not looked at.
  for (int i = 0; i < selected.GetSize(); ++i) {
    CTQEntity& entity = *selected[i];
    const CString type = entity.getType();
    if (type.CompareNoCase("CIRCLE") == 0 || (arcsAllowed && type.CompareNoCase("ARC") == 0)) {
      CTQCircle* circle = CTQCircle::cast(&entity);
      if (!circle) continue;
      m_centre = circle->getCenter();
      m_radius = circle->getRadius();
      m_normal = circle->getNormal();
    } else if (CTQBlock* symbol = CTQBlock::cast(&entity); symbol && symbol->getName().CompareNoCase(kCircleSymbol) == 0) {
      m_centre = symbol->getPosition();
      // The X scale is the radius if the symbol's definition is drawn with radius 1.
      m_radius = symbol->getScale().x;
      m_normal = symbol->getNormal();
    } else {
      continue;
    }
    m_geometry = entity.getEntityName();
    return true;
  }
  return false;
}

// Returns 1 also when the input is cancelled; cmdDimgeomedt() then still has the dimension
// adjusted. The centre and radius found by find() stay at their old values throughout, because the
// later steps measure from the old circle.
int CTQDimGeometry::editSize() {
  double old = 0.0;
  if (!tqShownValue(m_dimension, old)) return 3;
  TQUISrv* ui = tqUISrv();
  if (!ui) return 1;
  double entered = old;
  const CString prompt = tqRealPrompt(tqDimMessage(m_diameterFactor == 0.0 ? kMsgNewRadius : kMsgNewSize), old);
  // A size of zero or less would collapse or turn over the circle: refused, and asked again.
  int answered = 0;
  while ((answered = ui->getDistNoBase(prompt, &entered, nullptr)) == 1 && !(entered > 0.0))
    acutPrintf("%s", tqDimMessage(kMsgSizeNotPositive));
  // An old value of zero gives no ratio to scale by.
  if (answered != 1 || old == 0.0) return 1;
  // The other dimensions of the same geometry, found while it is still where they measure it.
  std::vector<std::unique_ptr<CTQDimension>> others;
  // Each of these holds a reference to a dimension owned by the vector above. Being declared
  // later, this one is destroyed first, so no reference outlives its dimension.
  std::vector<std::unique_ptr<CTQDimGeometry>> otherGeometries;
  {
    const CTQPoint3d c = tqWcsToUcs(m_centre), r(m_radius, m_radius, 0);
    ads_point p1, p2;
    (c - r).toAds(p1);
    (c + r).toAds(p2);
    resbuf* filter = acutBuildList(RTDXF0, "DIMENSION", RTNONE);
    ads_name ss;
    const int found = acedSSGet("_C", p1, p2, filter, ss);
    acutRelRb(filter);
    if (found == RTNORM) {
      CTQEntityArray selected;
      selected.setFromSelectionSet(ss);
      acedSSFree(ss);
      for (int i = 0; i < selected.GetSize(); ++i) {
        // The picked dimension is updated separately below; taken here too, it would be scaled
        // twice.
        if (selected[i]->getEntityName() == m_dimension.getEntityName()) continue;
        std::unique_ptr<CTQObject> object(CTQObject::createFromName(selected[i]->getEntityName()));
        auto* dimension = dynamic_cast<CTQDimension*>(object.get());
        if (!dimension) continue;
        // Ownership passes from the object pointer to the vector on the next line.
        object.release();
        others.emplace_back(dimension);
        auto geometry = std::make_unique<CTQDimGeometry>(*dimension);
        if ((CTQDiametricDimension::cast(dimension) || CTQRadialDimension::cast(dimension) ||
             CTQAlignedDimension::cast(dimension)) &&
            geometry->find() && geometry->geometry() == m_geometry)
          otherGeometries.push_back(std::move(geometry));
      }
    }
  }
  CTQMatrix3d m;
  // Both values are shown values, so DIMLFAC cancels out: 20 changed to 30 scales by 1.5, whatever
  // the factor.
  m.setToScaling(entered / old, m_centre);
  std::unique_ptr<CTQObject> object(CTQObject::createFromName(m_geometry));
  if (auto* entity = dynamic_cast<CTQEntity*>(object.get())) {
    entity->transformBy(m);
    entity->update();
  }
  ads_name name;
  m_geometry.getAdsName(name);
  ads_point c;
  tqWcsToUcs(m_centre).toAds(c);
  // Both points are the centre, so the move has no length. "_None" keeps a running object snap
  // from pulling either point elsewhere.
  acedCommand(RTSTR, "_MOVE", RTENAME, name, RTSTR, "", RTSTR, "_None", RT3DPOINT, c, RTSTR, "_None", RT3DPOINT, c,
              RTNONE);
  updateDimension(m);
  for (const auto& other : otherGeometries) other->updateDimension(m);
  // The change is turned back from shown to drawing units: 20 to 30 at DIMLFAC 2 is 5 units.
  adjustCenterLines((entered - old) / std::fabs(tqEffectiveDimlfac(m_dimension)));
  return 1;
}

void CTQDimGeometry::updateDimension(const CTQMatrix3d& m) {
  // An associative dimension follows its geometry by itself; scaling it here would apply the
  // change twice.
  if (tqIsAssociative(m_dimension)) return;
  if (!m_dimension.find(11)) {
    m_dimension.transformBy(m);
    return;
  }
  // With the text inside the circle or at its centre there is no distance from the outline to
  // keep, and the whole dimension is scaled. The test for zero also protects the division by e
  // below.
  const double e = m_dimension.getTextPosition().distanceTo(m_centre);
  if (e < m_radius || e == 0.0) {
    m_dimension.transformBy(m);
    return;
  }
  // The text keeps its distance from the outline; the definition points follow the geometry.
  static const int kPoints[3][2] = {{15, 15}, {10, 15}, {13, 14}};
  // Worked out before the dimension is transformed, because that step moves these points by a
  // different factor. A radius dimension lists 15 twice, as its other point is the centre, which
  // scaling leaves in place.
  CTQPoint3d moved[2];
  for (int i = 0; i < 2; ++i) {
    moved[i] = m_dimension.find(kPoints[m_kind][i]) ? CTQPoint3d(tqPoint3dFromAds(m_dimension.getCurrent()->resval.rpoint)) : CTQPoint3d();
    moved[i].transformBy(m);
  }
  CTQMatrix3d h;
  // With scale 1.5, radius 10 and the text at 14, the factor is (15 + 4) / 14. The text lands at
  // 19, still 4 outside the new radius of 15.
  h.setToScaling((m.scale() * m_radius + (e - m_radius)) / e, m_centre);
  m_dimension.transformBy(h);
  for (int i = 0; i < 2; ++i)
    if (m_dimension.find(kPoints[m_kind][i])) m_dimension.setPoint(kPoints[m_kind][i], moved[i]);
  m_dimension.setUpToDate(0);
  m_dimension.update();
  m_dimension.reopen(m_dimension.getEntityName());
}

// Works on the old circle: m_radius must still be the radius before the scaling, as the polygon
// and the test of the line ends use it.
void CTQDimGeometry::adjustCenterLines(double change) {
  CTQPointArray polygon;
  const CTQPoint3d normal = m_normal.isZero(tqDefaultTol) ? CTQPoint3d(0, 0, 1) : m_normal.normal();
  // Steps of 18 degrees from 18 to 342 give 19 vertices. The small tolerance keeps rounding from
  // admitting a twentieth at the full turn.
  for (int k = 1; k * M_PI / 10.0 < 2.0 * M_PI - 1e-9; ++k) {
    CTQPoint3d x(1, 0, 0);
    x.rotateBy(k * M_PI / 10.0, normal);
    polygon.Add(tqWcsToUcs(m_centre + x * m_radius));
  }
  CTQSelectionSet names;
  if (!tqSelectCrossingPolygon(polygon, names)) return;
  CTQEntityArray selected;
  selected.setFromNameArray(names);
  CString layer;
  TQLayerSrv* layers = tqLayerSrv();
  if (!layers || !layers->getLayerName(kCentreLineLayer, &layer, 0) || layer.IsEmpty()) return;
  // A diameter grows by half its change on each side, a radius by all of it: a diameter from 20 to
  // 30 moves each end by 5.
  const double p = m_diameterFactor == 0.0 ? change : change / 2.0;
  for (int i = 0; i < selected.GetSize(); ++i) {
    CTQLine* line = CTQLine::cast(selected[i]);
    // The layer matches when its name contains the centre-line layer's name, so names with
    // something before or after it count too. The line must also pass through the centre.
    if (!line || line->getLayer().Find(layer) < 0 || !tqIsPointOnLine(*line, m_centre, CTQTol())) continue;
    const CTQPoint3d ends[2] = {line->getStartPoint(), line->getEndPoint()};
    for (int end = 0; end < 2; ++end) {
      const double d = ends[end].distanceTo(m_centre);
      // Ends on or inside the old circle stay. The rest have d above zero, so the division below
      // is sound. With radius 10, an end at 13 and p 5, the end goes to 18 and keeps its 3 units
      // beyond the outline.
      if (d <= m_radius) continue;
      const CTQPoint3d at = m_centre + (ends[end] - m_centre) / d * (d + p);
      end == 0 ? line->setStartPoint(at) : line->setEndPoint(at);
    }
    line->update();
    line->regen();
  }
}

// Diameter and radius dimensions need a circle to edit. A linear one without a diameter sign, or
// with no circle at its point, goes to the stretching edit instead. Other kinds leave result at 0
// and nothing happens.
void cmdDimgeomedt() {
  CTQDimension* picked = nullptr;
  if (!CTQDimApp::selectDimension(&picked) || !picked) return;
  std::unique_ptr<CTQDimension> dimension(picked);
  // The watch stays off during the edit and is back on before the handler adjusts the dimension,
  // so a new way out between the two calls must switch it on again.
  tqDimWatchOff();
  int result = 0;
  if (CTQDiametricDimension::cast(picked) || CTQRadialDimension::cast(picked)) {
    CTQDimGeometry geometry(*picked);
    if (geometry.find()) {
      result = geometry.editSize();
    } else {
      acutPrintf("%s", tqDimMessage(kMsgNoGeometry));
      result = 1;
    }
  } else if (CTQAlignedDimension::cast(picked)) {
    CTQDimGeometry geometry(*picked);
    if (geometry.find()) {
      result = geometry.editSize();
    } else {
      CTQDimStretchEdit edit(*picked);
      result = edit.run();
    }
  }
  tqDimWatchOn();
  if (result == 1) {
    ads_name name;
    // The name is taken while the wrapper still exists: picked points to the object that the reset
    // below destroys.
    picked->getEntityName().getAdsName(name);
    dimension.reset();
    if (CTQDimEventHandler* h = tqDimHandler()) h->adjustDimension(name);
  }
}
