// The dimension wrapper: overrides loaded with the list and written with it (a new dimension
// gets the overrides set before it existed once it is made), effective style values, the text
// pattern with its prefix, suffix and parentheses, the measurement from the definition points,
// arrow blocks, explode and the texts of the dimension's block.
#include "common/dimensions.h"

#include <cmath>
#include <memory>
#include <string>

#include "cad/dimensions.h"
#include "cad/entlist.h"
#include "common/blockdef.h"
#include "common/records.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"

namespace {

constexpr size_t npos = std::string::npos;

// The parts of a pattern: where "<>" stands and the parentheses around it.
struct Pattern {
  std::string text;
  size_t mark = npos;
  int open = -1;
  int close = -1;
  bool parenthesized = false;

  explicit Pattern(const CString& pattern) : text(pattern.str()) {
    // open and close are filled even when parenthesized stays false, so they may be used as the
    // measurement's parentheses only after testing that flag.
    mark = text.find("<>");
    parenthesized = tqFindParenthesizedMeasurement(text.c_str(), open, close) == 1;
  }
  // The block in braces after "<>" (from its first "{" to the last "}"), as positions.
  bool braces(size_t& from, size_t& to) const {
    // Valid only when mark is not npos, which the callers check first. In "<>x{a}b{c}" from is 3
    // and to is 9, so everything between the outer braces belongs to the block.
    from = text.find('{', mark + 2);
    to = text.rfind('}');
    return from != npos && to != npos && to > from;
  }
};

// The angle from p to q seen in the XY plane, in radians; z is ignored.
double angleXY(const CTQPoint3d& p, const CTQPoint3d& q) { return std::atan2(q.y - p.y, q.x - p.x); }

// Group -3 is the marker that opens the extended data in an entity list.
bool dimensionListHasXData(const resbuf* list) {
  for (; list; list = list->rbnext)
    if (list->restype == -3) return true;
  return false;
}

}  // namespace

// Looks at the first "(" and the last ")" and returns 1 only if the first "<>" lies between them.
// "(<>) H7" gives 1 with positions 0 and 3; "(A) <>" gives 0, yet still reports 0 and 2. A
// position of -1 means that the character does not occur.
int tqFindParenthesizedMeasurement(const char* text, int& open, int& close) {
  open = close = -1;
  if (!text) return 0;
  const std::string s(text);
  const size_t mark = s.find("<>"), first = s.find('('), last = s.rfind(')');
  if (first != npos) open = static_cast<int>(first);
  if (last != npos) close = static_cast<int>(last);
  return mark != npos && first != npos && last != npos && first <= mark && mark <= last ? 1 : 0;
}

// Changed overrides of an existing dimension are written even if update() was never called. A new
// one has no object in the drawing to write them to.
CTQDimension::~CTQDimension() {
  if (!m_upToDate && !m_isNew) m_overrides.save();
}

int CTQDimension::open(const CTQEname& name) {
  // One read: the groups for this wrapper, the data for the overrides.
  m_overrides.release();
  resbuf* groups = nullptr;
  m_overrides.loadWithGroups(kAcadAppName, name, groups);
  return openList(groups);
}

int CTQDimension::update() {
  if (m_isNew && m_overrides.hasItems()) {
    // Made with its overrides, so that its block is built once.
    resbuf* data = dimensionListHasXData(head) ? nullptr : m_overrides.copyForNewObject();
    if (data) {
      // Done before head is copied, so that the copy handed to make() carries the space as well.
      placeInCurrentSpace();
      // The overrides are added to a copy; head itself stays free of extended data, which the test
      // above relies on.
      CTQResbufList list(cad::duplicateChain(head));
      list.append(data);
      return make(list.getList());   // the made dimension is opened with its overrides
    }
    // Overrides longer than one object holds: made first, the overrides written after.
    CTQDimOverrides pending;
    // pending takes over the chain and m_overrides lets go of it, so that the chain has one owner
    // while the base update makes the dimension.
    pending.attach(m_overrides.getList());
    m_overrides.detach();
    if (!CTQEntity::update()) return 0;   // the overrides set so far are dropped
    m_overrides.merge(pending, 1);
    saveOverrides();
    return 1;
  }
  if (m_overrides.hasItems()) {
    // The dimension's groups and its overrides in one change. A list that carries extended data
    // of its own, or a change the host refuses, takes two: the overrides, then the groups.
    if (dimensionListHasXData(head) || !m_overrides.saveWithGroups(cad::duplicateChain(head), true)) {
      saveOverrides();
      return CTQEntity::update();
    }
    if (!m_overrides.isAllSaved()) m_overrides.load(getEntityName());
    // Tells the destructor that the overrides are already written.
    m_upToDate = 1;
    return 1;
  }
  return CTQEntity::update();
}

