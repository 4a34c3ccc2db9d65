// Command following: the toolbar of a command's layout section appears once the host is idle
// after the command started, and when a command ends the toolbar of the command still running
// underneath (or none) takes its place. A client that shows a toolbar through OptbarSrv owns it
// until its hide. The end of DIST hands the measured distance to the combo box that asked.
#pragma once

#include "common/reactors.h"
#include "win/windows.h"

class COptbarEventHandler : public CTQAppEventHandler {
 public:
  void commandWillStart(const char* globalName) override;
  // Also for cancelled and failed commands.
  void commandEnded(const char* globalName) override;

  // 1: the toolbar follows commands; 0: a client owns it.
  int enabled = 1;
};

// The follow timer's procedure: shows the section of the command that started.
void tqOptbarTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
// True only while the follow timer calls the service.
bool tqOptbarInsideTimer();
// The pending follow timer (0: none).
UINT_PTR tqOptbarPendingTimer();
// Kills a pending follow timer and forgets the command (module exit, tests).
void tqOptbarStopFollowing();
