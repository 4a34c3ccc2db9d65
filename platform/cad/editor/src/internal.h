// Host internals shared by the editor's files: answers and the input stack, the command-line
// output, running commands, modules and their ownership of code, and per-document state.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/adscodes.h"
#include "cad/commandline.h"
#include "cad/commands.h"
#include "cad/documents.h"
#include "cad/geometry.h"
#include "cad/header.h"
#include "cad/modules.h"
#include "cad/resbuf.h"
#include "cad/ucs.h"
#include "win/files.h"
#include "win/recorder.h"

class AcEditorReactor;
class AcEditor;
class AcApDocManagerReactor;

namespace cad {

// ---------------------------------------------------------------------------------------------
// Answers and the input stack.

struct Answer {
  enum Kind {
    Text,     // typed text (also "" = Enter); `quoted` text from code is never a command/keyword prefix
    Point,    // a point given by code (UCS)
    Real,
    Int,
    Entity,   // an entity name, with a pick point when hasPoint
    Picks,    // a selection set
    Pause,    // take the next answer from the user
    Cancel,   // Escape
    End,      // the input is used up (answers like Escape)
    Cursor,   // ~x,y: a cursor position (UCS)
    Event,    // &T:V for acedGrRead
  };
  Kind kind = End;
  std::string text;
  AcGePoint3d point;
  bool hasPoint = false;
  double real = 0;
  long name[2] = {0, 0};
  int eventType = 0, eventValue = 0;
  bool fromCode = false;  // an acedCommand argument
  bool typed = false;     // typed at the terminal (running object snaps do not move it)
  bool endKey = false;    // a Cancel given by Ctrl-D at the terminal

  static Answer makeText(std::string t, bool code = false) {
    Answer a;
    a.kind = Text;
    a.text = std::move(t);
    a.fromCode = code;
    return a;
  }
  static Answer of(Kind k) {
    Answer a;
    a.kind = k;
    return a;
  }
  // The answer as the user would have typed it (for echoes).
  std::string display() const;
};

enum class ReadMode {
  Word,     // up to a blank or a line end
  Line,     // up to the line end
  Command,  // a word, or an AutoLISP expression up to its closing parenthesis
};

class Input {
 public:
  // The next answer: from the innermost acedCommand feed, else from the typed input (queued
  // text, the script, the terminal). A Pause in a feed reads from the typed input.
  Answer next(ReadMode mode);
  // The next answer of the typed input only (skipping the feeds).
  Answer nextTyped(ReadMode mode);

  void pushFeed(std::deque<Answer> items);
  std::deque<Answer> popFeed();
  bool inFeed() const { return !mFeeds.empty(); }
  bool feedEmpty() const { return mFeeds.empty() || mFeeds.back().empty(); }
  // True when the next answer comes from the user (no feed item, or a PAUSE).
  bool nextFromUser() const {
    return mFeeds.empty() || mFeeds.back().empty() || mFeeds.back().front().kind == Answer::Pause;
  }
  // Answers still in the innermost feed (leftover arguments).
  bool takeFeedItem(Answer& a);

  void addScript(const std::string& text);
  // The terminal: its answers are typed by the user.
  void setStream(std::istream* in) {
    mStream = in;
    mInteractive = in != nullptr;
    mStreamStarted = false;
  }
  bool exhausted();
  // Drops the input up to the next script line that reads `line` (without case); false when
  // there is none (nothing dropped).
  bool skipToLine(const std::string& line);
  // The typed input goes on with a script line that reads `line` (without case).
  bool nextLineIs(const std::string& line) const;
  // ...after empty lines alone (Enter at the Command prompt does nothing).
  bool nextLineAfterEmptyIs(const std::string& line) const;
  // Inserts typed text in front of the typed input (queued text running now).
  void insertTyped(const std::string& text);
  // Typed text inserted by code is still waiting to be read.
  bool typedPending() const { return mPos < mQueuedEnd; }
  void clear();
  void setDialogSink(std::function<void(const std::string&)> sink) { mDialogSink = std::move(sink); }
  // The "%" lines handed to the dialog sink or, as %answer, to the answer queue since the last
  // call: their line (0: queued by code), the line as written and as handed on.
  struct DialogLine {
    int line;
    std::string written, handed;
    bool answer = false;
  };
  std::vector<DialogLine> takeHandedDialogLines() { return std::exchange(mHanded, {}); }
  // How often the used-up input has been asked for an answer.
  int endsTaken() const { return mEndsTaken; }
  // The answer a prompt of a cancelled command gets without reading (Cancel). Code that asks
  // again and again after a cancel would never stop: after budget::kInputEnds such answers in a
  // row, with no input read between them, the host ends (status 3).
  Answer cancelledAnswer();
  // The line of the script (or of the terminal's input) where the last typed answer began, from
  // 1; 0 when it came from text queued by code.
  int lastLine() const { return mTokenLine; }
  // Drops what is left of the line the last answer was read from (nothing when it ended the
  // line) and answers it without the blanks at its ends.
  std::string dropRestOfLine();

