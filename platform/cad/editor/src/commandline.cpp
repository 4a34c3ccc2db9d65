// The command line: output (transcript, file, echo stream), prompts and echoed answers, the
// command loop that reads command names and AutoLISP expressions, and acutPrintf.
#include "cad/commandline.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "cad/editorreactors.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/entlist.h"
#include "cad/sysvars.h"
#include "cad/terminal.h"
#include "getinput_internal.h"
#include "cad/menus.h"
#include "internal.h"
#include "win/recorder.h"
#include "win/windows.h"

namespace cad {

namespace {

struct Output {
  std::ofstream file;
  std::ostream* echo = nullptr;
  std::ostream* errors = nullptr;
  int echoError = 0;  // errno of the first failed write to the echo
  int fileError = 0;  // errno of the transcript file's opening or first failed write
  bool echoAnswers = true;
  bool afterAnswer = false;
  bool terminalAtLineStart = false;  // the user's Enter already ended the line on the terminal
  int progressPos = 0;
  bool progress = false;
  std::string prompt;        // the prompt waiting for its answer
  bool interrupted = false;  // something was printed after it (a script line acted)
  // At a terminal, what text queued by code prints (start-up expressions of modules) goes to
  // the transcript only, until a prompt waits for the user.
  bool terminalQuiet = false;
};

Output& output() {
  static Output* o = new Output;
  return *o;
}

void write(CommandLine& cl, const std::string& text, bool toEcho, const std::string* echoText = nullptr) {
  Output& o = output();
  if (cl.mKeepsTranscript) cl.mTranscript += text;
  if (o.file.is_open()) {
    errno = 0;
    o.file << text << std::flush;
    if (!o.file && o.fileError == 0) o.fileError = errno ? errno : EIO;
  }
  const std::string& echoed = echoText ? *echoText : text;
  if (toEcho && o.echo && !o.terminalQuiet && !echoed.empty()) {
    bool skip = o.terminalAtLineStart && echoed[0] == '\n';
    o.terminalAtLineStart = false;
    errno = 0;
    *o.echo << (skip ? echoed.substr(1) : echoed) << std::flush;
    if (!*o.echo && o.echoError == 0) o.echoError = errno ? errno : EIO;
  }
}

// What is printed as the terminal and the transcript show it: the layout of the command line (line
// ends, carriage returns, tabs) as it is, every other control character as shownText writes it,
// so that no text a drawing or a file brings acts on the terminal, whatever road prints it.
std::string terminalText(const std::string& text) {
  auto layout = [](char c) { return c == '\n' || c == '\r' || c == '\t'; };
  auto control = [&](unsigned char c) { return (c < 0x20 && !layout(static_cast<char>(c))) || c == 0x7F || c == 0xC2; };
  if (std::none_of(text.begin(), text.end(), [&](char c) { return control(static_cast<unsigned char>(c)); })) return text;
  std::string out;
  size_t from = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !layout(text[i])) continue;
    out += shownText(std::string_view(text).substr(from, i - from));
    if (i < text.size()) out += text[i];
    from = i + 1;
  }
  return out;
}

}  // namespace

CommandLine& commandLine() {
  static CommandLine* cl = new CommandLine;
  return *cl;
}

void CommandLine::addScript(const std::string& text) { input().addScript(text); }
void CommandLine::setStream(std::istream* in) { input().setStream(in); }

void CommandLine::attachTerminal(bool savedAtEnd) {
  setStream(&terminalInput());
  if (!standardInputIsTerminal()) return;
  catchInterrupts();
  setAsksBeforeQuit(true, savedAtEnd);
}

void CommandLine::setAsksBeforeQuit(bool ask, bool exceptCurrent) {
  mAsksBeforeQuit = ask;
  mCurrentSavedAtEnd = ask && exceptCurrent;
}
bool CommandLine::inputExhausted() { return input().exhausted(); }
void CommandLine::setDialogSink(std::function<void(const std::string&)> sink) { input().setDialogSink(std::move(sink)); }
void CommandLine::setDialogLeftovers(std::function<std::deque<std::string>()> leftovers) {
  mDialogLeftovers = std::move(leftovers);
}

void CommandLine::record(const std::string& text) {
  Output& o = output();
  o.interrupted = true;
  std::string line = terminalText(o.afterAnswer && !text.empty() && text[0] != '\n' ? "\n" + text : text);
  write(*this, line, false);
}

void CommandLine::setKeepsTranscript(bool keep) {
  mKeepsTranscript = keep;
  if (!keep) std::string().swap(mTranscript);
}

void CommandLine::clearTranscript() {
  mTranscript.clear();
  mRefused.clear();
  mRanOutInCommand = false;
  output().afterAnswer = false;
}

bool CommandLine::setTranscriptFile(const std::string& nativePath) {
  Output& o = output();
  if (o.file.is_open()) o.file.close();
  o.fileError = 0;
  if (nativePath.empty()) return true;
  errno = 0;
  o.file.open(nativePath, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!o.file.is_open()) o.fileError = errno ? errno : EIO;
  return o.file.is_open();
}