// Works on groups read afresh from the drawing, not on the wrapper's list. Edits waiting in that
// list are therefore not written here; update() sends them afterwards through the base class.
void CTQDimension::saveOverrides() {
  // The overrides stay as written, so that the getters keep answering them; data cut over
  // several objects is read back.
  if (m_overrides.saveWithGroups(tqEntGet(getEntityName()), true) && !m_overrides.isAllSaved())
    m_overrides.load(getEntityName());
}

// Appends a copy of each entity in the dimension's block to the caller's array. The dimension
// itself stays in place. Without a readable block the result is 0 and the array is untouched.
int CTQDimension::explode(CTQEntityArray& entities) {
  CTQBlockDef block;
  CTQEntityArray parts;
  if (!block.open(getBlockName()) || !block.getEntities(parts)) return 0;
  for (int i = 0; i < parts.GetSize(); ++i) {
    parts[i]->duplicateWithXData();
    entities.Add(parts[i]);
  }
  // The wrappers now belong to the caller's array, so they must leave this one before it goes out
  // of scope.
  parts.RemoveAll();
  return 1;
}

// Returns the first entity that accept lets through, taken out of the local array so that it
// outlives it; the caller then owns the wrapper. Unlike explode, this makes no copy, so the
// wrapper stands for the entity inside the block.
CTQEntity* CTQDimension::firstBlockEntity(CTQEntity* (*accept)(CTQObject*)) {
  CTQBlockDef block;
  CTQEntityArray parts;
  if (!block.open(getBlockName()) || !block.getEntities(parts)) return nullptr;
  for (int i = 0; i < parts.GetSize(); ++i)
    if (CTQEntity* found = accept(parts[i])) {
      parts.RemoveAt(i);
      return found;
    }
  return nullptr;
}

// The downcast holds because accept returns only what CTQText::cast has recognised.
CTQText* CTQDimension::getTextEntity() {
  return static_cast<CTQText*>(firstBlockEntity([](CTQObject* o) -> CTQEntity* { return CTQText::cast(o); }));
}

CTQMtext* CTQDimension::getMtextEntity() {
  return static_cast<CTQMtext*>(firstBlockEntity([](CTQObject* o) -> CTQEntity* { return CTQMtext::cast(o); }));
}

// Keeps one style wrapper and replaces it when the dimension's style name differs from the cached
// one. Don't hold the reference across a change of style, since the next call destroys the old
// wrapper.
CTQDimstyle& CTQDimension::style() {
  const CString name = getDimstyleName();
  if (!m_style || m_styleName != name) {
    m_style = std::make_unique<CTQDimstyle>(name);
    m_styleName = name;
  }
  return *m_style;
}

// --- the text pattern -------------------------------------------------------------------------------

CString CTQDimension::getTextPattern() {
  // Merges group 1 with the dimension's post pattern. Text without "<>" replaces the measurement
  // and is returned as it is. Otherwise the post pattern takes the place of "<>", so "ca. <>" with
  // "<> mm" gives "ca. <> mm". Empty text yields the post pattern alone.
  std::string text = groupString(1).str();
  const size_t mark = text.find("<>");
  if (!text.empty() && mark == npos) return CString(text);
  size_t at = 0;
  if (mark != npos) {
    text.erase(mark, 2);
    at = mark;
  }
  std::string post = getDimpost().str();
  // A post pattern without "<>" is a plain suffix: "mm" means "<>mm".
  if (post.find("<>") == npos) post.insert(0, "<>");
  text.insert(at, post);
  return CString(text);
}

