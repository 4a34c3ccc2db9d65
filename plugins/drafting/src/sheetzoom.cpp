// ZOOMBYPOINT and ZOOMBYPREVIEW. A sheet without area (its DX and DY points on one line) is no
// sheet: it is never zoomed to nor divided by.
#include "sheetzoom.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/commands.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/selection.h"
#include "common/blockref.h"
#include "common/kernelsrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "mechapp.h"

namespace {

// Finds the sheets among the drawing's block references and zooms to the one the user points at.
// Both commands start from readSheets, which keeps each sheet's corners twice, in the UCS for
// zooming and in world coordinates for the hit test, and both hand the chosen sheet to
// tqZoomToSheet. ZOOMBYPOINT tests the pick against the real sheets, while ZOOMBYPREVIEW draws
// scaled frames through CTQSheetOverview and tests the pick against those. Without a usable sheet
// both fall back to the drawing's extents.
constexpr int kMsgPoint = 25;
constexpr double kNoArea = 1e-9;

struct Sheet {
  CTQPoint3d lowerLeft, upperRight;   // UCS
  CTQPoint3d worldLow, worldHigh;     // world, as the attributes give them
  double scale = 1.0;
};

// Tests x and y only, edges included. The corners must be in order and in the same coordinate
// system as p; a swapped pair contains nothing.
bool contains(const CTQPoint3d& lowerLeft, const CTQPoint3d& upperRight, const CTQPoint3d& p) {
  return lowerLeft.x <= p.x && p.x <= upperRight.x && lowerLeft.y <= p.y && p.y <= upperRight.y;
}

// The sheets of the drawing in selection order (corners in the UCS); false when the drawing has
// no block reference.
bool readSheets(std::vector<Sheet>& sheets) {
  // The "_X" selection searches the whole drawing, so the filter on INSERT keeps other entities
  // out. The list is needed for that call alone and is released before the result is examined.
  resbuf* filter = acutBuildList(RTDXF0, "INSERT", RTNONE);
  ads_name ss;
  const int r = acedSSGet("_X", nullptr, nullptr, filter, ss);
  acutRelRb(filter);
  if (r != RTNORM) return false;
  CTQEntityArray references;
  references.setFromSelectionSet(ss);
  acedSSFree(ss);
  for (int i = 0; i < references.GetSize(); ++i) {
    CTQBlock* reference = CTQBlock::cast(references[i]);
    CTQPoint3d a, b;
    // Block references without both attributes are ordinary blocks and are passed over. The result
    // can therefore be true with an empty list, which callers have to allow for.
    if (!reference || !tqGetSheetCorners(*reference, a, b)) continue;
    if (std::fabs(b.x - a.x) < kNoArea || std::fabs(b.y - a.y) < kNoArea) continue;
    Sheet sheet;
    sheet.lowerLeft = tqWcsToUcs(a);
    sheet.upperRight = tqWcsToUcs(b);
    sheet.worldLow = a;
    sheet.worldHigh = b;
    // The x scale of the block reference stands for the whole sheet and later becomes the drawing
    // scale.
    sheet.scale = reference->getScale().x;
    sheets.push_back(sheet);
  }
  return true;
}

void zoomExtents() { acedCommand(RTSTR, "_zoom", RTSTR, "_e", RTNONE); }

void redrawAll() { acedRedraw(nullptr, 1); }

}  // namespace

int tqGetSheetCorners(CTQBlock& reference, CTQPoint3d& lowerLeft, CTQPoint3d& upperRight) {
  CTQEntityArray attributes;
  if (!reference.getAttributes(attributes)) return 0;
  bool haveLower = false, haveUpper = false;
  // Stops as soon as both tags are found. When only one is there its output has still been
  // written, so the corners may be used only after a result of 1.
  for (int i = 0; i < attributes.GetSize() && !(haveLower && haveUpper); ++i) {
    CTQAttribute* attribute = CTQAttribute::cast(attributes[i]);
    if (!attribute) continue;
    const CString tag = attribute->getTag();
    if (tag.CompareNoCase("DX") == 0) {
      lowerLeft = attribute->getPosition();
      haveLower = true;
    } else if (tag.CompareNoCase("DY") == 0) {
      upperRight = attribute->getPosition();
      haveUpper = true;
    }
  }
  return haveLower && haveUpper ? 1 : 0;
}

void tqZoomToSheet(const CTQPoint3d& lowerLeft, const CTQPoint3d& upperRight, double scale) {
  TQUtilsSrv* utils = tqUtilsSrv();
  int osmode = 0;
  const int saved = utils && utils->getVarInt("osmode", &osmode);
  // Running object snaps could pull the window corners to nearby geometry, so they are off during
  // the command. The old mode is put back only if it could be read.
  if (utils) utils->setVarInt("osmode", 0);
  ads_point a, b;
  lowerLeft.toAds(a);
  upperRight.toAds(b);
  acedCommand(RTSTR, "_zoom", RT3DPOINT, a, RTPOINT, b, RTNONE);
  if (utils && saved) utils->setVarInt("osmode", osmode);
  if (utils) {
    utils->setVarPoint("limmin", lowerLeft);
    utils->setVarPoint("limmax", upperRight);
  }
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->setScale(scale);
}