void CommandLine::setEcho(std::ostream* out, bool echoAnswers) {
  output().echo = out;
  output().echoAnswers = echoAnswers;
  output().echoError = 0;
}

void CommandLine::setErrorStream(std::ostream* errors) { output().errors = errors; }

int CommandLine::echoError() const { return output().echoError; }
int CommandLine::transcriptError() const { return output().fileError; }

void CommandLine::printError(const std::string& text) {
  Output& o = output();
  if (!o.errors || text.empty()) return print(text);
  const bool newLine = text[0] == '\n';
  // The echo ends the line it had begun; the transcript has the reason in its place.
  print(text, newLine ? "\n" : "");
  std::string line = terminalText(newLine ? text.substr(1) : text);
  if (line.empty() || line.back() != '\n') line += '\n';
  *o.errors << line << std::flush;
  if (newLine && o.echo && !o.terminalQuiet) o.terminalAtLineStart = true;
}

void CommandLine::print(const std::string& text) { print(text, text); }

void CommandLine::print(const std::string& text, const std::string& echoText) {
  if (text.empty()) return;
  Output& o = output();
  o.interrupted = true;
  if (o.afterAnswer && text[0] != '\n') write(*this, "\n", true);
  o.afterAnswer = false;
  const std::string shown = terminalText(echoText);
  write(*this, terminalText(text), true, &shown);
}

void showPrompt(const std::string& prompt, bool userAnswers) {
  if (quietCommands() && !userAnswers) return;
  if (output().terminalQuiet && !input().typedPending() && input().nextFromUser()) output().terminalQuiet = false;
  commandLine().print(prompt);
  output().prompt = prompt;
  output().interrupted = false;
}

void echoAnswer(const Answer& a, bool userAnswered) {
  if (quietCommands() && !userAnswered) return;
  if (a.kind == Answer::Cursor || a.kind == Answer::Event) return;
  Output& o = output();
  // The prompt again when a script line printed something after it.
  if (o.interrupted && !o.prompt.empty()) {
    std::string prompt = o.prompt;
    commandLine().print(prompt[0] == '\n' ? prompt : "\n" + prompt);
  }
  o.prompt.clear();
  std::string text = a.display();
  // A cancel shows at the terminal too: the key that gave it showed no answer there.
  const bool shown = o.echoAnswers || !userAnswered || a.kind == Answer::Cancel;
  write(commandLine(), text, shown);
  o.afterAnswer = true;
  if (!shown && !o.terminalQuiet) o.terminalAtLineStart = true;
}

void printText(const std::string& text) { commandLine().print(text); }

void printError(const std::string& text) { commandLine().printError(text); }

void printStatus(const std::string& text) {
  if (!quietCommands()) printText(text);
}