int CTQDimension::isMeasurementParenthesized() {
  int open = -1, close = -1;
  return tqFindParenthesizedMeasurement(getTextPattern(), open, close);
}

// The result is the new state, 1 with parentheses and 0 without, and not a sign of success.
int CTQDimension::toggleParentheses() {
  Pattern p(getTextPattern());
  if (p.parenthesized) {
    // The closing one goes first, because erasing the opening one would shift its position.
    p.text.erase(static_cast<size_t>(p.close), 1);
    p.text.erase(static_cast<size_t>(p.open), 1);
    setText(p.text.c_str());
    return 0;
  }
  setText(("(" + p.text + ")").c_str());
  return 1;
}

int CTQDimension::setText(const char* text) {
  // The text passed in already holds prefix and suffix, so the post pattern is neutralised.
  // Otherwise getTextPattern would apply the style's pattern again, and "<> mm" would read back as
  // "<> mm mm".
  changed(m_overrides.setStringOverride(3, "<>"));
  setString(1, text ? text : "");
  CTQEname name = getEntityName();
  AcDbObjectId id;
  AcDbDimension* dimension = nullptr;
  // A dimension not yet made ends here with 0, although its list already holds the new text.
  if (name.isNull() || acdbGetObjectId(id, name.adsName()) != Acad::eOk ||
      acdbOpenObject(dimension, id, AcDb::kForWrite) != Acad::eOk)
    return 0;
  const Acad::ErrorStatus es = dimension->setDimensionText(text ? text : "");
  // Must run whatever the result was, or the object stays open for writing and cannot be opened
  // elsewhere.
  dimension->close();
  return es == Acad::eOk ? 1 : 0;
}

CString CTQDimension::getDimpost() {
  CString value;
  if (m_overrides.getDimPost(value)) return value;
  return style().getDimpost();
}

CString CTQDimension::getPrefix() {
  const Pattern p(getTextPattern());
  if (p.mark == npos) return "";
  std::string prefix = p.text.substr(0, p.mark);
  // The prefix starts at position 0 of the pattern, so the position found there fits here too:
  // "(ca. <>)" gives "ca. ".
  if (p.parenthesized) prefix.erase(static_cast<size_t>(p.open), 1);
  return CString(prefix);
}

// Collects what follows "<>" but leaves out the brace block and the closing parenthesis, so "(<>
// mm{x})" gives " mm". Text without "<>" counts as suffix in full.
CString CTQDimension::getSuffix() {
  const Pattern p(getTextPattern());
  if (p.mark == npos) return CString(p.text);
  size_t from = 0, to = 0;
  const bool braces = p.braces(from, to);
  std::string suffix;
  for (size_t i = p.mark + 2; i < p.text.size(); ++i) {
    if (braces && i >= from && i <= to) continue;
    if (p.parenthesized && static_cast<int>(i) == p.close) continue;
    suffix += p.text[i];
  }
  return CString(suffix);
}

// Replaces what stands before "<>" and puts the opening parenthesis back; the closing one survives
// in the rest. "(a<>)" with "b" becomes "(b<>)".
int CTQDimension::setPrefix(const char* prefix) {
  const Pattern p(getTextPattern());
  const std::string front = prefix ? prefix : "";
  if (p.mark == npos) return setText((front + "<>" + p.text).c_str());
  return setText(((p.parenthesized ? "(" : "") + front + p.text.substr(p.mark)).c_str());
}

