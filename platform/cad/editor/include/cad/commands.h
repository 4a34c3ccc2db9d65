// Commands: the command stack (groups of commands with a global and a local name, compared
// without case; adding a name that exists replaces it), running commands from the command line
// and from code (acedCommand, acedCmd, the AutoLISP `command` function), text queued for after
// the running command (sendStringToExecute, ads_queueexpr), and object context menus.
//
// acedCommand runs host commands synchronously with the given arguments in front of the input:
// the command takes its answers from them; PAUSE ("\\") takes the next answer from the user (the
// script); a command that runs out of arguments goes on with the user's answers, as after a
// PAUSE. Arguments left when the command ends start further commands. An empty call answers
// RTNORM and does nothing (no command is left pending). The result is RTNORM, RTCAN when a
// command was cancelled, RTERROR for an unknown command or an argument of no usable type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/adesk.h"
#include "cad/ids.h"
#include "cad/resbuf.h"
#include "cad/rx.h"
#include "cad/services.h"

#define ACRX_CMD_MODAL 0x00000000
#define ACRX_CMD_TRANSPARENT 0x00000001
#define ACRX_CMD_USEPICKSET 0x00000002
#define ACRX_CMD_REDRAW 0x00000004
#define ACRX_CMD_NOPERSPECTIVE 0x00000008
#define ACRX_CMD_NOMULTIPLE 0x00000010
#define ACRX_CMD_NOTILEMODE 0x00000020
#define ACRX_CMD_NOPAPERSPACE 0x00000040
#define ACRX_CMD_NOOEM 0x00000100
#define ACRX_CMD_UNDEFINED 0x00000200
#define ACRX_CMD_INPROGRESS 0x00000400
#define ACRX_CMD_DEFUN 0x00000800
#define ACRX_CMD_NOINTERNALLOCK 0x00001000
#define ACRX_CMD_DOCREADLOCK 0x00080000
#define ACRX_CMD_DOCEXCLUSIVELOCK 0x00100000
#define ACRX_CMD_SESSION 0x00200000

#define PAUSE "\\"

typedef void (*AcRxFunctionPtr)();
struct HINSTANCE__;

// A provider of context menus (the host asks it for a menu when the user opens the context menu
// over an object, and tells it which item was chosen).
class AcEdUIContext : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual void* getMenuContext(const AcRxClass* cls, const AcDbObjectIdArray& selectedIds) = 0;
  virtual void onCommand(Adesk::UInt32 cmdId) = 0;
  virtual void OnUpdateMenu();
};

class AcEdCommand : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  virtual AcRxFunctionPtr functionAddr() const = 0;
  virtual void functionAddr(AcRxFunctionPtr fn) = 0;
  virtual void* commandApp() const = 0;
  virtual AcEdUIContext* UIContext() const = 0;
  virtual int functionCode() const = 0;
  virtual Adesk::Int32 commandFlags() const = 0;
  virtual const char* globalName() const = 0;
  virtual const char* localName() const = 0;
  virtual const char* groupName() const = 0;
};

class AcEdCommandIterator {
 public:
  virtual ~AcEdCommandIterator() = default;
  virtual bool done() const = 0;
  virtual bool next() = 0;
  virtual const AcEdCommand* command() const = 0;
  virtual const char* commandGroup() const = 0;
};

class AcEdCommandStack : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcEdCommandStack* cast(const AcRxObject* obj);
  AcRxClass* isA() const override;
  // Adds a command to a group (the group is made when missing). A global or local name that the
  // stack knows already is replaced, wherever it was; the answer is eOk.
  virtual Acad::ErrorStatus addCommand(const char* cmdGroupName, const char* cmdGlobalName,
                                       const char* cmdLocalName, Adesk::Int32 commandFlags,
                                       AcRxFunctionPtr functionAddr, AcEdUIContext* UIContext = nullptr,
                                       int fcode = -1, HINSTANCE__* hResourceHandle = nullptr,
                                       AcEdCommand** cmdPtrRet = nullptr);
  virtual AcEdCommand* lookupGlobalCmd(const char* cmdName);
  virtual AcEdCommand* lookupLocalCmd(const char* cmdName);
  virtual AcEdCommand* lookupCmd(const char* cmdName, bool globalFlag);
  virtual Acad::ErrorStatus removeCmd(const char* cmdGroupName, const char* cmdGlobalName);
  virtual Acad::ErrorStatus removeGroup(const char* groupName);
  virtual AcEdCommandIterator* iterator();  // the caller deletes it
};