// They are the last ones handed on, matched from the end. A dialog that never came takes its
// %answer lines with it: when dialog lines are dropped (or `answersToo`), so are the %answer lines
// handed with them that no message box or menu took (others wait for the next one, as documented).
std::vector<Input::DialogLine> takeLeftDialogLines(bool answersToo) {
  CommandLine& cl = commandLine();
  const std::vector<Input::DialogLine> handed = input().takeHandedDialogLines();
  std::vector<std::pair<size_t, Input::DialogLine>> dropped;   // by their place in `handed`
  // Matches leftovers of one kind to the lines handed, from the end; the count matched.
  auto match = [&](const std::vector<std::string>& left, bool answers) {
    size_t from = handed.size(), matched = 0;
    for (size_t i = left.size(); i-- > 0;) {
      while (from > 0 && (handed[from - 1].answer != answers || handed[from - 1].handed != left[i])) --from;
      if (from > 0) {
        --from;
        dropped.emplace_back(from, handed[from]);
        ++matched;
      } else if (!answers) {
        dropped.emplace_back(0, Input::DialogLine{0, "%" + left[i], left[i], false});
      } else {
        break;   // an answer queued before this command: it stays
      }
    }
    return matched;
  };
  const std::deque<std::string> left = cl.mDialogLeftovers ? cl.mDialogLeftovers() : std::deque<std::string>();
  match({left.begin(), left.end()}, false);
  if (answersToo || !dropped.empty()) {
    std::vector<std::string> answers = win::answers().pending();
    const size_t taken = match(answers, true);
    win::answers().clear();
    for (size_t i = 0; i + taken < answers.size(); ++i) win::answers().push(answers[i]);
  }
  std::stable_sort(dropped.begin(), dropped.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Input::DialogLine> lines;
  for (const auto& [place, d] : dropped) lines.push_back(d);
  return lines;
}

namespace {

void evalAtPrompt(const std::string& text) {
  const int line = input().lastLine();   // the expression's (evaluating it may read more)
  // What it changes is one undo step of its own, not part of the command before.
  const PromptExpressionStep step;
  forEachEditorReactor([&](AcEditorReactor* r) { r->lispWillStart(text.c_str()); });
  setLispActive(+1);
  std::string printed;
  bool unread = false;
  bool ok = evalLisp(text, &printed, nullptr, &unread);
  setLispActive(-1);
  if (ok) {
    forEachEditorReactor([](AcEditorReactor* r) { r->lispEnded(); });
    if (!printed.empty()) printText("\n" + printed);
  } else {
    // An expression the reader refused (nested too deep, malformed): what follows it on its line
    // belonged to it and is not run on its own.
    std::string rest = unread ? input().dropRestOfLine() : std::string();
    if (rest.size() > 60) rest = rest.substr(0, 57) + "...";
    if (!rest.empty()) printText("\nThe rest of its line, \"" + rest + "\", is dropped.");
    commandLine().noteRefusedLine(text, line);
    forEachEditorReactor([](AcEditorReactor* r) { r->lispCancelled(); });
  }
}

// The dialog lines that no dialog of what ran at the Command prompt took: named, refused and
// dropped.
void dropLeftDialogLines(const std::string& ran) {
  for (const Input::DialogLine& d : takeLeftDialogLines(false)) {
    const std::string where = d.line > 0 ? " (line " + std::to_string(d.line) + ")" : "";
    printError("\nThe dialog line \"" + d.written + "\"" + where + " was taken by no dialog of " + ran +
               ": it is dropped.");
    commandLine().noteRefusedLine(d.written, d.line);
  }
}

}  // namespace

void runCommandLoop() {
  registerHostCommands();
  for (;;) {
    endIfSignalled();
    takeLoopCancel();  // what stopped at the cancel point outside a command has ended
    // Idle: the timers of the message loop, then what was queued for after the command.
    win::runTimers();
    flushIdleQueues();
    output().terminalQuiet = !output().echoAnswers && input().typedPending();
    showPrompt("\nCommand: ", true);
    Answer a = input().next(ReadMode::Command);
    if (a.kind == Answer::End) {
      // More than this one answer of the used-up input: a command asked after the input ended.
      if (input().endsTaken() > 1) commandLine().mRanOutInCommand = true;
      break;
    }
    if (a.kind == Answer::Cancel && a.endKey) {
      // Ctrl-D ends the session as QUIT does; the command shows, since nothing was typed.
      printText("QUIT");
      runCommand("QUIT", false);
      if (takeQuitRequest()) break;
      continue;
    }
    if (a.kind == Answer::Cancel) {
      echoAnswer(a, true);
      continue;
    }
    if (a.kind != Answer::Text) {
      echoAnswer(a, true);
      printText("\nUnknown command \"" + a.display() + "\".  " + kUnknownCommandHint);
      commandLine().noteRefusedLine(a.display(), input().lastLine());
      continue;
    }
    if (a.text.empty()) continue;
    echoAnswer(a, true);
    if (a.text[0] == '(') {
      evalAtPrompt(a.text);
      dropLeftDialogLines("the expression");
    } else {
      runCommand(a.text, false);
      dropLeftDialogLines(a.text);
      dropLeftOracleAnswers(a.text);
    }
    if (takeQuitRequest()) break;
  }
}

void resetCommandLine() {
  input().clear();
  commandLine().clearTranscript();
  commandLine().setKeepsTranscript(true);
  commandLine().setTranscriptFile("");
  commandLine().setEcho(nullptr);
  commandLine().setAsksBeforeQuit(false);
  commandLine().setErrorStream(nullptr);
  commandLine().setStrict(false);
  resetCommands();
}

void resetEditorState() {
  resetCommandLine();
  resetSessionVars();
  resetLisp();
  resetSelections();
  clearGraphics();
  takeInitGet();
  setPendingInput("");
  resetMenus();
}

}  // namespace cad

int acutPrintf(const char* format, ...) {
  if (!format) return 0;
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (n > 0) {
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(n));
  }
  va_end(args);
  cad::printText(text);
  return n < 0 ? 0 : n;
}

int acedPrompt(const char* str) {
  if (str) cad::printText(str);
  return RTNORM;
}

int acedSetStatusBarProgressMeter(const char* label, int minPos, int maxPos) {
  cad::Output& o = cad::output();
  o.progress = true;
  o.progressPos = minPos;
  win::recorder().record("progress", {{"action", "start"},
                                      {"label", label ? label : ""},
                                      {"min", std::to_string(minPos)},
                                      {"max", std::to_string(maxPos)}});
  return 0;
}

int acedSetStatusBarProgressMeterPos(int pos) {
  cad::Output& o = cad::output();
  if (!o.progress) return -1;
  o.progressPos = pos;
  return 0;
}

void acedRestoreStatusBar() {
  cad::Output& o = cad::output();
  if (!o.progress) return;
  o.progress = false;
  win::recorder().record("progress", {{"action", "restore"}, {"last", std::to_string(o.progressPos)}});
}

int acedUpdateDisplay() { return RTNORM; }
