// The option toolbar's command following: the event handler's command start and end, the
// one-shot follow timer that fires when the host is idle, and the hand-over of DIST's result.
#include "follow.h"

#include <cstdio>
#include <string>

#include "cad/convert.h"
#include "cad/resbuf.h"
#include "cad/sysvars.h"
#include "common/optbarsrv.h"
#include "optbarapp.h"
#include "optbardlg.h"

namespace {

// Trivially destructible and in static storage: the module's exit still stops the following
// when the host unloads it after the module's other statics are gone, and nothing of it is left
// on the heap when the module goes.
struct FollowState {
  char pending[256];       // the command whose section the timer shows ("" none)
  UINT_PTR timer;          // 0: none pending
  bool guard;              // the timer procedure runs
  bool insideTimer;
};

FollowState& follow() {
  static FollowState state{};
  return state;
}

bool sameNoCase(const char* name, const char* word) {
  return tqOptbarUpper(name ? name : "") == word;
}

// A host variable of type short; 0 when it cannot be read.
int hostShort(const char* name) {
  resbuf value{};
  if (acedGetVar(name, &value) != RTNORM || value.restype != RTSHORT) return 0;
  return value.resval.rint;
}

void killPendingTimer() {
  FollowState& state = follow();
  KillTimer(nullptr, state.timer);
  state.timer = 0;
}

void hide() {
  if (OptbarSrv* service = tqOptbarSrv()) service->hide();
}

// The toolbar of the command still running (CMDNAMES), or none.
void showCommandUnderneath(COptbarEventHandler& handler) {
  resbuf names{};
  if (acedGetVar("CMDNAMES", &names) != RTNORM || names.restype != RTSTR) {
    hide();
    return;
  }
  const std::string running = names.resval.rstring ? names.resval.rstring : "";
  acutDelString(names.resval.rstring);
  if (running.empty()) {
    hide();
    return;
  }
  OptbarSrv* service = tqOptbarSrv();
  if (!service) return;
  // A combo box waiting for a measured distance keeps waiting in the same section's new toolbar.
  // The old toolbar is deleted on the way and the new one may take its address, so the target is
  // handed over by section and box, never by comparing the two toolbars' pointers.
  COptbarApp& app = tqOptbarApp();
  const OptbarDistanceTarget waiting = app.current ? app.current->distanceTarget() : OptbarDistanceTarget();
  service->showMenuForPrompt(nullptr, running.c_str(), nullptr, nullptr, 0);
  handler.enabled = 1;
  if (app.current && waiting.item >= 0) app.current->takeDistanceTarget(waiting);
}

}  // namespace

bool tqOptbarInsideTimer() { return follow().insideTimer; }
UINT_PTR tqOptbarPendingTimer() { return follow().timer; }

void tqOptbarStopFollowing() {
  FollowState& state = follow();
  if (state.timer) killPendingTimer();
  state.pending[0] = '\0';
  state.guard = state.insideTimer = false;
}

void tqOptbarTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  FollowState& state = follow();
  if (state.guard) return;
  state.guard = true;
  COptbarEventHandler* handler = tqOptbarApp().follower();
  if (handler && handler->enabled == 1 && state.timer) {
    state.insideTimer = true;
    if (OptbarSrv* service = tqOptbarSrv())
      service->showMenuForPrompt(nullptr, state.pending, nullptr, nullptr, 0);
    state.insideTimer = false;
  }
  KillTimer(nullptr, id);
  state.timer = 0;
  state.guard = false;
}

void COptbarEventHandler::commandWillStart(const char* globalName) {
  const int active = hostShort("CMDACTIVE");
  if (sameNoCase(globalName, "TBSTART") || (active & 2) || enabled != 1) return;
  FollowState& state = follow();
  std::snprintf(state.pending, sizeof state.pending, "%s", globalName ? globalName : "");
  if (!state.timer) state.timer = SetTimer(nullptr, 0, tqOptbarApp().followElapse, tqOptbarTimerProc);
}

void COptbarEventHandler::commandEnded(const char* globalName) {
  FollowState& state = follow();
  if (!sameNoCase(globalName, "TBSTART")) {
    if (enabled == 1) {
      if (state.timer) killPendingTimer();   // ended before its toolbar appeared
      else showCommandUnderneath(*this);
    } else if (tqOptbarApp().temporaryShown) {
      if (state.timer) killPendingTimer();
      else hide();   // the client's last non-temporary toolbar comes back
    }
  }
  if (!sameNoCase(globalName, "DIST")) return;
  resbuf distance{};
  if (acedGetVar("DISTANCE", &distance) != RTNORM || distance.restype != RTREAL) return;
  char text[101] = "";
  if (acdbRToS(distance.resval.rreal, -1, -1, text, sizeof text) != RTNORM) return;
  tqOptbarApp().setPendingDistance(text);
}
