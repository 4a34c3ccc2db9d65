// The link commands and the Edit link dialog's round trips to the drawing.
#include "linkcommands.h"

#include <cstdio>
#include <string>

#include "assemblylinks/hostservices.h"
#include "cad/input.h"
#include "editlinkdlg.h"
#include "linkstore.h"
#include "pins.h"
#include "placement.h"
#include "solidlinkapp.h"

namespace linkcommands {

namespace {

// Creates, edits and breaks links, each operation inside its own SlTransaction. A lookup in the
// store gives a const pointer to the stored link; changes are made on a copy and written back with
// replaceAt while a StoreWrite holds the store open for write. Where a command also moves the
// child, applyLink comes last and uses the stored link. editLink changes just the XLink it is
// given, so storing the result is its caller's task.
constexpr int kMsgPlacing = 12, kMsgNoPart = 15, kMsgParent = 16, kMsgChild = 17, kMsgRefused = 18,
              kMsgPickLinked = 23, kMsgNoLink = 24, kMsgExplode = 28, kMsgExtrusion = 30, kMsgAngle = 31,
              kMsgBroken = 43;

// "%g" shows six significant digits, so 1234.5678 appears as <1234.57>; only the prompt is
// rounded.
std::string valuePrompt(int message, double value) {
  char text[512];
  std::snprintf(text, sizeof text, "\n%s <%g>: ", slMessage(message), value);
  return text;
}

TQUI3dSrv* ui3d() { return tqHostService<TQUI3dSrv>("TQUI3DService"); }

void copyInto(XLink& link, const LinkValues& v) {
  link.setExtrusion(v.extrusion);
  link.setHighOffset(v.highOffset);
  link.setLowOffset(v.lowOffset);
  link.setAngle(v.angle);
  link.setExplodeFactor(v.explodeFactor);
  link.setOrientation(v.orientation);
}

// A pick of a block reference through the transaction; prints message 15 for anything else.
AcDbBlockReference* pickPart(SlTransaction& tr) {
  AcDbEntity* entity = nullptr;
  AcGePoint3d at;
  if (!slPickObject(tr.get(), slMessage(kMsgPickLinked), entity, at)) return nullptr;
  auto* part = AcDbBlockReference::cast(entity);
  if (!part) slPrint(kMsgNoPart);
  return part;
}

// Write access to the store for a scope: upgraded when it is open for read, given back after.
class StoreWrite {
 public:
  explicit StoreWrite(XLinks* xlinks) : m_xlinks(xlinks) {
    if (!xlinks) return;
    m_ok = xlinks->isWriteEnabled();
    // m_upgraded is set only when this object did the upgrade, so a store that was already open
    // for write stays so afterwards. A null store leaves m_ok false.
    if (!m_ok) m_ok = m_upgraded = xlinks->upgradeOpen() == Acad::eOk;
  }
  ~StoreWrite() {
    if (m_upgraded) m_xlinks->downgradeOpen();
  }
  StoreWrite(const StoreWrite&) = delete;
  StoreWrite& operator=(const StoreWrite&) = delete;
  explicit operator bool() const { return m_ok; }

