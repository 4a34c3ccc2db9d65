// Typed scales, read by the host's number reader.
#include "common/scaletext.h"

#include "cad/convert.h"
#include "common/utilssrv.h"
#include "mfc/cstring.h"

namespace {

// LUNITS, 1 when it cannot be read.
int linearUnits() {
  int units = 1;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils || !utils->getVarInt("LUNITS", &units)) units = 1;
  return units;
}

}  // namespace

bool tqScaleOfText(const char* typed, double& scale) {
  const CString text = typed ? typed : "";
  const int colon = text.Find(':');
  // Without a colon the number itself is the scale, read in the drawing's linear units.
  if (colon < 0) return acdbDisToF(text, linearUnits(), &scale) == RTNORM;
  CString left = text.Left(colon), right = text.Mid(colon + 1);
  left.Trim();
  right.Trim();
  ads_real drawn = 0.0, real = 0.0;
  if (acdbDisToF(left, 2, &drawn) != RTNORM || acdbDisToF(right, 2, &real) != RTNORM) return false;
  // The negated form also refuses NaN and keeps zero out of the division.
  if (!(drawn > 0.0) || !(real > 0.0)) return false;
  // 1:50 gives 50 / 1 = 50, 2:1 gives 0.5.
  scale = real / drawn;
  return true;
}