int CTQSheetOverview::set(const CTQPoint3d& low, const CTQPoint3d& high, double viewSize, double screenWidth,
                          double screenHeight, const CTQPoint3d& viewCentre) {
  const double dx = high.x - low.x, dy = high.y - low.y;
  if (std::fabs(dx) < kNoArea || std::fabs(dy) < kNoArea || screenHeight == 0.0) return 0;
  // The view's width follows from its height and the screen's proportions: height 100 on a 1600 x
  // 800 screen gives 200. Extents 400 wide then get fx = 200 / 400 x 0.95 = 0.475 and cover 190,
  // starting 95 left of the centre. A refused call returns before any member changes.
  const double width = viewSize * screenWidth / screenHeight;
  min = low;
  originX = viewCentre.x - width * 0.475;
  originY = viewCentre.y - viewSize * 0.475;
  fx = width / dx * 0.95;
  fy = viewSize / dy * 0.95;
  return 1;
}

CTQPoint3d CTQSheetOverview::map(const CTQPoint3d& p) const {
  return CTQPoint3d((p.x - min.x) * fx + originX, (p.y - min.y) * fy + originY, 0.0);
}

void cmdZoomByPoint() {
  acedRetVoid();
  std::vector<Sheet> sheets;
  if (!readSheets(sheets)) {
    zoomExtents();
    return;
  }
  TQUISrv* ui = tqUISrv();
  ads_point picked;
  if (!ui || !ui->getPointNoBase(tqDraftMessage(kMsgPoint), picked)) return;
  // The pick arrives in UCS coordinates and is compared with the world corners, so it is converted
  // first. Where sheets overlap, the first in selection order wins.
  const CTQPoint3d p = tqUcsToWcs(tqPoint3dFromAds(picked));
  for (const Sheet& sheet : sheets) {
    if (!contains(sheet.worldLow, sheet.worldHigh, p)) continue;
    tqZoomToSheet(sheet.lowerLeft, sheet.upperRight, sheet.scale);
    return;
  }
  zoomExtents();
}

void cmdZoomByPreview() {
  acedRetVoid();
  int colour = 3;
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->getProfileInt("Drawing", "zoomsheetcolor", &colour);
  std::vector<Sheet> sheets;
  if (!readSheets(sheets) || sheets.empty()) {
    zoomExtents();
    return;
  }
  // A single sheet leaves nothing to choose, so it is zoomed to without a preview.
  if (sheets.size() == 1) {
    tqZoomToSheet(sheets[0].lowerLeft, sheets[0].upperRight, sheets[0].scale);
    redrawAll();
    return;
  }
  CTQPoint3d low = sheets[0].lowerLeft, high = sheets[0].upperRight;
  for (const Sheet& sheet : sheets) {
    low.x = std::min(low.x, sheet.lowerLeft.x);
    low.y = std::min(low.y, sheet.lowerLeft.y);
    high.x = std::max(high.x, sheet.upperRight.x);
    high.y = std::max(high.y, sheet.upperRight.y);
  }
  TQUtilsSrv* utils = tqUtilsSrv();
  TQUISrv* ui = tqUISrv();
  if (!utils || !ui) return;
  double viewSize = 1.0;
  // The defaults, a height of 1 and a 1 x 1 screen, keep the overview's division defined when a
  // variable cannot be read.
  if (!utils->getVarReal("viewsize", &viewSize)) viewSize = 1.0;
  CTQPoint3d screen(1, 1, 0), centre;
  utils->getVarPoint3d("screensize", &screen);
  utils->getVarPoint3d("viewctr", &centre);
  CTQSheetOverview overview;
  if (!overview.set(low, high, viewSize, screen.x, screen.y, centre)) {
    zoomExtents();
    return;
  }
  // Entry i is the drawn frame of sheets[i]; the pick loop relies on this shared index.
  std::vector<std::pair<CTQPoint3d, CTQPoint3d>> mapped;
  for (const Sheet& sheet : sheets) {
    const CTQPoint3d a = overview.map(sheet.lowerLeft), b = overview.map(sheet.upperRight);
    const CTQPoint3d corners[4] = {a, CTQPoint3d(b.x, a.y, 0), b, CTQPoint3d(a.x, b.y, 0)};
    for (int i = 0; i < 4; ++i) {
      ads_point from, to;
      corners[i].toAds(from);
      // The modulo joins the last corner to the first and closes the frame.
      corners[(i + 1) % 4].toAds(to);
      acedGrDraw(from, to, colour, 1);
    }
    // The mapped corners are sorted because contains needs the lower one first.
    mapped.emplace_back(CTQPoint3d(std::min(a.x, b.x), std::min(a.y, b.y), 0),
                        CTQPoint3d(std::max(a.x, b.x), std::max(a.y, b.y), 0));
  }
  ads_point picked;
  if (!ui->getPointNoBase(tqDraftMessage(kMsgPoint), picked)) {
    redrawAll();
    return;
  }
  // No conversion here: frames and pick are both in the UCS. A pick outside the frames zooms
  // nowhere and only clears the preview.
  const CTQPoint3d p = tqPoint3dFromAds(picked);
  for (size_t i = 0; i < sheets.size(); ++i) {
    if (!contains(mapped[i].first, mapped[i].second, p)) continue;
    tqZoomToSheet(sheets[i].lowerLeft, sheets[i].upperRight, sheets[i].scale);
    break;
  }
  // The frames are temporary screen vectors, not entities, so a redraw removes them.
  redrawAll();
}