#define acedRegCmds AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK))

// The status a registered command's handler ends its command with, as an ADS handler answers:
// RSERR makes the command fail (the editor reactors hear commandFailed and acedCommand answers
// RTERROR), RSRSLT ends it normally, the default. Outside a command it answers RTERROR.
int acedSetCommandStatus(int status);

// A round of the running command finished: an offset made, a segment drawn, a balloon placed,
// the drawing as Enter at the prompt that comes next would leave it. An Escape (or a loop stopped
// at the cancel point) later in the command takes back only what it did after its last finished
// round; a command that finished none changes nothing. When the Escape ends a nested command that
// keeps rounds it finished, the command around it keeps what it does to its end (its prompts
// answer "cancelled"), as after Enter at that prompt. Every command whose prompts come round
// again calls it at the end of each round. A round in which the cancel point stopped a loop
// (Escape held down, Ctrl-C) did not run to its end: it is not kept (RTCAN), and the command
// takes it back whole. RTERROR outside a command.
int acedKeepRound();

// The running command made nothing it was asked for (it refused, or the user left its dialog):
// it ends as it would, and all it changed is taken back whole, leaving no undo step. RTERROR
// outside a command.
int acedTakeBackCommand();

// Runs commands with (type, value) arguments ended by RTNONE (or 0). Types: RTSTR (PAUSE for
// user input, "" for Enter), RTREAL, RTANG, RTSHORT, RTLONG, RTPOINT (2D), RT3DPOINT, RTENAME,
// RTPICKS, and RTLB RTENAME point RTLE for an entity picked at a point.
int acedCommand(int rtype, ...);
// The same with the arguments in a list.
int acedCmd(const struct resbuf* rbp);

// Object context menus for a class of objects (AcDbEntity::desc() for every entity).
bool acedAddObjectContextMenu(AcRxClass* cls, AcEdUIContext* context, const void* appId);
bool acedRemoveObjectContextMenu(AcRxClass* cls, AcEdUIContext* context);

namespace cad {

// The command-line names of the running commands, innermost last ("LINE'ZOOM" in CMDNAMES).
int commandDepth();

// The host's own commands: a name (upper case) and a function answering how it ended.
// Every command is one undo step: one that fails changes nothing, one that is cancelled (Escape
// or the end of the input at a prompt, a loop stopped at the cancel point) keeps only the rounds
// it finished (acedKeepRound), and once cancelled each of its later prompts answers "cancelled"
// without reading input.
enum class CommandResult { Ended, Cancelled, Failed };
using HostCommandFn = CommandResult (*)();
enum HostCommandFlags { kTransparent = 1 };
void addHostCommand(const char* name, HostCommandFn fn, int flags = 0);

// Every command there is (the host's, the modules' registered ones, AutoLISP "c:" functions),
// by name once, sorted: what HELP lists.
struct CommandEntry {
  enum Source { Host, Module, Lisp };
  std::string name;
  Source source;
};
std::vector<CommandEntry> allCommands();

// Runs one command line: a command name (with "_", "." or "'" prefixes) or an AutoLISP
// expression. Answers RTNORM, RTCAN or RTERROR (unknown command, failed).
int runCommandLine(const char* text);

// The host's object context menu at a point or for the pick-first set: asks the providers for
// a menu of the objects (getMenuContext answers a pointer to the HMENU shown) and, when one offers
// it, runs `itemId` through its onCommand, only if the menu shown has that item and it is not
// greyed: else `refused` says why, and nothing runs. Answers whether a provider offered a menu.
bool openObjectContextMenu(const AcDbObjectIdArray& ids, Adesk::UInt32 itemId, std::string& refused);

}  // namespace cad
