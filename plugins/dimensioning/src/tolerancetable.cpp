// CTQToleranceTable: rows from a frame or a selection of dimensions, the table block of lines
// and texts, its placement by the left or right edge, the links on its reference, and the
// commands DIMTOLTBL and DIMTOLREF.
#include "tolerancetable.h"

#include <cmath>
#include <memory>

#include "arclength.h"
#include "cad/adscodes.h"
#include "cad/commands.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "common/dimensions.h"
#include "common/kernelsrv.h"
#include "common/pickfirst.h"
#include "common/texts.h"
#include "common/uisrv.h"
#include "common/uniquename.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "common/zelkoxdata.h"
#include "dimapp.h"
#include "dimmessages.h"
#include "textmodel.h"
#include "tolerances.h"

namespace {

constexpr int kMsgEdgeKeywords = 63, kMsgTablePosition = 64, kMsgTableRightPosition = 109, kMsgFrame = 65,
              kMsgNoTable = 66, kMsgDimensions = 69, kMsgLockedTable = 122;
constexpr const char* kSection = "TOLERANCETABLE";
// Two nominal sizes closer than this count as one size, both when addRow looks for a duplicate row
// and when collectRows looks for the row of a dimension.
constexpr double kSameSize = 1e-7;

// The fallback is returned both without the service and after a failed read, whatever that read
// left in value.
int dimVariable(TQUtilsSrv* utils, const char* name, int fallback) {
  int value = fallback;
  if (!utils || !utils->getVarInt(name, &value)) value = fallback;
  return value;
}

// A text centred on the point, made and kept in `made`.
void addText(CTQEntityArray& made, const CTQPoint3d& centre, const CString& text, double height, int colour) {
  auto* item = new CTQText;
  item->createList(centre, text, nullptr, height, 0.0);
  // With a justification other than the default, the alignment point governs where the text
  // stands, so the centre is given as that point as well as to createList.
  item->setHorizontalAlignment(1);
  item->setVerticalAlignment(2);
  item->setAlignmentPoint(centre);
  item->setColor(colour);
  // Entities on layer "0" inside a block take the layer of the reference, so the whole table
  // follows the layer that place() gives the insert.
  item->setLayer("0");
  item->update();
  made.Add(item);
}

void addLine(CTQEntityArray& made, double x1, double y1, double x2, double y2) {
  auto* line = new CTQLine(CTQPoint3d(x1, y1, 0), CTQPoint3d(x2, y2, 0));
  line->setLayer("0");
  line->update();
  made.Add(line);
}

// The callers here take the returned object into a unique_ptr and test the result, or its cast,
// before using it.
CTQObject* reopenObject(const CTQEname& name) { return CTQObject::createFromName(name); }

}  // namespace

CString CTQToleranceNumbers::size(double value) const {
  return tqArcLengthText(value, unit, sizeDecimals, separator, separator).c_str();
}

CString CTQToleranceNumbers::deviation(double value) const {
  // The limit is half a unit of the last decimal shown: with 3 decimals, 0.0004 and -0.0004 are
  // below 0.0005 and become "0", not "+0.000" or "-0.000".
  if (std::fabs(value) < 0.5 * std::pow(10.0, -deviationDecimals)) return "0";   // without a sign
  const CString text = tqArcLengthText(value, unit, deviationDecimals, separator, separator).c_str();
  // Only the plus is added here; a negative value already has its minus from the formatted text.
  // 0.015 with 3 decimals gives "+0.015".
  return value > 0.0 ? "+" + text : text;
}

// deviationDecimals stays at its default here, since buildBlock sets it anew for each row. The
// separator is filled only for decimal units and for unit values above 5; for the other units it
// stays empty.
CTQToleranceNumbers tqToleranceNumbers() {
  TQUtilsSrv* utils = tqUtilsSrv();
  CTQToleranceNumbers numbers;
  numbers.sizeDecimals = dimVariable(utils, "DIMDEC", 4);
  numbers.unit = dimVariable(utils, "DIMLUNIT", 2);
  // Values above 5 are written as decimals (unit 2) with the locale's separator, while a DIMLUNIT
  // of 2 itself uses that of DIMDSEP.
  if (numbers.unit > 5) {
    numbers.unit = 2;
    numbers.separator = tqLocaleDecimal();
  } else if (numbers.unit == 2) {
    numbers.separator = tqDimsepText();
  }
  return numbers;
}

