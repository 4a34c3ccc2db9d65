// DIMSYMM ... DIMSYMT, DIMSYMDEL and TECH_KR ... TECH_BF.
#include "symbols.h"

#include <strings.h>

#include <cmath>
#include <memory>
#include <string>

#include "cad/adscodes.h"
#include "cad/input.h"
#include "cad/menus.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/dimkinds.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "dimapp.h"
#include "dimmessages.h"

namespace {

constexpr int kMsgFontMissing = 58, kMsgSymbolTarget = 101, kMsgSymbolPosition = 102;
// A symbol block is scaled by the lettering height over this one, so beside lettering 7 units high
// it is inserted at scale 7 / 3.5 = 2.
constexpr double kDesignHeight = 3.5;
// The opening of an inline font group in a dimension text; the symbol's code and a closing brace
// follow, as in {\Fxavgdt;m}. The toggle searches for exactly this spelling, so a group written in
// another way is not recognised as a symbol.
const std::string kGroup = "{\\Fxavgdt;";

// Whether the shape font is there: looked for once while the module is loaded.
enum class Font { Unknown, Missing, Found };
// Both outcomes are kept, so a font file that turns up after the first search stays unnoticed
// until the module is loaded again.
Font font = Font::Unknown;

bool fontFound() {
  if (font == Font::Unknown) {
    char path[1024] = {};
    font = acedFindFile("xavgdt.shx", path, sizeof path) == RTNORM ? Font::Found : Font::Missing;
  }
  return font == Font::Found;
}

double symbolUcsAngle() {
  TQUtilsSrv* utils = tqUtilsSrv();
  return utils ? CTQPoint3d(1, 0, 0).angleTo(utils->getUcsXDir(), utils->getUcsZDir()) : 0.0;
}

}  // namespace

bool tqGdtFontFound() { return fontFound(); }

// Only the suffix part of the text is searched, and only its first group counts. Without a group
// the code is put in front of the suffix, another code is exchanged in place, and the same code or
// null takes the whole group out. With "m", a suffix " H7" becomes "{\Fxavgdt;m} H7", and a second
// call gives " H7" again.
int tqToggleGdtSymbol(const char* code) {
  if (!fontFound()) {
    acutPrintf("%s", tqDimMessage(kMsgFontMissing));
    return 3;
  }
  CTQDimension* picked = nullptr;
  if (!CTQDimApp::selectDimension(&picked) || !picked) return 3;
  std::unique_ptr<CTQDimension> dimension(picked);
  CString prefix, symbol, suffix;
  CTQDimApp::splitDimensionText(dimension->getTextPattern(), prefix, symbol, suffix);
  std::string rest = suffix.str();
  const size_t at = rest.find(kGroup);
  if (at != std::string::npos) {
    const size_t close = rest.find('}', at + kGroup.size());
    if (close == std::string::npos) return 3;
    // What stands between the opening and the brace: for "{\Fxavgdt;m}" at 0 the opening is 10
    // long and the brace is at 11, so 11 - 0 - 10 = 1 character, "m".
    const std::string present = rest.substr(at + kGroup.size(), close - at - kGroup.size());
    if (code && present != code)
      rest.replace(at + kGroup.size(), present.size(), code);
    else
      rest.erase(at, close + 1 - at);
  } else if (code) {
    rest = kGroup + code + "}" + rest;
  }
  // "<>" is the host's placeholder for the measured value, so the rebuilt text keeps following the
  // measurement.
  const CString text = prefix + "<>" + symbol + CString(rest.c_str());
  dimension->setText(text);
  dimension->update();
  const CTQEname name = dimension->getEntityName();
  dimension.reset();
  ads_name ename;
  name.getAdsName(ename);
  if (CTQDimEventHandler* h = tqDimHandler()) h->adjustDimension(ename);
  return 1;
}

