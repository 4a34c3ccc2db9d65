// Working on existing detail views: DETSCALE, DETRENAME, DETUPDATE, DETSETDIM and DETSETDIMFAC.
// The parts come from the user's selection and, where it lacks them, from the record on the
// detail reference. A selection of 2, 3 or more than 6 objects, or one without a detail
// reference, changes nothing.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cad/commands.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/blockref.h"
#include "common/kernelsrv.h"
#include "common/pickfirst.h"
#include "common/polylines.h"
#include "common/texts.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "common/zelkoxdata.h"
#include "detailclip.h"
#include "detailview.h"
#include "mechapp.h"

namespace {

// Numbers for tqDraftMessage: 20 goes to the scale dialog, 42 and 43 precede a printed factor, and
// 197 is printed when the selection holds no detail reference.
constexpr int kMaintainMsgScale = 20, kMaintainMsgDetailFactor = 42, kMaintainMsgDrawingFactor = 43,
              kMaintainMsgNoDetail = 197;

// Commands here report no entity of their own, so callers take this name before and after one and
// compare the two: a different, non-null name is what the command made.
CTQEname lastMaintainedEntity() {
  ads_name name = {0, 0};
  acdbEntLast(name);
  return CTQEname(name);
}

// The type is tested by dynamic_cast, so an entity of another class gives null and its wrapper is
// deleted here. A non-null result belongs to the caller.
template <class Wrapper>
std::unique_ptr<Wrapper> openAs(const CTQEname& name) {
  if (name.isNull()) return nullptr;
  std::unique_ptr<CTQObject> object(CTQObject::createFromName(name));
  auto* typed = dynamic_cast<Wrapper*>(object.get());
  if (!typed) return nullptr;
  // Ownership passes from the base pointer to the typed one; without the release both would delete
  // the same wrapper.
  object.release();
  return std::unique_ptr<Wrapper>(typed);
}

// An empty handle, one that no longer resolves and an entity of another class all give null, so
// callers need one test for a missing part.
template <class Wrapper>
std::unique_ptr<Wrapper> openHandle(const CString& handle) {
  ads_name n = {0, 0};
  if (handle.IsEmpty() || acdbHandEnt(handle, n) != RTNORM) return nullptr;
  return openAs<Wrapper>(CTQEname(n));
}

// The six letters are the prefix nextDetailBlockName gives its blocks; change both together, or
// new details are no longer recognised.
bool isDetailReference(CTQObject& o) {
  return o.getType().CompareNoCase("INSERT") == 0 && o.getName().Left(6).CompareNoCase("ZLQDET") == 0;
}
bool isMarker(CTQObject& o) {
  return o.getType().CompareNoCase("INSERT") == 0 && o.getName().CompareNoCase("ZLCIRTOP") == 0;
}
bool isPolyline(CTQObject& o) {
  return o.getType().CompareNoCase("POLYLINE") == 0 || o.getType().CompareNoCase("LWPOLYLINE") == 0;
}

// The user's selection with PICKSTYLE 0; only counts of 1, 4, 5 or 6 objects are classified.
bool selectDetail(CTQEntityArray& picked) {
  TQUtilsSrv* utils = tqUtilsSrv();
  int pickstyle = 0;
  const int had = utils && utils->getVarInt("PICKSTYLE", &pickstyle);
  if (had) utils->setVarInt("PICKSTYLE", 0);
  ads_name ss = {0, 0};
  const int rc = tqSSGet(nullptr, ss);
  if (had) utils->setVarInt("PICKSTYLE", pickstyle);
  if (rc != RTNORM) return false;
  picked.setFromSelectionSet(ss);
  acedSSFree(ss);
  const int n = picked.GetSize();
  return n == 1 || (n >= 4 && n <= 6);
}

// The parts the record names, as entity names (a part not made, or gone, stays null); 0
// without a whole record.
int recordParts(const CTQEname& reference, CTQEname parts[5]) {
  CTQZelkoXData xdata(reference);
  CString h[5];
  if (!xdata.getDetailHandles(h[0], h[1], h[2], h[3], h[4])) return 0;
  for (int i = 0; i < 5; ++i) {
    ads_name n = {0, 0};
    if (!h[i].IsEmpty() && acdbHandEnt(h[i], n) == RTNORM) parts[i] = CTQEname(n);
  }
  return 1;
}


// The bulge of each vertex of the lightweight polyline (group 42 after its group 10) onto the
// vertices of the old-style copy, in order.
void copyBulges(CTQLWPolyline& from, CTQPolyline& to) {
  std::vector<double> bulges;
  for (const resbuf* rb = from.getList(); rb; rb = rb->rbnext) {
    if (rb->restype == 10) bulges.push_back(0.0);
    else if (rb->restype == 42 && !bulges.empty()) bulges.back() = rb->resval.rreal;
  }
  CTQEntityArray vertices;
  if (!to.getVertices(vertices)) return;
  for (int i = 0; i < vertices.GetSize() && i < static_cast<int>(bulges.size()); ++i) {
    auto* vertex = dynamic_cast<CTQVertex*>(vertices[i]);
    if (!vertex || bulges[i] == 0.0) continue;
    vertex->setBulge(bulges[i]);
    vertex->update();
  }
}

}  // namespace

