// Running commands: name look-up (host commands, registered commands, "c:" AutoLISP functions),
// transparent and nested calls, undo steps, editor reactors around every command, CMDNAMES and
// CMDACTIVE, acedCommand/acedCmd, and the text queued for after the running command.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <thread>

#include "cad/database.h"
#include "cad/editorreactors.h"
#include "cad/lisp.h"
#include "cad/selection.h"
#include "cad/sysvars.h"
#include "cad/ucs.h"
#include "cad/menus.h"
#include "cad/terminal.h"
#include "db/core.h"
#include "db/listio.h"
#include "internal.h"
#include "win/recorder.h"

namespace cad {

namespace {

struct HostCommand {
  std::string name;
  HostCommandFn fn = nullptr;
  bool transparent = false;
};

std::map<std::string, HostCommand>& hostCommands() {
  static auto* m = new std::map<std::string, HostCommand>;
  return *m;
}

struct QueuedText {
  bool expression;
  std::string text;
};

struct EngineState {
  std::thread::id thread = std::this_thread::get_id();  // the one that runs commands
  std::vector<CommandFrame> frames;
  std::vector<QueuedText> queued;
  int lispDepth = 0;
  // While an expression typed at the Command prompt runs: the drawings whose undo step it began.
  bool inPromptExpression = false;
  std::vector<AcDbDatabase*> expressionSteps;
  bool registered = false;
  bool quit = false;  // QUIT or EXIT ran: the command loop ends
};

void noteModalDialog(bool opened, int result);
void noteLoopStop();

EngineState& engine() {
  static auto* e = [] {
    // Dialogs, message boxes and menus pass the prompts' gate: those of a cancelled command take
    // no answer.
    win::answers().setGate(commandCancelled);
    // The test oracle counts the dialogs and boxes a command opens with its prompts.
    win::answers().setEscapeOnOpen(oracleEscapes);
    win::answers().setModalListener(noteModalDialog);
    setLoopStopListener(noteLoopStop);
    return new EngineState;
  }();
  return *e;
}

// "'_.LINE" -> transparent flag and "LINE".
std::string stripPrefixes(std::string t, bool& transparent) {
  transparent = false;
  t = trim(t);
  size_t i = 0;
  while (i < t.size() && (t[i] == '\'' || t[i] == '_' || t[i] == '.')) {
    if (t[i] == '\'') transparent = true;
    ++i;
  }
  return upper(t.substr(i));
}

}  // namespace

std::vector<CommandFrame>& commandFrames() { return engine().frames; }

int commandDepth() { return static_cast<int>(engine().frames.size()); }

namespace {

// The journal of a command's transaction; null when it has none or its drawing was closed.
UndoJournal* journalOf(const CommandFrame& f) {
  if (!f.db) return nullptr;
  const auto& docs = documentList();
  if (std::find(docs.begin(), docs.end(), f.doc) == docs.end() || f.doc->database() != f.db) return nullptr;
  return &f.db->undoJournal();
}

// A command cancelled: what its journal held then (what it sets back after is kept).
void noteCancelAt(CommandFrame& f) {
  if (f.cancelAt != SIZE_MAX) return;
  if (UndoJournal* j = journalOf(f)) f.cancelAt = j->entryCount();
}

void markCancelled(CommandFrame& f) {
  if (f.cancelled) return;
  f.cancelled = true;
  noteCancelAt(f);
}

// Whether a command ends the loop stops made while it runs (saying "*Cancel*"): the one the user
// started, or a transparent one. A command run from code leaves them to the command around it,
// which is stopped with it.
bool ownsLoopStop(const CommandFrame& f, size_t depth) { return depth == 1 || f.transparent; }

// The cancel point stopped a loop: the commands it stops (up to the one that ends it) are
// cancelled there, as by an Escape.
void noteLoopStop() {
  std::vector<CommandFrame>& frames = engine().frames;
  if (std::this_thread::get_id() != engine().thread) return;
  for (size_t k = frames.size(); k-- > 0;) {
    noteCancelAt(frames[k]);
    if (ownsLoopStop(frames[k], k + 1)) break;
  }
}

// The standard button codes a dialog ends with (IDOK to IDCONTINUE); any other is the id of one
// of its own buttons, one that closes it to let the user pick or select in the drawing.
constexpr int kLastStandardButton = 11;

// A modal dialog of the running command opened, or ended with `result`.
void noteModalDialog(bool opened, int result) {
  std::vector<CommandFrame>& frames = engine().frames;
  if (frames.empty()) return;
  CommandFrame& f = frames.back();
  if (opened) {  // back at the dialog: what comes next is its own
    f.dialogPick = f.pickEscaped = false;
    return;
  }
  f.dialogPick = result > kLastStandardButton && !f.cancelled && !loopCancelled();
}

}  // namespace

void noteCancel() {
  std::vector<CommandFrame>& frames = engine().frames;
  for (size_t k = frames.size(); k-- > 0;) {
    if (frames[k].dialogPick) {  // back to the dialog that closed for this prompt
      frames[k].pickEscaped = true;
      return;
    }
    markCancelled(frames[k]);  // through a transparent command to the one it interrupted
  }
}

bool inDialogPick() {
  for (const CommandFrame& f : engine().frames)
    if (f.dialogPick) return true;
  return false;
}

bool commandCancelled() {
  const std::vector<CommandFrame>& frames = engine().frames;
  return !frames.empty() && (frames.back().cancelled || frames.back().pickEscaped || loopCancelled());
}

bool quietCommands() {
  for (const CommandFrame& f : engine().frames)
    if (f.quiet) return true;
  return false;
}

void addHostCommand(const char* name, HostCommandFn fn, int flags) {
  if (!name || !fn) return;
  hostCommands()[upper(name)] =
      HostCommand{upper(name), fn, (flags & kTransparent) != 0};
}

namespace {

CommandResult quitCommand() {
  if (commandLine().asksBeforeQuit() && !settleUnsavedChanges()) return CommandResult::Cancelled;
  engine().quit = true;
  return CommandResult::Ended;
}

// HELP: the commands there are (host, modules, AutoLISP "c:" functions).
CommandResult helpCommand() {
  std::string line;
  printText("\nCommands:");
  for (const CommandEntry& command : allCommands()) {
    const std::string& n = command.name;
    if (line.size() + n.size() + 1 > 78) {
      printText("\n" + line);
      line.clear();
    }
    line += (line.empty() ? "  " : " ") + n;
  }
  if (!line.empty()) printText("\n" + line);
  printText("\nA line in parentheses is AutoLISP, for example (+ 1 2).");
  return CommandResult::Ended;
}

}  // namespace

std::vector<CommandEntry> allCommands() {
  registerHostCommands();
  std::vector<CommandEntry> all;
  for (const auto& [name, c] : hostCommands()) all.push_back({name, CommandEntry::Host});
  std::unique_ptr<AcEdCommandIterator> it(commandStackObject()->iterator());
  for (; it && !it->done(); it->next()) all.push_back({upper(it->command()->globalName()), CommandEntry::Module});
  for (const std::string& f : commandFunctionNames()) all.push_back({f, CommandEntry::Lisp});
  // The first of a name is the one that runs (host, module, AutoLISP).
  std::stable_sort(all.begin(), all.end(), [](const CommandEntry& a, const CommandEntry& b) { return a.name < b.name; });
  all.erase(std::unique(all.begin(), all.end(), [](const CommandEntry& a, const CommandEntry& b) { return a.name == b.name; }),
            all.end());
  return all;
}

bool takeQuitRequest() {
  bool q = engine().quit;
  engine().quit = false;
  return q;
}

void registerHostCommands() {
  if (engine().registered) return;
  engine().registered = true;
  addHostCommand("QUIT", quitCommand);
  addHostCommand("EXIT", quitCommand);
  addHostCommand("HELP", helpCommand, kTransparent);
  registerDrawCommands();
  registerCreateCommands();
  registerBlockCommands();
  registerEditCommands();
  registerBoundaryCommands();
  registerModifyCommands();
  registerSolidCommands();
  registerFileCommands();
  registerMenuCommands();
  registerUcsCommand();
  registerDocumentCommands();
  registerDimCommands();
}

int cmdActive() {
  int bits = 0;
  if (!engine().frames.empty()) bits |= 1;
  for (const CommandFrame& f : engine().frames)
    if (f.transparent) bits |= 2;
  if (engine().lispDepth > 0) bits |= 32;
  return bits;
}

std::string cmdNames() {
  std::string names;
  for (const CommandFrame& f : engine().frames) {
    if (!names.empty()) names += "'";
    names += f.name;
  }
  return names;
}

void setLispActive(int delta) { engine().lispDepth += delta; }

namespace {

// A command typed (or run by an expression) at the Command prompt begins an undo step. Inside an
// expression typed there, the step of each drawing is begun once: what the expression does, in
// any order, is one step.
void beginStep(AcDbDatabase* db) {
  EngineState& e = engine();
  if (e.inPromptExpression) {
    if (std::find(e.expressionSteps.begin(), e.expressionSteps.end(), db) != e.expressionSteps.end()) return;
    e.expressionSteps.push_back(db);
  }
  db->undoJournal().newStep();
}

}  // namespace

void forgetStepsOf(AcDbDatabase* db) {
  dbi(db).journal->makeBottom();
  for (CommandFrame& f : engine().frames) {
    if (f.db != db) continue;
    f.journalStart = 0;
    if (f.cancelAt != SIZE_MAX) f.cancelAt = 0;
  }
}

PromptExpressionStep::PromptExpressionStep() {
  EngineState& e = engine();
  e.inPromptExpression = true;
  e.expressionSteps.clear();
  if (AcDbDatabase* db = currentDatabase()) beginStep(db);
}

PromptExpressionStep::~PromptExpressionStep() {
  engine().inPromptExpression = false;
  engine().expressionSteps.clear();
}

namespace {

enum class TransactionEnd { Commit, ToLastRound, Whole };

// Ends a command's transaction: its changes kept as one undo step, or rolled back whole or to its
// last finished round (with the transactions it left open). Answers whether a round was kept.
bool endTransaction(const CommandFrame& f, TransactionEnd how) {
  UndoJournal* j = journalOf(f);
  if (!j) return false;
  if (how == TransactionEnd::Commit) {
    j->commitScope();
    return false;
  }
  const bool kept = j->abortScope(how == TransactionEnd::ToLastRound, f.cancelAt);
  if (j->scopeDepth() == 0 && j->entryCount() <= f.journalStart) f.doc->impl().dbmod = f.dbmodBefore;
  // The commands around it were cancelled within what it took back: what they set from now on
  // is set after their cancel.
  for (CommandFrame& outer : engine().frames)
    if (outer.db == f.db && outer.cancelAt != SIZE_MAX) outer.cancelAt = std::min(outer.cancelAt, j->entryCount());
  return kept;
}

// Whether the command made or changed an entity that a drawing file could not hold (beyond a
// drawing's reach), or tried to add one; said, naming the value. The command is then taken back
// whole.
bool madeBeyondReach(const CommandFrame& f) {
  UndoJournal* j = journalOf(f);
  if (!j || j->scopeDepth() != 1) return false;
  const std::string refused = takeRefusedAppend(f.db);
  const std::string far = refused.empty() ? farObjectText(j->changedInScope()) : refused;
  if (far.empty()) return false;
  printText("\n" + upper(far.substr(0, 1)) + far.substr(1) + ": " + f.name + " changes nothing.");
  return true;
}

}  // namespace

int runCommand(const std::string& nameText, bool fromCode) {
  registerHostCommands();
  // A cancelled command runs nothing more: (command), acedCommand and acedCmd answer at once.
  if (fromCode && commandCancelled()) {
    input().cancelledAnswer();
    return RTCAN;
  }
  bool transparentRequest = false;
  std::string name = stripPrefixes(nameText, transparentRequest);
  if (name.empty()) return RTNORM;

  EngineState& e = engine();
  const HostCommand* host = nullptr;
  auto it = hostCommands().find(name);
  if (it != hostCommands().end()) host = &it->second;
  AcEdCommand* reg = host ? nullptr : findRegisteredCommand(name);
  bool lispCmd = !host && !reg && hasCommandFunction(name);
  if (!host && !reg && !lispCmd) {
    printText("\nUnknown command \"" + upper(trim(nameText)) + "\".  " + kUnknownCommandHint);
    if (!fromCode) commandLine().noteRefusedLine(trim(nameText), input().lastLine());
    forEachEditorReactor([&](AcEditorReactor* r) { r->unknownCommand(name.c_str(), nullptr); });
    return RTERROR;
  }
  bool transparentCmd = host ? host->transparent : reg ? (reg->commandFlags() & ACRX_CMD_TRANSPARENT) != 0 : false;
  bool nested = !e.frames.empty();
  if (nested && !fromCode && !transparentCmd) {
    printText("\n** That command may not be invoked transparently **");
    commandLine().noteRefusedLine(trim(nameText), input().lastLine());
    return RTERROR;
  }
  std::string global = host ? host->name : reg ? upper(reg->globalName()) : name;
  if (!curDoc() && !(host && worksWithoutDrawing(global))) {
    printText("\n" + global + " needs an open drawing: NEW or OPEN makes one.");
    return RTERROR;
  }

  AcDbDatabase* db = currentDatabase();
  // UNDO and U typed at the prompt work on the steps of the commands before them: no step, no
  // transaction of their own. Every other command is one transaction (nested ones join it).
  const bool undoing = !nested && (global == "UNDO" || global == "U");
  if (!nested && db && !undoing) beginStep(db);

  CommandFrame frame;
  frame.name = global;
  if (reg) {
    Module* owner = moduleOwning(reinterpret_cast<const void*>(reg->functionAddr()));
    frame.module = owner ? owner : static_cast<Module*>(reg->commandApp());
  } else if (lispCmd) {
    frame.module = commandFunctionModule(name);
  }
  frame.transparent = nested && !fromCode;
  frame.fromCode = fromCode;
  frame.quiet = fromCode && getSysVarInt("CMDECHO", 1) == 0;
  if (db && !undoing) {
    frame.db = db;
    frame.doc = curDoc();
    frame.journalStart = db->undoJournal().entryCount();
    frame.dbmodBefore = frame.doc->impl().dbmod;
    db->undoJournal().openScope();
    if (!nested) takeRefusedAppend(db);  // what was refused before is no part of it
  }
  e.frames.push_back(frame);
  if (reg && !nested && !(reg->commandFlags() & ACRX_CMD_USEPICKSET)) acedSSSetFirst(nullptr, nullptr);

  AcApDocument* doc = curDoc();
  AcApDocManager* dm = acDocManagerPtr();
  bool locked = doc && !(reg && (reg->commandFlags() & ACRX_CMD_NOINTERNALLOCK)) &&
                dm->lockDocument(doc, AcAp::kAutoWrite, global.c_str(), global.c_str(), true) == Acad::eOk;

  forEachEditorReactor([&](AcEditorReactor* r) { r->commandWillStart(global.c_str()); });

  CommandResult result = CommandResult::Ended;
  const size_t depth = e.frames.size();
  try {
    if (host) {
      result = host->fn();
    } else if (reg) {
      ModuleScope scope(frame.module);
      reg->functionAddr()();
      if (e.frames.size() == depth && e.frames.back().failed) result = CommandResult::Failed;
    } else {
      setLispActive(+1);
      const int rc = runCommandFunction(name);
      if (rc != RTNORM) result = rc == RTCAN ? CommandResult::Cancelled : CommandResult::Failed;
      setLispActive(-1);
    }
  } catch (...) {  // nothing of a command that threw is kept
    if (e.frames.size() == depth) {
      const CommandFrame ended = e.frames.back();
      e.frames.pop_back();
      if (ownsLoopStop(ended, depth)) takeLoopCancel();
      endTransaction(ended, TransactionEnd::Whole);
    }
    throw;
  }
  CommandFrame ended = e.frames.size() == depth ? e.frames.back() : frame;
  // An Escape in a dialog's pick whose dialog never came back ended the command.
  bool cancelled = result == CommandResult::Cancelled ||
                   (result == CommandResult::Ended && (ended.cancelled || ended.pickEscaped));
  // A loop stopped at the cancel point (Escape held, Ctrl-C) cancelled the command, and the one
  // around it when this one ran from code: said once, where it ends.
  const bool ownsStop = ownsLoopStop(ended, depth);
  const bool loopStop = ownsStop ? takeLoopCancel() : loopCancelled();
  if (loopStop) {
    if (result != CommandResult::Failed) cancelled = true;
    if (ownsStop) printText("\n*Cancel*");
  }
  // A failed command changes nothing, nor one that took itself back; a cancelled one keeps the rounds it finished, and all it
  // did when the Escape ended rounds of a command inside it.
  if (e.frames.size() == depth) e.frames.pop_back();
  // Nothing it leaves may lie beyond a drawing's reach (a round in progress counts too).
  if (result != CommandResult::Failed && !nested && madeBeyondReach(ended)) {
    result = CommandResult::Failed;
    cancelled = false;
  }
  const bool roundKept =
      endTransaction(ended, result == CommandResult::Failed || ended.takeBack ? TransactionEnd::Whole
                            : cancelled && !ended.innerRoundsKept ? TransactionEnd::ToLastRound
                                                                  : TransactionEnd::Commit) ||
      (cancelled && ended.innerRoundsKept && result != CommandResult::Failed && !ended.takeBack);

  // The command may have closed its document.
  if (locked && std::find(documentList().begin(), documentList().end(), doc) != documentList().end())
    dm->unlockDocument(doc);
  if (result == CommandResult::Failed)
    forEachEditorReactor([&](AcEditorReactor* r) { r->commandFailed(global.c_str()); });
  else if (cancelled)
    forEachEditorReactor([&](AcEditorReactor* r) { r->commandCancelled(global.c_str()); });
  else
    forEachEditorReactor([&](AcEditorReactor* r) { r->commandEnded(global.c_str()); });
  // A nested command the Escape (or a loop stop) ended keeping rounds it finished: the command
  // around it goes on to its end as after Enter there (its prompts cancelled), and keeps what it
  // does. One that kept none leaves the command around it stopped in its round in progress.
  if (roundKept && !e.frames.empty()) e.frames.back().innerRoundsKept = true;

  if (!fromCode) flushTypedQueue();
  if (result == CommandResult::Failed) return RTERROR;
  return cancelled ? RTCAN : RTNORM;
}

int runCommandArgs(std::deque<Answer> args) {
  if (args.empty()) return RTNORM;
  input().pushFeed(std::move(args));
  int rc = RTNORM;
  for (;;) {
    Answer a;
    if (!input().takeFeedItem(a)) break;
    if (a.kind == Answer::Pause) a = input().nextTyped(ReadMode::Command);
    if (a.kind == Answer::Cancel || a.kind == Answer::End) {
      rc = RTCAN;
      break;
    }
    if (a.kind != Answer::Text) {
      rc = RTERROR;
      break;
    }
    if (a.text.empty()) continue;
    if (!quietCommands() && getSysVarInt("CMDECHO", 1) != 0) {
      printText("\nCommand: ");
      echoAnswer(a, true);
    }
    if (a.text[0] == '(') {
      if (!evalLisp(a.text)) {
        rc = RTERROR;
        break;
      }
      continue;
    }
    int r = runCommand(a.text, true);
    if (r != RTNORM) {
      rc = r;
      break;
    }
  }
  input().popFeed();
  return rc;
}

void queueTyped(const std::string& text) { engine().queued.push_back({false, text}); }
void queueExpression(const std::string& text) { engine().queued.push_back({true, text}); }

void flushTypedQueue() {
  EngineState& e = engine();
  std::string typed;
  std::vector<QueuedText> keep;
  for (QueuedText& q : e.queued) {
    if (q.expression) keep.push_back(q);
    else typed += q.text;
  }
  e.queued = std::move(keep);
  if (!typed.empty()) input().insertTyped(typed);
}

size_t typedQueueMark() { return engine().queued.size(); }

void flushTypedQueueFrom(size_t mark) {
  EngineState& e = engine();
  if (mark >= e.queued.size()) return;
  std::string typed;
  std::vector<QueuedText> keep(e.queued.begin(), e.queued.begin() + static_cast<std::ptrdiff_t>(mark));
  for (size_t i = mark; i < e.queued.size(); ++i) {
    if (e.queued[i].expression) keep.push_back(e.queued[i]);
    else typed += e.queued[i].text;
  }
  e.queued = std::move(keep);
  if (!typed.empty()) input().insertTyped(typed);
}

void flushIdleQueues() {
  EngineState& e = engine();
  if (e.queued.empty()) return;
  std::string text;
  for (QueuedText& q : e.queued) text += q.expression ? q.text + "\n" : q.text;
  e.queued.clear();
  input().insertTyped(text);
}

void resetCommands() {
  EngineState& e = engine();
  e.frames.clear();
  e.queued.clear();
  e.lispDepth = 0;
  e.inPromptExpression = false;
  e.expressionSteps.clear();
  e.quit = false;
}

namespace {

// One acedCommand argument from a resbuf (advancing past what it used).
bool answerFromRb(const resbuf*& rb, Answer& a) {
  switch (rb->restype) {
    case RTSTR:
      if (rb->resval.rstring && std::strcmp(rb->resval.rstring, PAUSE) == 0) a = Answer::of(Answer::Pause);
      else a = Answer::makeText(rb->resval.rstring ? rb->resval.rstring : "", true);
      break;
    case RTREAL:
    case RTANG:
      a = Answer::of(Answer::Real);
      a.real = rb->resval.rreal;
      break;
    case RTSHORT:
      a = Answer::of(Answer::Int);
      a.real = rb->resval.rint;
      break;
    case RTLONG:
      a = Answer::of(Answer::Int);
      a.real = static_cast<double>(rb->resval.rlong);
      break;
    case RTPOINT:
      a = Answer::of(Answer::Point);
      a.point = AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], 0);
      break;
    case RT3DPOINT:
      a = Answer::of(Answer::Point);
      a.point = AcGePoint3d(rb->resval.rpoint);
      break;
    case RTENAME:
      a = Answer::of(Answer::Entity);
      a.name[0] = rb->resval.rlname[0];
      a.name[1] = rb->resval.rlname[1];
      break;
    case RTPICKS:
      a = Answer::of(Answer::Picks);
      a.name[0] = rb->resval.rlname[0];
      a.name[1] = rb->resval.rlname[1];
      break;
    case RTLB: {
      // (ename point): an entity picked at a point.
      const resbuf* n = rb->rbnext;
      if (!n || n->restype != RTENAME) return false;
      const resbuf* p = n->rbnext;
      if (!p || (p->restype != RT3DPOINT && p->restype != RTPOINT)) return false;
      const resbuf* end = p->rbnext;
      if (!end || end->restype != RTLE) return false;
      a = Answer::of(Answer::Entity);
      a.name[0] = n->resval.rlname[0];
      a.name[1] = n->resval.rlname[1];
      a.point = AcGePoint3d(p->resval.rpoint[0], p->resval.rpoint[1], p->restype == RTPOINT ? 0 : p->resval.rpoint[2]);
      a.hasPoint = true;
      rb = end;
      break;
    }
    default:
      return false;
  }
  a.fromCode = true;
  return true;
}

}  // namespace

}  // namespace cad

