// Picking one dimension, and the companion entities a dimension remembers by handle in its
// product-line extended data: found (a stale key is dropped), moved to the dimension's text,
// copied for a copied dimension, erased.
#include "companions.h"

#include <cmath>
#include <optional>

#include "cad/adscodes.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/curves.h"
#include "common/dimkinds.h"
#include "common/kernelsrv.h"
#include "common/pickfirst.h"
#include "common/uisrv.h"
#include "common/wrappers.h"
#include "common/zelkoxdata.h"
#include "dimapp.h"
#include "dimsettings.h"
#include "dimmessages.h"

namespace {

// Keys of the handle blocks in a dimension's extended data. They are stored in drawings, so a
// changed number would leave the companions of existing dimensions unfound. creation.cpp fills 503
// through setHandle503.
constexpr short kUnderline = 498, kUpperText = 500, kLowerText = 501, kArcSymbol = 502, kExtensionArc = 503;

CTQPoint3d pointOf(const resbuf* item) { return tqPoint3dFromAds(item->resval.rpoint); }

// The entity of the key as a wrapper of class T; a key without one is removed.
template <class T>
T* findCompanion(CTQDimension& dimension, short key) {
  // Returns a new wrapper that the caller must delete. A dimension without the key gives null and
  // its data is not written. A key that leads to no entity, or to one of another class than T,
  // gives null too but is removed and saved, so a lookup can change the drawing.
  CTQZelkoXData xdata(dimension.getEntityName());
  CString handle;
  if (!xdata.findIdBlock(key)) return nullptr;
  ads_name name = {0, 0};
  if (xdata.getHandle(key, handle) && !handle.IsEmpty() && acdbHandEnt(handle, name) == RTNORM) {
    CTQObject* object = CTQObject::createFromName(CTQEname(name));
    if (T* found = T::cast(object)) return found;
    delete object;
  }
  xdata.removeIdBlock(key);
  xdata.save();
  return nullptr;
}

// Forgets the companion without erasing it: the entity stays in the drawing and no longer follows
// the dimension.
void clearRecord(CTQDimension& dimension, short key) {
  CTQZelkoXData xdata(dimension.getEntityName());
  if (!xdata.findIdBlock(key)) return;
  xdata.removeIdBlock(key);
  xdata.save();
}

// A copy of the companion, with its extended data, under the key of the copied dimension.
template <class T>
T* duplicateFor(CTQDimension& dimension, T* companion, short key) {
  // After a successful duplication the same wrapper is used as the copy: its handle goes under the
  // key and follow() places it. The result is therefore the argument itself or null, never a
  // second object to delete.
  if (!companion->duplicateWithXData()) return nullptr;
  CTQZelkoXData xdata(dimension.getEntityName());
  // Replaces the handle that the copied dimension inherited from its original. Without this a
  // later change of the copy would move the original's companion.
  xdata.setHandle(key, companion->getHandle());
  xdata.save();
  return companion;
}

double configuredGapFactor() {
  double factor = 0.5;
  tqDimProfileDist("Dimstyle", "_zlq_dimmultgap", &factor);
  return factor;
}

// The factor read at a command's end for the dimensions it handed over; none outside that.
std::optional<double> handOutGapFactor;

// Distance from the text box to the underline, for example 0.625 (DIMGAP) x 10 (DIMSCALE) x 0.5 =
// 3.125. Between beginAdjustments and endAdjustments the held factor is used; at other times each
// call reads the profile.
double underlineGap(CTQDimension& dimension) {
  const double factor = handOutGapFactor ? *handOutGapFactor : configuredGapFactor();
  return dimension.getDimgap() * dimension.getDimscale() * factor;
}

// 0 also means that the dimension has no text to measure, in which case the line is left as it
// was.
int setUnderline(CTQDimension& dimension, CTQLine& line) {
  CTQPoint3d start, end;
  if (!CTQDimApp::getUnderlinePoints(dimension, start, end)) return 0;
  line.setStartPoint(start);
  line.setEndPoint(end);
  return line.update();
}

int setArcSymbol(CTQDimension& dimension, CTQArc& arc) {
  CTQPoint3d centre;
  double radius = 0.0, start = 0.0, end = 0.0;
  if (!CTQDimApp::getArcSymbolGeometry(dimension, centre, radius, start, end)) return 0;
  arc.setCenter(centre);
  arc.setRadius(radius);
  arc.setStartAngle(start);
  arc.setEndAngle(end);
  return arc.update();
}

int setExtensionArc(CTQDimension& dimension, CTQArc& arc) {
  double start = 0.0, end = 0.0;
  if (!CTQDimApp::getExtensionArcGeometry(dimension, arc, start, end)) return 0;
  arc.setStartAngle(start);
  arc.setEndAngle(end);
  return arc.update();
}

}  // namespace