CTQToleranceTable::CTQToleranceTable(CDUDezUriLib* fits)
    : fits_(fits ? fits : tqDimApp() ? &tqDimApp()->fitsLibrary() : nullptr) {
  tqSetFitsStandard();
  if (TQKernelSrv* kernel = tqKernelSrv()) {
    // One stored height serves both columns: when TxtSize1 is read, the deviations take it too.
    // Otherwise the header's separate defaults of 3.5 and 2.5 stay.
    if (kernel->getProfileDist(kSection, "TxtSize1", &textHeight1)) textHeight2 = textHeight1;
    kernel->getProfileDist(kSection, "LineHeight", &lineHeight);
    kernel->getProfileDist(kSection, "ColWidth1", &columnWidth1);
    kernel->getProfileDist(kSection, "ColWidth2", &columnWidth2);
    kernel->getProfileInt(kSection, "TxtColor1", &textColor1);
    kernel->getProfileInt(kSection, "TxtColor2", &textColor2);
  }
  // This sets the standard on fits_ itself, which may be a library handed in by the caller instead
  // of the module's.
  if (TQKernelSrv* kernel = tqKernelSrv(); kernel && fits_) fits_->setCurrentStandard(kernel->getStandardName());
}

int CTQToleranceTable::selectSource() {
  ads_name name = {0, 0};
  ads_point at = {0, 0, 0};
  CTQSelectionSet selected;
  // Enter or a miss selects dimensions; Escape ends.
  const int picked = tqEntSel(tqDimMessage(kMsgFrame), name, at);
  if (picked == RTCAN) return 0;
  if (picked == RTNORM) {
    std::unique_ptr<CTQObject> frame(reopenObject(CTQEname(name)));
    auto* block = dynamic_cast<CTQBlock*>(frame.get());
    if (!block || !selectByFrame(*block, selected)) {
      acutPrintf("%s", tqDimMessage(kMsgNoTable));
      return 0;
    }
  } else if (!selected.select(tqDimMessage(kMsgDimensions))) {
    return 0;
  }
  return collectRows(selected) ? 1 : 0;
}

// The frame's handle is kept in frameHandle_ even when nothing is found, and it later makes
// writeLinks store the frame instead of the single dimensions.
int CTQToleranceTable::selectByFrame(CTQEntity& frame, CTQSelectionSet& selected) {
  CTQPoint3d low, high;
  if (!frame.getExtents(low, high)) return 0;
  frameHandle_ = frame.getHandle();
  ads_point p1, p2;
  tqWcsToUcs(low).toAds(p1);
  tqWcsToUcs(high).toAds(p2);
  // A crossing selection finds only what is displayed, so the view is zoomed to the frame first;
  // the zoom to the previous view below undoes this whether or not anything was found.
  acedCommand(RTSTR, "_ZOOM", RT3DPOINT, p1, RTPOINT, p2, RTNONE);
  ads_name ss;
  const int found = acedSSGet("_C", p1, p2, nullptr, ss) == RTNORM;
  if (found) {
    selected.setFromSelectionSet(ss);
    acedSSFree(ss);
  }
  acedCommand(RTSTR, "_ZOOM", RTSTR, "_P", RTNONE);
  return found ? 1 : 0;
}

// linked_ starts afresh but rows_ is not cleared, so a second call on the same table adds to its
// rows. Objects that are no dimensions, and dimensions without a symbol, are passed over.
bool CTQToleranceTable::collectRows(const CTQSelectionSet& selected) {
  linked_.RemoveAll();
  for (int i = 0; i < selected.GetSize(); ++i) {
    std::unique_ptr<CTQObject> object(reopenObject(selected[i]));
    CTQDimension* dimension = tqCastDimension(object.get());
    if (!dimension) continue;
    CString prefix, symbol, suffix;
    CTQDimApp::splitDimensionText(dimension->getTextPattern(), prefix, symbol, suffix);
    if (symbol.IsEmpty()) continue;
    double m = 0.0;
    if (!dimension->getMeasurement(m)) m = 0.0;
    // Every dimension whose zone is in the table is linked, also when its row was there already.
    const size_t before = rows_.size();
    addRow(m, symbol);
    bool known = rows_.size() > before;
    // When no row was added, the dimension still counts if a row of its size has its symbol or
    // either half of its fit. A second 20 H7/g6 adds nothing, but it matches the H7 row of the
    // first and is linked too.
    for (const CTQToleranceRow& row : rows_)
      if (!known && std::fabs(row.nominal - m) < kSameSize &&
          (row.symbol == symbol || (symbol.Find('/') >= 0 && (symbol.Left(symbol.Find('/')) == row.symbol ||
                                                                symbol.Mid(symbol.Find('/') + 1) == row.symbol))))
        known = true;
    if (known) linked_.Add(selected[i]);
  }
  return !rows_.empty();
}