 private:
  bool fill();           // reads a line from the stream into the buffer
  // ";" and "%" lines at a line start; the host's own "%" lines only when `atRead`.
  void takeDirectives(bool atRead);
  void handleDialogLine(const std::string& line, int lineNumber);
  // A script line starts here: after a line end, or after text queued by code in front of it.
  bool atLineStart() const { return mPos == 0 || mBuf[mPos - 1] == '\n' || mPos == mLineAfterQueued; }
  Answer readText(ReadMode mode);

  Answer counted(Answer a);  // guards against endless asking at the end of the input
  // Counts the typed line ends before `to` (those of queued text do not count).
  void countLines(size_t to);
  // The buffer's text before `cut` goes (it was read); the places in it follow.
  void dropRead(size_t cut);
  static constexpr size_t kReadKept = size_t{64} << 10;  // text read kept before it goes

  std::string mBuf;
  size_t mPos = 0;
  int mEnds = 0;
  int mEndsTaken = 0;
  int mCancelsUnread = 0;   // cancelledAnswer calls since input was last read
  std::istream* mStream = nullptr;
  bool mInteractive = false;
  bool mStreamStarted = false;   // a line of the stream was read (a byte order mark comes first only)
  size_t mQueuedEnd = 0;   // mBuf before this holds text queued by code, not typed
  // Where a script line begins that text queued by code was put in front of (npos: none); the
  // queued text ends its answer there, and the line is read as a line ("%" lines included).
  size_t mLineAfterQueued = std::string::npos;
  size_t mTokenStart = 0;  // where the last answer read began in mBuf
  int mTokenLine = 0;      // its line (lastLine)
  size_t mCounted = 0;     // mBuf before this is counted in mLines; text queued after it ends at mQueuedEnd
  int mLines = 0;          // typed line ends read
  std::vector<std::deque<Answer>> mFeeds;
  std::function<void(const std::string&)> mDialogSink;
  std::vector<DialogLine> mHanded;
  bool mAimed = false;     // "%" lines go to a modeless window ("%window NAME" ... "%window")
};

Input& input();

// The host's own script lines ("%document", "%rightclick", "%hold", "%release", "%mouse" without
// a control id, and the test lines "%oracle", "%snapshot"): whether a "%" line is one (its word in
// upper case and the rest), and running it.
bool hostScriptLine(const std::string& line, std::string& word, std::string& rest);
// evalLisp that also says whether the text was refused by the reader, before any evaluation.
bool evalLisp(const std::string& text, std::string* printed, resbuf** result, bool* unread);
// Runs one of them (`line`: its line, 0 when queued by code); one that does nothing is refused.
void runHostScriptLine(const std::string& word, const std::string& rest, int line);
// "%oracle on K": Escape answers the K-th prompt a command asks the user (0: none; a modal dialog
// or a message box with Cancel counts as one), and the script's lines up to "%oracle off" are
// dropped, with the dialog lines handed on; a prompt asked after that Escape is named and
// answered Escape again, but for the dialog that comes back after an Escape in its pick, which
// Escape ends; a prompt that would read "%oracle off" (the answers ran out) is answered Escape
// and named. "%oracle on K 'NAME" types the transparent command at prompt K when that takes
// commands (`takesCommands`) and Escapes its first prompt. "%oracle trip N" answers no prompt:
// the calls of the cancel point are counted, and the N-th (0: none) stops its loop as Escape held
// down would, the script's lines up to "%oracle off" dropped then. "%oracle off" says how many
// prompts the command asked (and how many cancel points, and after which prompt the loop
// stopped). True (with the answer in `a`: text is a transparent command to run) when
// the oracle answers this prompt instead of the input.
bool oracleAnswers(const std::string& prompt, bool takesCommands, Answer& a);
// A command typed at the Command prompt ended under the oracle before its answers did: the lines
// up to "%oracle off" are dropped, and that is said, so that no answer runs as a command (empty
// lines left, Enter at the Command prompt, do nothing and are read).
void dropLeftOracleAnswers(const std::string& command);
// The oracle counts each modal dialog and each message box with a Cancel button a command opens
// as a prompt: true when it ends that one as Escape does (win::AnswerQueue::setEscapeOnOpen).
bool oracleEscapes(const win::Event& opened);
// The "%" lines handed on since the last call that no dialog took (the dialogs' queue and, as
// %answer, the answer queue), which leave their queues, in the order handed.
std::vector<Input::DialogLine> takeLeftDialogLines(bool answersToo);
// Text typed into the command line (the main window's WM_COPYDATA): read before the rest of the
// input; a text that does not end with a blank, a line end or Escape gets a line end.
void typeInput(const std::string& text);
// Keeps only the pick-first objects of the current drawing (another drawing became current).
void dropPickFirstOfOtherDrawings();

// ---------------------------------------------------------------------------------------------
// Output.

// Prints a prompt (suppressed inside acedCommand with CMDECHO 0 unless the user answers).
void showPrompt(const std::string& prompt, bool userAnswers);
// Echoes an answer after its prompt.
void echoAnswer(const Answer& a, bool userAnswered);
// Prints host messages (acutPrintf and the host's own texts).
void printText(const std::string& text);
// Prints why something failed (a save, an open, a module load): see CommandLine::printError.
void printError(const std::string& text);
// Prints a command's status line ("Current layer: ...", "Current settings: ..."), which echoes
// with its prompts: off the command line while they are.
void printStatus(const std::string& text);
// True while the output of nested commands is suppressed (CMDECHO 0 in acedCommand).
bool quietCommands();

// ---------------------------------------------------------------------------------------------
// Commands.

struct Module;
struct CommandFrame {
  std::string name;        // global name, upper case
  Module* module = nullptr;  // the module whose command it is (null: the host's, or AutoLISP)
  bool transparent = false;
  bool fromCode = false;   // started by acedCommand / (command)
  bool quiet = false;      // CMDECHO 0 at its start from code
  bool cancelled = false;  // an input of this command was cancelled
  size_t cancelAt = SIZE_MAX;  // the entries of its journal then (what it set after is its end)
  bool failed = false;     // the command's handler ended it with an error status
  bool takeBack = false;   // what it changed goes when it ends (acedTakeBackCommand)
  // A modal dialog of this command closed to let the user pick or select (it ended with the id of
  // one of its buttons), and it has not opened again; an Escape then was at such a prompt.
  bool dialogPick = false;
  bool pickEscaped = false;
  // A command it ran was ended by the user's Escape keeping rounds it finished: cancelled, this
  // one keeps all it does, as after Enter at that prompt.
  bool innerRoundsKept = false;
  // Its transaction: the database whose journal holds its scope (null: none).
  AcDbDatabase* db = nullptr;
  AcApDocument* doc = nullptr;
  // The journal's length and the drawing's DBMOD at its start: rolled back to that length, the
  // drawing is as unchanged as it was.
  size_t journalStart = 0;
  int dbmodBefore = 0;
};

std::vector<CommandFrame>& commandFrames();
// Marks the running command as cancelled by the user (Escape at one of its prompts): the
// innermost one and those around it up to the command the user started (through transparent
// ones), so that the whole command ends, keeping only the rounds it finished (acedKeepRound).
// An Escape at a prompt a dialog closed for (a command around it in a dialog's pick) goes back
// to that dialog instead: the commands inside are cancelled, and the one that showed the dialog
// takes no input until the dialog opens again.
void noteCancel();
// True while a command waits in a dialog's pick (see noteCancel).
bool inDialogPick();
// True while a command runs that was cancelled (or a loop in it stopped at the cancel point, or
// an Escape ended its dialog's pick): its prompts answer "cancelled" without reading input.
bool commandCancelled();
// Runs a command by name (prefixes allowed). RTNORM, RTCAN, RTERROR.
int runCommand(const std::string& nameText, bool fromCode);
// Runs the arguments of acedCommand/acedCmd/(command).
int runCommandArgs(std::deque<Answer> args);
// Typed text and expressions queued for later.
void queueTyped(const std::string& text);
void queueExpression(const std::string& text);
// Moves queued typed text to the front of the input (a command started from the input ended).
void flushTypedQueue();
// How much is queued now, and moving the typed text queued after that mark to the front of the
// input (what a window typed while the host waited for input).
size_t typedQueueMark();
void flushTypedQueueFrom(size_t mark);
// Moves queued expressions and typed text to the front of the input (idle at the prompt).
void flushIdleQueues();
// CMDACTIVE bits of the current state.
int cmdActive();
std::string cmdNames();
void setLispActive(int delta);
// The drawing as it is now becomes the bottom of its undo list (Journal::makeBottom); the
// commands running in it roll back no further.
void forgetStepsOf(AcDbDatabase* db);
// For the time an AutoLISP expression typed at the Command prompt runs: everything it does (the
// commands it runs, what it makes itself, in any order) is one undo step of each drawing it
// changes, begun with it.
class PromptExpressionStep {
 public:
  PromptExpressionStep();
  ~PromptExpressionStep();
  PromptExpressionStep(const PromptExpressionStep&) = delete;
  PromptExpressionStep& operator=(const PromptExpressionStep&) = delete;
};
// The running command that takes a pick-first set (ACRX_CMD_USEPICKSET) or host command.
void registerHostCommands();
void resetCommands();
// QUIT or EXIT ran since the last call.
bool takeQuitRequest();
// Before QUIT at a terminal: CLOSE's question for each drawing with unsaved changes (except the
// current one when it is saved at the end); No closes the drawing. False when one stays open (an
// Escape, or a save that failed).
bool settleUnsavedChanges();
// The drawing's name, as saves and messages name it: its file's name, or for a drawing never
// saved the DXF name NEW gave it ("Drawing1.dxf"), whatever a module puts in its window's title.
std::string drawingName(AcApDocument* doc);
// What the command line adds to "Unknown command".
inline constexpr const char* kUnknownCommandHint = "Type HELP for the list of commands.";

// ---------------------------------------------------------------------------------------------
// Modules.

struct Module {
  std::string native;       // native path as loaded
  std::string windowsName;  // full Windows-form path (acedGetAppName)
  void* dl = nullptr;
  void* base = nullptr;     // load address (dladdr's dli_fbase)
  void* win = nullptr;      // HMODULE of the Windows stand-in
  AcRxEntryPointFn entry = nullptr;
  bool locked = false;
  bool mdiAware = false;
  bool started = false;     // kInitAppMsg answered OK
  bool toldToQuit = false;  // kQuitMsg sent (once per module, the signal path may come first)
  std::map<int, int (*)()> funcs;  // acedRegFunc: code -> handler
};

// The native path of a file the host ships or loads (a module, the pattern file, a menu) named
// without a folder: the root's bin/, then the program's folder, never the current folder or the
// drawing's. A name with a folder is the file it names. "" when there is none.
std::string installedFile(const std::string& name);
// The module whose code holds an address (a function, or an object's virtual table); null
// for the host and the program.
Module* moduleOwning(const void* address);
Module* moduleOfObject(const void* object);
std::vector<Module*> loadedModules();
// The module whose code runs now (entry point, command, AutoLISP function).
Module* currentModule();
struct ModuleScope {
  explicit ModuleScope(Module* m);
  ~ModuleScope();
};
AcRx::AppRetCode sendMessage(Module* m, AcRx::AppMsgCode msg, void* arg);
// Sends kLoadDwgMsg / kUnloadDwgMsg of a document to every module (in load order).
void sendDocumentMessage(AcApDocument* doc, AcRx::AppMsgCode msg);
void unloadAllModules();

// Hooks run when a module is unloaded, so that nothing of it stays registered: commands,
// AutoLISP functions, reactors, services, context menus.
void forgetModuleObjects(Module* m);
void forgetCommandsOf(Module* m);
void forgetLispOf(Module* m);
void forgetEditorReactorsOf(Module* m);
void forgetDocReactorsOf(Module* m);
void forgetServicesOf(Module* m);
void forgetContextMenusOf(Module* m);

// ---------------------------------------------------------------------------------------------
// AutoLISP.

// Calls an external function by name with arguments; answers RTNORM and the result, RTERROR.
int invokeExternal(const std::string& name, const resbuf* args, resbuf** result, bool* found = nullptr);
bool hasCommandFunction(const std::string& commandName);  // "c:NAME" defined
Module* commandFunctionModule(const std::string& commandName);  // the module that defined "c:NAME"
std::vector<std::string> commandFunctionNames();           // NAME of every "c:NAME", upper case
int runCommandFunction(const std::string& commandName);
void resetLisp();
void resetSelections();

// ---------------------------------------------------------------------------------------------
// Documents.

struct LispSymbolTable;
struct UiState;


struct DocumentImpl {
  AcApDocument* doc = nullptr;
  AcDbDatabase* db = nullptr;
  std::string fileName;      // native or Windows path as given; title when never saved
  std::string title;
  bool named = false;        // saved or opened once
  int lockCount = 0;
  AcAp::DocLockMode lockMode = AcAp::kNotLocked;
  std::vector<AcAp::DocLockMode> lockStack;
  int dbmod = 0;
  std::vector<int> dbmodStack;
  ViewState view;
  std::vector<ViewState> previousViews;
  std::map<std::string, HeaderValue> vars;  // document variables and drawing ones the header lacks
  std::unique_ptr<LispSymbolTable> lisp;
  class DbmodReactor* reactor = nullptr;
  std::vector<UcsFrame> previousUcs;  // UCS "Prev", newest last
  bool conversionsNoted = false;      // the first save said what the file format changed
  win::FileStamp fileStamp;           // its file's stamp when this session read or last saved it
};

std::vector<AcApDocument*>& documentList();
// The title NEW gives a drawing without a name ("Drawing2" ...), without its extension.
std::string nextUntitledName();
// Runs fn with doc made current quietly (no reactors), then makes the previous one current.
void withCurrentDocument(AcApDocument* doc, const std::function<void()>& fn);
// The database of the current document (null when none).
AcDbDatabase* currentDatabase();
void markModified(int bits = 1);
// The current drawing's view shows its extents (in the UCS); false, the view kept, when it has none.
bool showDrawingExtents();
void fireDocReactors(const std::function<void(AcApDocManagerReactor*)>& fn);

// ---------------------------------------------------------------------------------------------
// The host objects of the system registry.

AcEdCommandStack* commandStackObject();
AcEdCommand* findRegisteredCommand(const std::string& name);
AcEditor* editorObject();
AcApDocManager* docManagerObject();
void registerDrawCommands();
void registerCreateCommands();
void registerBlockCommands();
// The names of the drawing's blocks that reference themselves, directly or through other blocks,
// in the order of the block table; none when the cancel point stopped the walk (loopCancelled).
std::vector<std::string> selfReferencingBlocks(AcDbDatabase* db);
void registerEditCommands();
void registerBoundaryCommands();
void registerModifyCommands();
void registerSolidCommands();
void registerFileCommands();
void registerDocumentCommands();
void registerDimCommands();
// The commands that run while no drawing is open (NEW, OPEN, HELP, QUIT, EXIT).
bool worksWithoutDrawing(const std::string& globalName);

// ---------------------------------------------------------------------------------------------
// Small helpers.

std::string upper(std::string s);
std::string trim(const std::string& s);
bool equalsNoCase(const std::string& a, const std::string& b);
std::string formatReal(double v);  // shortest form that reads back ("%.16g" trimmed)
// Point parsing of typed answers, in UCS: "x,y[,z]", "@dx,dy[,dz]", "d<a", "@d<a", "@".
bool parsePointText(const std::string& text, AcGePoint3d& ucsPoint);
// UCS <-> WCS of the current document.
AcGePoint3d ucsToWcs(const AcGePoint3d& p);
AcGePoint3d wcsToUcs(const AcGePoint3d& p);
AcGeVector3d ucsToWcsVector(const AcGeVector3d& v);
AcGeVector3d wcsToUcsVector(const AcGeVector3d& v);
AcGeMatrix3d ucsToWcsMatrix();
// Sets LASTPOINT (UCS).
void setLastPoint(const AcGePoint3d& ucsPoint);
AcGePoint3d lastPoint();

}  // namespace cad
