// The configuration carried into the host: system variables from their configuration texts, the
// drawing scale with the variables that follow it, the text style of [TextStyle], the option
// values of [Environment], the window-title information, the right-click menu suppression and
// the configured command echo.
#include <cmath>
#include <cstdlib>

#include "cad/convert.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/entlist.h"
#include "cad/lisp.h"
#include "cad/sysvars.h"
#include "common/optbarsrv.h"
#include "common/records.h"
#include "common/utilssrv.h"
#include "core/kernel.h"

namespace {

// The text of a scale: "M2:1" below 1, "M2:5" for 2.5, else "M1:10".
CString scaleText(char letter, double s) {
  CString text;
  if (s < 1.0)
    text.Format("%c%g:1", letter, 1.0 / s);
  else if (s == 2.5)
    text.Format("%c2:5", letter);
  else
    text.Format("%c1:%g", letter, s);
  return text;
}

// Whether the working drawing's file gives the header variable a value.
bool declaredByDrawing(const char* name) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  return db && db->headerVarGiven(name);
}

// Notes a variable a drawing start set, for its one message: each variable once, with the value
// it got last.
void noteFilled(CStringList& filled, const char* name, const CString& value) {
  CString upper = name;
  upper.MakeUpper();
  for (POSITION pos = filled.GetHeadPosition(); pos;) {
    const POSITION at = pos;
    if (filled.GetNext(pos).Find(upper + " ") == 0) filled.RemoveAt(at);
  }
  filled.AddTail(upper + " " + value);
}

CString realText(double value) {
  CString text;
  text.Format("%g", value);
  return text;
}

}  // namespace

int CTQKernel::setHostVariable(const char* name, const char* text, CStringList* filled) {
  if (acutWcMatch(name, "_ZLQ*,$_ZLQ*") == RTNORM) return 1;
  if (filled && declaredByDrawing(name)) return 1;
  resbuf current = {};
  if (acedGetVar(name, &current) != RTNORM) return 0;
  const int type = current.restype;
  if (type == RTSTR) acutDelString(current.resval.rstring);
  resbuf value = {};
  value.restype = static_cast<short>(type);
  CTQPoint3d point;
  TQUtilsSrv* utils = tqUtilsSrv();
  switch (type) {
    case RTREAL:
      if (acdbDisToF(text, -1, &value.resval.rreal) != RTNORM) return 0;
      break;
    case RTPOINT:
    case RT3DPOINT:
      if (!utils || !utils->stringToPoint(text, &point)) return 0;
      value.resval.rpoint[0] = point.x;
      value.resval.rpoint[1] = point.y;
      value.resval.rpoint[2] = type == RT3DPOINT ? point.z : 0.0;
      break;
    case RTSHORT:
      value.resval.rint = static_cast<short>(std::atoi(text));
      break;
    case RTSTR:
      value.resval.rstring = const_cast<char*>(text);
      break;
    default:
      return 0;
  }
  if (acedSetVar(name, &value) != RTNORM) return 0;
  if (filled) noteFilled(*filled, name, text);
  return 1;
}

int CTQKernel::applyVariableSection(const char* section, CStringList* filled) {
  CStringList keys;
  if (getSectionKeys(section, &keys) <= 0) return 0;
  for (POSITION pos = keys.GetHeadPosition(); pos;) {
    const CString& key = keys.GetNext(pos);
    CString value;
    if (getProfileString(section, key, value)) setHostVariable(key, value, filled);
  }
  return 1;
}

// --- Drawing scale -------------------------------------------------------------------------------

int CTQKernel::setScale(double scale, CStringList* filled) {
  if (!isDrawingScale(scale)) return 0;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return 0;
  // A drawing setting: kept where the opened drawing declares it (`filled` given), else set by
  // `set` and noted.
  auto setSetting = [&](const char* name, const CString& text, auto set) {
    if (filled && declaredByDrawing(name)) return true;
    if (!set()) return false;
    if (filled) noteFilled(*filled, name, text);
    return true;
  };
  // The scale itself (the drawing's, see getScale, or the one asked for), the dimensions' length
  // factor and the scale's store are the product's own: always set.
  if (!utils->setVarReal("DIMSCALE", scale)) return 0;
  double ltscale = 1.0;
  getProfileDist("Variables", "ltscale", &ltscale);
  ltscale *= scale;
  if (!setSetting("LTSCALE", realText(ltscale), [&] { return utils->setVarReal("LTSCALE", ltscale); })) return 0;
  if (!utils->setVarReal("DIMLFAC", 1.0)) return 0;
  refreshDrawingTitle();
  if (!utils->setVarReal("USERR1", scale) || !utils->setVarReal("USERR2", scale)) return 0;
  AcGePoint3d snap(1, 1, 1);
  getProfilePoint("Variables", "SnapUnit", &snap);
  const CTQPoint3d snapUnit(snap.x * scale, snap.y * scale, snap.z);
  setSetting("SNAPUNIT", realText(snapUnit.x) + "," + realText(snapUnit.y),
             [&] { return utils->setVarPoint("SNAPUNIT", snapUnit); });
  double textSize = 3.5;
  getProfileDist("Variables", "TextSize", &textSize);
  textSize *= scale;
  setSetting("TEXTSIZE", realText(textSize), [&] { return utils->setVarReal("TEXTSIZE", textSize); });
  return 1;
}