// --- the dimension's text ---------------------------------------------------------------------

int tqDimTextPlace(CTQDimension& dimension, CTQDimTextPlace& place) {
  // The block's multiline text; the single-line one of older drawings otherwise.
  CTQText* text = dimension.getMtextEntity();
  if (!text) text = dimension.getTextEntity();
  if (!text) return 0;
  place.position = text->getPosition();
  if (const resbuf* offset = dimension.find(12)) place.position += pointOf(offset);
  place.normal = text->getNormal().normal();
  place.direction = text->getDirection().normal();
  place.up = place.normal.crossProduct(place.direction);
  place.width = text->getWidth();
  place.height = text->getHeight();
  place.rotation = text->getRotation();
  const resbuf* attachment = text->find(71);
  place.attachment = attachment ? attachment->resval.rint : 7;
  // The column and row arithmetic needs 1 to 9; a missing or other value is treated as 7, bottom
  // left.
  if (place.attachment < 1 || place.attachment > 9) place.attachment = 7;
  // Columns left, centre, right; rows top, middle, bottom.
  const int column = (place.attachment - 1) % 3, row = (place.attachment - 1) / 3;
  // Moves from the attachment point to the centre. At 7 (column 0, row 2) that is half the width
  // along and half the height up; at 5 (1, 1) nothing; at 3 (2, 0) half the width back and half
  // the height down.
  place.middle = place.position + place.direction * (place.width * (1 - column) * 0.5) +
                 place.up * (place.height * (row - 1) * 0.5);
  delete text;
  return 1;
}

// With width 20, height 5 and gap 2, unrotated, a point (100, 50) at attachment 7 gives (100, 48)
// to (120, 48); at attachment 5 it gives (90, 45.5) to (110, 45.5).
void tqUnderlineAt(const CTQDimTextPlace& text, double gap, CTQPoint3d& start, CTQPoint3d& end) {
  if (text.attachment == 7)
    start = text.position - text.up * gap;
  else
    start = text.position - text.direction * (text.width / 2) - text.up * (text.height / 2) - text.up * gap;
  end = start + text.direction * text.width;
}

void tqExtendArcTo(const CTQPoint3d& centre, double radius, double start, double end, double chordAngle,
                   double extra, double& newStart, double& newEnd) {
  newStart = start;
  newEnd = end;
  const CTQPoint3d chord = centre + CTQPoint3d(std::cos(chordAngle), std::sin(chordAngle), 0) * radius;
  const CTQPoint3d first = centre + CTQPoint3d(std::cos(start), std::sin(start), 0) * radius;
  const CTQPoint3d last = centre + CTQPoint3d(std::cos(end), std::sin(end), 0) * radius;
  // Comparing straight distances instead of angles avoids the wrap at a full turn. For an arc from
  // 0 to 1.57 with extra 0.1, a chord angle of 2.4 moves the end to 2.5, and one of -0.5 moves the
  // start to -0.6. At equal distances the start moves.
  if (chord.distanceTo(first) > chord.distanceTo(last))
    newEnd = chordAngle + extra;
  else
    newStart = chordAngle - extra;
}

// --- picking ----------------------------------------------------------------------------------

int CTQDimApp::selectDimension(CTQDimension** out, bool toChange) {
  *out = nullptr;
  ads_name name = {0, 0};
  ads_point at = {0, 0, 0};
  int status;
  // A dimension to change on a locked layer is refused with the reason and asked again.
  while ((status = tqEntSel(tqDimMessage(3), name, at)) == RTNORM && toChange && tqRefuseLocked(name)) {
  }
  // Cancel and Enter leave quietly; any other failure goes on with a null object and ends in the
  // message below.
  if (status == RTCAN || status == RTNONE) return 0;   // ended by the user
  CTQObject* picked = status == RTNORM ? CTQObject::createFromName(CTQEname(name)) : nullptr;
  if (CTQDimension* dimension = picked ? tqCastDimension(picked) : nullptr) {
    *out = dimension;
    return 1;
  }
  delete picked;
  acutPrintf("%s", tqDimMessage(kMsgNoDimensionSelected));   // a miss or another object
  return 0;
}