// Handles are returned rather than wrappers because the wrappers belong to the local array. The
// outputs are not cleared first, so callers pass empty strings, and one left empty means that no
// such part was picked.
int pickDetailParts(CString& reference, CString& marker, CString& nameText, CString& label) {
  CTQEntityArray picked;
  if (!selectDetail(picked)) return 0;
  for (int i = 0; i < picked.GetSize(); ++i) {
    CTQEntity& e = *picked[i];
    if (isDetailReference(e)) {
      reference = e.getHandle();
    } else if (isMarker(e)) {
      marker = e.getHandle();
    } else if (auto* text = dynamic_cast<CTQText*>(&e); text && e.getType().CompareNoCase("TEXT") == 0) {
      // "A(2:1)" has both signs and counts as the label, while "A" is the name text.
      const CString value = text->getText();
      if (!value.IsEmpty() && value.Find('(') >= 0 && value.Find(':') >= 0) label = e.getHandle();
      else nameText = e.getHandle();
    }
  }
  if (reference.IsEmpty()) {
    acutPrintf("%s", tqDraftMessage(kMaintainMsgNoDetail));
    return 0;
  }
  return 1;
}

// Both outputs are overwritten in every case; without a record they become null names, which
// openAs turns into null wrappers.
int readDetailParts(const CTQEname& reference, CTQEname& nameText, CTQEname& label) {
  CTQEname parts[5];
  const int whole = recordParts(reference, parts);
  nameText = parts[kDetailNameText];
  label = parts[kDetailLabel];
  return whole;
}

// Needs `name` in its "block=file" form, as cutOutDetail leaves it, and the file still on disk, so
// it must run while the maker lives: the destructor removes the file. Inserting that form
// redefines the block, and references already in the drawing show the new content.
int DetailViewMaker::redefineBlockFromFile() {
  const CTQEname before = lastMaintainedEntity();
  ads_point origin = {0.0, 0.0, 0.0};
  const int rc = acedCommand(RTSTR, "_-insert", RTSTR, name.GetString(), RTSTR, "_none", RTPOINT, origin, RTSTR, "",
                             RTSTR, "", RTSTR, "", RTNONE);
  const CTQEname made = lastMaintainedEntity();
  // The comparison with the earlier name protects the drawing: had the command made nothing, the
  // last entity would be one of the user's and would be deleted.
  if (rc == RTNORM && !made.isNull() && made != before) {
    ads_name n;
    made.getAdsName(n);
    acdbEntDel(n);
  }
  return rc;
}

