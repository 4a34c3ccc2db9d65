// The shared data of detail views: settings, state, names, labels, the parts' record, the
// polygon selection with its layer and type filters, and the type tests.
#include "detailview.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "cad/commands.h"
#include "cad/convert.h"
#include "cad/input.h"
#include "cad/entlist.h"
#include "cad/selection.h"
#include "common/blockref.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/records.h"
#include "common/utilssrv.h"
#include "common/zelkoxdata.h"
#include "mechapp.h"
#include "win/files.h"

namespace {

constexpr int kViewMsgName = 19;

CTQEname lastViewEntity() {
  ads_name name = {0, 0};
  acdbEntLast(name);
  return CTQEname(name);
}

// A wrapper whose type or subclass marker is the name.
CTQEntity* ofKind(CTQEntity* e, const char* name) {
  if (!e) return nullptr;
  return e->getType().CompareNoCase(name) == 0 || e->hasSubclass(name) ? e : nullptr;
}

// PICKSTYLE 0 while the object lives, then as it was.
class NoGroupPicks {
 public:
  // utils_ doubles as the flag for restoring: when PICKSTYLE can't be read it becomes null, and
  // the destructor then writes nothing.
  NoGroupPicks() : utils_(tqUtilsSrv()) {
    if (utils_ && utils_->getVarInt("PICKSTYLE", &saved_)) utils_->setVarInt("PICKSTYLE", 0);
    else utils_ = nullptr;
  }
  ~NoGroupPicks() {
    if (utils_) utils_->setVarInt("PICKSTYLE", saved_);
  }
  // A copy would write the saved value back a second time, possibly in the middle of another
  // selection.
  NoGroupPicks(const NoGroupPicks&) = delete;
  NoGroupPicks& operator=(const NoGroupPicks&) = delete;

 private:
  TQUtilsSrv* utils_;
  int saved_ = 0;
};

}  // namespace

// One object for the whole process, built at the first call; callers hold a reference, so what a
// prompt stores is at once visible to them.
DetailState& tqDetailState() {
  static DetailState state;
  return state;
}

// Building a maker ends update mode, so a command that wants it sets it afterwards.
DetailViewMaker::DetailViewMaker() {
  tqDetailState().detailUpdateMode = 0;
  loadSettings();
}

// cutFile is empty until a cut was made. Whatever reads the temporary drawing must be done before
// the maker goes out of scope.
DetailViewMaker::~DetailViewMaker() {
  if (!cutFile.empty()) win::removeFile(cutFile);
}

// Without a kernel the member defaults stay. Item6 needs at least four entries: the third is the
// label layer, the fourth the text height, so 3.5 at drawing scale 2 gives 7.
void DetailViewMaker::loadSettings() {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  kernel->getProfileBool("Drawing", "detailBorder", &border);
  kernel->getProfileInt("Drawing", "detailBorderLayer", &borderLayer);
  kernel->getProfileInt("Drawing", "detailLeader", &leader);
  kernel->getProfileString("Drawing", "detailUserText", userText);
  CStringList items;
  // Leaving here also skips the layer patterns below; they stay empty, and isExcluded then keeps
  // nothing out by layer.
  if (!kernel->getProfileList("TechMarks", "Item6", &items) || items.GetCount() < 4) return;
  POSITION pos = items.FindIndex(2);
  labelLayer = std::atoi(items.GetAt(pos));
  items.GetNext(pos);
  const double height = std::atof(items.GetAt(pos)) * kernel->getScale();
  sourceTextHeight = labelTextHeight = height;
  // The order fixes the index in layerPatterns that isExcluded uses. The leading "*" makes a
  // pattern match each layer whose name ends with the defined one.
  const int numbers[4] = {5, 10, 15, 6};
  if (TQLayerSrv* layers = tqLayerSrv()) {
    for (int i = 0; i < 4; ++i) {
      CString layerName;
      if (layers->getLayerName(numbers[i], &layerName, 0) && !layerName.IsEmpty()) layerPatterns[i] = "*" + layerName;
    }
  }
}

