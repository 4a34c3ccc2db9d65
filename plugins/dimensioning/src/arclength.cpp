// DIMARCLEN and the dimension its symbol goes on.
#include "arclength.h"

#include <strings.h>

#include <cmath>

#include "cad/adscodes.h"
#include "cad/convert.h"
#include "common/resbuflist.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "creation.h"
#include "dimapp.h"
#include "dimmessages.h"
#include "runs.h"
#include "textmodel.h"
#include "win/version.h"

namespace {

constexpr int kMsgSelectArc = 23, kMsgNoArc = 117;

// The fallback is assigned again after a failed read, so whatever the call left in the variable is
// not used.
int variable(TQUtilsSrv* utils, const char* name, int fallback) {
  int value = fallback;
  if (!utils->getVarInt(name, &value)) value = fallback;
  return value;
}

}  // namespace

// An empty result makes tqArcLengthText keep the point as it is.
std::string tqLocaleDecimal() {
  char symbol[4] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol, sizeof symbol) <= 0) return "";
  return symbol;
}

// From 270 to 90 degrees the difference is -180, and the added turn makes it 180. Equal angles
// give a full turn, not zero. Only one turn is added, so the end must lie less than a turn below
// the start.
double tqArcSweep(double start, double end) {
  double sweep = end - start;
  if (end <= start) sweep += 2.0 * M_PI;
  return sweep;
}

std::string tqArcLengthText(double length, int unit, int precision, const std::string& dimdsep,
                            const std::string& localeSeparator) {
  std::string separator;
  // Unit 6, for example, is formatted as 2 but takes the locale's separator, not DIMDSEP. The -1
  // that stands for an unreadable DIMLUNIT matches neither branch and keeps the point.
  if (unit > 5) {
    unit = 2;
    separator = localeSeparator;
  } else if (unit == 2) {
    separator = dimdsep;
  }
  char buffer[31] = {};
  acdbRToS(length, unit, precision, buffer, sizeof buffer);
  std::string text = buffer;
  // The search resumes behind the inserted separator, so one that itself contains a point is not
  // replaced again.
  if (!separator.empty() && separator != ".")
    for (size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + separator.size()))
      text.replace(at, 1, separator);
  return text;
}

void cmdDimarclen() {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  CTQDimApp* app = tqDimApp();
  if (!ui || !utils || !app) return;
  // Another kind of object (a circle has no length of arc) is refused and asked again.
  CTQResbufList picked;
  // These point into the list held by picked, which therefore has to outlive the loop.
  const resbuf *pick = nullptr, *radius = nullptr, *start = nullptr, *end = nullptr;
  for (;;) {
    resbuf* segment = ui->nentSelPSegment(tqDimMessage(kMsgSelectArc));
    if (!segment) return;
    picked.attach(segment);
    const resbuf* type = picked.find(0);
    pick = picked.find(18);
    radius = picked.find(40);
    start = picked.find(50);
    end = picked.find(51);
    if (type && type->resval.rstring && strcasecmp(type->resval.rstring, "ARC") == 0 && pick && radius && start &&
        end)
      break;
    acutPrintf("%s", tqDimMessage(kMsgNoArc));
  }
  // Radius 10, a quarter turn and a factor of 2 give about 31.416.
  const double length = radius->resval.rreal * tqArcSweep(start->resval.rreal, end->resval.rreal) * tqGetDimLfac();
  const std::string text = tqArcLengthText(length, variable(utils, "DIMLUNIT", -1), variable(utils, "DIMDEC", -1),
                                           tqDimsepText(), tqLocaleDecimal());
  // The symbol goes only on a dimension newer than this.
  if (CTQDimEventHandler* h = tqDimHandler()) {
    // Noted before the command starts, so that tqTakeArcLengthDimension can tell a new dimension
    // from an older one.
    CTQDimDocRecord& record = h->record();
    tqNoteLastEntity(record.arcLengthBefore);
    record.arcLengthPending = 1;
  }
  CStringList inputs;
  // Keeps a running object snap from moving the pick point off the arc.
  inputs.AddTail("_none");
  inputs.AddTail(utils->pointToString(tqPoint3dFromAds(pick->resval.rpoint)));
  inputs.AddTail("_t");
  inputs.AddTail(text.c_str());
  app->runDimCommandWithInputs("_DIMANGULAR", inputs, nullptr, "TQDIMARCSYM");
}

CTQDimension* tqTakeArcLengthDimension() {
  CTQDimEventHandler* h = tqDimHandler();
  if (h && h->record().arcLengthPending) {
    CTQDimDocRecord& record = h->record();
    // The mark serves one call; the next one without a new DIMARCLEN takes the last dimension.
    record.arcLengthPending = 0;
    return tqGetNewDimension(record.arcLengthBefore);
  }
  return tqGetLastDimension();
}