// With DIMSCALE 1, a label "A(2:1)" offers 0.5 in the dialog; choosing 0.25 scales the reference
// by 1 / 0.25 = 4 and rewrites the label as "A(4:1)". Without a label the dialog starts at 1 and
// just the reference changes.
void cmdDetailScale() {
  DetailViewMaker maker;
  CString referenceHandle, markerHandle, nameHandle, labelHandle;
  if (!pickDetailParts(referenceHandle, markerHandle, nameHandle, labelHandle)) return;
  std::unique_ptr<CTQBlock> reference = openHandle<CTQBlock>(referenceHandle);
  if (!reference) return;
  std::unique_ptr<CTQText> label = openHandle<CTQText>(labelHandle);
  if (!label) {
    CTQEname nameText, fromRecord;
    readDetailParts(reference->getEntityName(), nameText, fromRecord);
    label = openAs<CTQText>(fromRecord);
  }
  double scale = 1.0;
  CString detailName;
  if (label) {
    scale = DetailViewMaker::readLabelScale(label->getText());
    // The name is taken out without the user text because formatLabel puts that text in front
    // again; otherwise it would be doubled at each change of scale.
    detailName = maker.readLabelName(label->getText());
  }
  double dimscale = 1.0;
  if (TQUtilsSrv* utils = tqUtilsSrv(); !utils || !utils->getVarReal("DIMSCALE", &dimscale)) dimscale = 1.0;
  TQUISrv* ui = tqUISrv();
  double chosen = scale;
  // Nothing has been written up to here, so cancelling leaves both reference and label as they
  // were.
  if (!ui || !ui->chooseScale(tqDraftMessage(kMaintainMsgScale), scale, &chosen)) {
    return;
  }
  CTQScale3d factors;
  factors.x = factors.y = factors.z = dimscale / chosen;
  reference->setScale(factors);
  reference->update();
  if (label) {
    label->setText(maker.formatLabel(chosen, detailName));
    label->update();
  }
}

// The new name goes into the name text as it is and into the label with the label's own scale
// kept: "A(2:1)" renamed to B becomes "B(2:1)". Enter at the prompt applies the last name used.
void cmdDetailRename() {
  DetailViewMaker maker;
  CString referenceHandle, markerHandle, nameHandle, labelHandle;
  if (!pickDetailParts(referenceHandle, markerHandle, nameHandle, labelHandle)) return;
  std::unique_ptr<CTQBlock> reference = openHandle<CTQBlock>(referenceHandle);
  if (!reference) return;
  DetailState& state = tqDetailState();
  if (!tqAskDetailName()) return;
  std::unique_ptr<CTQText> nameText = openHandle<CTQText>(nameHandle);
  std::unique_ptr<CTQText> label = openHandle<CTQText>(labelHandle);
  // The record is read just when neither text was picked; with one of them in the selection, that
  // one alone is renamed.
  if (!nameText && !label) {
    CTQEname n, l;
    readDetailParts(reference->getEntityName(), n, l);
    nameText = openAs<CTQText>(n);
    label = openAs<CTQText>(l);
  }
  if (nameText) {
    nameText->setText(state.lastDetailName);
    nameText->update();
  }
  if (label) {
    label->setText(maker.formatLabel(DetailViewMaker::readLabelScale(label->getText()), state.lastDetailName));
    label->update();
  }
}