// A fit is split at the slash and each half goes through this method again, so "H7/g6" gives up to
// two rows. An empty half, a duplicate, a missing library or a zone the library refuses adds
// nothing.
int CTQToleranceTable::addRow(double nominal, const CString& symbol) {
  if (symbol.IsEmpty()) return 0;
  const int slash = symbol.Find('/');
  if (slash >= 0) {
    addRow(nominal, symbol.Left(slash));
    return addRow(nominal, symbol.Mid(slash + 1));
  }
  for (const CTQToleranceRow& row : rows_)
    if (row.symbol == symbol && std::fabs(row.nominal - nominal) < kSameSize) return 0;
  CTQToleranceRow row;
  if (!fits_ || fits_->getDeviations(nominal, symbol, row.upper, row.lower) != 0) return 0;
  row.symbol = symbol;
  row.nominal = nominal;
  rows_.push_back(row);
  return 1;
}

int CTQToleranceTable::buildBlock() {
  if (rows_.empty()) return 0;
  // A name is made up only for a new table. After loadFromInsert the name is that of the existing
  // reference, so its own definition is refilled.
  if (blockName_.IsEmpty()) blockName_ = tqMakeUniqueName("TT");
  CTQBlockDef definition;
  const bool exists = definition.open(blockName_) != 0;
  if (exists) {
    CTQEntityArray old;
    definition.getEntities(old);
    // What lies on a locked layer cannot be erased: the new rows would join the old ones.
    for (int i = 0; i < old.GetSize(); ++i)
      if (tqOnLockedLayer(old[i]->getEntityName().adsName())) {
        acutPrintf(tqDimMessage(kMsgLockedTable), blockName_.GetString());
        return 0;
      }
    old.eraseAll();
  } else if (!definition.begin(blockName_, 0, tqOrigin)) {
    return 0;
  }
  CTQToleranceNumbers numbers = tqToleranceNumbers();
  const double w = columnWidth1 + columnWidth2, h = lineHeight;
  // The distance of a stacked text's middle from the row's edge, which makes the gaps above,
  // between and below the two texts equal. With h = 7 and a height of 2.5, d is 11.5 / 6 = 1.917:
  // the lower text spans 0.667 to 3.167, the upper 3.833 to 6.333, and all three gaps are 0.667.
  const double d = (2.0 * h - textHeight2) / 6.0;
  CTQEntityArray made;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const CTQToleranceRow& row = rows_[i];
    // Rows grow upwards from the block's origin, the first one at the bottom. Each row draws its
    // top line, and the first also the bottom line, so neighbours share one line instead of
    // drawing it twice.
    const double y0 = static_cast<double>(i) * h;
    addLine(made, 0, y0 + h, w, y0 + h);
    if (i == 0) addLine(made, 0, y0, w, y0);
    addLine(made, 0, y0, 0, y0 + h);
    addLine(made, columnWidth1, y0, columnWidth1, y0 + h);
    addLine(made, w, y0, w, y0 + h);
    addText(made, CTQPoint3d(columnWidth1 / 2.0, y0 + h / 2.0, 0), numbers.size(row.nominal) + row.symbol, textHeight1,
            textColor1);
    const double x = columnWidth1 + columnWidth2 / 2.0;
    numbers.deviationDecimals = CDUDezUriLib::deviationDecimals(row.upper, row.lower);   // whatever DIMTDEC
    // Deviations that are equal but opposite, such as +0.01 and -0.01, become a single centred
    // text with the plus-minus code %%p instead of two stacked ones.
    if (std::fabs(row.upper + row.lower) < 1e-9) {
      CString text = "%%p";
      text += tqArcLengthText(std::fabs(row.upper), numbers.unit, numbers.deviationDecimals, numbers.separator,
                              numbers.separator)
                  .c_str();
      addText(made, CTQPoint3d(x, y0 + h / 2.0, 0), text, textHeight2, textColor2);
    } else {
      addText(made, CTQPoint3d(x, y0 + h - d, 0), numbers.deviation(row.upper), textHeight2, textColor2);
      addText(made, CTQPoint3d(x, y0 + d, 0), numbers.deviation(row.lower), textHeight2, textColor2);
    }
  }
  // A new definition has been open since begin() while the rows were created, so it only needs
  // closing.
  if (!exists) return definition.end();
  // An existing definition takes the new entities from model space.
  return definition.appendEntities(made);
}