int acedSetCommandStatus(int status) {
  std::vector<cad::CommandFrame>& frames = cad::commandFrames();
  if (frames.empty() || (status != RSERR && status != RSRSLT)) return RTERROR;
  frames.back().failed = status == RSERR;
  return RTNORM;
}

int acedTakeBackCommand() {
  std::vector<cad::CommandFrame>& frames = cad::commandFrames();
  if (frames.empty()) return RTERROR;
  frames.back().takeBack = true;
  return RTNORM;
}

int acedKeepRound() {
  const std::vector<cad::CommandFrame>& frames = cad::commandFrames();
  cad::UndoJournal* j = frames.empty() ? nullptr : cad::journalOf(frames.back());
  if (!j) return RTERROR;
  // A round a loop of which the cancel point stopped did not run to its end: it goes with the
  // command.
  if (cad::loopCancelled()) return RTCAN;
  j->keepRound();
  return RTNORM;
}

int acedCmd(const struct resbuf* rbp) {
  std::deque<cad::Answer> args;
  for (const resbuf* rb = rbp; rb && rb->restype != RTNONE; rb = rb->rbnext) {
    cad::Answer a;
    if (!cad::answerFromRb(rb, a)) return RTERROR;
    args.push_back(a);
  }
  return cad::runCommandArgs(std::move(args));
}