double CTQKernel::getScale(CStringList* filled) {
  double scale = 1.0;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils || !utils->getVarReal("DIMSCALE", &scale)) return 1.0;
  if (!isDrawingScale(scale)) {
    setScale(1.0, filled);
    return 1.0;
  }
  return scale;
}

double CTQKernel::getDimScale() {
  double factor = 1.0;
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->getVarReal("DIMLFAC", &factor);
  return std::fabs(factor) * getScale();
}

double CTQKernel::setDimFactor(double factor) {
  const double dimlfac = factor / getScale();
  TQUtilsSrv* utils = tqUtilsSrv();
  if (utils) utils->setVarReal("DIMLFAC", dimlfac);
  refreshDrawingTitle();
  if (utils) utils->setVarReal("USERR2", factor);
  return dimlfac;
}

// --- Text style and option values ----------------------------------------------------------------

int CTQKernel::applyTextStyle() {
  if (!initTextStyle) return 1;
  CString font, style;
  if (!getProfileString("TextStyle", "Font", font) || !getProfileString("TextStyle", "Style", style)) return 1;
  if (tqTextStyleExists(style)) return 1;
  double widthFactor = 1.0, angle = 0.0;
  int backwards = 0, upsideDown = 0, vertical = 0;
  getProfileDist("TextStyle", "widthFactor", &widthFactor);
  getProfileAngle("TextStyle", "angle", &angle);
  getProfileBool("TextStyle", "backwards", &backwards);
  getProfileBool("TextStyle", "upsideDown", &upsideDown);
  getProfileBool("TextStyle", "vertical", &vertical);
  CString bigFont;
  const int comma = font.Find(',');
  if (comma >= 0) {
    bigFont = font.Mid(comma + 1);
    font = font.Left(comma);
  }
  CTQTextStyle record;
  const int generation = (backwards ? 2 : 0) | (upsideDown ? 4 : 0);
  if (!record.create(style, 0.0, widthFactor, angle, generation, font, bigFont)) return 0;
  if (vertical) {
    record.setInt(70, 4);
    record.update();
  }
  if (copyCreated) {
    if (TQUtilsSrv* utils = tqUtilsSrv()) utils->setVarString("TEXTSTYLE", style);
  }
  return 1;
}

int CTQKernel::applyOptionVars() {
  if (!initOptionVars) return 1;
  OptbarSrv* optbar = tqOptbarSrv();
  if (!optbar) return 0;
  CStringList keys;
  if (getSectionKeys("Environment", &keys) <= 0) return 0;
  for (POSITION pos = keys.GetHeadPosition(); pos;) {
    const CString& key = keys.GetNext(pos);
    CString value;
    if (getProfileString("Environment", key, value)) optbar->setValue(key, value);
  }
  return 1;
}

// --- Window title --------------------------------------------------------------------------------

int CTQKernel::setDrawingTitleInfo(const char* text) {
  if (!text || !*text) return 1;
  AcApDocument* document = acDocManagerPtr()->curDocument();
  if (!document) return 0;
  CString title = document->docTitle();
  const int at = title.Find(windowTitleSep);
  if (at >= 0)
    title = title.Left(at) + windowTitleSep + " " + text;
  else
    title = title + " " + windowTitleSep + " " + text;
  document->setDocTitle(title);
  return 1;
}

CString CTQKernel::drawingTitleInfo() {
  const double s = getScale();
  CString text = showStdInfo ? standardName : CString();
  auto add = [&text](const CString& part) {
    if (!text.IsEmpty()) text += " ";
    text += part;
  };
  if (showScaleInfo) add(scaleText('M', s));
  if (showDetScaleInfo) add(scaleText('D', getDimScale()));
  return text;
}

int CTQKernel::refreshDrawingTitle() { return setDrawingTitleInfo(drawingTitleInfo()); }

// --- Right-click menu, command echo, application name --------------------------------------------

int CTQKernel::suppressRightClickMenu(int on, int fromInit) {
  // The requester bits live in the session: a drawing variable would travel with the drawing
  // and restore a value this session never saved.
  const int bit = fromInit ? 1 : 4;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return 0;
  if (on) {
    if (!rtClickBits) {
      int current = 0;
      if (utils->getVarInt("RTCLICKMENU", &current)) {
        savedRtClickMenu = current;
        rtClickSaved = 1;
      }
      utils->setVarInt("RTCLICKMENU", 0);
    }
    rtClickBits |= bit;
    return 1;
  }
  const int held = rtClickBits;
  rtClickBits &= ~bit;
  if (held && !rtClickBits && rtClickSaved) {
    rtClickSaved = 0;
    return utils->setVarInt("RTCLICKMENU", savedRtClickMenu);
  }
  return 1;
}

int CTQKernel::queueCmdechoSetting() {
  if (!dwgInitEnabled || ltHost) return 0;
  CString value = "0";
  getProfileString("SysACADVars", "cmdecho", value);
  const char* text = value.IsEmpty() ? "0" : static_cast<const char*>(value);
  // The value is embedded as a number; anything else would not be one.
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (!end || *end) return 0;
  CString expression;
  expression.Format("(setvar \"cmdecho\" %ld)", number);
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->queueExpression(expression);
  return 1;
}

int CTQKernel::registerZelkoApp() { return acdbRegApp("ZELKO") == RTNORM ? 1 : 0; }
