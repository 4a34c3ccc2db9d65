// "TQUIService": picks and selections handed out as opened host objects, and the core's point,
// distance, angle, keyword, drag and list input in host points. Points go to the core through
// temporaries initialised from the caller's value; an output point changes only on success.
#include <cstring>

#include "cad/dbobject.h"
#include "cad/entity.h"
#include "cad/entlist.h"
#include "cad/selection.h"
#include "cad/transactions.h"
#include "cad/ucs.h"
#include "common/pickfirst.h"
#include "common/uisrv.h"
#include "common/wrappers.h"
#include "forward.h"
#include "services_impl.h"

// Pastes `expression` behind `ui.`, so the name called is the core service's method even where
// this class has one of the same name. The arguments are evaluated inside the lambda, which
// captures by reference. `failure` is written in the type of the call's result, hence the casts at
// null pointers and RTERROR.
#define UI(expression, failure) tqForward(tqUISrv(), [&](TQUISrv& ui) { return ui.expression; }, failure)

namespace {

// Bridges the host's point class and the core's plain array of three doubles. It holds a copy, so
// whatever the core writes into `p` reaches the caller's point only through an explicit host().
struct CorePoint {
  ads_point p;
  explicit CorePoint(const AcGePoint3d& from) : p{from.x, from.y, from.z} {}
  AcGePoint3d host() const { return {p[0], p[1], p[2]}; }
};

// Opens an object through the transaction, or directly; erased objects are not opened.
AcDbObject* openObject(AcTransaction* tr, AcDbObjectId id, AcDb::OpenMode mode) {
  AcDbObject* object = nullptr;
  // The way an object is opened decides who closes it: one got from the transaction is left to the
  // transaction, one opened directly needs its own close(). That is why the code below closes only
  // when `tr` is null.
  const Acad::ErrorStatus es = tr ? tr->getObject(object, id, mode, false) : acdbOpenAcDbObject(object, id, mode, false);
  return es == Acad::eOk ? object : nullptr;
}

// Classes derived from `wanted` match too. An object without a class descriptor counts as a match.
bool isOfClass(AcDbObject* object, AcRxClass* wanted) {
  AcRxClass* kind = object->isA();
  return !kind || kind->isDerivedFrom(wanted);
}

// The picked entity name opened as an entity for the caller: 1, or 0 with the pointer null and
// an object opened directly closed again.
int handOut(AcTransaction* tr, const ads_name name, AcDb::OpenMode mode, AcDbEntity*& entity) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk) return 0;
  AcDbObject* object = openObject(tr, id, mode);
  if (!object) return 0;
  if (isOfClass(object, AcDbEntity::desc())) {
    entity = static_cast<AcDbEntity*>(object);
    return 1;
  }
  entity = nullptr;
  if (!tr) object->close();
  return 0;
}

AcGePoint3d ucsToWorld(const ads_point p) {
  ads_point w;
  // The last argument marks `p` as a point, not a direction, so the UCS origin is added as well as
  // the axes being turned.
  acdbUcs2Wcs(p, w, false);
  return {w[0], w[1], w[2]};
}

// A core point operation with an out point: through a zeroed temporary; 1 and the point copied
// when the core answers nonzero, else 0 with the point untouched.
template <class Call>
int pointOut(AcGePoint3d& point, Call call) {
  ads_point temporary = {0, 0, 0};
  TQUISrv* ui = tqUISrv();
  if (!ui || !call(*ui, temporary)) return 0;
  point = AcGePoint3d(temporary[0], temporary[1], temporary[2]);
  return 1;
}

}  // namespace

// --- own picks -----------------------------------------------------------------------------------

int UIRxSrv::entSelOpen(AcTransaction* tr, const char* prompt, AcDb::OpenMode mode, AcDbEntity*& entity,
                        AcGePoint3d& pick) {
  ads_name name;
  ads_point at;
  // The raw status is kept in `lastPick_` before it is tested, because the return value of 0 does
  // not tell a cancelled pick from a missed one. The other picks below do the same.
  if ((lastPick_ = tqEntSel(prompt, name, at)) != RTNORM) return 0;
  pick = ucsToWorld(at);
  return handOut(tr, name, mode, entity);
}