// The pick decides layer, scale, colour, rotation and starting point; the block is then inserted
// there and dragged as a real entity. The definition is loaded before the prompt, so a missing
// block ends the command without asking for anything.
int tqInsertSymbolBlock(const char* block) {
  TQUISrv* ui = tqUISrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  CTQBlockDef definition;
  if (!ui || !utils || !definition.openOrLoad(block, block)) return 0;
  CTQEntity* picked = nullptr;
  ads_point at = {0, 0, 0};
  ui->entSel(tqDimMessage(kMsgSymbolTarget), &picked, at);
  std::unique_ptr<CTQEntity> entity(picked);
  CString layer;
  double scale = 1.0, rotation = 0.0;
  int colour = 256;
  CTQPoint3d point;
  bool rubberBand = true;
  // The cast pointers only look into the entity, which `entity` goes on owning until the function
  // returns.
  CTQDimension* dimension = entity ? tqCastDimension(entity.get()) : nullptr;
  CTQText* text = entity && !dimension ? CTQText::cast(entity.get()) : nullptr;
  if (dimension) {
    layer = dimension->getLayer();
    scale = dimension->getDimtxt() / kDesignHeight * dimension->getDimscale();
    colour = dimension->getDimclrt();
    point = dimension->getTextPosition();
    rotation = dimension->getTextRotation();
  } else if (text) {
    layer = text->getLayer();
    const double h = text->getHeight(), w = text->getWidth();
    scale = h / kDesignHeight;
    rotation = text->getRotation();
    colour = text->getColor();
    const CTQPoint3d d = text->getDirection().normal();
    // The middle of the text: half the width along its direction and half the height across it. A
    // text along world X, 10 wide and 4 high, gives an offset of (5, 2).
    point = text->getPosition() + d * (w / 2) + d.arbitraryAxis() * (h / 2);
  } else {
    rubberBand = false;
    if (TQLayerSrv* layers = tqLayerSrv()) {
      // The layer is made current just long enough to read its name from CLAYER, then the user's
      // layer comes back.
      layers->setCurrentLayer(5);
      utils->getVarString("CLAYER", &layer);
      layers->restoreCurrentLayer();
    }
    double dimtxt = 2.5;
    utils->getVarReal("DIMTXT", &dimtxt);
    double drawing = 1.0;
    if (TQKernelSrv* kernel = tqKernelSrv()) drawing = kernel->getScale();
    if (drawing == 0.0) drawing = 1.0;
    scale = dimtxt * drawing / kDesignHeight;
    rotation = symbolUcsAngle();
    point = tqUcsToWcs(CTQPoint3d());
  }
  CString current;
  // The insert is created on the current layer, so CLAYER is switched around the call. It is put
  // back before the result is checked, so that a failed insert does not leave the user on another
  // layer.
  utils->getVarString("CLAYER", &current);
  if (!layer.IsEmpty()) utils->setVarString("CLAYER", layer);
  CTQBlock insert;
  const int made = insert.createInsert(block, point, rotation, scale, scale, scale, 1);
  utils->setVarString("CLAYER", current);
  if (!made) return 0;
  insert.setColor(colour);
  insert.update();
  CTQSelectionSet set;
  set.Add(insert.getEntityName());
  ui->setDragMode(2);
  ads_point base, end;
  // The drag works in UCS coordinates while the insertion point is a world point, hence the
  // conversion.
  tqWcsToUcs(point).toAds(base);
  if (ui->dragObjects(0, tqDimMessage(kMsgSymbolPosition), nullptr, &set, base, end, nullptr, rubberBand ? 1 : 0) == RTNORM) {
    ui->updateDisplay();
    return 1;
  }
  insert.erase();
  return 0;
}

namespace {

// The host calls its commands without arguments, so code and block are template arguments and each
// pair gets a function of its own. They have to be named arrays, since a string literal cannot be
// a template argument.
template <const char* Code, const char* Block>
void dimensionSymbol() {
  if (tqToggleGdtSymbol(Code) != 1) tqInsertSymbolBlock(Block);
}

template <const char* Block>
void technicalSymbol() {
  tqInsertSymbolBlock(Block);
}

void removeSymbol() {
  tqToggleGdtSymbol(nullptr);
}

// clang-format off
constexpr char cM[] = "m", cL[] = "l", cE[] = "2", cF[] = "3", cP[] = "p", cR[] = "4", cS[] = "1", cT[] = "5";
constexpr char bM[] = "tol_m", bL[] = "tol_l", bE[] = "tol_e", bF[] = "tol_f", bP[] = "tol_p", bR[] = "tol_r",
               bS[] = "tol_s", bT[] = "tol_t";
constexpr char tKr[] = "tech_kr", t4hr[] = "tech_4hr", tPlo[] = "tech_plo", t6hr[] = "tech_6hr", t3hr[] = "tech_3hr",
               tSc[] = "tech_sc", tL[] = "tech_l", tT[] = "tech_t", tI[] = "tech_i", tU[] = "tech_u", tZ[] = "tech_z",
               tK[] = "tech_k", tBas[] = "tech_bas", tBf[] = "tech_bf";
// clang-format on

}  // namespace

// The name is compared without regard to case, and null tells the caller that the command is not
// one of these.
AcRxFunctionPtr tqDimSymbolCommand(const char* name) {
  // clang-format off
  static const struct {
    const char* name;
    AcRxFunctionPtr handler;
  } commands[] = {
      {"DIMSYMM",  dimensionSymbol<cM, bM>}, {"DIMSYML",  dimensionSymbol<cL, bL>},
      {"DIMSYME",  dimensionSymbol<cE, bE>}, {"DIMSYMF",  dimensionSymbol<cF, bF>},
      {"DIMSYMP",  dimensionSymbol<cP, bP>}, {"DIMSYMR",  dimensionSymbol<cR, bR>},
      {"DIMSYMS",  dimensionSymbol<cS, bS>}, {"DIMSYMT",  dimensionSymbol<cT, bT>},
      {"DIMSYMDEL", removeSymbol},
      {"TECH_KR",  technicalSymbol<tKr>},  {"TECH_4HR", technicalSymbol<t4hr>}, {"TECH_PLO", technicalSymbol<tPlo>},
      {"TECH_6HR", technicalSymbol<t6hr>}, {"TECH_3HR", technicalSymbol<t3hr>}, {"TECH_SC",  technicalSymbol<tSc>},
      {"TECH_L",   technicalSymbol<tL>},   {"TECH_T",   technicalSymbol<tT>},   {"TECH_I",   technicalSymbol<tI>},
      {"TECH_U",   technicalSymbol<tU>},   {"TECH_Z",   technicalSymbol<tZ>},   {"TECH_K",   technicalSymbol<tK>},
      {"TECH_BAS", technicalSymbol<tBas>}, {"TECH_BF",  technicalSymbol<tBf>},
  };
  // clang-format on
  for (const auto& command : commands)
    if (strcasecmp(command.name, name) == 0) return command.handler;
  return nullptr;
}
