// The commands that change one picked dimension: precision, justification, text angle and
// position, the theoretical-value frame, extension lines, oblique angle, brackets, limits, a
// changed value with its colour and underline, the arc-length symbol, default text and reset,
// prefixes, symbol parts and arrowheads.
#include "textcommands.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "cad/adscodes.h"
#include "cad/commands.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "arclength.h"
#include "chamferdlg.h"
#include "common/blockdef.h"
#include "common/curves.h"
#include "common/dimkinds.h"
#include "common/wrappers.h"
#include "common/dimensions.h"
#include "common/kernelsrv.h"
#include "common/records.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/zelkoxdata.h"
#include "creation.h"
#include "dimapp.h"
#include "dimmessages.h"
#include "runs.h"
#include "symbols.h"
#include "textmodel.h"

namespace {

constexpr int kMsgPrefix = 5, kMsgSuffix = 6, kMsgAngle = 7, kMsgPosition = 8, kMsgValue = 10, kMsgOblique = 103,
              kMsgGdtFont = 58;

// The optional steps of the editing frame a command takes.
enum Frame : unsigned { kWatch = 2, kAdjust = 4 };

void adjust(const CTQEname& name) {
  ads_name ename;
  name.getAdsName(ename);
  if (CTQDimEventHandler* h = tqDimHandler()) h->adjustDimension(ename);
}

// The caller owns the result. An entity that is not a dimension is deleted here, because the
// failed cast leaves nobody else holding it.
CTQDimension* open(const CTQEname& name) {
  ads_name ename;
  name.getAdsName(ename);
  CTQObject* object = CTQObject::createFromName(CTQEname(ename));
  CTQDimension* dimension = tqCastDimension(object);
  if (!dimension) delete object;
  return dimension;
}

// The editing frame around `change` on a picked dimension: the watch flag as the frame says, the
// dimension written, then adjusted when asked. `after` runs last, on the dimension's name.
template <class Change, class After = void (*)(const CTQEname&)>
void editPicked(unsigned frame, Change change, After after = [](const CTQEname&) {}) {
  // The name is taken while the wrapper still exists, and the wrapper is released after its write.
  // The adjustment and `after` therefore work by name on the stored entity, with no older copy in
  // memory that could be written over their result.
  CTQDimension* picked = nullptr;
  if (!CTQDimApp::selectDimension(&picked) || !picked) return;
  std::unique_ptr<CTQDimension> dimension(picked);
  if (frame & kWatch) tqDimWatchOff();
  change(*dimension);
  const CTQEname name = dimension->getEntityName();
  dimension->update();
  dimension.reset();
  if (frame & kWatch) tqDimWatchOn();
  if (frame & kAdjust) adjust(name);
  after(name);
}

// A host command on the dimension: its name, the entity, then the further answers.
void hostOnDimension(const char* command, const CTQEname& name, const char* answer) {
  ads_name ename;
  name.getAdsName(ename);
  acedCommand(RTSTR, command, RTENAME, ename, RTSTR, answer, RTNONE);
}

// The oblique angle of the extension lines (radians) through the host's DIM1 OBLIQUE, which
// takes it in radians while AUNITS is 3.
void obliqueByHost(const CTQEname& name, double angle) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return;
  ads_name ename;
  name.getAdsName(ename);
  int aunits = 0;
  const bool haveUnits = utils->getVarInt("AUNITS", &aunits);
  utils->setVarInt("AUNITS", 3);
  // The empty string is the Enter that ends the host's object selection; without it the angle
  // would be taken as an answer to that prompt.
  acedCommand(RTSTR, "_DIM1", RTSTR, "_OBLIQUE", RTENAME, ename, RTSTR, "", RTREAL, angle, RTNONE);
  if (haveUnits) utils->setVarInt("AUNITS", aunits);
}

// A text typed with blanks; false on Enter or cancel.
bool askText(int message, CString& text) {
  // The 1 lets blanks into the answer, so Enter is needed to end it. An empty answer counts as
  // none, so the prefix and suffix commands do not go on with an empty text.
  char buffer[1025] = {};
  if (acedGetString(1, tqDimMessage(message), buffer, sizeof buffer) != RTNORM || !*buffer) return false;
  text = buffer;
  return true;
}