int CTQDimApp::selectDimensionOrKeyword(const char* prompt, CTQDimension** out, const char* keywordPrompt,
                                        int* keyword) {
  *out = nullptr;
  TQUISrv* ui = tqUISrv();
  CString keywords;
  if (ui && keywordPrompt && *keywordPrompt) ui->parseKeywordPrompt(keywordPrompt, &keywords, nullptr);
  for (;;) {
    ads_name name = {0, 0};
    ads_point at = {0, 0, 0};
    int status = tqTakePickFirstEntity(name, at);
    if (status != RTNORM) {
      // acedInitGet holds for the next input call only, so it is repeated whenever the prompt is.
      // Bit 128 lets arbitrary text through as RTKWORD, which is why the typed text is matched
      // below and one that fits no keyword asks again.
      if (!keywords.IsEmpty()) acedInitGet(128, keywords);
      status = acedEntSel(prompt, name, at);
    }
    if (status == RTKWORD) {
      char input[256] = {};
      acedGetInput(input);
      const int index = ui ? ui->matchKeyword(input, keywordPrompt) : 0;
      if (index > 0) {
        if (keyword) *keyword = index;
        return RTKWORD;
      }
      continue;
    }
    // A miss, Enter or cancel ends the loop and its status goes to the caller without a message; a
    // locked entity or one that is no dimension asks again.
    if (status != RTNORM) return status;
    if (tqRefuseLocked(name)) continue;
    CTQObject* object = CTQObject::createFromName(CTQEname(name));
    if (CTQDimension* dimension = tqCastDimension(object)) {
      *out = dimension;
      return RTNORM;
    }
    delete object;
  }
}

// --- finding and clearing ---------------------------------------------------------------------

CTQLine* CTQDimApp::findUnderline(CTQDimension& d) { return findCompanion<CTQLine>(d, kUnderline); }
CTQArc* CTQDimApp::findArcSymbol(CTQDimension& d) { return findCompanion<CTQArc>(d, kArcSymbol); }
CTQArc* CTQDimApp::findExtensionArc(CTQDimension& d) { return findCompanion<CTQArc>(d, kExtensionArc); }
void CTQDimApp::clearUnderlineRecord(CTQDimension& d) { clearRecord(d, kUnderline); }
void CTQDimApp::clearArcSymbolRecord(CTQDimension& d) { clearRecord(d, kArcSymbol); }
void CTQDimApp::clearExtensionArcRecord(CTQDimension& d) { clearRecord(d, kExtensionArc); }

// Unlike findCompanion this lookup leaves unusable keys in place and writes nothing. Each output
// is null or a wrapper that the caller deletes, and one can be found without the other.
void CTQDimApp::findToleranceTexts(CTQDimension& dimension, CTQText** upper, CTQText** lower) {
  CTQZelkoXData xdata(dimension.getEntityName());
  CTQText** outs[2] = {upper, lower};
  const short keys[2] = {kUpperText, kLowerText};
  for (int i = 0; i < 2; ++i) {
    *outs[i] = nullptr;
    CString handle;
    ads_name name = {0, 0};
    if (!xdata.getHandle(keys[i], handle) || handle.IsEmpty() || acdbHandEnt(handle, name) != RTNORM) continue;
    CTQObject* object = CTQObject::createFromName(CTQEname(name));
    if (object && object->getType() == "TEXT")
      *outs[i] = static_cast<CTQText*>(object);
    else
      delete object;
  }
}

// --- geometry ---------------------------------------------------------------------------------

int CTQDimApp::getUnderlinePoints(CTQDimension& dimension, CTQPoint3d& start, CTQPoint3d& end) {
  CTQDimTextPlace text;
  if (!tqDimTextPlace(dimension, text)) return 0;
  tqUnderlineAt(text, underlineGap(dimension), start, end);
  return 1;
}

int CTQDimApp::getArcSymbolGeometry(CTQDimension& dimension, CTQPoint3d& centre, double& radius, double& start,
                                    double& end) {
  CTQDimTextPlace text;
  if (!tqDimTextPlace(dimension, text)) return 0;
  centre = text.position;
  radius = text.height;
  // The top quarter of a circle around the text's position, turned with the text: at rotation 0
  // and text height 3.5 it runs from 45 to 135 degrees at radius 3.5.
  start = text.rotation + M_PI / 4;
  end = text.rotation + 3 * M_PI / 4;
  return 1;
}

