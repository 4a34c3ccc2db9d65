// The tolerance commands (upper, lower, both, symmetric deviations, remove, limit sizes) with
// their value input, the tolerance-format step (the library's angle dialog for angles, the format
// dialog otherwise), the stacked text of a fit symbol's deviations, and the split fit.
#include "tolerances.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "cad/adscodes.h"
#include "cad/convert.h"
#include "cad/database.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "common/dimensions.h"
#include "common/dimkinds.h"
#include "common/kernelsrv.h"
#include "common/optbarsrv.h"
#include "common/records.h"
#include "common/wrappers.h"
#include "common/uisrv.h"
#include "common/zelkoxdata.h"
#include "dimapp.h"
#include "dimmessages.h"
#include "toleranceformat.h"
#include "tolerancetable.h"

namespace {

// The numbers are looked up with tqDimMessage. The kMsgKeywords text serves twice, shown in
// brackets in the prompt and parsed as the keyword list, so both uses stay in step.
constexpr int kMsgUpper = 11, kMsgLower = 12, kMsgSymmetric = 13, kMsgPartnerGone = 22, kMsgFitKeywords = 80,
              kMsgPickShaft = 81, kMsgPickHole = 82, kMsgOtherSize = 83, kMsgSameDimension = 84,
              kMsgKeywords = 85, kMsgUpperLimit = 86, kMsgLowerLimit = 87,
              kMsgNoFit = 29, kMsgNoValue = 120;
// Deviations smaller than this count as zero, and the sizes of two paired dimensions must agree
// within it.
constexpr double kZero = 1e-11;
constexpr double kPi = 3.14159265358979323846;

// kDeviations turns DIMTOL on, kLimits turns DIMLIM on, kRemove clears both; applyMode never
// leaves the two on together.
enum class Mode { kDeviations, kLimits, kRemove };

// The keyword of the list the text names (its whole name or a beginning of it, without case);
// 0 when none.
int keywordOf(const CString& text, const char* keywordPrompt) {
  TQUISrv* ui = tqUISrv();
  if (!ui || text.IsEmpty()) return 0;
  CString list;
  ui->parseKeywordPrompt(keywordPrompt, &list, nullptr);
  // Counts from 1 and only for non-empty words, so doubled blanks in the list do not shift the
  // numbers. With the list "Text Format", "f" gives 2.
  int index = 0;
  for (int start = 0; start < list.GetLength();) {
    int blank = list.Find(' ', start);
    if (blank < 0) blank = list.GetLength();
    if (blank > start) {
      ++index;
      const CString keyword = list.Mid(start, blank - start);
      // Text longer than the keyword cannot match. The first match wins, so a beginning shared by
      // two keywords means the earlier one.
      if (text.GetLength() <= keyword.GetLength() &&
          strncasecmp(keyword.GetString(), text.GetString(), static_cast<size_t>(text.GetLength())) == 0)
        return index;
    }
    start = blank + 1;
  }
  return 0;
}

// Internal to the prompt loop: typed() turns it into another round, so callers of
// tqGetToleranceValue never receive it.
constexpr int kAskAgain = 1;

// A fit symbol (as the toolbar's Fit list sends it): letters, then the grade's digits ("H7", "js6").
bool looksLikeFit(const CString& text) {
  const std::string s = text.str();
  size_t letters = 0;
  while (letters < s.size() && std::isalpha(static_cast<unsigned char>(s[letters]))) ++letters;
  // Empty text, a plain number (no leading letter) and a bare word (no digits) all stop here.
  if (letters == 0 || letters == s.size()) return false;
  // Only digits may follow the letters, so a pair such as "H7/g6" is no fit here because of its
  // slash.
  for (size_t i = letters; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// Typed text at a value prompt: a number as a distance, a keyword, or neither (said, and asked
// again); a number beyond the drawing's reach is refused with the reason.
int typedValue(const CString& text, const char* keywordPrompt, double& value) {
  double converted = 0.0;
  std::string reason;
  // Text without a single digit skips the number reader and goes straight to the keyword test. The
  // caller's value is written only after a successful read, so a refused entry leaves the default
  // intact.
  const cad::NumberRead read =
      text.FindOneOf("0123456789") >= 0
          ? cad::readNumber(text.GetString(), cad::NumberKind::Distance, cad::NumberRange(), converted, reason)
          : cad::NumberRead::NotNumber;
  if (read == cad::NumberRead::Value) {
    value = converted == 0.0 ? 0.0 : converted;  // "-0" is a deviation of zero
    return RTNORM;
  }
  if (read == cad::NumberRead::Refused) {
    acutPrintf("\n%s", reason.c_str());
    return kAskAgain;
  }
  // Only the fact that a keyword was typed is reported, not which one; editTolerance answers any
  // of them by opening the format step.
  if (keywordOf(text, keywordPrompt) > 0) return RTKWORD;
  acutPrintf("%s", tqDimMessage(kMsgNoValue));
  return kAskAgain;
}

// %g shows six significant digits, so the default may look rounded (12.3456789 appears as
// 12.3457), while Enter still keeps the full value.
CString valuePrompt(int question, double value) {
  CString prompt;
  prompt.Format("%s [%s] <%g>: ", tqDimMessage(question), tqDimMessage(kMsgKeywords), value);
  return prompt;
}

// The caller owns the result. An object that is no dimension is deleted here and null is returned.
CTQDimension* reopen(const CTQEname& name) {
  CTQObject* object = CTQObject::createFromName(name);
  CTQDimension* dimension = tqCastDimension(object);
  if (!dimension) delete object;
  return dimension;
}

// Callers release their own wrapper of the dimension first and pass only its name. Without an
// event handler nothing happens.
void adjustTolerance(const CTQEname& name) {
  ads_name ename;
  name.getAdsName(ename);
  if (CTQDimEventHandler* h = tqDimHandler()) h->adjustDimension(ename);
}

bool isAngular(CTQDimension& dimension) {
  return dynamic_cast<CTQ2LineAngularDimension*>(&dimension) || dynamic_cast<CTQ3PointAngularDimension*>(&dimension);
}

// The effective DIMTFAC of the dimension's style.
double styleTfac(CTQDimension& dimension) {
  CTQDimstyle style(dimension.getDimstyleName());
  return style.getDimtfac();
}

// The measured angle of an angular dimension (radians): the measurement it keeps, else the angle
// between its lines.
double measuredAngle(CTQDimension& dimension) {
  double value = 0.0;
  if (dimension.getMeasurement(value) && value > 0.0) return value;
  return 0.0;
}

void applyMode(CTQDimension& dimension, Mode mode, double upper, double lower) {
  // Read before the switch, because each branch overwrites DIMLIM and the text factor depends on
  // what was shown earlier.
  const bool showedLimits = dimension.getDimlim() != 0;
  switch (mode) {
    case Mode::kRemove:
      // DIMTP and DIMTM keep their old figures here. That is why editTolerance reads them only
      // when DIMTOL or DIMLIM is on.
      dimension.setDimtol(0);
      dimension.setDimlim(0);
      if (showedLimits) dimension.setDimtfac(1.0);
      dimension.update();
      CTQDimApp::eraseToleranceTexts(dimension);
      break;
    case Mode::kDeviations:
      dimension.setDimtol(1);
      dimension.setDimlim(0);
      dimension.setDimtp(upper);
      // DIMTM holds the lower deviation with its sign reversed: a lower of -0.1 is stored as 0.1.
      // Every read in this file negates it back.
      dimension.setDimtm(-lower);
      // Limit sizes are drawn at factor 1, so going back to deviations needs the style's factor
      // again. A dimension that already showed deviations keeps its own factor.
      if (showedLimits) dimension.setDimtfac(styleTfac(dimension));
      dimension.update();
      break;
    case Mode::kLimits:
      dimension.setDimtol(0);
      dimension.setDimlim(1);
      dimension.setDimtfac(1.0);
      dimension.setDimtp(upper);
      dimension.setDimtm(-lower);
      dimension.update();
      break;
  }
}

// The text "%s<>%s%s" of prefix, symbol and suffix.
CString plainText(const CString& prefix, const CString& symbol, const CString& suffix) {
  // In dimension text "<>" stands for the measured value: prefix "2x " and symbol "H7" give "2x
  // <>H7".
  return prefix + "<>" + symbol + suffix;
}

}  // namespace

// One record for the whole session, created on the first call. It is handed out by reference, so
// editTolerance stores the next defaults by writing through it.
CTQLastDeviations& tqLastDeviations() {
  static CTQLastDeviations last;
  return last;
}

void tqShowFitFigures(CTQDimension& dimension, double upper, double lower, bool limits) {
  // Stays 0 for deviations, so the decimals are counted on the deviations themselves; with limits
  // they are counted on the full sizes.
  double m = 0.0;
  if (limits) dimension.getMeasurement(m);
  const int needed = CDUDezUriLib::deviationDecimals(m + upper, m + lower);
  // The precision is only raised, never lowered, so a dimension already showing more decimals
  // keeps them.
  if (dimension.getDimtdec() < needed) dimension.setDimtdec(needed);
}

// Gives millimetres per drawing unit, which tqSetFitsStandard passes to the fits library.
double tqDrawingUnitLength(const char* standard) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  cad::HeaderValue value;
  if (db && db->getHeaderVar("INSUNITS", value)) {
    // the imperial units of $INSUNITS in millimetres; a metric drawing counts in millimetres
    switch (value.i) {
      case 1: return 25.4;
      case 2: return 304.8;
      case 3: return 1609344.0;
      case 8: return 2.54e-5;
      case 9: return 0.0254;
      case 10: return 914.4;
      // The US survey foot, 1200/3937 m: about 304.8006 mm against the 304.8 of case 2.
      case 21: return 1200000.0 / 3937.0;
      // Zero means no unit is set, so it leaves the switch for the MEASUREMENT test below instead
      // of returning.
      case 0: break;
      default: return 1.0;
    }
  }
  // without a unit, the measurement the file gives, else the standard's (ANSI in inches)
  if (db && db->headerVarGiven("MEASUREMENT") && db->getHeaderVar("MEASUREMENT", value))
    return value.i == 0 ? 25.4 : 1.0;
  // A null standard counts as metric, and the name is compared without regard to case.
  return standard && strcasecmp(standard, "ANSI") == 0 ? 25.4 : 1.0;
}

// Has to run before the library is asked for deviations, since the standard and the unit can
// differ from one call to the next. Without the application or the kernel service the library
// keeps its previous settings.
void tqSetFitsStandard() {
  CTQDimApp* app = tqDimApp();
  TQKernelSrv* kernel = tqKernelSrv();
  if (!app || !kernel) return;
  const CString standard = kernel->getStandardName();
  app->fitsLibrary().setCurrentStandard(standard);
  app->fitsLibrary().setUnitLength(tqDrawingUnitLength(standard));
}

int tqGetToleranceValue(const char* prompt, const char* keywordPrompt, double& value, const char* context,
                        const std::function<bool(const CString&)>& fit) {
  // Returns RTNORM with the value (unchanged on Enter), RTKWORD for a keyword, kTQFitTaken when
  // the fit callback accepted a symbol, or otherwise the status of the point input, such as a
  // cancel.
  TQUISrv* ui = tqUISrv();
  if (!ui) return RTERROR;
  OptbarSrv* optbar = context ? tqOptbarSrv() : nullptr;
  // Every way out of the loop below is a break, so the bar shown here is always hidden again; a
  // new return inside the loop would leave it on screen.
  if (optbar) optbar->showMenuForPrompt(nullptr, context, nullptr, nullptr, 0);
  CString keywords;
  ui->parseKeywordPrompt(keywordPrompt, &keywords, nullptr);
  // Handles text from either prompt. True means status is final; false means the entry was refused
  // and the question is put again.
  auto typed = [&](int& status) {
    CString text;
    ui->getLastKeyword(&text);
    // A keyword takes precedence over a fit of the same spelling. With no callback given, a symbol
    // like "H7" falls to typedValue and is read there as number or keyword.
    if (fit && looksLikeFit(text) && keywordOf(text, keywordPrompt) == 0)
      status = fit(text) ? kTQFitTaken : kAskAgain;
    else
      status = typedValue(text, keywordPrompt, value);
    return status != kAskAgain;
  };
  int status = RTERROR;
  for (;;) {
    // A decimal comma is no point here: it is refused as no number.
    ui->initGet(RSG_OTHER | RSG_NUMBER, keywords);
    ads_point first = {0, 0, 0};
    const int r = ui->getPointEx(nullptr, prompt, first, 0);
    if (r == RTKWORD) {
      if (typed(status)) break;
      continue;
    }
    if (r == RTNONE) {
      // Enter accepts the default: value still holds what the caller passed in.
      status = RTNORM;
      break;
    }
    if (r != RTNORM) {
      status = r;
      break;
    }
    // A first point: the value is its distance to a second one.
    bool done = false;
    // The first point stays fixed while the second is asked for, and a number, keyword or fit may
    // still be typed instead.
    while (!done) {
      // The input flags and keywords hold for one input call only, so they are set again before
      // each one.
      ui->initGet(128, keywords);
      ads_point second = {0, 0, 0};
      const int r2 = ui->getPointEx(first, prompt, second, 0);
      if (r2 == RTKWORD) {
        done = typed(status);
      } else if (r2 == RTNORM) {
        // A 3D distance, never negative: a second point 3 across and 4 up gives 5. A negative
        // deviation therefore has to be typed.
        const double shown = std::hypot(std::hypot(second[0] - first[0], second[1] - first[1]), second[2] - first[2]);
        const std::string reason = cad::rangeReason(shown, cad::NumberRange());
        if (!reason.empty()) {
          acutPrintf("\n%s", reason.c_str());
          // done is still false, so only the second point is asked for again.
          continue;
        }
        value = shown;
        status = RTNORM;
        done = true;
      } else {
        status = r2 == RTNONE ? RTNORM : r2;
        done = true;
      }
    }
    break;
  }
  if (optbar) optbar->hide();
  return status;
}

// The kinds follow the command table at the end: 0 upper, 1 lower, 2 both, 3 symmetric, 4 remove,
// 5 limit sizes. After the value input the result is either applied directly or, on a keyword,
// handed to the format step.
void CTQDimApp::editTolerance(int kind) {
  CTQDimension* picked = nullptr;
  if (!selectDimension(&picked) || !picked) return;
  std::unique_ptr<CTQDimension> dimension(picked);
  CTQLastDeviations& last = tqLastDeviations();
  // The prompts work on copies, so a cancelled command leaves the remembered deviations as they
  // were.
  double upper = last.upper, lower = last.lower;
  int field = -1;
  int status = RTNORM;
  const char* keywords = tqDimMessage(kMsgKeywords);
  const char* context = "GETTOLERANCE";
  Mode mode = kind == 4 ? Mode::kRemove : kind == 5 ? Mode::kLimits : Mode::kDeviations;
  // The upper and the lower deviation commands change their own deviation and keep the other one
  // the dimension shows.
  const bool shown = dimension->getDimtol() != 0 || dimension->getDimlim() != 0;
  const double shownUpper = shown ? dimension->getDimtp() : 0.0, shownLower = shown ? -dimension->getDimtm() : 0.0;
  if ((kind == 0 || kind == 1) && dimension->getDimlim() != 0) mode = Mode::kLimits;   // shown as it was
  // A fit symbol typed (or sent by the toolbar's Fit list) gives both deviations of the fit at the
  // measured size; one the fits library does not know is refused with the reason.
  double fitUpper = 0.0, fitLower = 0.0;
  // The figures go to fitUpper and fitLower rather than to the prompt's value, as one symbol
  // settles both deviations. Returning false makes the prompt ask again.
  const auto fit = [&](const CString& symbol) {
    double size = 0.0;
    dimension->getMeasurement(size);
    tqSetFitsStandard();
    CTQDimApp* app = tqDimApp();
    if (app && app->fitsLibrary().getDeviations(size, symbol.GetString(), fitUpper, fitLower) == 0) return true;
    acutPrintf("%s", tqDimMessage(kMsgNoFit));
    return false;
  };
  switch (kind) {
    case 0:
      // The other deviation comes from the dimension, not from the last command: showing
      // +0.2/-0.1, an entry of 0.3 gives +0.3/-0.1. Without a tolerance it is 0.
      lower = shownLower;
      field = 1;
      status = tqGetToleranceValue(valuePrompt(kMsgUpper, upper), keywords, upper, context, fit);
      break;
    case 1:
      upper = shownUpper;
      field = 2;
      status = tqGetToleranceValue(valuePrompt(kMsgLower, lower), keywords, lower, context, fit);
      break;
    case 2:
      field = 1;
      status = tqGetToleranceValue(valuePrompt(kMsgUpper, upper), keywords, upper, context, fit);
      // A fit taken at the first prompt returns kTQFitTaken, so the lower value is not asked for.
      if (status == RTNORM) {
        status = tqGetToleranceValue(valuePrompt(kMsgLower, lower), keywords, lower, context, fit);
        if (status == RTKWORD) field = 2;
      }
      break;
    case 3: {
      field = 1;
      double value = upper;
      status = tqGetToleranceValue(valuePrompt(kMsgSymmetric, value), keywords, value, context, fit);
      upper = value;
      // One number gives both sides: 0.1 becomes +0.1/-0.1. This also runs on a keyword, so the
      // dialog opens with a symmetric pair.
      lower = -value;
      break;
    }
    case 5: {
      field = 1;
      double m = 0.0;
      dimension->getMeasurement(m);
      // The user sees and types sizes, while deviations are stored: measuring 20 with +0.1/-0.2
      // offers 20.1 and 19.8, and typing 20.3 as the upper limit is turned back into +0.3 below.
      double upperLimit = m + upper, lowerLimit = m + lower;
      status = tqGetToleranceValue(valuePrompt(kMsgUpperLimit, upperLimit), keywords, upperLimit, context, fit);
      if (status == RTNORM) {
        status = tqGetToleranceValue(valuePrompt(kMsgLowerLimit, lowerLimit), keywords, lowerLimit, context, fit);
        if (status == RTKWORD) field = 2;
      }
      if (status == RTNORM) {
        upper = upperLimit - m;
        lower = lowerLimit - m;
      }
      break;
    }
    // Removing asks nothing: status is still RTNORM, and the remembered deviations are written
    // back unchanged.
    default:
      break;
  }
  // Noted before status becomes RTNORM, since a fit also needs its decimals set further down.
  const bool fitTaken = status == kTQFitTaken;
  if (fitTaken) {
    upper = fitUpper;
    lower = fitLower;
    status = RTNORM;
  }
  // Two zero deviations turn any of the commands into a removal, so no "+0/-0" is drawn.
  if (status == RTNORM && std::fabs(upper) < kZero && std::fabs(lower) < kZero) mode = Mode::kRemove;
  {
    // The watch is off while the dimension is changed and on again before adjustTolerance runs. No
    // return may be put in between.
    tqDimWatchOff();
    if (status == RTNORM) {
      // Has to come before applyMode, whose update then already draws with the raised precision.
      if (fitTaken && mode != Mode::kRemove) tqShowFitFigures(*dimension, upper, lower, mode == Mode::kLimits);
      applyMode(*dimension, mode, upper, lower);
      last.upper = upper;
      last.lower = lower;
    } else if (status == RTKWORD) {
      CTQToleranceRequest request;
      // Passed without ownership: the format step edits this same object and leaves the final
      // adjusting to the code below.
      request.dimension = dimension.get();
      request.field = field;
      request.upper = upper;
      request.lower = lower;
      request.limits = mode == Mode::kLimits;
      tqEditToleranceFormat(request);
    }
    // The name is taken while the wrapper exists, because the adjusting comes after its release.
    const CTQEname name = dimension->getEntityName();
    dimension.reset();
    tqDimWatchOn();
    adjustTolerance(name);
  }
}

int tqEditToleranceFormat(const CTQToleranceRequest& request) {
  // Filled only when the dimension is picked here; a dimension given in the request remains the
  // caller's. The result is 1 even when the pick is abandoned.
  std::unique_ptr<CTQDimension> own;
  CTQDimension* dimension = request.dimension;
  if (!dimension) {
    CTQDimension* picked = nullptr;
    if (!CTQDimApp::selectDimension(&picked) || !picked) return 1;
    own.reset(picked);
    dimension = picked;
  }
  tqSetFitsStandard();
  CTQDimApp* app = tqDimApp();
  if (isAngular(*dimension)) {
    // The angle the dimension measures goes to the dialog, in degrees.
    const double angle = measuredAngle(*dimension) * 180.0 / kPi;
    int unit = dimension->getDimaunit();
    int decimals = dimension->getDimadec();
    double upper = request.upper, lower = request.lower;
    int limits = request.limits ? 1 : 0;
    // Field -1 means that no command supplied values, so the dimension's own tolerance is the
    // starting point.
    if (request.field == -1) {
      upper = dimension->getDimtp();
      lower = -dimension->getDimtm();
      limits = dimension->getDimlim();
    }
    if (unit == 3) unit = 2;
    // Only a result of 0 writes to the dimension; otherwise it stays untouched.
    if (app && app->fitsLibrary().showAngleDevDialog(angle, 50.0, unit, upper, lower, limits, decimals) == 0) {
      if (unit == 2) unit = 3;
      if (std::fabs(upper) < kZero && std::fabs(lower) < kZero) {
        dimension->setDimtol(0);
        dimension->setDimlim(0);
      } else if (limits) {
        dimension->setDimtol(0);
        dimension->setDimlim(1);
      } else {
        dimension->setDimtol(1);
        dimension->setDimlim(0);
      }
      dimension->setDimadec(decimals);
      dimension->setDimaunit(unit);
      dimension->setDimtp(upper);
      dimension->setDimtm(-lower);
      dimension->update();
    }
  } else {
    CTQResourceOverride resources;
    CTQToleranceFormatDlg dialog(app ? &app->fitsLibrary() : nullptr);
    dialog.loadFrom(*dimension);
    // Must follow loadFrom, because the command's values are meant to replace those read from the
    // dimension.
    if (request.field != -1) dialog.request(request.field, request.upper, request.lower, request.limits);
    if (dialog.DoModal() == IDOK) dialog.applyTo(*dimension);
  }
  // A dimension from the request is adjusted by its caller, so only one picked here is released
  // and adjusted.
  if (own) {
    const CTQEname name = own->getEntityName();
    own.reset();
    adjustTolerance(name);
  }
  return 1;
}

int CTQDimApp::refreshFitTolerance(CTQDimension& dimension) {
  CTQZelkoXData xdata(dimension.getEntityName());
  int changed = 0, generated = 0, pending = 0;
  xdata.getInts497(changed, generated, pending);
  // A one-time step: the text placement is set, then the flag is saved as 0 so that later
  // refreshes skip it.
  if (pending != 0) {
    dimension.setDimupt(1);
    dimension.setFitMode(5);
    dimension.update();
    xdata.setInts497(changed, generated, 0);
    xdata.save();
  }
  // Without the generated mark the text is left alone and the call counts as done; 0 is returned
  // only when the measurement cannot be read.
  if (generated == 0) return 1;
  double m = 0.0;
  if (!dimension.getMeasurement(m)) return 0;
  int flags = 0;
  // The lowest bit of the stored flags selects limit sizes inside the brackets; without stored
  // flags deviations are shown.
  const bool limits = xdata.getInt506(flags) && (flags & 1);
  CString prefix, symbol, suffix;
  splitDimensionText(dimension.getTextPattern(), prefix, symbol, suffix);
  tqSetFitsStandard();
  double upper = 0.0, lower = 0.0;
  CTQDimApp* app = tqDimApp();
  CString text;
  if (!app || app->fitsLibrary().getDeviations(m, symbol, upper, lower) != 0) {
    // When the library gives no figures for the symbol at this size, the text is written without
    // the bracketed stack, so no outdated figures remain.
    text = plainText(prefix, symbol, suffix);
  } else {
    const int precision = CDUDezUriLib::deviationDecimals(upper, lower);   // the library's values, whatever DIMTDEC
    CString up, low;
    if (limits) {
      formatDeviation(m + upper, up, precision, 0);
      formatDeviation(m + lower, low, precision, 0);
    } else {
      formatDeviation(upper, up, precision, 1);
      formatDeviation(lower, low, precision, 1);
    }
    // The height codes are relative: \H2x doubles the text for the opening bracket, \H0.5x returns
    // to normal (2 x 0.5 = 1) for the stack \Supper^lower;, and \H2x doubles it again for the
    // closing one. The braces keep these changes from the suffix.
    text.Format("%s<>%s{\\H2x;(\\H0.5x;\\S%s^%s;\\H2x;)}%s", prefix.GetString(), symbol.GetString(), up.GetString(),
                low.GetString(), suffix.GetString());
  }
  // An unchanged text causes no update of the dimension.
  if (text != dimension.getTextPattern()) {
    dimension.setText(text);
    dimension.update();
  }
  return 1;
}

int tqApplyFitPair(CTQDimension& dimension, const CString& fit, bool interactive) {
  // The part before the slash is the hole and the part after it the shaft: "H7/g6" gives H7 and
  // g6. Without a slash nothing is changed and 0 is returned.
  const int slash = fit.Find('/');
  if (slash < 0) return 0;
  const CString hole = fit.Left(slash), shaft = fit.Mid(slash + 1);
  CTQZelkoXData xdata(dimension.getEntityName());
  CString handle;
  ads_name partnerName = {0, 0};
  if (xdata.getHandle505(handle) && !handle.IsEmpty()) {
    std::unique_ptr<CTQDimension> partner;
    if (acdbHandEnt(handle, partnerName) == RTNORM) partner.reset(reopen(CTQEname(partnerName)));
    if (partner) {
      CString prefix, symbol, suffix;
      CTQDimApp::splitDimensionText(partner->getTextPattern(), prefix, symbol, suffix);
      // The partner's present symbol decides the sides: a lower-case first letter makes it the
      // shaft, while an empty symbol or any other character makes it the hole. This dimension
      // takes the other half.
      const bool partnerIsHole = symbol.IsEmpty() || !(symbol[0] >= 'a' && symbol[0] <= 'z');
      partner->setText(plainText(prefix, partnerIsHole ? hole : shaft, suffix));
      dimension.setSymbolPart(partnerIsHole ? shaft : hole);
      dimension.setDimtol(0);
      dimension.setDimlim(0);
      dimension.update();
      partner->setDimtol(0);
      partner->setDimlim(0);
      partner->update();
      const CTQEname name = partner->getEntityName();
      partner.reset();
      adjustTolerance(name);
      return 1;
    }
    // A link is stored but its dimension cannot be opened. An interactive call goes on to pick a
    // new partner; otherwise the result is 0.
    acutPrintf("%s", tqDimMessage(kMsgPartnerGone));
  }
  if (!interactive) return 0;
  dimension.highlight();
  // 2 asks for the shaft, 1 for the hole, and any keyword at the prompt switches between them.
  int index = 2;
  int result = 0;
  double own = 0.0;
  dimension.getMeasurement(own);
  for (;;) {
    CString prompt;
    prompt.Format(tqDimMessage(index == 2 ? kMsgPickShaft : kMsgPickHole), tqDimMessage(kMsgFitKeywords));
    CTQDimension* picked = nullptr;
    int keyword = 0;
    const int status =
        CTQDimApp::selectDimensionOrKeyword(prompt, &picked, tqDimMessage(kMsgFitKeywords), &keyword);
    if (status == RTKWORD) {
      index = index == 2 ? 1 : 2;
      continue;
    }
    if (status == RTERROR || status == RTNONE) {
      // No partner picked (Enter, or a pick of nothing): the whole fit is this dimension's.
      dimension.setSymbolPart(fit);
      dimension.update();
      result = 1;
      break;
    }
    // A cancel ends here with result 0, before anything has been written.
    if (status != RTNORM || !picked) break;
    std::unique_ptr<CTQDimension> partner(picked);
    double size = 0.0;
    partner->getMeasurement(size);
    // Both halves of a fit share one nominal size, so a dimension of another size is refused and
    // the pick repeated.
    if (std::fabs(size - own) > kZero) {
      acutPrintf("%s", tqDimMessage(kMsgOtherSize));
      continue;
    }
    if (partner->getHandle().CompareNoCase(dimension.getHandle()) == 0) {
      acutPrintf("%s", tqDimMessage(kMsgSameDimension));
      continue;
    }
    CTQZelkoXData partnerData(partner->getEntityName());
    // The link is stored on both dimensions, so a later edit of either one finds the other.
    partnerData.setHandle505(dimension.getHandle());
    partnerData.save();
    xdata.load(dimension.getEntityName());
    xdata.setHandle505(partner->getHandle());
    xdata.save();
    // The partner needs its symbol before the call below, which reads the sides from it: with "g6"
    // on the partner, this dimension receives the hole.
    partner->setSymbolPart(index == 2 ? shaft : hole);
    partner->update();
    // Released first, because the next call opens the partner again through its handle.
    partner.reset();
    // Takes the linked-partner path above. Passing false keeps it from starting another pick if
    // the partner cannot be opened.
    tqApplyFitPair(dimension, fit, false);
    result = 1;
    break;
  }
  // Every exit from the loop is a break, so the highlight is always taken off again.
  dimension.unhighlight();
  return result;
}

// --- the commands -----------------------------------------------------------------------------

namespace {

// The command table holds functions without arguments, so the kind is fixed at compile time, one
// function for each.
template <int Kind>
void tolerance() {
  CTQDimApp::editTolerance(Kind);
}

void cmdDimtformat() {
  CTQToleranceRequest request;
  tqEditToleranceFormat(request);
}

}  // namespace

// Names are compared without regard to case; one that is not in the table gives null.
AcRxFunctionPtr tqDimToleranceCommand(const char* name) {
  static const struct {
    const char* name;
    AcRxFunctionPtr handler;
  } commands[] = {
      {"DIMTOLPOS", tolerance<0>}, {"DIMTOLNEG", tolerance<1>}, {"DIMTOL", tolerance<2>},
      {"DIMTOLCOM", tolerance<3>}, {"DIMTOLDEL", tolerance<4>}, {"DIMLIMIT", tolerance<5>},
      {"DIMTFORMAT", cmdDimtformat}, {"DIMTOLSYMB", cmdDimtolsymb}, {"DIMTOLTBL", cmdDimtoltbl},
      {"DIMTOLREF", cmdDimtolref},
  };
  for (const auto& command : commands)
    if (strcasecmp(command.name, name) == 0) return command.handler;
  return nullptr;
}