// Anything but a given angle yields 0, so callers cannot tell a cancelled prompt from a typed 0.
double askAngle(int message) {
  double angle = 0.0;
  TQUISrv* ui = tqUISrv();
  if (!ui || ui->getAngleNoBase(tqDimMessage(message), &angle, "GETANGLE") != 1) angle = 0.0;
  return angle;
}

// The value is set to the fallback again after a failed read, so whatever the call may have left
// in it is not used.
int dimstyleInt(const char* key, int fallback) {
  int value = fallback;
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel || !kernel->getProfileInt("Dimstyle", key, &value)) value = fallback;
  return value;
}

bool dimstyleBool(const char* key, bool fallback) {
  int value = fallback ? 1 : 0;
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel || !kernel->getProfileBool("Dimstyle", key, &value)) return fallback;
  return value != 0;
}

// The factor the module gives its dimensions: its dimension factor over the drawing scale.
double moduleFactor() {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return 1.0;
  double scale = kernel->getScale();
  if (scale == 0.0) scale = 1.0;
  const double factor = kernel->getDimScale() / scale;
  return factor == 0.0 ? 1.0 : factor;
}

// The arrow block made known to the drawing before the pick; a name the library lacks is set
// all the same (the host's own arrow of that name, or its refusal).
void loadArrow(const char* name) {
  // An empty name and names with a leading underscore, such as _OBLIQUE, are the host's own and
  // have no block in the library to load.
  if (!*name || *name == '_') return;
  CTQBlockDef block;
  block.openOrLoad(name, name);
}

}  // namespace

// --- the bodies the command families share ----------------------------------------------------

void CTQDimApp::setDimPrecision(int decimals) {
  editPicked(kWatch, [&](CTQDimension& d) { d.setDimdec(decimals); });
}

void CTQDimApp::setTolPrecision(int decimals) {
  editPicked(kWatch, [&](CTQDimension& d) { d.setDimtdec(decimals); });
}

void CTQDimApp::setTextJustification(int justification) {
  // The host command runs last, after the adjustment, so the text's home place is worked out from
  // the justification already written.
  editPicked(
      kWatch | kAdjust,
      [&](CTQDimension& d) {
        d.setDimjust(justification);
        // Centred text (0) is forced between the extension lines by DIMTIX; for the other
        // justifications the host may move it outside when it does not fit.
        d.setDimtix(justification == 0 ? 1 : 0);
      },
      // The text back at its home place for the new justification.
      [](const CTQEname& name) { hostOnDimension("_DIMTEDIT", name, "_H"); });
}

// A dimension passed in stays the caller's, while one picked here is owned by `picked`, and
// `given` merely points at it. Both then take the same path.
void CTQDimApp::setDimensionPrefix(const CString& text, CTQDimension* given) {
  std::unique_ptr<CTQDimension> picked;
  if (!given) {
    CTQDimension* dimension = nullptr;
    if (!selectDimension(&dimension) || !dimension) return;
    picked.reset(dimension);
    given = dimension;
  }
  tqDimWatchOff();
  const CString current = given->getPrefix();
  // The same text twice switches the prefix off: "R" on a dimension with prefix "R" clears it, on
  // one with prefix "M" replaces it.
  given->setPrefix(current == text ? "" : text);
  given->update();
  tqDimWatchOn();
}

// Toggles the symbol part in the way the prefix is toggled. With `dissolve` set, the fit data kept
// for the dimension goes too, whether the text was set or cleared, and still before the watch
// comes back on.
void CTQDimApp::setDimensionSuffix(const CString& text, CTQDimension* given, int dissolve) {
  std::unique_ptr<CTQDimension> picked;
  if (!given) {
    CTQDimension* dimension = nullptr;
    if (!selectDimension(&dimension) || !dimension) return;
    picked.reset(dimension);
    given = dimension;
  }
  tqDimWatchOff();
  const CString current = given->getSymbolPart();
  given->setSymbolPart(current == text ? "" : text);
  given->update();
  if (dissolve) tqDissolveFit(*given);
  tqDimWatchOn();
}

void CTQDimApp::setFirstArrow(const char* name) {
  loadArrow(name);
  editPicked(kWatch, [&](CTQDimension& d) { d.setFirstArrowBlock(name); });
}