// The reference is inserted at the origin, brought to the UCS and the scale, and then dragged. Any
// end of the drag other than a point, a keyword or Enter erases the reference again, while the
// block definition stays.
int CTQToleranceTable::place() {
  if (!buildBlock()) return 0;
  TQKernelSrv* kernel = tqKernelSrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  TQUISrv* ui = tqUISrv();
  if (!utils || !ui) return 0;
  const double scale = kernel ? kernel->getScale() : 1.0;
  CTQBlock reference;
  if (!reference.createInsert(blockName_, tqOrigin, 0.0, 1.0, 1.0, 1.0, 0)) return 0;
  CTQMatrix3d placement = utils->getUcsMatrix();
  CTQMatrix3d scaling;
  scaling.setToScaling(scale, tqOrigin);
  placement *= scaling;
  reference.transformBy(placement);
  reference.setLayerByNumber(5);
  reference.update();
  const CTQEname name = reference.getEntityName();
  // The table's width as a world vector along the UCS X axis: columns of 30 and 30 at scale 2 give
  // a length of 120. It leads from the insertion point, the lower left corner, to the right edge.
  const CTQPoint3d width = utils->getUcsXDir().normal() * ((columnWidth1 + columnWidth2) * scale);
  const CTQPoint3d insertion = reference.getPosition();
  bool rightEdge = false;
  CTQSelectionSet set;
  set.Add(name);
  for (;;) {
    const CTQPoint3d base = rightEdge ? insertion + width : insertion;
    ads_point from, to;
    tqWcsToUcs(base).toAds(from);
    int keyword = 0;
    const int r = ui->dragObjects(0, tqDimMessage(rightEdge ? kMsgTableRightPosition : kMsgTablePosition),
                                  tqDimMessage(kMsgEdgeKeywords), &set, from, to, &keyword, 0);
    // Left and Right take that edge as the base point; Enter switches to the other one.
    if (r == RTKWORD && (keyword == 1 || keyword == 2)) {
      rightEdge = keyword == 2;
      continue;
    }
    if (r == RTNONE || r == RTKWORD) {
      rightEdge = !rightEdge;
      continue;
    }
    if (r == RTNORM) {
      std::unique_ptr<CTQObject> placed(reopenObject(name));
      if (auto* block = dynamic_cast<CTQBlock*>(placed.get())) {
        const CTQPoint3d target = tqUcsToWcs(tqPoint3dFromAds(to));
        // With the right edge as base, the picked point is where that edge goes, so the insertion
        // point lies one width to its left.
        block->setPosition(rightEdge ? target - width : target);
        block->update();
      }
      // The wrapper is released before writeLinks works on the same reference.
      placed.reset();
      writeLinks(name);
      return 1;
    }
    std::unique_ptr<CTQObject> dropped(reopenObject(name));
    if (dropped) dropped->erase();
    return 0;
  }
}

// At most one kind of source remains on the reference: the frame's handle if there is one, else
// the linked dimensions. The other block is removed so that loadFromInsert cannot follow an
// outdated link.
void CTQToleranceTable::writeLinks(const CTQEname& reference) {
  CTQZelkoXData xdata(reference);
  // loadFromInsert reads these values back by position, so the order of the reals and that of the
  // integers must match there.
  resbuf* chain = acutBuildList(1040, textHeight1, 1040, textHeight2, 1040, lineHeight, 1040, columnWidth1, 1040,
                                columnWidth2, 1070, static_cast<short>(textColor1), 1070,
                                static_cast<short>(textColor2), RTNONE);
  xdata.setList507(chain);
  if (!frameHandle_.IsEmpty()) {
    xdata.setHandle200(frameHandle_);
    xdata.removeIdBlock(600);
  } else {
    xdata.removeIdBlock(200);
    if (linked_.GetSize() > 0)
      xdata.setEntities600(linked_);
    else
      xdata.removeIdBlock(600);
  }
  xdata.save();
}

