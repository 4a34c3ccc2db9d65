// The stand-in of the parts program's automation class "Rundholm.CBase". Every call is recorded
// (kind "automation": class, member, arg1...). Its answers come from the script file
// <root>/tools/Rundholm.CBase.ini, read at each call (all entries optional):
//   [CBase]
//   Available = 1          0: the parts program is not there (creating the object fails)
//   Running = 0            1: GetObject finds a running parts program
//   ShowType = 0           the flags answered by GetShowType (bit 16, bit 32 ...)
//   ValidViews = MODEL,CUT1    the answer of GetValidViewsFor (any protocol)
//   [CopyFromClipboard]
//   Result = 0             the answer (non-zero: the item was copied into the protocol)
//   Protocol = clip.txt    a whole-protocol text merged into the named protocol (a relative
//                          path is taken beside the script)
//   DataFile = XavData|bearing.cbf   left in the data-file argument and written to
//                          <temp>\XAVCLIP.tmp [Main] DataFile
// Members: ShowDialog(protocol), ShowPage(page), GetShowType, GetValidViewsFor(protocol),
// CopyFromClipboard(program key, data file, protocol).
#pragma once

#include <memory>
#include <string>

#include "automation/automation.h"

namespace automation {

inline constexpr const char* kRundholmClass = "Rundholm.CBase";

// Native path of the script file of the current root.
TQAUTOMATION std::string rundholmScriptPath();
TQAUTOMATION std::shared_ptr<Object> makeRundholm();
// True when the script lets the parts program run (Running = 1) or be created (Available).
TQAUTOMATION bool rundholmAvailable();
TQAUTOMATION bool rundholmRunning();

}  // namespace automation