// Success needs three things: a pick, a converted matrix and an entity that opens. `pick` and
// `xform` may already be written when a later step fails, so the caller should read them only
// after a 1.
int UIRxSrv::nentSelPOpen(AcTransaction* tr, const char* prompt, AcDb::OpenMode mode, AcDbEntity*& entity,
                          AcGePoint3d& pick, AcGeMatrix3d& xform, resbuf*& containers) {
  ads_name name;
  ads_point at = {0, 0, 0};
  ads_matrix hostMatrix;
  resbuf* references = nullptr;
  // The 0 asks the user to pick on screen; a nonzero flag would make the host take `at` as the
  // pick point instead.
  if ((lastPick_ = acedNEntSelP(prompt, name, at, 0, hostMatrix, &references)) != RTNORM) return 0;
  pick = ucsToWorld(at);
  auto* utils = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  AcGeMatrix3d* matrix = utils ? utils->adsToMatrix(hostMatrix) : nullptr;
  if (matrix) {
    xform = *matrix;
    // adsToMatrix answers a heap matrix that belongs to this method. After the copy the pointer
    // serves only as a flag that the conversion worked and is not read through again.
    delete matrix;
  }
  if (matrix && handOut(tr, name, mode, entity)) {
    // Ownership of the container list passes to the caller here, who has to release it. On the
    // other path it is released below and the caller gets null.
    containers = references;
    return 1;
  }
  acutRelRb(references);
  containers = nullptr;
  return 0;
}

// With a null `tr` each object appended is open for read and the caller must close it. A null
// `cls` lets every object that opens through.
int UIRxSrv::selectObjects(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray& objects) {
  ads_name ss;
  if ((lastPick_ = tqSSGet(nullptr, ss)) != RTNORM) return 0;
  AcDbObjectIdArray ids(0, 8);
  auto* utils = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  if (utils) utils->ssToIds(ss, ids);
  // The ids are enough from here on, so the selection set is freed before the early return; the
  // host allows only a limited number of sets at a time.
  acedSSFree(ss);
  if (ids.isEmpty()) return 0;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbObject* object = openObject(tr, ids[i], AcDb::kForRead);
    // An object that cannot be opened, such as an erased one, is skipped and does not end the
    // loop.
    if (!object) continue;
    if (cls && !isOfClass(object, cls)) {
      if (!tr) object->close();
      continue;
    }
    objects.append(object);
  }
  return objects.isEmpty() ? 0 : 1;
}

// --- points --------------------------------------------------------------------------------------

int UIRxSrv::getPointExFrom(AcGePoint3d base, const char* prompt, AcGePoint3d& point) {
  return getPointEx(&base, prompt, point) == RTNORM ? 1 : 0;
}
int UIRxSrv::getPointExNoBase(const char* prompt, AcGePoint3d& point) {
  return getPointEx(nullptr, prompt, point) == RTNORM ? 1 : 0;
}

// Answers the core's status code, not 1 or 0; the two wrappers above turn RTNORM into 1 and
// anything else, a keyword answer included, into 0. A null `base` means that the core gets no base
// point.
int UIRxSrv::getPointEx(const AcGePoint3d* base, const char* prompt, AcGePoint3d& point) {
  CorePoint temporary(point);
  ads_point from = {0, 0, 0};
  // Copies 24 bytes starting at `x`, which relies on x, y and z being three doubles in a row.
  if (base) std::memcpy(from, &base->x, sizeof from);
  const int result = UI(getPointEx(base ? from : nullptr, prompt, temporary.p, 0), static_cast<int>(RTERROR));
  // The temporary started as the caller's value, so if the core wrote nothing the point gets its
  // own value back.
  point = temporary.host();
  return result;
}

// This and the next methods go through pointOut, so the core is handed zeros, not the caller's
// present point.
int UIRxSrv::getRelativePoint(AcGePoint3d base, AcGePoint3d& point) {
  const CorePoint from(base);
  return pointOut(point, [&](TQUISrv& ui, ads_point out) { return ui.getRelativePoint(from.p, out); });
}
int UIRxSrv::getRelativePointFrom(AcGePoint3d& point) {
  return pointOut(point, [](TQUISrv& ui, ads_point out) { return ui.getRelativePointFrom(out); });
}
int UIRxSrv::getPolarPoint(AcGePoint3d& point) {
  return pointOut(point, [](TQUISrv& ui, ads_point out) { return ui.getPolarPoint(out); });
}
int UIRxSrv::getIntersectionPoint(AcGePoint3d& point) {
  return pointOut(point, [](TQUISrv& ui, ads_point out) { return ui.getIntersectionPoint(out); });
}
int UIRxSrv::getMidPoint(AcGePoint3d& point) {
  return pointOut(point, [](TQUISrv& ui, ads_point out) { return ui.getMidPoint(out); });
}
int UIRxSrv::invokePointKeyword(const char* keyword, AcGePoint3d& point) {
  return pointOut(point, [&](TQUISrv& ui, ads_point out) { return ui.invokePointKeyword(keyword, out); });
}

// Only the base point needs converting; `out` goes to the core as it is, without a temporary as
// for points.
int UIRxSrv::getDist(AcGePoint3d base, const char* prompt, double* out, const char* menuSection) {
  const CorePoint from(base);
  return UI(getDist(from.p, prompt, out, menuSection), 0);
}
int UIRxSrv::getDistNoBase(const char* prompt, double* out, const char* menuSection) {
  return UI(getDistNoBase(prompt, out, menuSection), 0);
}
int UIRxSrv::getAngle(AcGePoint3d base, const char* prompt, double* out, const char* menuSection) {
  const CorePoint from(base);
  return UI(getAngle(from.p, prompt, out, menuSection), 0);
}
int UIRxSrv::getAngleNoBase(const char* prompt, double* out, const char* menuSection) {
  return UI(getAngleNoBase(prompt, out, menuSection), 0);
}