// Takes the first free number, so with ZLQDET0 and ZLQDET2 in the drawing the result is ZLQDET1.
// The prefix is what isDetailReference looks for.
CString DetailViewMaker::nextDetailBlockName() {
  CString candidate = "ZLQDET0";
  for (int i = 1; tqBlockExists(candidate); ++i) candidate.Format("ZLQDET%d", i);
  return candidate;
}

// The inverse of readLabelScale and readLabelName, so the three must change together. An
// enlargement is written as its reciprocal: 0.25 gives "4:1".
CString DetailViewMaker::formatLabel(double scale, const char* detailName) const {
  CString scaleText;
  if (scale < 1.0) scaleText.Format("%g:1", 1.0 / scale);
  else if (scale == 2.5) scaleText = "2:5";
  else scaleText.Format("1:%g", scale);
  CString label = CString(detailName ? detailName : "") + "(" + scaleText + ")";
  return userText.IsEmpty() ? label : userText + " " + label;
}

// Searching from the end lets a name hold brackets of its own: "A(x)(1:2)" still gives 2. The
// signs must stand in the order "(", ":", ")" and both numbers be above zero, which also rules out
// a division by zero.
double DetailViewMaker::readLabelScale(const CString& label) {
  const int open = label.ReverseFind('('), colon = label.ReverseFind(':'), close = label.ReverseFind(')');
  if (open < 0 || !(open < colon && colon < close)) return 1.0;
  const double a = std::atof(label.Mid(open + 1)), b = std::atof(label.Mid(colon + 1));
  return a > 0.0 && b > 0.0 ? b / a : 1.0;
}

// With user text "View" and label "View A(1:2)" the blank is found at 4, the name starts at 5 and
// ends before the bracket at 6, giving "A". When no blank follows, as in "A(1:2)", reading starts
// at 0.
CString DetailViewMaker::readLabelName(const CString& label) const {
  int start = 0;
  if (!userText.IsEmpty()) {
    start = label.Find(' ', userText.GetLength());
    start = start < 0 ? 0 : start + 1;
  }
  const int open = label.ReverseFind('(');
  return open < start ? label.Mid(start) : label.Mid(start, open - start);
}

// Call it straight after the entity is made, before anything else is added to the drawing.
int DetailViewMaker::storeLastHandle(CString& handle) {
  ads_name last = {0, 0};
  if (acdbEntLast(last) != RTNORM) return 0;
  CTQObject* wrapper = CTQObject::createFromName(CTQEname(last));
  if (!wrapper) return 0;
  handle = wrapper->getHandle();
  delete wrapper;
  return 1;
}

// With centre (10,0) and factor 2 the point (12,0) becomes (14,0). A copy is transformed, so the
// input stays as it is; out is not cleared first.
void DetailViewMaker::scalePoints(const CTQPointArray& points, const CTQPoint3d& centre, double factor,
                                  CTQPointArray& out) {
  CTQMatrix3d scaling;
  scaling.setToScaling(factor, centre);
  for (int i = 0; i < points.GetSize(); ++i) {
    CTQPoint3d p = points[i];
    out.Add(p.transformBy(scaling));
  }
}

// The layer test holds in each mode, the type tests in mode 1 alone. An empty pattern is skipped
// because its layer was not found when the settings were read.
int DetailViewMaker::isExcluded(CTQEntity& entity, int mode) const {
  const CString layer = entity.getLayer();
  for (int i : {0, 2, 1, 3})   // defined layers 5, 15, 10 and 6
    if (!layerPatterns[i].IsEmpty() && acutWcMatch(layer, layerPatterns[i]) == RTNORM) return 1;
  if (mode != 1) return 0;
  static const char* const kTypes[] = {"ATTDEF", "INSERT", "POLYLINE", "DIMENSION", "HATCH", "ACMPARTREF",
                                       "ACAMCOMPENTCLONE"};
  const CString type = entity.getType();
  for (const char* t : kTypes)
    if (type.CompareNoCase(t) == 0) return 1;
  CTQEntity* e = &entity;
  // These tests also look at subclass markers, so they catch entities whose type name differs from
  // the ones in the list above.
  return isHatch(e) || isWeldSymbol(e) || isSurfaceSymbol(e) || isFeatureControlFrame(e) || isDatumId(e) ||
                 isDatumTarget(e) || isFeatureId(e)
             ? 1
             : 0;
}