int acedCommand(int rtype, ...) {
  // Collect into a temporary chain, then run it as acedCmd does.
  va_list ap;
  va_start(ap, rtype);
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  bool bad = false;
  for (int type = rtype; type != RTNONE && type != 0; type = va_arg(ap, int)) {
    resbuf* rb = acutNewRb(type);
    switch (type) {
      case RTSTR: {
        const char* s = va_arg(ap, const char*);
        acutNewString(s ? s : "", rb->resval.rstring);
        break;
      }
      case RTREAL:
      case RTANG: rb->resval.rreal = va_arg(ap, double); break;
      case RTSHORT: rb->resval.rint = static_cast<short>(va_arg(ap, int)); break;
      case RTLONG: rb->resval.rlong = va_arg(ap, int); break;  // 32-bit: an int argument keeps its sign
      case RTPOINT:
      case RT3DPOINT: {
        const double* p = va_arg(ap, const double*);
        rb->resval.rpoint[0] = p[0];
        rb->resval.rpoint[1] = p[1];
        rb->resval.rpoint[2] = type == RT3DPOINT ? p[2] : 0;
        break;
      }
      case RTENAME:
      case RTPICKS: {
        const long* n = va_arg(ap, const long*);
        rb->resval.rlname[0] = n[0];
        rb->resval.rlname[1] = n[1];
        break;
      }
      case RTLB:
      case RTLE: break;
      default: bad = true; break;
    }
    if (!head) head = rb;
    else tail->rbnext = rb;
    tail = rb;
    if (bad) break;
  }
  va_end(ap);
  int rc = bad ? RTERROR : acedCmd(head);
  acutRelRb(head);
  return rc;
}