int CTQDimApp::getExtensionArcGeometry(CTQDimension& dimension, CTQArc& arc, double& start, double& end) {
  // The low three bits hold the kind, 3 for diameter and 4 for radius; higher bits are flags, so
  // 163 (128 + 32 + 3) is still a diameter.
  const int kind = dimension.getTypeFlags() & 7;
  const resbuf* p10 = dimension.find(10);
  const resbuf* p15 = dimension.find(15);
  const double radius = arc.getRadius();
  if ((kind != 3 && kind != 4) || !p10 || !p15 || radius <= 0.0) return 0;
  const CTQPoint3d chord = pointOf(p15);
  // Group 15 is the point on the curve. Group 10 is the centre of a radius dimension but the
  // opposite point of a diameter one, whose centre is halfway between them.
  const CTQPoint3d centre = kind == 4 ? pointOf(p10) : pointOf(p10).midPoint(chord);
  const double chordAngle = std::atan2(chord.y - centre.y, chord.x - centre.x);
  // A length divided by the radius is an angle in radians: DIMEXE 1.25 on radius 50 reaches 0.025
  // beyond the chord point. The radius test above guards this division.
  tqExtendArcTo(arc.getCenter(), radius, arc.getStartAngle(), arc.getEndAngle(), chordAngle,
                dimension.getDimexe() / radius, start, end);
  return 1;
}

// --- updating, copying, erasing ---------------------------------------------------------------

namespace {

// The companion found by `find` moved to the dimension (`copy`: a duplicate of it first, kept
// under the key instead).
template <class T>
void follow(CTQDimension& dimension, T* (*find)(CTQDimension&), int (*place)(CTQDimension&, T&), bool copy,
            short key) {
  T* companion = find(dimension);
  if (!companion) return;
  // When the duplication fails nothing is placed: the wrapper still stands for the original's
  // companion, which must not move to the copy.
  if (!copy || duplicateFor(dimension, companion, key)) place(dimension, *companion);
  delete companion;
}

}  // namespace

void CTQDimApp::updateUnderline(CTQDimension& d) { follow(d, findUnderline, setUnderline, false, kUnderline); }
void CTQDimApp::updateArcSymbol(CTQDimension& d) { follow(d, findArcSymbol, setArcSymbol, false, kArcSymbol); }
void CTQDimApp::updateExtensionArc(CTQDimension& d) {
  follow(d, findExtensionArc, setExtensionArc, false, kExtensionArc);
}
void CTQDimApp::copyUnderline(CTQDimension& d) { follow(d, findUnderline, setUnderline, true, kUnderline); }
void CTQDimApp::copyArcSymbol(CTQDimension& d) { follow(d, findArcSymbol, setArcSymbol, true, kArcSymbol); }
void CTQDimApp::copyExtensionArc(CTQDimension& d) {
  follow(d, findExtensionArc, setExtensionArc, true, kExtensionArc);
}

void CTQDimApp::eraseToleranceTexts(CTQDimension& dimension) {
  CTQZelkoXData xdata(dimension.getEntityName());
  bool existed = false;
  for (const short key : {kUpperText, kLowerText}) {
    CString handle;
    ads_name name = {0, 0};
    if (!xdata.findIdBlock(key)) continue;
    // Set even when the handle leads to no text, so that a key without an entity is removed too.
    existed = true;
    if (xdata.getHandle(key, handle) && !handle.IsEmpty() && acdbHandEnt(handle, name) == RTNORM) acdbEntDel(name);
  }
  if (!existed) return;
  xdata.removeHandles500();
  xdata.save();
}

// --- the adjustments --------------------------------------------------------------------------

void CTQDimCompanions::adjustModified(CTQDimension& dimension) {
  // Separate tolerance texts do not follow a changed dimension: they are erased with their keys,
  // while the other three companions are moved.
  CTQDimApp::refreshFitTolerance(dimension);
  CTQDimApp::updateArcSymbol(dimension);
  CTQDimApp::updateExtensionArc(dimension);
  CTQDimApp::updateUnderline(dimension);
  CTQDimApp::eraseToleranceTexts(dimension);
}

// Must be paired with endAdjustments: a factor left in place would hide later changes of the
// profile from the underlines.
void CTQDimCompanions::beginAdjustments() { handOutGapFactor = configuredGapFactor(); }
void CTQDimCompanions::endAdjustments() { handOutGapFactor.reset(); }

void CTQDimCompanions::adjustCopied(CTQDimension& dimension) {
  // Each copy step saves the new companion's handle in the dimension's data, which is why that
  // data is opened for the tolerance keys only afterwards.
  CTQDimApp::copyArcSymbol(dimension);
  CTQDimApp::copyExtensionArc(dimension);
  CTQDimApp::copyUnderline(dimension);
  // The copy's tolerance keys name the texts of its original: the copy forgets them and the
  // original keeps its texts.
  CTQZelkoXData xdata(dimension.getEntityName());
  if (xdata.findIdBlock(kUpperText) || xdata.findIdBlock(kLowerText)) {
    xdata.removeHandles500();
    xdata.save();
  }
}