// Rebuilds the tail in a fixed order of suffix, brace block and parenthesis: "(<> mm{x})" with "
// cm" becomes "(<> cm{x})". Without "<>" the old text was the suffix, so it is replaced as a
// whole.
int CTQDimension::setSuffix(const char* suffix) {
  const Pattern p(getTextPattern());
  const std::string back = suffix ? suffix : "";
  if (p.mark == npos) return setText(("<>" + back).c_str());
  size_t from = 0, to = 0;
  const std::string block = p.braces(from, to) ? p.text.substr(from, to - from + 1) : "";
  return setText((p.text.substr(0, p.mark + 2) + back + block + (p.parenthesized ? ")" : "")).c_str());
}

int CTQDimension::setDimpost(const char* pattern) {
  std::string text = pattern ? pattern : "";
  if (text.find("<>") == npos) text.insert(0, "<>");
  return changed(m_overrides.setStringOverride(3, text.c_str()));
}

// --- the measurement --------------------------------------------------------------------------------

int CTQDimension::getMeasurement(double& value) {
  value = 0.0;
  // Group 42 is the measurement stored by the host. A negative value means that none was computed,
  // and the definition points are used instead.
  if (find(42) && getReal() >= 0.0) {
    value = getReal();
    return 1;
  }
  // A negative length factor is meant for paper space only: -2 counts as 2 there and as 1 in model
  // space.
  double factor = getDimlfac();
  if (getSpace() == 1)
    factor = std::fabs(factor);
  else if (factor <= 0.0)
    factor = 1.0;
  auto points = [this](int a, int b, CTQPoint3d& p, CTQPoint3d& q) {
    if (!find(a) || !find(b)) return false;
    p = groupPoint(a, tqOrigin);
    q = groupPoint(b, tqOrigin);
    return true;
  };
  CTQPoint3d p, q;
  double measured = 0.0;
  // The host adds 32 to the base type, so 33 is aligned and 38 ordinate; 102 is 6 + 32 + 64, an
  // ordinate dimension along X. Kinds without a case, such as the angular ones, give 0.
  switch (const int kind = getTypeFlags()) {
    case 32:
      if (!points(13, 14, p, q)) return 0;
      {
        // Projects the distance onto the dimension line, whose angle is group 50. Points (0,0) and
        // (3,4) at angle 0 measure 5 * 0.6 = 3.
        const double a = angleXY(p, q) - groupReal(50, 0.0);
        measured = p.distanceTo(q) * (std::fabs(a) < 1e-8 ? 1.0 : std::fabs(std::cos(a)));
      }
      break;
    case 33:
      if (!points(13, 14, p, q)) return 0;
      measured = p.distanceTo(q);
      break;
    case 35:
    case 36:
      if (!points(10, 15, p, q)) return 0;
      measured = p.distanceTo(q);
      break;
    case 38:
    case 102: {
      if (!points(10, 13, p, q)) return 0;
      // Group 51 holds the negated angle of the horizontal direction, so adding it turns the line
      // into that system. From (0,0) to (3,4) with 51 at 0, kind 102 measures 3 and kind 38
      // measures 4.
      const double a = angleXY(p, q) + groupReal(51, 0.0);
      measured = p.distanceTo(q) * std::fabs(kind == 102 ? std::cos(a) : std::sin(a));
      break;
    }
    default:
      return 0;
  }
  value = measured * factor;
  return 1;
}

// --- effective values -------------------------------------------------------------------------------

double CTQDimension::getDimscale() {
  // The pattern of the effective getters: value is filled, and may be read, only when the override
  // exists; otherwise the style answers.
  double value;
  return m_overrides.getDimScale(value) ? value : style().getDimscale();
}

double CTQDimension::getDimlfac() {
  double value;
  return m_overrides.getDimLfac(value) ? value : style().getDimlfac();
}

// The variable suppresses the line, so its value is inverted: 0 means shown.
int CTQDimension::isFirstExtensionLineShown() {
  int value;
  if (m_overrides.getDimSe1(value)) return value == 0 ? 1 : 0;
  return style().isFirstExtensionLineShown();
}

int CTQDimension::isSecondExtensionLineShown() {
  int value;
  if (m_overrides.getDimSe2(value)) return value == 0 ? 1 : 0;
  return style().isSecondExtensionLineShown();
}

