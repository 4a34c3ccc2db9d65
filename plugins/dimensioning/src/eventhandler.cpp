// The dimensioning event handler's per-drawing state machine: a requested host command runs on
// defined layer 5 with the configured object snap and the requested variables, all given back
// when it ends, which ends the request; another command drops it, the module's own "TQ" commands
// leave it. At
// command end each appended or modified dimension is adjusted once.
#include "eventhandler.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cad/adscodes.h"
#include "cad/curves.h"
#include "cad/dimensions.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/sysvars.h"
#include "common/dimensions.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/utilssrv.h"
#include "chamfer.h"
#include "dimmessages.h"
#include "dimsettings.h"

namespace {

bool sameName(const char* a, const CString& b) { return a && strcasecmp(a, b.GetString()) == 0; }

// The module's own commands end after they requested a host command: "TQ" and more.
bool isModuleCommand(const char* name) {
  return name && std::strlen(name) > 2 && strncasecmp(name, "TQ", 2) == 0;
}

bool isArrowBlock(const char* name) {
  return strcasecmp(name, "dimblk") == 0 || strcasecmp(name, "dimblk1") == 0 || strcasecmp(name, "dimblk2") == 0;
}

resbuf* nameItem(const char* name) {
  resbuf* item = acutNewRb(RTSTR);
  item->resval.rstring = strdup(name);
  return item;
}

// A copy of a value read by acedGetVar (whose text the copy takes over).
resbuf* valueItem(resbuf& value) {
  resbuf* item = acutNewRb(value.restype);
  item->resval = value.resval;
  value.resval.rstring = nullptr;
  return item;
}

void drop(CTQDimDocRecord& record) {
  record.savedVariables.reset();
  record.expectedCommand.Empty();
}

}  // namespace

CTQDimEventHandler::CTQDimEventHandler() {
  CTQDimDocRecord& state = record();
  state.savedVariables.reset();
  state.watch = 1;
}

CTQDimEventHandler::~CTQDimEventHandler() = default;

void CTQDimEventHandler::saveCommandVariables(const CString& command, resbuf* variables) {
  CTQDimDocRecord& state = record();
  state.savedVariables.reset();
  state.expectedCommand = command;
  state.savedVariables.reset(variables);
}

void CTQDimEventHandler::applyCommandVariables() {
  CTQDimDocRecord& state = record();
  if (!state.savedVariables) return;
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (const resbuf* item = state.savedVariables.get(); item; item = item->rbnext) {
    if (item->restype != RTSTR || !item->resval.rstring) break;
    const char* name = item->resval.rstring;
    item = item->rbnext;
    if (!item) break;
    resbuf present{};
    if (acedGetVar(name, &present) != RTNORM) continue;
    if (isArrowBlock(name) && present.restype == RTSTR && (!present.resval.rstring || !*present.resval.rstring)) {
      std::free(present.resval.rstring);
      present.resval.rstring = strdup(".");
    }
    if (acedSetVar(name, item) == RTNORM) {
      resbuf* pair = nameItem(name);
      pair->rbnext = valueItem(present);
      (tail ? tail->rbnext : head) = pair;
      tail = pair->rbnext;
    } else if (present.restype == RTSTR) {
      std::free(present.resval.rstring);
    }
  }
  state.savedVariables.reset(head);
}

namespace {

constexpr int kMsgScaleChanged = 119;

double drawingScale() {
  double scale = 0.0;
  TQUtilsSrv* utils = tqUtilsSrv();
  return utils && utils->getVarReal("DIMSCALE", &scale) ? scale : 0.0;
}

// A scale as the list of scales writes it: 1:2, 2:1.
CString scaleText(double scale) {
  CString text;
  if (scale >= 1.0)
    text.Format("1:%g", scale);
  else
    text.Format("%g:1", 1.0 / scale);
  return text;
}

}  // namespace