// --- drags ---------------------------------------------------------------------------------------

int UIRxSrv::dragGen(int kind, const char* prompt, const char* keywordSpec, const ads_name ss, AcGePoint3d base,
                     AcGePoint3d& point, int* keywordIndex, int rubberBand) {
  const CorePoint from(base);
  CorePoint temporary(point);
  const int result = UI(dragGen(kind, prompt, keywordSpec, ss, from.p, temporary.p, keywordIndex, rubberBand),
                        static_cast<int>(RTERROR));
  // A drag can also end with a keyword or a cancel; then the point keeps its old value and the
  // caller must look at the status first.
  if (result == RTNORM) point = temporary.host();
  return result;
}

// Wraps the ids in a temporary selection set and runs dragGen on it, with the same status codes.
// RTERROR also stands for a set that could not be built, in which case no drag was started.
int UIRxSrv::dragGenIds(int kind, const char* prompt, const char* keywordSpec, AcDbObjectIdArray ids, AcGePoint3d base,
                        AcGePoint3d& point, int* keywordIndex, int rubberBand) {
  auto* utils = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  ads_name ss = {0, 0};
  if (!utils || !utils->idsToSs(ids, ss)) return RTERROR;
  const int result = dragGen(kind, prompt, keywordSpec, ss, base, point, keywordIndex, rubberBand);
  // Freed whatever the drag answered, since the set was made for this call alone.
  acedSSFree(ss);
  return result;
}

// --- forwarded -----------------------------------------------------------------------------------

resbuf* UIRxSrv::nentSelPSegment(const char* prompt) { return UI(nentSelPSegment(prompt), static_cast<resbuf*>(nullptr)); }
int UIRxSrv::initGet(int flags, const char* keywords) { return UI(initGet(flags, keywords), 0); }
int UIRxSrv::getLastKeyword(CString* keyword) { return UI(getLastKeyword(keyword), 0); }
int UIRxSrv::redrawSS(const ads_name ss, int mode) { return UI(redrawSS(ss, mode), 0); }
void UIRxSrv::setDragScaleRef(double reference) {
  // A void call has no failure value to hand to UI, so the service is tested by hand; without it
  // nothing happens.
  if (TQUISrv* ui = tqUISrv()) ui->setDragScaleRef(reference);
}
int UIRxSrv::getKword(const char* promptFormat, const char* keywordSpec, int* index, const char* toolbarText,
                      const char* toolbarKeywords, int hideFlag) {
  return UI(getKword(promptFormat, keywordSpec, index, toolbarText, toolbarKeywords, hideFlag), 0);
}
int UIRxSrv::matchKeyword(const char* input, const char* keywordSpec) { return UI(matchKeyword(input, keywordSpec), 0); }
void UIRxSrv::parseKeywordPrompt(const char* keywordSpec, CString* keywords, int* defaultIndex) {
  if (TQUISrv* ui = tqUISrv()) ui->parseKeywordPrompt(keywordSpec, keywords, defaultIndex);
}
int UIRxSrv::askYesNo(const char* text) { return UI(askYesNo(text), 0); }
int UIRxSrv::selectFromList(const CStringList& items, const char* caption, const char* label, int* index,
                            CString* text) {
  return UI(selectFromList(items, caption, label, index, text), 0);
}
int UIRxSrv::chooseScale(const char* caption, double current, double* out) { return UI(chooseScale(caption, current, out), 0); }
int UIRxSrv::getString(const char* prompt, CString* out) { return UI(getString(prompt, out), 0); }
int UIRxSrv::editStringMap(const char* title, const char* keyHeading, const char* valueHeading, CStringList* keys,
                           CStringList* values) {
  // The core's method takes one argument more than this one offers; it is passed as null.
  return UI(editStringMap(title, keyHeading, valueHeading, keys, values, nullptr), 0);
}

// Goes from id to entity name to core wrapper, since the core edits attributes through its own
// block class. Anything that is not a block reference answers 0.
int UIRxSrv::filterAttributesOfId(AcDbObjectId id, int filter) {
  ads_name name;
  if (acdbGetAdsName(name, id) != Acad::eOk) return 0;
  CTQObject* wrapper = CTQObject::createFromName(CTQEname(name));
  if (!wrapper) return 0;
  CTQBlock* reference = CTQBlock::cast(wrapper);
  const int result = reference ? UI(editAttributes(reference, filter), 0) : 0;
  // `reference` is the same object as `wrapper` seen as a block, so there is one delete, and it
  // must come after the edit.
  delete wrapper;
  return result;
}