// Names are appended to what the set already holds, and the result tells whether the set is
// non-empty, so pass an empty set to learn about this polygon.
int DetailViewMaker::collectInPolygon(const CTQPointArray& points, int mode, CTQSelectionSet& names) const {
  if (points.GetSize() < 3) return 0;
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (int i = 0; i < points.GetSize(); ++i) {
    CTQPoint3d p = points[i];
    // The host's selection expects points in the current UCS, while the polygon comes in WCS.
    p.wcsToUcs();
    resbuf* item = acutNewRb(RT3DPOINT);
    p.toAds(item->resval.rpoint);
    if (tail) tail->rbnext = item;
    else head = item;
    tail = item;
  }
  ads_name ss = {0, 0};
  int status = RTERROR;
  {
    // The inner block ends the object right after the selection, so PICKSTYLE is back before the
    // results are filtered.
    NoGroupPicks picks;
    status = acedSSGet("_cp", head, nullptr, nullptr, ss);
  }
  acutRelRb(head);
  if (status != RTNORM) return 0;
  CTQEntityArray selected;
  selected.setFromSelectionSet(ss);
  acedSSFree(ss);
  for (int i = 0; i < selected.GetSize(); ++i)
    if (!isExcluded(*selected[i], mode)) names.Add(selected[i]->getEntityName());
  return names.GetSize() > 0 ? 1 : 0;
}

int DetailViewMaker::selectInPolygon(const CTQPointArray& points, int mode, CTQEntityArray& entities) const {
  CTQSelectionSet names;
  // The result is ignored on purpose: an empty polygon selection may still gain multiple inserts
  // below.
  collectInPolygon(points, mode, names);
  // The host's selection sees a multiple insert by its first copy only: every multiple insert is
  // taken, and its copies outside the boundary are cut away with the rest.
  ads_name all = {0, 0};
  resbuf* inserts = acutBuildList(RTDXF0, "INSERT", RTNONE);
  if (acedSSGet("_X", nullptr, nullptr, inserts, all) == RTNORM) {
    CTQEntityArray found;
    found.setFromSelectionSet(all);
    acedSSFree(all);
    for (int i = 0; i < found.GetSize(); ++i) {
      CTQBlock* reference = CTQBlock::cast(found[i]);
      const CTQEname name = found[i]->getEntityName();
      bool taken = false;
      for (int k = 0; k < names.GetSize() && !taken; ++k) taken = names[k] == name;
      // The search through the names keeps an insert from entering twice. In mode 1 isExcluded
      // rejects the type INSERT, so this pass adds names in other modes alone.
      if (reference && !taken && reference->copyCount() > 1 && !isExcluded(*reference, mode)) names.Add(name);
    }
  }
  acutRelRb(inserts);
  entities.setFromNameArray(names);
  return entities.GetSize() > 0 ? 1 : 0;
}

// The handles must come in the order of DetailPart, since recordParts reads them back by position.
// If they can't be set, nothing is saved.
int tqWriteDetailRecord(const CTQEname& reference, const CString handles[5]) {
  CTQZelkoXData xdata(reference);
  if (!xdata.setDetailHandles(handles[0], handles[1], handles[2], handles[3], handles[4])) return 0;
  return xdata.save();
}