void CTQDimApp::setSecondArrow(const char* name) {
  loadArrow(name);
  editPicked(kWatch, [&](CTQDimension& d) { d.setSecondArrowBlock(name); });
}

// Needs the text where the host has finally placed it, because the underline is drawn from the
// text's position. The colour is written first and stays even when 0 is returned for an underline
// that could not be made. With underlining switched off in the profile the colour alone counts as
// success.
int CTQDimApp::markChangedValue(CTQDimension& dimension) {
  dimension.setDimclrt(dimstyleInt("_ZLQ_DIMCLRNEWTXT", 1));
  dimension.update();
  if (!dimstyleBool("_ZLQ_DIMUNDLINE", true)) return 1;
  CTQPoint3d start, end;
  if (!getUnderlinePoints(dimension, start, end)) return 0;
  // A second change keeps the one underline.
  if (CTQLine* old = findUnderline(dimension)) {
    old->erase();
    delete old;
  }
  CTQLine line;
  if (!line.createList(start, end)) return 0;
  line.setLayer(dimension.getLayer());
  if (!line.make()) return 0;
  CTQZelkoXData xdata(dimension.getEntityName());
  int changed = 0, generated = 0, pending = 0;
  // The three numbers are stored as one group, so they are read first and written back with only
  // the first set to 1. The other two belong to the fit handling and must survive.
  xdata.getInts497(changed, generated, pending);
  xdata.setInts497(1, generated, pending);
  xdata.setHandle498(line.getHandle());
  xdata.save();
  return 1;
}

// Undoes the link of a generated fit on both sides: the generated flag in group 497 is cleared and
// group 505, which holds the partner's handle, is removed here and at the partner. The data is
// saved only when something changed, so a dimension without a fit is left untouched.
void tqDissolveFit(CTQDimension& dimension) {
  CTQZelkoXData xdata(dimension.getEntityName());
  bool changed = false;
  int first = 0, generated = 0, pending = 0;
  // Only the middle number is cleared: 1, 1, 0 becomes 1, 0, 0, so the mark of a changed value
  // stays.
  if (xdata.findIdBlock(497) && xdata.getInts497(first, generated, pending) && generated != 0) {
    xdata.setInts497(first, 0, pending);
    changed = true;
  }
  CString handle;
  ads_name partnerName = {0, 0};
  // The partner may have been erased since. Its handle then yields no entity, and only this
  // dimension's side of the link is removed below.
  if (xdata.getHandle505(handle) && !handle.IsEmpty() && acdbHandEnt(handle, partnerName) == RTNORM) {
    CTQZelkoXData partner{CTQEname(partnerName)};
    if (partner.findIdBlock(505)) {
      partner.removeIdBlock(505);
      partner.save();
    }
  }
  if (xdata.findIdBlock(505)) {
    xdata.removeIdBlock(505);
    changed = true;
  }
  if (changed) xdata.save();
}

// --- the commands -----------------------------------------------------------------------------

void cmdDimtxtangle() {
  CTQDimension* picked = nullptr;
  if (!CTQDimApp::selectDimension(&picked) || !picked) return;
  std::unique_ptr<CTQDimension> dimension(picked);
  const double angle = askAngle(kMsgAngle);
  dimension->setTextRotation(angle);
  dimension->update();
}

void cmdDimtxtmove() {
  CTQDimension* picked = nullptr;
  TQUISrv* ui = tqUISrv();
  if (!ui || !CTQDimApp::selectDimension(&picked) || !picked) return;
  std::unique_ptr<CTQDimension> dimension(picked);
  tqDimWatchOff();
  ads_point base, at;
  // The text position is a world point, but the prompt takes and returns UCS points, so it is
  // converted here and the answer is converted back before it is set.
  tqWcsToUcs(dimension->getTextPosition()).toAds(base);
  const bool moved = ui->getPoint(base, tqDimMessage(kMsgPosition), at, 0) == 1;
  if (moved) {
    // Bit 0x80 of the dimension type marks a text placed by the user. Without it the host would
    // put the text back at its default place when it next builds the dimension.
    dimension->setTypeFlags(dimension->getTypeFlags() | 0x80);
    dimension->setFitMode(dimstyleInt("_zlq_dimfit_move", 5));
    dimension->setTextPosition(tqUcsToWcs(tqPoint3dFromAds(at)));
    dimension->update();
  }
  const CTQEname name = dimension->getEntityName();
  // The wrapper goes before the adjustment, which works on the stored entity. The watch comes back
  // on whether or not a point was given, but a cancelled move needs no adjustment.
  dimension.reset();
  tqDimWatchOn();
  if (moved) adjust(name);
}

