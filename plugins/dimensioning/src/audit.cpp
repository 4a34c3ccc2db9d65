// DIMAUDIT and the separate tolerance texts: the texts' values rounded to DIMTDEC (a tolerance
// whose two values round alike is symmetric and keeps one text), their points beside the
// dimension text by DIMTOLJ, and the keys that tie them to the dimension.
#include "audit.h"

#include <cmath>
#include <map>
#include <string>

#include "cad/adscodes.h"
#include "cad/entlist.h"
#include "cad/selection.h"
#include "common/dimensions.h"
#include "common/records.h"
#include "common/texts.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "common/zelkoxdata.h"
#include "companions.h"
#include "dimapp.h"
#include "eventhandler.h"

namespace {

// Tolerance text height (scaled) and the gap between the texts and after the dimension text.
void heightAndGap(CTQDimension& dimension, double& h, double& g) {
  h = dimension.getDimscale() * dimension.getToleranceTextHeight();
  g = 0.25 * h;   // h is already scaled: no second DIMSCALE
}

// The text reused or made at the point, with height, rotation, colour and layer.
CTQText* placeText(CTQText* text, const CTQPoint3d& at, const CString& value, double height, double rotation,
                   CTQDimension& dimension) {
  if (!text) {
    text = new CTQText;
    text->createList(at, value, "", height, rotation);
  } else {
    text->setText(value);
    text->setPosition(at);
    text->setRotation(rotation);
    text->setHeight(height);
  }
  text->setColor(dimension.getDimclrt());
  text->setLayer(dimension.getLayer());
  text->update();
  return text;
}

}  // namespace

double tqRoundDecimals(double value, int n) {
  long long m = 1;
  for (int i = 0; i < n && i < 15; ++i) m *= 10;
  return std::round(value * static_cast<double>(m)) / static_cast<double>(m);
}

void tqTolerancePointsAt(const CTQDimTextPlace& text, double h, double g, int j, bool symmetric, CTQPoint3d& upper,
                         CTQPoint3d& lower) {
  const CTQPoint3d& up = text.up;
  const CTQPoint3d o = text.middle + text.direction * (text.width * 0.5 + g);
  const CTQPoint3d top = o + up * (text.height * 0.5);
  const CTQPoint3d bottom = o - up * (text.height * 0.5);
  if (symmetric) {
    upper = j == 1 ? o - up * (h * 0.5) : j == 2 ? top - up * h : bottom;
    lower = upper;
    return;
  }
  if (j == 1) {
    upper = o + up * g;
  } else if (j == 2) {
    upper = top - up * h;
  } else {
    lower = bottom;
    upper = lower + up * (h + g);
    return;
  }
  lower = upper - up * (h + g);
}

namespace {

bool isSymmetric(CTQDimension& dimension, double& up, double& low) {
  const int decimals = dimension.getDimtdec();
  up = tqRoundDecimals(dimension.getDimtp(), decimals);
  low = tqRoundDecimals(dimension.getDimtm(), decimals);
  return up == low;
}

}  // namespace

namespace {

void pointsFor(CTQDimension& dimension, const CTQDimTextPlace& text, CTQPoint3d& upper, CTQPoint3d& lower) {
  double h = 0.0, g = 0.0, up = 0.0, low = 0.0;
  heightAndGap(dimension, h, g);
  tqTolerancePointsAt(text, h, g, dimension.getDimtolj(), isSymmetric(dimension, up, low), upper, lower);
}

}  // namespace

int tqToleranceTextPoints(CTQDimension& dimension, CTQPoint3d& upper, CTQPoint3d& lower) {
  CTQDimTextPlace text;
  if (!tqDimTextPlace(dimension, text)) return 0;
  pointsFor(dimension, text, upper, lower);
  return 1;
}

int tqUpdateToleranceTexts(CTQDimension& dimension, int fresh) {
  CTQText* first = nullptr;
  CTQText* second = nullptr;
  if (!fresh) CTQDimApp::findToleranceTexts(dimension, &first, &second);
  auto release = [&] {
    delete first;
    delete second;
  };
  if (!dimension.getDimtol()) {
    release();
    CTQDimApp::eraseToleranceTexts(dimension);
    return 0;
  }
  CTQDimTextPlace text;
  CTQPoint3d upperAt, lowerAt;
  if (!tqDimTextPlace(dimension, text)) {
    release();
    return 0;
  }
  pointsFor(dimension, text, upperAt, lowerAt);
  double h = 0.0, g = 0.0, up = 0.0, low = 0.0;
  heightAndGap(dimension, h, g);
  const bool symmetric = isSymmetric(dimension, up, low);
  CTQZelkoXData xdata(dimension.getEntityName());
  CString before500, before501;
  xdata.getHandle500(before500);
  const bool had501 = xdata.getHandle501(before501);
  CString value;
  if (symmetric) {
    value.Format("%s%g", "%%p", std::fabs(up));
    first = placeText(first, upperAt, value, h, text.rotation, dimension);
    if (first->getHandle() != before500 || had501) {
      xdata.setHandle500(first->getHandle());
      xdata.removeIdBlock(501);
      xdata.save();
    }
    // The former lower text would stay behind, tied to nothing.
    if (second) second->erase();
  } else {
    value.Format(up < 0 ? "%g" : "+%g", up);
    first = placeText(first, upperAt, value, h, text.rotation, dimension);
    if (low < 0)
      value.Format("+%g", std::fabs(low));
    else
      value.Format("-%g", low);
    second = placeText(second, lowerAt, value, h, text.rotation, dimension);
    if (first->getHandle() != before500 || second->getHandle() != before501) {
      xdata.setHandle500(first->getHandle());
      xdata.setHandle501(second->getHandle());
      xdata.save();
    }
  }
  release();
  return 1;
}

namespace {

// DIMTOL of the dimension: its override, else its style's, each style read once per audit.
int dimtolOf(CTQDimension& dimension, std::map<std::string, int>& styles) {
  int value = 0;
  if (dimension.overrides().getDimTol(value)) return value != 0 ? 1 : 0;
  const CString name = dimension.getDimstyleName();
  auto [style, fresh] = styles.emplace(name.str(), 0);
  if (fresh) style->second = CTQDimstyle(name).getDimtol();
  return style->second;
}

}  // namespace

void cmdDimaudit() {
  ads_name all = {0, 0};
  if (acedSSGet("_x", nullptr, nullptr, nullptr, all) != RTNORM) return;
  CTQSelectionSet names;
  names.setFromSelectionSet(all);
  acedSSFree(all);
  CTQDimEventHandler* handler = tqDimApp() ? tqDimApp()->eventHandler() : nullptr;
  if (handler) handler->setWatch(0);
  {
    std::map<std::string, int> styles;
    for (int i = 0; i < names.GetSize(); ++i) {
      CTQObject* object = CTQObject::createFromName(names[i]);
      if (CTQDimension* dimension = tqCastDimension(object)) {
        // Only the companions the dimension has a key for are looked for.
        CTQZelkoXData keys(dimension->getEntityName());
        if (keys.findIdBlock(502)) CTQDimApp::updateArcSymbol(*dimension);
        if (keys.findIdBlock(498)) CTQDimApp::updateUnderline(*dimension);
        if (dimtolOf(*dimension, styles) || keys.findIdBlock(500) || keys.findIdBlock(501))
          tqUpdateToleranceTexts(*dimension, 0);
      }
      delete object;
    }
  }
  if (handler) handler->resumeWatch();
}