void tqGroupDetailParts(const CTQSelectionSet& names) {
  ads_name ss = {0, 0};
  int count = 0;
  for (int i = 0; i < names.GetSize(); ++i) {
    if (names[i].isNull()) continue;
    ads_name n;
    names[i].getAdsName(n);
    // Getting the entity's data is the test that the name still resolves; a deleted part is left
    // out, and the list is released at once.
    resbuf* list = acdbEntGet(n);
    if (!list) continue;
    acutRelRb(list);
    // The first part is added to a null set, which makes the host create ss; later parts go into
    // that set. With no parts there is no set, hence the return before the command and the free.
    acedSSAdd(n, count ? ss : nullptr, ss);
    ++count;
  }
  if (!count) return;
  acedCommand(RTSTR, "_-group", RTSTR, "", RTSTR, "*", RTSTR, "", RTPICKS, ss, RTSTR, "", RTNONE);
  acedSSFree(ss);
}

int tqAskDetailName() {
  DetailState& state = tqDetailState();
  CString prompt;
  prompt.Format("\n%s <%s>: ", tqDraftMessage(kViewMsgName), state.lastDetailName.GetString());
  std::string answer;
  // The 1 lets the answer hold blanks, so Enter alone ends it. An empty answer keeps the last name
  // and still counts as success.
  const int rc = acedGetString(1, prompt, answer);
  if (rc != RTNORM) return 0;
  if (!answer.empty()) state.lastDetailName = answer.c_str();
  return 1;
}

CTQEname tqDetailCircle(const CTQPoint3d& centre, double radius) {
  TQUtilsSrv* utils = tqUtilsSrv();
  int pellipse = 0;
  const int had = utils && utils->getVarInt("PELLIPSE", &pellipse);
  // With PELLIPSE 1 the host draws the ellipse as a polyline, which the callers need as a
  // boundary; with 0 it would be a true ellipse and be rejected below.
  if (utils) utils->setVarInt("PELLIPSE", 1);
  const CTQEname before = lastViewEntity();
  ads_point c, p1, p2;
  // Two axis ends at the same distance make the ellipse a circle: centre (5,5) and radius 2 give
  // (7,5) and (5,7). "_none" before each point keeps running object snaps from moving it.
  centre.toAds(c);
  (centre + CTQPoint3d(radius, 0, 0)).toAds(p1);
  (centre + CTQPoint3d(0, radius, 0)).toAds(p2);
  acedCommand(RTSTR, "_ellipse", RTSTR, "_c", RTSTR, "_none", RT3DPOINT, c, RTSTR, "_none", RT3DPOINT, p1, RTSTR,
              "_none", RT3DPOINT, p2, RTNONE);
  if (utils && had) utils->setVarInt("PELLIPSE", pellipse);
  const CTQEname made = lastViewEntity();
  if (made.isNull() || made == before) return CTQEname();
  std::unique_ptr<CTQObject> object(CTQObject::createFromName(made));
  if (!object || object->getType().CompareNoCase("POLYLINE") != 0) {
    ads_name n;
    made.getAdsName(n);
    acdbEntDel(n);
    return CTQEname();
  }
  return made;
}

CTQEntity* isHatch(CTQEntity* e) { return ofKind(e, "HATCH"); }
CTQEntity* isWeldSymbol(CTQEntity* e) { return ofKind(e, "ACMWELDSYM"); }
CTQEntity* isSurfaceSymbol(CTQEntity* e) { return ofKind(e, "ACMSURFSYM"); }
CTQEntity* isFeatureControlFrame(CTQEntity* e) { return ofKind(e, "ACMFCFRAME"); }
CTQEntity* isDatumId(CTQEntity* e) { return ofKind(e, "ACMDATUMID"); }
CTQEntity* isDatumTarget(CTQEntity* e) { return ofKind(e, "ACMDATUMTARGET"); }
CTQEntity* isFeatureId(CTQEntity* e) { return ofKind(e, "ACMFEATID"); }

// At LUPREC 2 the multiplier is 100, so 0.125 becomes 12.5, then 13, then 0.13, and -0.125 gives
// -0.13.
double roundToLuprec(double x) {
  int decimals = 2;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils || !utils->getVarInt("LUPREC", &decimals)) decimals = 2;
  const double m = std::floor(std::pow(10.0, decimals));
  return std::round(x * m) / m;   // halves away from zero, negative values too
}