// The counterpart of the text move: the host brings the text home, then the fit mode that the move
// had overridden is taken from the dimension's style again. The wrapper is deleted before the host
// command, since it would still hold the old state.
void cmdDimtxthome() {
  CTQDimension* picked = nullptr;
  if (!CTQDimApp::selectDimension(&picked) || !picked) return;
  const CTQEname name = picked->getEntityName();
  delete picked;
  tqDimWatchOff();
  hostOnDimension("_DIMTEDIT", name, "_Home");
  // Opened again: the host command changed it.
  if (std::unique_ptr<CTQDimension> dimension{open(name)}) {
    CTQDimstyle style(dimension->getDimstyleName());
    dimension->setFitMode(style.getFitMode());
    dimension->update();
  }
  tqDimWatchOn();
  adjust(name);
}

void cmdDimtheoval() {
  // A negative DIMGAP makes the host draw a frame around the text, so changing the sign toggles
  // it: 0.625 becomes -0.625 and then 0.625 again. A gap of 0 has no sign to change and gets no
  // frame.
  editPicked(kWatch, [](CTQDimension& d) { d.setDimgap(-d.getDimgap()); });
}

void cmdDimextl1() {
  editPicked(kWatch, [](CTQDimension& d) { d.setDimse1(d.isFirstExtensionLineShown() ? 0 : 1); });
}

void cmdDimextl2() {
  editPicked(kWatch, [](CTQDimension& d) { d.setDimse2(d.isSecondExtensionLineShown() ? 0 : 1); });
}

void cmdDimoblique() {
  CTQDimension* picked = nullptr;
  if (!CTQDimApp::selectDimension(&picked) || !picked) return;
  const CTQEname name = picked->getEntityName();
  delete picked;
  tqDimWatchOff();
  obliqueByHost(name, askAngle(kMsgOblique));
  tqDimWatchOn();
}

void cmdDimbrack() {
  editPicked(0, [](CTQDimension& d) { d.toggleParentheses(); });
}

// Limits and tolerances exclude each other in the host, so DIMTOL is switched off before DIMLIM
// goes on. Limits are lettered at full height (DIMTFAC 1.0), and switching them off brings back
// the style's factor.
void cmdDimlimitsonoff() {
  editPicked(kWatch, [](CTQDimension& d) {
    if (d.getDimlim()) {
      CTQDimstyle style(d.getDimstyleName());
      d.setDimlim(0);
      d.setDimtfac(style.getDimtfac());
    } else {
      d.setDimtol(0);
      d.setDimtfac(1.0);
      d.setDimlim(1);
    }
  });
}

