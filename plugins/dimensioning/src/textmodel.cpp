// The dimension text model: splitting a text into prefix, symbol and suffix, deviations written
// with the host's decimal separator, the fit of two partner dimensions, the default text and the
// removal of a value underline.
#include "textmodel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cad/convert.h"
#include "cad/entlist.h"
#include "cad/sysvars.h"
#include "common/curves.h"
#include "common/dimensions.h"
#include "common/kernelsrv.h"
#include "common/wrappers.h"
#include "common/zelkoxdata.h"
#include "dimapp.h"

namespace {

constexpr auto npos = std::string::npos;

}  // namespace

// The separator can come back as a string or as a character code, so both result types are read. A
// failed read, a null string or a code outside 1 to 255 gives "", which formatDeviation takes as
// "keep the point".
std::string tqDimsepText() {
  resbuf value{};
  if (acedGetVar("DIMDSEP", &value) != RTNORM) return "";
  std::string separator;
  if (value.restype == RTSTR) {
    separator = value.resval.rstring ? value.resval.rstring : "";
    // acedGetVar allocates the string for its caller, so it is freed here, once its text has been
    // copied.
    std::free(value.resval.rstring);
  } else if (value.restype == RTSHORT && value.resval.rint > 0 && value.resval.rint < 256) {
    separator.assign(1, static_cast<char>(value.resval.rint));
  }
  return separator;
}

// A text without "<>" leaves the prefix empty and goes whole into the search for symbol and
// suffix. With "%%c<>H7{\S+0.021^0;}" the prefix is "%%c", the symbol "H7" and the suffix empty.
int CTQDimApp::splitDimensionText(const CString& text, CString& prefix, CString& symbol, CString& suffix) {
  prefix.Empty();
  symbol.Empty();
  suffix.Empty();
  const std::string& all = text.str();
  if (all.empty()) return 1;
  std::string rest = all;
  if (const size_t mark = all.find("<>"); mark != npos) {
    prefix = all.substr(0, mark);
    rest = all.substr(mark + 2);
  }
  if (const size_t brace = rest.find('{'); brace != npos) {
    std::string back = rest.substr(brace);
    // A group holding a stack is dropped from the suffix up to its "}"; a group without "\S" stays
    // in it.
    if (const size_t stacked = back.find("\\S"); stacked != npos)
      if (const size_t close = back.find('}', stacked); close != npos) back = back.substr(close + 1);
    symbol = rest.substr(0, brace);
    suffix = back;
  } else if (const size_t paren = rest.find(')'); paren != npos) {
    // Without a brace the first ")" starts the suffix: "(<>H7)" gives "(", "H7" and ")".
    symbol = rest.substr(0, paren);
    suffix = rest.substr(paren);
  } else {
    symbol = rest;
  }
  return 1;
}

// At precision 2 the limit for zero is 0.005, so 0.004 becomes "0" and not "+0.00".
void CTQDimApp::formatDeviation(double value, CString& text, int precision, int withSign) {
  if (precision < 0) precision = 0;
  if (precision > 8) precision = 8;
  // Zero, and what rounds to it, is "0" without a sign.
  if (std::fabs(value) < 0.5 * std::pow(10.0, -precision)) {
    text = "0";
    return;
  }
  char buffer[20] = {};
  if (acdbRToS(value, 2, precision, buffer, sizeof buffer) != RTNORM)
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
  std::string out = buffer;
  const std::string separator = tqDimsepText();
  // The search resumes behind the inserted separator, so one that itself contains a point cannot
  // make the loop endless.
  if (!separator.empty() && separator != ".")
    for (size_t at = out.find('.'); at != npos; at = out.find('.', at + separator.size()))
      out.replace(at, 1, separator);
  if (withSign && value > 0) out = "+" + out;
  text = out;
}

// Without an underline it returns 0 and touches nothing, so callers may run it on any dimension.
int CTQDimApp::removeUnderline(CTQDimension& dimension) {
  CTQLine* underline = findUnderline(dimension);
  if (!underline) return 0;
  underline->erase();
  // The wrapper belongs to this function and is deleted separately from erasing the entity.
  delete underline;
  // The factor the module gives its dimensions, not 1.0, which would drop a detail's factor.
  double factor = 1.0;
  if (TQKernelSrv* kernel = tqKernelSrv()) {
    double scale = kernel->getScale();
    // A zero scale would divide by zero. With a dimension scale of 2 and a scale of 4 the factor
    // is 0.5.
    if (scale == 0.0) scale = 1.0;
    factor = kernel->getDimScale() / scale;
  }
  if (factor == 0.0) factor = 1.0;
  dimension.setDimlfac(factor);
  dimension.overrides().removeOverride(178);
  dimension.setDimclrt(dimension.getDimclrt());   // the style's value
  CTQZelkoXData xdata(dimension.getEntityName());
  int changed = 0, generated = 0, pending = 0;
  // The first integer alone is cleared; the other two go back as they were read.
  if (xdata.getInts497(changed, generated, pending)) xdata.setInts497(0, generated, pending);
  xdata.removeIdBlock(498);
  xdata.save();
  return 1;
}

// The partner's first character alone decides: own "H7" with partner "g6" and own "g6" with
// partner "H7" both give "H7/g6". An empty partner would leave a bare "/" in front, so
// tqJoinFitSymbol returns before calling this.
CString tqJoinedFit(const CString& own, const CString& partner) {
  const char first = partner.IsEmpty() ? '\0' : partner[0];
  return first >= 'a' && first <= 'z' ? own + "/" + partner : partner + "/" + own;
}

int tqJoinFitSymbol(CTQDimension& dimension, CString& symbol) {
  // The cut happens before the partner is looked up, so it stays in the caller's symbol even when
  // 0 is returned.
  if (const int brace = symbol.Find('{'); brace >= 0) symbol = symbol.Left(brace);
  CString handle;
  CTQZelkoXData xdata(dimension.getEntityName());
  ads_name name = {0, 0};
  if (!xdata.getHandle505(handle) || handle.IsEmpty() || acdbHandEnt(handle, name) != RTNORM) return 0;
  CTQObject* object = CTQObject::createFromName(CTQEname(name));
  CTQDimension* partner = tqCastDimension(object);
  CString prefix, partnerSymbol, suffix;
  if (partner) CTQDimApp::splitDimensionText(partner->getTextPattern(), prefix, partnerSymbol, suffix);
  // The partner is the same object under another type, so its text has to be read before this.
  delete object;
  if (partnerSymbol.IsEmpty()) return 0;
  symbol = tqJoinedFit(symbol, partnerSymbol);
  return 1;
}

void tqResetDimensionText(CTQDimension& dimension) {
  // The low three bits hold the dimension type; the higher ones are flags.
  const int kind = dimension.getTypeFlags() & 7;
  dimension.setText(kind == 3 ? "%%c<>" : kind == 4 ? "R<>" : "");
  dimension.setDimtol(0);
  dimension.setDimlim(0);
  CTQZelkoXData xdata(dimension.getEntityName());
  int changed = 0, generated = 0, pending = 0;
  if (xdata.findIdBlock(497) && xdata.getInts497(changed, generated, pending)) {
    xdata.setInts497(changed, 0, pending);
    // Saved before removeUnderline, which reads the same block through an object of its own.
    xdata.save();
  }
  CTQDimApp::removeUnderline(dimension);
}