// A return of 0 makes DIMTOLREF skip the reference and leave its block as it is. That happens
// without stored settings, when the stored frame cannot be found again, or when no rows come out.
int CTQToleranceTable::loadFromInsert(const CTQEname& reference) {
  CTQZelkoXData xdata(reference);
  const resbuf* values = xdata.getList507();
  if (!values || values->restype == 1002) return 0;
  // The current settings are the starting values, so a shorter stored list leaves the remaining
  // ones as the constructor set them. Reals and integers are counted separately, and surplus
  // values are ignored.
  double reals[5] = {textHeight1, textHeight2, lineHeight, columnWidth1, columnWidth2};
  int ints[2] = {textColor1, textColor2};
  int r = 0, n = 0;
  for (const resbuf* rb = values; rb && rb->restype != 1002; rb = rb->rbnext) {
    if (rb->restype == 1040 && r < 5) reals[r++] = rb->resval.rreal;
    if (rb->restype == 1070 && n < 2) ints[n++] = rb->resval.rint;
  }
  textHeight1 = reals[0];
  textHeight2 = reals[1];
  lineHeight = reals[2];
  columnWidth1 = reals[3];
  columnWidth2 = reals[4];
  textColor1 = ints[0];
  textColor2 = ints[1];
  std::unique_ptr<CTQObject> object(reopenObject(reference));
  auto* block = dynamic_cast<CTQBlock*>(object.get());
  if (!block) return 0;
  blockName_ = block->getName();
  frameHandle_.Empty();
  linked_.RemoveAll();
  CString frame;
  if (xdata.getHandle200(frame) && !frame.IsEmpty()) {
    ads_name frameName = {0, 0};
    if (acdbHandEnt(frame, frameName) != RTNORM) return 0;
    std::unique_ptr<CTQObject> frameObject(reopenObject(CTQEname(frameName)));
    auto* frameBlock = dynamic_cast<CTQBlock*>(frameObject.get());
    CTQSelectionSet selected;
    if (!frameBlock || !selectByFrame(*frameBlock, selected)) return 0;
    return collectRows(selected) ? 1 : 0;
  }
  if (xdata.gotoIdBlock(600)) {
    // The linked dimensions that are still there; an erased one leaves its rows to the others.
    CTQSelectionSet selected;
    for (const resbuf* item = xdata.getCurrent(); item && item->restype == 1005; item = item->rbnext) {
      ads_name dimension = {0, 0};
      if (item->resval.rstring && acdbHandEnt(item->resval.rstring, dimension) == RTNORM)
        selected.Add(CTQEname(dimension));
    }
    return collectRows(selected) ? 1 : 0;
  }
  // With neither a frame nor linked dimensions stored, the user is asked for a source as for a new
  // table.
  return selectSource();
}

void cmdDimtoltbl() {
  if (!tqKernelSrv()) return;
  CTQToleranceTable table;
  if (table.selectSource()) table.place();
}

void cmdDimtolref() {
  if (!tqKernelSrv()) return;
  // Zeroed, so its next pointer is null and the filter is a list of one condition: entity type
  // INSERT.
  resbuf filter{};
  filter.restype = 0;
  filter.resval.rstring = const_cast<char*>("INSERT");
  CTQSelectionSet references;
  if (!references.selectToChange(nullptr, &filter)) return;
  for (int i = 0; i < references.GetSize(); ++i) {
    // A fresh table for each reference, because collectRows would otherwise add to the rows of the
    // previous one.
    CTQToleranceTable table;
    if (!table.loadFromInsert(references[i])) continue;
    table.buildBlock();
    std::unique_ptr<CTQObject> reference(reopenObject(references[i]));
    // The reference is updated after its definition was refilled; its stored links are not
    // rewritten here.
    if (auto* entity = dynamic_cast<CTQEntity*>(reference.get())) entity->update();
  }
}