// A typed value is shown by changing the dimension's length factor, so the geometry stays as it is
// and the text goes on following it. Enter or cancel instead takes the marks of a changed value
// away: colour, factor and underline.
void cmdDimval() {
  CTQDimension* picked = nullptr;
  TQUISrv* ui = tqUISrv();
  if (!ui || !CTQDimApp::selectDimension(&picked) || !picked) return;
  std::unique_ptr<CTQDimension> dimension(picked);
  tqDimWatchOff();
  double value = 0.0;
  if (ui->getDistNoBase(tqDimMessage(kMsgValue), &value, "GETDISTANCE") == 1) {
    const int kind = dimension->getTypeFlags() & 7;
    double measured = 0.0;
    // Kinds 2 and 5 are the angular dimensions, on which DIMLFAC has no effect, and a measurement
    // of 0 cannot be scaled to anything. Both get the value as fixed text instead.
    if (kind != 2 && kind != 5 && dimension->getMeasurement(measured) && measured != 0.0) {
      double factor = dimension->getDimlfac();
      TQUtilsSrv* utils = tqUtilsSrv();
      // The host applies a negative DIMLFAC only in paper space, and there by its absolute value.
      // In model space a negative one falls under the next line and counts as 1.
      if (utils && utils->isPaperSpace()) factor = std::fabs(factor);
      if (factor <= 0.0) factor = 1.0;
      // The measurement the host keeps (group 42) is the length before DIMLFAC; one computed
      // from the points carries the factor already.
      const bool raw = dimension->find(42) != nullptr;
      // For 50 typed on a kept measurement of 20 the factor becomes 50 / 20 = 2.5. Computed with
      // an old factor of 2 the same length measures 40, and 50 / 40 * 2 gives 2.5 as well.
      dimension->setDimlfac(std::fabs(value) / std::fabs(measured) * (raw ? 1.0 : factor));
    } else {
      char text[64];
      std::snprintf(text, sizeof text, "%g", value);
      dimension->setText(text);
    }
    dimension->update();
    dimension->regen();
    // The underline follows the text the host placed again.
    const CTQEname name = dimension->getEntityName();
    dimension.reset(open(name));
    if (dimension) CTQDimApp::markChangedValue(*dimension);
  } else {
    // The colour of the style and the module's factor, not 1.0, which would lose a detail's.
    CTQDimstyle style(dimension->getDimstyleName());
    dimension->setDimclrt(style.getDimclrt());
    dimension->setDimlfac(moduleFactor());
    CTQDimApp::removeUnderline(*dimension);
    dimension->update();
  }
  dimension.reset();
  tqDimWatchOn();
}

// Works on the arc-length dimension handed over by the creation code instead of a pick, and does
// nothing when there is none. The symbol is a separate arc on the dimension's layer, tied to it by
// the handle stored in group 502.
void cmdDimarcsym() {
  CTQDimension* last = tqTakeArcLengthDimension();
  if (!last) return;
  std::unique_ptr<CTQDimension> dimension(last);
  CTQPoint3d centre;
  double radius = 0.0, start = 0.0, end = 0.0;
  if (!CTQDimApp::getArcSymbolGeometry(*dimension, centre, radius, start, end)) return;
  CTQArc arc;
  if (!arc.createList(centre, CTQPoint3d(0, 0, 1), radius, start, end)) return;
  arc.setLayer(dimension->getLayer());
  if (!arc.make()) return;
  CTQZelkoXData xdata(dimension->getEntityName());
  xdata.setHandle502(arc.getHandle());
  xdata.save();
}

void cmdDimtxtdef() {
  editPicked(kWatch, [](CTQDimension& d) { tqResetDimensionText(d); });
}

void cmdDimdef() {
  TQUtilsSrv* utils = tqUtilsSrv();
  CTQDimension* picked = nullptr;
  if (!utils || !CTQDimApp::selectDimension(&picked) || !picked) return;
  const bool rotated = (picked->getTypeFlags() & 7) == 0;
  const resbuf* rotation = picked->find(50);
  // The extension lines square to the dimension line: a rotation of 0 gives -90 degrees, one of 90
  // degrees gives 0. The value has to be read before the delete below, because `rotation` points
  // into the wrapper's list.
  const double oblique = rotated && rotation ? rotation->resval.rreal - M_PI / 2 : 0.0;
  const CTQEname name = picked->getEntityName();
  delete picked;
  tqDimWatchOff();
  ads_name ename;
  name.getAdsName(ename);
  obliqueByHost(name, oblique);
  // Clears every override of the dimension, so it has to come before the module's own scale and
  // length factor are set below; in the other order they would be lost again.
  acedCommand(RTSTR, "_DIMOVERRIDE", RTSTR, "_C", RTENAME, ename, RTSTR, "", RTNONE);
  if (std::unique_ptr<CTQDimension> dimension{open(name)}) {
    double scale = 1.0;
    if (TQKernelSrv* kernel = tqKernelSrv()) scale = kernel->getScale();
    if (scale == 0.0) scale = 1.0;
    dimension->setDimscale(scale);
    TQKernelSrv* kernel = tqKernelSrv();
    dimension->setDimlfac((kernel ? kernel->getDimScale() : 1.0) / scale);
    tqResetDimensionText(*dimension);
    dimension->setTextRotation(0.0);
    dimension->update();
  }
  tqDimWatchOn();
  adjust(name);
}