void CTQDimEventHandler::commandWillStart(const char* globalName) {
  if (adjuster_) adjuster_->endAdjustments();
  CTQDimDocRecord& state = record();
  if (globalName && strcasecmp(globalName, "TQSETSCALE") == 0) state.scaleBefore = drawingScale();
  if (!state.expectedCommand.IsEmpty() && sameName(globalName, state.expectedCommand)) {
    state.inCommand = 1;
    if (TQLayerSrv* layers = tqLayerSrv()) layers->setCurrentLayer(5);
    state.savedOsmode = -1;
    int snap = 0;
    TQUtilsSrv* utils = tqUtilsSrv();
    if (utils && tqDimProfileInt("Dimstyle", "_zlq_dimosnap", &snap)) {
      int osmode = 0;
      if (utils->getVarInt("osmode", &osmode)) {
        state.savedOsmode = osmode;
        utils->setVarInt("osmode", snap);
      }
    }
    applyCommandVariables();
  } else if (!state.inCommand && !state.expectedCommand.IsEmpty()) {
    drop(state);
  }
}

void CTQDimEventHandler::commandEnded(const char* globalName) {
  if (adjuster_) adjuster_->beginAdjustments();
  CTQDimDocRecord& state = record();
  // A new drawing scale applies to what is drawn from now on: said, as what stands keeps its own.
  if (globalName && strcasecmp(globalName, "TQSETSCALE") == 0) {
    const double now = drawingScale();
    if (state.scaleBefore > 0.0 && now > 0.0 && std::fabs(now - state.scaleBefore) > 1e-12 * now)
      acutPrintf(tqDimMessage(kMsgScaleChanged), scaleText(now).GetString(), scaleText(state.scaleBefore).GetString());
    state.scaleBefore = 0.0;
  }
  if (!state.expectedCommand.IsEmpty() && sameName(globalName, state.expectedCommand)) {
    if (TQLayerSrv* layers = tqLayerSrv()) layers->restoreCurrentLayer();
    TQUtilsSrv* utils = tqUtilsSrv();
    if (state.savedOsmode != -1 && utils) utils->setVarInt("osmode", state.savedOsmode);
    state.savedOsmode = -1;
    applyCommandVariables();
    state.inCommand = 0;
    // Requested for this run alone: the user's own run of the command next takes the user's
    // layer and values.
    drop(state);
  } else if (!state.inCommand && !state.expectedCommand.IsEmpty() && !isModuleCommand(globalName)) {
    drop(state);
  }
}

void CTQDimEventHandler::resumeWatch() {
  if (CTQModuleApp* app = tqGetApp(); app && app->m_pEditorReactor) app->m_pEditorReactor->clearLists();
  setWatch(1);
}

int CTQDimEventHandler::adjustDimension(const ads_name name) { return adjust(name, false); }
int CTQDimEventHandler::adjustCopiedDimension(const ads_name name) { return adjust(name, true); }

int CTQDimEventHandler::adjust(const ads_name name, bool copied) {
  CTQDimDocRecord& state = record();
  if (!state.watch) return RTNORM;
  state.watch = 0;
  AcDbObjectId id;
  AcDbEntity* entity = nullptr;
  if (acdbGetObjectId(id, name) == Acad::eOk && id.isValid() &&
      acdbOpenAcDbEntity(entity, id, AcDb::kForRead) == Acad::eOk) {
    const bool dimension = entity->isKindOf(AcDbDimension::desc());
    const bool line = entity->isKindOf(AcDbLine::desc());
    entity->close();
    if (line && !copied) tqFollowChamferLine(name);   // a chamfer's label follows its line
    CTQObject* wrapper = dimension ? CTQObject::createFromName(CTQEname(name)) : nullptr;
    if (auto* dim = dynamic_cast<CTQDimension*>(wrapper); dim && adjuster_) {
      if (copied)
        adjuster_->adjustCopied(*dim);
      else
        adjuster_->adjustModified(*dim);
    }
    delete wrapper;
  }
  record().watch = 1;
  return RTNORM;
}