// Cuts the source region out again under the block name the reference already has, then redefines
// that block. The reference itself is not touched, so it keeps its place and scale.
void cmdDetailUpdate() {
  DetailViewMaker maker;
  DetailState& state = tqDetailState();
  // Must follow the construction of the maker, which sets the mode to 0. It stays 1 after the
  // command until the next maker is built.
  state.detailUpdateMode = 1;
  CTQEntityArray picked;
  if (!selectDetail(picked)) return;
  std::unique_ptr<CTQBlock> reference, marker;
  std::unique_ptr<CTQEntity> outline;
  for (int i = 0; i < picked.GetSize(); ++i) {
    CTQEntity& e = *picked[i];
    if (isDetailReference(e)) reference = openAs<CTQBlock>(e.getEntityName());
    else if (isMarker(e)) marker = openAs<CTQBlock>(e.getEntityName());
    else if (isPolyline(e)) outline = openAs<CTQEntity>(e.getEntityName());
  }
  if (!reference) return;
  maker.name = reference->getName();
  // A picked marker or outline takes precedence over the frame in the record; the record serves a
  // selection of the reference alone.
  if (!marker && !outline) {
    CTQEname parts[5];
    recordParts(reference->getEntityName(), parts);
    if (std::unique_ptr<CTQEntity> frame = openAs<CTQEntity>(parts[kDetailFrame])) {
      if (isMarker(*frame)) marker = openAs<CTQBlock>(frame->getEntityName());
      else if (isPolyline(*frame)) outline = std::move(frame);
    }
  }
  if (!marker && !outline) return;

  // Taken just before the boundary is made, since the comparison further down is what tells a new
  // boundary from an entity already there.
  const CTQEname before = lastMaintainedEntity();
  CTQPoint3d centre;
  // When both were picked the marker wins over the outline. Its x scale serves as the radius of
  // the circle.
  if (marker) {
    // The circle again from the marker, through the host's ELLIPSE as at creation.
    centre = marker->getPosition().wcsToUcs();
    tqDetailCircle(centre, marker->getScale().x);
  } else {
    // The whole outline, every vertex and bulge, as an old-style polyline copy.
    if (auto* old = dynamic_cast<CTQPolyline*>(outline.get())) {
      // The cut works on a copy because the boundary is erased afterwards; the user's own outline
      // must survive the update.
      old->duplicate();
    } else if (auto* light = dynamic_cast<CTQLWPolyline*>(outline.get())) {
      CTQPointArray points;
      light->getPoints(points);
      CTQPolyline made;
      // Fewer than two points make no polyline; the last entity then stays the same and the
      // command ends without a change.
      if (points.GetSize() >= 2 && made.create(points[0], points, light->getNormal())) {
        made.setClosed(1);
        made.update();
        copyBulges(*light, made);
      }
    }
  }
  const CTQEname made = lastMaintainedEntity();
  std::unique_ptr<CTQPolyline> boundary =
      made.isNull() || made == before ? nullptr : openAs<CTQPolyline>(made);
  // Reached when nothing was made or when the new entity is no old-style polyline; in the second
  // case it is deleted so that no stray remains.
  if (!boundary) {
    if (!made.isNull() && made != before) {
      ads_name n;
      made.getAdsName(n);
      acdbEntDel(n);
    }
    return;
  }
  if (!marker) {
    DetailBoundary region;
    region.setFromPolyline(*boundary);
    centre = region.centre().wcsToUcs();
  }
  // The temporary boundary goes whether or not the cut succeeds, but the block is redefined just
  // after a successful cut, so a failed one leaves the old content in place.
  const int cut = maker.cutOutDetail(*boundary, centre);
  boundary->erase();
  if (cut) maker.redefineBlockFromFile();
}

// The factor comes from the reference's present x scale, not from its label. With drawing scale 10
// and a reference at 20, setDimFactor receives 10 / 20 = 0.5.
void cmdDetailSetDim() {
  DetailViewMaker maker;
  CString referenceHandle, markerHandle, nameHandle, labelHandle;
  if (!pickDetailParts(referenceHandle, markerHandle, nameHandle, labelHandle)) return;
  std::unique_ptr<CTQBlock> reference = openHandle<CTQBlock>(referenceHandle);
  if (!reference) return;
  // The sign is dropped, so a mirrored reference counts like a plain one. A scale that rounds to
  // zero, such as 0.004 at two decimals, is replaced by 1 to keep the division below defined.
  double v = std::fabs(roundToLuprec(reference->getScale().x));
  if (v == 0.0) v = 1.0;
  // The reference stands at drawing scale / detail scale, so the detail scale is the drawing
  // scale / v; set as at creation, DIMLFAC becomes 1 / v whatever the drawing scale.
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  const double dimlfac = kernel->setDimFactor(kernel->getScale() / v);
  acutPrintf("\n%s %.2f", tqDraftMessage(kMaintainMsgDetailFactor), dimlfac);
}

// Needs no selection. The scale read from the kernel is handed back to setScale unchanged and then
// printed.
void cmdDetailSetDimFactor() {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  const double scale = kernel->getScale();
  kernel->setScale(scale);
  acutPrintf("\n%s %.2f", tqDraftMessage(kMaintainMsgDrawingFactor), scale);
}