// Here the text is asked for first and the dimension picked afterwards; DIMPREFU2 goes the other
// way round. In both, an empty answer ends the command before anything is written.
void cmdDimprefu() {
  CString text;
  if (!askText(kMsgPrefix, text)) return;
  CTQDimApp::setDimensionPrefix(text, nullptr);
}

void cmdDimprefu2() {
  CTQDimension* picked = nullptr;
  if (!CTQDimApp::selectDimension(&picked) || !picked) return;
  std::unique_ptr<CTQDimension> dimension(picked);
  CString text;
  if (!askText(kMsgPrefix, text)) return;
  CTQDimApp::setDimensionPrefix(text, dimension.get());
}

void cmdDimsuffu() {
  CString text;
  if (!askText(kMsgSuffix, text)) return;
  CTQDimApp::setDimensionSuffix(text, nullptr, 1);
}

void cmdDimsuffu2() {
  CTQDimension* picked = nullptr;
  if (!CTQDimApp::selectDimension(&picked) || !picked) return;
  std::unique_ptr<CTQDimension> dimension(picked);
  CString text;
  if (!askText(kMsgSuffix, text)) return;
  CTQDimApp::setDimensionSuffix(text, dimension.get(), 1);
}

void cmdDimsuffang() {
  CTQDimension* picked = nullptr;
  if (!CTQDimApp::selectDimension(&picked) || !picked) return;
  std::unique_ptr<CTQDimension> dimension(picked);
  CStringList configured;
  tqDimChamferTexts(configured);
  // Declared before the dialog, so that it is in force while the dialog is built and shown and is
  // destroyed only after it.
  CTQResourceOverride resources;
  CTQDimChamferDlg dialog(dimension->getSymbolPart(), configured);
  if (dialog.DoModal() != IDOK) return;
  // Set outright and not toggled: choosing the text the dimension already has leaves it there.
  dimension->setSymbolPart(dialog.text());
  dimension->update();
}

// --- the families, one body each --------------------------------------------------------------

namespace {

// The host's commands take no arguments, so each fixed number or text of a family is a template
// argument and gets its own function.
template <int N>
void precision() { CTQDimApp::setDimPrecision(N); }
template <int N>
void tolPrecision() { CTQDimApp::setTolPrecision(N); }
template <int N>
void justification() { CTQDimApp::setTextJustification(N); }

// Prefixes and symbol parts, each toggled.
template <const char* Text>
void prefix() {
  CTQDimApp::setDimensionPrefix(Text, nullptr);
}
// A prefix in the GD&T shape font; without the font the message and the bar symbol's block.
template <const char* Text, const char* Block>
void gdtPrefix() {
  if (tqGdtFontFound()) return CTQDimApp::setDimensionPrefix(Text, nullptr);
  acutPrintf("%s", tqDimMessage(kMsgGdtFont));
  tqInsertSymbolBlock(Block);
}
template <const char* Text>
void suffix() {
  CTQDimApp::setDimensionSuffix(Text, nullptr, 1);
}
template <const char* Name>
void firstArrow() { CTQDimApp::setFirstArrow(Name); }
template <const char* Name>
void secondArrow() { CTQDimApp::setSecondArrow(Name); }

// In the host's texts %%c is the diameter sign and %%d the degree sign, so "x45%%d" reads x45°.
// These are named arrays because string literals cannot be template arguments.
constexpr char kDiameter[] = "%%c", kRadius[] = "R", kSphereDiameter[] = "S%%c", kSphereRadius[] = "SR",
               kMetric[] = "M", kPrefix4[] = "{\\Fxavgdt;o}", kPrefix6[] = "{\\Fxavgdt;0}",
               kChamfer45[] = "x45%%d", kSquareBlock[] = "tech_4hr", kHexagonBlock[] = "tech_6hr";
constexpr char kArrow[] = "", kDot[] = "p-dot", kOrigin[] = "_origin", kOblique[] = "_OBLIQUE",
               kNoArrow[] = "_NONE";

void removePrefix() {
  CTQDimension* picked = nullptr;
  if (!CTQDimApp::selectDimension(&picked) || !picked) return;
  std::unique_ptr<CTQDimension> dimension(picked);
  tqDimWatchOff();
  dimension->setPrefix("");
  dimension->update();
  tqDimWatchOn();
}

// Clears the symbol part whatever it holds, then the fit data, which would otherwise still
// describe a tolerance the text no longer shows.
void removeSuffix() {
  CTQDimension* picked = nullptr;
  if (!CTQDimApp::selectDimension(&picked) || !picked) return;
  std::unique_ptr<CTQDimension> dimension(picked);
  tqDimWatchOff();
  dimension->setSymbolPart("");
  dimension->update();
  tqDissolveFit(*dimension);
  tqDimWatchOn();
}

}  // namespace