 private:
  XLinks* m_xlinks;
  bool m_ok = false, m_upgraded = false;
};

}  // namespace

// Each pass opens a fresh dialog on `values`. A "Set <" button makes the edits the new `values`,
// asks the drawing for one of them and loops; the link itself is written only on OK, so Cancel
// leaves it untouched even after several picks.
int editLink(AcTransaction*, AcDbBlockReference* child, const CPin* childPin, XLink& link) {
  linkgeom::Frame frame;
  if (!pins::frameInDrawing(child, childPin, frame)) return 0;
  LinkValues values;
  values.extrusion = link.extrusion();
  values.highOffset = link.highOffset();
  values.lowOffset = link.lowOffset();
  values.angle = link.angle();
  values.explodeFactor = link.explodeFactor();
  values.orientation = link.orientation();
  for (;;) {
    CTQEditLinkDlg dialog(values);
    const INT_PTR result = runEditLinkDialog(dialog);
    bool angleRead = false;
    const LinkValues edited = dialog.read(angleRead);
    if (result == IDOK) {
      copyInto(link, edited);
      return 1;
    }
    // Cancel ends here, and so does a dialog that could not be opened.
    if (result != IDC_SL_PICK_ORIENT && result != IDC_SL_PICK_EXTRUSION && result != IDC_SL_PICK_ANGLE &&
        result != IDC_SL_PICK_EXPLODE)
      return 0;
    values = edited;
    if (result == IDC_SL_PICK_ORIENT) {
      // The arrow first shows the present orientation: along the pin's z for 1, against it for 0.
      const AcGeVector3d direction = values.orientation == 0 ? -frame.z : frame.z;
      TQUI3dSrv* service = ui3d();
      const int kept = service ? service->chooseDirection(direction, frame.origin) : 1;
      // `kept` says whether the arrow stayed as first shown, not which way it points. From 1, kept
      // 1 gives 1 and kept 0 gives 0; from 0, kept 1 gives 0 and kept 0 gives 1. Without the
      // service `kept` is 1 and nothing changes.
      values.orientation = values.orientation == 1 ? kept : (kept ? 0 : 1);
    } else if (result == IDC_SL_PICK_EXTRUSION) {
      acedGetDist(nullptr, valuePrompt(kMsgExtrusion, values.extrusion).c_str(), &values.extrusion);
    } else if (result == IDC_SL_PICK_ANGLE) {
      TQRxUtilsSrv* utils = slUtils();
      // Only the number in the prompt is converted to degrees; acedGetAngle delivers radians, the
      // unit in which the link keeps its angle.
      const double degrees = utils ? utils->rad2Deg(values.angle) : values.angle;
      acedGetAngle(nullptr, valuePrompt(kMsgAngle, degrees).c_str(), &values.angle);
    } else {
      acedGetDist(nullptr, valuePrompt(kMsgExplode, values.explodeFactor).c_str(), &values.explodeFactor);
    }
  }
}

int addLink(AcDbObjectId parent, double parentPin, AcDbObjectId child, double childPin, double extrusion,
            int orientation) {
  SlTransaction tr;
  if (!tr) return 0;
  auto* link = new XLink;
  link->setSourceId(parent);
  link->setTargetId(child);
  link->setSourcePinNumber(parentPin);
  link->setTargetPinNumber(childPin);
  link->setExtrusion(extrusion);
  link->setOrientation(orientation);
  // The store takes the link over only on success; after a refusal it still belongs to this
  // function and is deleted here.
  if (!linkstore::storeLink(tr.get(), link, nullptr, linkstore::kCurrentSpace)) {
    delete link;
    return 0;
  }
  // A parent that cannot be opened as a block reference only skips the placement; the link stays
  // stored and the result is still 1.
  if (tr.open<AcDbBlockReference>(parent, AcDb::kForRead))
    placement::applyLink(tr.get(), parent, *link, placement::kRepeat, 1);
  return 1;
}

// The link is stored before its dialog opens and is edited in the store afterwards, so a cancelled
// dialog has to be undone by aborting the whole transaction.
void cmdToPin() {
  SlTransaction tr;
  if (!tr) return;
  CPin* parentPin = nullptr;
  CPin* childPin = nullptr;
  AcDbBlockReference* parent = nullptr;
  AcDbBlockReference* child = nullptr;
  int status = pins::selectPartPin(slMessage(kMsgParent), tr.get(), parentPin, parent);
  // The child is asked for only after the parent was selected, so `status` holds the first pick
  // that failed.
  if (status == pins::kSelected) status = pins::selectPartPin(slMessage(kMsgChild), tr.get(), childPin, child);
  if (status != pins::kSelected) {
    pins::printSelectStatus(status);
    return;
  }
  auto* link = new XLink;
  link->setSourceId(parent->objectId());
  link->setTargetId(child->objectId());
  link->setSourcePinNumber(parentPin->Pin());
  link->setTargetPinNumber(childPin->Pin());
  if (!linkstore::storeLink(tr.get(), link, nullptr, linkstore::kCurrentSpace)) {
    delete link;
    slPrint(kMsgRefused);
    return;
  }
  XLinks* xlinks = nullptr;
  bool ok = false;
  // The search after storing also yields the store that holds the link, which the write access and
  // the index need.
  const XLink* stored = linkstore::findLinkOfChild(tr.get(), child->objectId(), xlinks);
  if (stored) {
    XLink edited = *stored;
    StoreWrite write(xlinks);
    // The order counts: no dialog opens without write access, and nothing is replaced unless the
    // dialog ended with OK.
    ok = write && editLink(tr.get(), child, childPin, edited) && xlinks->replaceAt(xlinks->indexOf(stored), edited);
  }
  if (!ok) {
    tr.abort();  // the stored link goes, and a link the child had before comes back
    return;
  }
  slPrint(kMsgPlacing);
  placement::applyLink(tr.get(), parent->objectId(), *stored, placement::kRepeat, 1);
}

void cmdEditLink() {
  SlTransaction tr;
  if (!tr) return;
  AcDbBlockReference* part = pickPart(tr);
  if (!part) return;
  XLinks* xlinks = nullptr;
  const XLink* link = linkstore::findLinkOfChild(tr.get(), part->objectId(), xlinks);
  // A missing link and a missing pin share one message; the pin is looked for only when there is a
  // link to give its number.
  const CPin* pin = link ? pins::findPinByNumber(tr.get(), part, link->targetPinNumber()) : nullptr;
  if (!link || !pin) {
    slPrint(kMsgNoLink);
    return;
  }
  {
    // The inner block ends the write access before the placement. `link` is used again after
    // replaceAt, which therefore has to change the entry in place.
    XLink edited = *link;
    StoreWrite write(xlinks);
    if (!write || !editLink(tr.get(), part, pin, edited) || !xlinks->replaceAt(xlinks->indexOf(link), edited)) return;
  }
  // The edit is already in the store at this point; without the parent only the placement is left
  // out.
  if (!tr.open<AcDbBlockReference>(link->sourceId(), AcDb::kForRead)) {
    slPrint(kMsgNoPart);
    return;
  }
  slPrint(kMsgPlacing);
  placement::applyLink(tr.get(), link->sourceId(), *link, placement::kRepeat, 1);
}

void cmdBreakLink() {
  SlTransaction tr;
  if (!tr) return;
  AcDbBlockReference* part = pickPart(tr);
  if (!part) return;
  XLinks* xlinks = nullptr;
  const XLink* link = linkstore::findLinkOfChild(tr.get(), part->objectId(), xlinks);
  // The parent's id is copied before the removal, because `link` points into the store and must
  // not be used once its entry is gone.
  const AcDbObjectId parent = link ? link->sourceId() : AcDbObjectId();
  if (!link || !linkstore::removeLinkByTarget(tr.get(), part->objectId())) {
    slPrint(kMsgNoLink);
    return;
  }
  acutPrintf(slMessage(kMsgBroken), pins::partName(tr.get(), part->objectId()).c_str(),
             pins::partName(tr.get(), parent).c_str());
}

void cmdSetExplode() {
  TQRxUISrv* ui = slUI();
  double value = 0;
  // The distance is asked before the transaction starts, so a cancelled prompt leaves nothing to
  // undo.
  if (!ui || !ui->getDistNoBase(valuePrompt(kMsgExplode, 0).c_str(), &value, nullptr)) return;
  SlTransaction tr;
  if (!tr) return;
  AcDbVoidPtrArray parts;
  ui->selectObjects(tr.get(), AcDbBlockReference::desc(), parts);
  for (int i = 0; i < parts.length(); ++i) {
    XLinks* xlinks = nullptr;
    const XLink* link = linkstore::findLinkOfChild(tr.get(), static_cast<AcDbObject*>(parts[i])->objectId(), xlinks);
    // Selected parts that are not the child of a link are passed over.
    if (!link) continue;
    XLink changed = *link;
    changed.setExplodeFactor(value);
    // Each lookup sets its own store, so write access is taken and given back for each part. Only
    // the stored factor changes; no part is moved here.
    StoreWrite write(xlinks);
    if (write) xlinks->replaceAt(xlinks->indexOf(link), changed);
  }
}

}  // namespace linkcommands