int CTQDimension::getUnitFormat() {
  int value;
  return m_overrides.getDimUnit(value) ? value : style().getUnitFormat();
}

double CTQDimension::getDimgap() {
  double value;
  return m_overrides.getDimGap(value) ? value : style().getDimgap();
}

double CTQDimension::getDimtxt() {
  double value;
  return m_overrides.getDimTxt(value) ? value : style().getDimtxt();
}

int CTQDimension::getDimclrt() {
  int value;
  return m_overrides.getDimClrt(value) ? value : style().getDimclrt();
}

// Unlike the other effective getters, the fit mode comes from the overrides only: 3 without one.
int CTQDimension::getFitMode() {
  int value;
  return m_overrides.getDimFit(value) ? value : 3;
}

int CTQDimension::getDimtol() {
  int value;
  return m_overrides.getDimTol(value) ? value : style().getDimtol();
}

int CTQDimension::getDimtolj() {
  int value;
  return m_overrides.getDimTolj(value) ? value : style().getDimtolj();
}

// The tolerance factor is relative to the effective text height, so both can come from different
// places, one from an override and the other from the style.
double CTQDimension::getToleranceTextHeight() {
  double factor;
  if (!m_overrides.getDimTfac(factor)) factor = style().getDimtfac();
  return getDimtxt() * factor;
}

int CTQDimension::getDimtdec() {
  int value;
  return m_overrides.getDimTdec(value) ? value : style().getDimtdec();
}

double CTQDimension::getDimtp() {
  double value;
  return m_overrides.getDimTp(value) ? value : style().getDimtp();
}

double CTQDimension::getDimtm() {
  double value;
  return m_overrides.getDimTm(value) ? value : style().getDimtm();
}

double CTQDimension::getDimexe() {
  double value;
  return m_overrides.getDimexe(value) ? value : style().getDimexe();
}

int CTQDimension::getDimlim() {
  int value;
  if (m_overrides.getDimlim(value)) return value != 0 ? 1 : 0;
  return style().getDimlim();
}

int CTQDimension::getDimadec() {
  int value;
  return m_overrides.getDimadec(value) ? value : style().getDimadec();
}

int CTQDimension::getDimaunit() {
  int value;
  return m_overrides.getDimaunit(value) ? value : style().getDimaunit();
}

// --- override setters with more to them ------------------------------------------------------------

int CTQDimension::setDimupt(int value) {
  const int result = intOverride(288, value);
  // Bit 128 of the type group marks text placed by the user and has to follow the override. The
  // other bits stay: 33 becomes 161 and goes back to 33.
  if (find(70)) setInt(70, static_cast<short>(value ? (getInt() | 128) : (getInt() & ~128)));
  return result;
}

// One number is spread over two overrides. Values up to 3 go to 289 and reset 279; 4 and 5 are
// written to 279 as 1 and 2.
int CTQDimension::setFitMode(int value) {
  if (value > 3) {
    intOverride(279, value - 3);
  } else {
    intOverride(289, value);
    intOverride(279, 0);
  }
  return 1;
}

int CTQDimension::arrowBlock(const char* name, const char* variable, int code, int handleCode) {
  m_upToDate = 0;
  // Turns on separate arrow blocks, without which the host ignores the blocks of the single
  // arrows.
  m_overrides.setIntOverride(173, 1);
  // A named block goes through the variable, which makes the host load or build it; the default
  // arrow ("") needs no block.
  TQUtilsSrv* utils = name && *name ? tqUtilsSrv() : nullptr;
  CString old;
  const int haveOld = utils && utils->getVarString(variable, &old);
  if (utils) utils->setVarString(variable, name);
  const int result = m_overrides.setStringOverride(code, name ? name : "");
  // An override by handle names the arrow block too, so it must not remain beside the new name.
  m_overrides.removeOverride(handleCode);
  // The variable was only borrowed. An empty old value is restored as ".", the host's way to clear
  // an arrow block name. haveOld is set only when utils is not null.
  if (haveOld) utils->setVarString(variable, old.IsEmpty() ? CString(".") : old);
  return result;
}