// The digit in the precision commands is one more than the decimals they set: DIMPREC1 gives 0 and
// DIMPREC5 gives 4. An unknown name returns null.
AcRxFunctionPtr tqDimTextCommand(const char* name) {
  // clang-format off
  static const struct {
    const char* name;
    AcRxFunctionPtr handler;
  } commands[] = {
      {"DIMPREFD",       prefix<kDiameter>},
      {"DIMPREFR",       prefix<kRadius>},
      {"DIMPREFSD",      prefix<kSphereDiameter>},
      {"DIMPREFSR",      prefix<kSphereRadius>},
      {"DIMPREFM",       prefix<kMetric>},
      {"DIMPREF4",       gdtPrefix<kPrefix4, kSquareBlock>},
      {"DIMPREF6",       gdtPrefix<kPrefix6, kHexagonBlock>},
      {"DIMPREFU",       cmdDimprefu},
      {"DIMPREFU2",      cmdDimprefu2},
      {"DIMPREFDEL",     removePrefix},
      {"DIMSUFFU",       cmdDimsuffu},
      {"DIMSUFFU2",      cmdDimsuffu2},
      {"DIMSUFFX45",     suffix<kChamfer45>},
      {"DIMSUFFANG",     cmdDimsuffang},
      {"DIMSUFFDEL",     removeSuffix},
      {"DIMBRACK",       cmdDimbrack},
      {"DIMLIMITSONOFF", cmdDimlimitsonoff},
      {"DIMPREC1",       precision<0>},
      {"DIMPREC2",       precision<1>},
      {"DIMPREC3",       precision<2>},
      {"DIMPREC4",       precision<3>},
      {"DIMPREC5",       precision<4>},
      {"DIMTPREC1",      tolPrecision<0>},
      {"DIMTPREC2",      tolPrecision<1>},
      {"DIMTPREC3",      tolPrecision<2>},
      {"DIMTPREC4",      tolPrecision<3>},
      {"DIMTPREC5",      tolPrecision<4>},
      {"DIMJUSTL",       justification<1>},
      {"DIMJUSTR",       justification<2>},
      {"DIMJUSTC",       justification<0>},
      {"DIMTXTANGLE",    cmdDimtxtangle},
      {"DIMTXTMOVE",     cmdDimtxtmove},
      {"DIMTHEOVAL",     cmdDimtheoval},
      {"DIMVAL",         cmdDimval},
      {"DIMTXTDEF",      cmdDimtxtdef},
      {"DIMTXTHOME",     cmdDimtxthome},
      {"DIMA1ARROW",     firstArrow<kArrow>},
      {"DIMA1DOT",       firstArrow<kDot>},
      {"DIMA1ORIGIN",    firstArrow<kOrigin>},
      {"DIMA1OBLIQUE",   firstArrow<kOblique>},
      {"DIMA1NONE",      firstArrow<kNoArrow>},
      {"DIMA2ARROW",     secondArrow<kArrow>},
      {"DIMA2DOT",       secondArrow<kDot>},
      {"DIMA2ORIGIN",    secondArrow<kOrigin>},
      {"DIMA2OBLIQUE",   secondArrow<kOblique>},
      {"DIMA2NONE",      secondArrow<kNoArrow>},
      {"DIMEXTL1",       cmdDimextl1},
      {"DIMEXTL2",       cmdDimextl2},
      {"DIMOBLIQUE",     cmdDimoblique},
      {"DIMDEF",         cmdDimdef},
      {"DIMARCSYM",      cmdDimarcsym},
  };
  // clang-format on
  for (const auto& command : commands)
    if (strcasecmp(command.name, name) == 0) return command.handler;
  return nullptr;
}
