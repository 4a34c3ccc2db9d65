// What the user sees: message boxes answered from the answer queue (else their default button),
// beeps, help calls and shell requests, all recorded. ShellExecute starts programs of ours and
// records documents and URLs without opening them; its "explore" opens a folder and starts nothing.
#include "win/shell.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "internal.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/resolve.h"
#include "win/root.h"

namespace {

// Answers the Win32 calls that would show something to a user, and records them as events instead.
// messageBox turns the type bits into a button set and a default, consults the answer queue, then
// records the question with the answer and its source. terminalLine and messageBoxQuestion turn
// such events into text, reading the fields by the names messageBox writes, so both sides must
// change together. Help and beep calls record their arguments and return fixed results, while
// ShellExecute may also start a program or open a folder.
struct ButtonSet {
  const char* name;
  std::vector<int> ids;
};

const ButtonSet& buttonsOf(UINT type) {
  static const ButtonSet sets[] = {
      {"OK", {IDOK}},
      {"OKCancel", {IDOK, IDCANCEL}},
      {"AbortRetryIgnore", {IDABORT, IDRETRY, IDIGNORE}},
      {"YesNoCancel", {IDYES, IDNO, IDCANCEL}},
      {"YesNo", {IDYES, IDNO}},
      {"RetryCancel", {IDRETRY, IDCANCEL}},
  };
  // The table follows the numeric order of the MB_ button types, so the masked value is the index:
  // MB_YESNO is 4 and picks the fifth set. A value of 6 or more falls back to the single OK
  // button.
  UINT index = type & MB_TYPEMASK;
  return sets[index < 6 ? index : 0];
}

const char* iconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return "Error";
    case MB_ICONQUESTION: return "Question";
    case MB_ICONWARNING: return "Warning";
    case MB_ICONINFORMATION: return "Information";
    default: return "";
  }
}

// Win32 callers may pass null for an optional string; building a std::string straight from null is
// undefined, so it becomes empty here.
std::string text(LPCSTR s) { return s ? std::string(s) : std::string(); }

std::string number(uint64_t value) { return std::to_string(value); }

std::string helpCommandName(UINT command) {
  switch (command) {
    case HH_DISPLAY_TOPIC: return "HH_DISPLAY_TOPIC";
    case HH_DISPLAY_TOC: return "HH_DISPLAY_TOC";
    case HH_DISPLAY_INDEX: return "HH_DISPLAY_INDEX";
    case HH_DISPLAY_SEARCH: return "HH_DISPLAY_SEARCH";
    case HH_HELP_CONTEXT: return "HH_HELP_CONTEXT";
    case HH_CLOSE_ALL: return "HH_CLOSE_ALL";
    default: return number(command);
  }
}

std::string winHelpCommandName(UINT command) {
  switch (command) {
    case HELP_CONTEXT: return "HELP_CONTEXT";
    case HELP_QUIT: return "HELP_QUIT";
    case HELP_CONTENTS: return "HELP_CONTENTS";
    case HELP_HELPONHELP: return "HELP_HELPONHELP";
    case HELP_KEY: return "HELP_KEY";
    case HELP_FINDER: return "HELP_FINDER";
    case HELP_FORCEFILE: return "HELP_FORCEFILE";
    default: return number(command);
  }
}

bool isUrl(std::string_view file) {
  size_t colon = file.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;   // "C:" is a drive
  for (size_t i = 0; i < colon; ++i)
    if (!std::isalpha(static_cast<unsigned char>(file[i]))) return false;
  return true;
}

}  // namespace

namespace win {

// Blanks around the word and its case do not matter. An unknown word gives 0, which is in none of
// the button sets, so messageBox treats it as unusable.
int answerId(std::string_view answer) {
  static const std::pair<const char*, int> names[] = {{"OK", IDOK},         {"Cancel", IDCANCEL}, {"Abort", IDABORT},
                                                      {"Retry", IDRETRY},   {"Ignore", IDIGNORE}, {"Yes", IDYES},
                                                      {"No", IDNO}};
  std::string t = detail::trim(answer);
  for (const auto& [name, id] : names)
    if (equalsNoCase(t, name)) return id;
  return 0;
}

std::string answerName(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "";
  }
}

std::string shownLine(const Event& event) { return "[" + event.line() + "]"; }

// "[Caption] text", or the text alone for a box without a caption.
static std::string captioned(const Event& box, const std::string& text) {
  const std::string caption = box.field("caption");
  return (caption.empty() ? "" : "[" + caption + "] ") + text;
}

std::string answeredText(const Event& box) {
  // A box of one button needs no word on its answer; another says which button answered.
  if (box.field("buttons") == "OK") return box.field("text");
  return box.field("text") + "\n(answered " + box.field("answer") + ")";
}

// A progress event gives an empty string. For a message box the event must be the recorded one,
// since the question alone has no "answer" field yet.
std::string terminalLine(const Event& event) {
  if (event.kind == "progress") return {};
  if (event.kind != "messagebox") return shownLine(event);
  return captioned(event, answeredText(event));
}

// Reads just the fields that exist before an answer does. A YesNo box with caption "Save" and text
// "Keep it?" gives "[Save] Keep it?", then on a new line "answer (YesNo)? ".
std::string messageBoxQuestion(const Event& question) {
  return captioned(question, question.field("text")) + "\nanswer (" + question.field("buttons") +
         ")? ";
}

int messageBox(std::string_view text, std::string_view caption, UINT type) {
  const ButtonSet& buttons = buttonsOf(type);
  // The default button sits in bits 8 and up: MB_DEFBUTTON2 is 0x100, which gives index 1. A
  // default past the end of the set, such as the third button of YesNo, becomes the first.
  size_t defaultIndex = (type & MB_DEFMASK) >> 8;
  if (defaultIndex >= buttons.ids.size()) defaultIndex = 0;
  int answer = buttons.ids[defaultIndex];
  Event question{"messagebox",
                 {{"caption", std::string(caption)},
                  {"text", std::string(text)},
                  {"buttons", buttons.name},
                  {"icon", iconOf(type)},
                  {"default", answerName(answer)}}};
  std::string source = "default";
  // The order of these branches matters: pop comes last, so a closed queue or an Escape takes no
  // queued answer.
  if (answers().closed()) {
    // The asking command is cancelled: the box takes no answer and ends with its Cancel or Abort
    // button, or OK where that is its only one, else with its default (what nobody answering gives).
    for (int b : buttons.ids)
      if (b == IDCANCEL || b == IDABORT || (b == IDOK && buttons.ids.size() == 1)) answer = b;
    source = "cancelled command";
  } else if (std::find(buttons.ids.begin(), buttons.ids.end(), IDCANCEL) != buttons.ids.end() &&
             answers().escapesOnOpen(question)) {
    answer = IDCANCEL;
    source = "Escape";
  } else if (std::optional<std::string> given = answers().pop(question)) {
    // The answer has left the queue even if this box has no such button. "Yes" given to an
    // OKCancel box leaves the default in place, and the recorded source quotes the word.
    int id = answerId(*given);
    bool offered = false;
    for (int b : buttons.ids) offered = offered || b == id;
    if (offered) {
      answer = id;
      source = "answer";
    } else {
      source = "default (unusable answer \"" + *given + "\")";
    }
  }
  Event shown = question;
  shown.fields.emplace_back("answer", answerName(answer));
  shown.fields.emplace_back("from", source);
  recorder().record(shown);
  return answer;
}

}  // namespace win

// A null caption becomes "Error", as on Windows; an empty one stays empty.
int MessageBox(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  return win::messageBox(text(lpText), lpCaption ? lpCaption : "Error", uType);
}

BOOL MessageBeep(UINT uType) {
  // The all-ones value is the -1 that asks for the simple beep, so it is recorded in that form
  // instead of as 4294967295.
  win::recorder().record("beep", {{"type", uType == 0xFFFFFFFFu ? "-1" : number(uType)}});
  return TRUE;
}

BOOL Beep(DWORD dwFreq, DWORD dwDuration) {
  win::recorder().record("beep", {{"frequency", number(dwFreq)}, {"duration", number(dwDuration)}});
  return TRUE;
}

HWND HtmlHelp(HWND, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
  std::string data;
  // For these commands dwData may be a string pointer or a plain number. Values up to 0xFFFF are
  // taken as numbers and not dereferenced, so a topic call with 0 records "0".
  if ((uCommand == HH_DISPLAY_TOPIC || uCommand == HH_DISPLAY_INDEX) && dwData > 0xFFFF) {
    data = reinterpret_cast<const char*>(dwData);
  } else if (uCommand == HH_DISPLAY_SEARCH && dwData) {
    const auto* query = reinterpret_cast<const HH_FTS_QUERY*>(dwData);
    data = text(query->pszSearchQuery);
  } else {
    data = number(dwData);
  }
  win::recorder().record("help", {{"api", "HtmlHelp"},
                                  {"file", text(pszFile)},
                                  {"command", helpCommandName(uCommand)},
                                  {"data", data}});
  if (uCommand == HH_CLOSE_ALL) return nullptr;
  // Callers test the result against null for failure, so a fixed non-null value stands for the
  // window. It points at nothing and must not be dereferenced.
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7E00));   // the help window
}

BOOL WinHelp(HWND, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
  // HELP_KEY carries a string pointer in dwData; values up to 0xFFFF are again recorded as
  // numbers.
  std::string data = (uCommand == HELP_KEY && dwData > 0xFFFF) ? std::string(reinterpret_cast<const char*>(dwData))
                                                               : number(dwData);
  win::recorder().record("help", {{"api", "WinHelp"},
                                  {"file", text(lpszHelp)},
                                  {"command", winHelpCommandName(uCommand)},
                                  {"data", data}});
  return TRUE;
}

HINSTANCE ShellExecute(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       INT nShowCmd) {
  std::string file = text(lpFile);
  win::Recorder::Fields fields{{"verb", text(lpOperation)},
                               {"file", file},
                               {"parameters", text(lpParameters)},
                               {"directory", text(lpDirectory)},
                               {"show", number(static_cast<uint64_t>(nShowCmd))}};
  // The returns below go through this helper, so a call is recorded once, with the action that was
  // taken. By the Win32 convention a result above 32 means success, hence 42; the SE_ERR_ codes
  // lie below that.
  auto answer = [&](uintptr_t code, const char* what) {
    fields.emplace_back("action", what);
    win::recorder().record("shell", fields);
    return reinterpret_cast<HINSTANCE>(code);
  };
  if (file.empty()) return answer(SE_ERR_FNF, "not found");
  if (win::equalsNoCase(text(lpOperation), "explore")) {
    // A folder window: the folder is opened once, by the rule of shared folders, and held while
    // it is shown, so what another user swaps in under its name meanwhile is never opened, let
    // alone started.
    const win::resolve::Fd folder(win::resolve::openFolder(win::nativePath(file), win::resolve::rootTrust()));
    // errno still holds the reason of the failed open here, so it must be read before anything
    // else can change it.
    if (!folder) return answer(errno == ENOENT ? SE_ERR_PNF : SE_ERR_FNF, "not a folder");
    return answer(42, "opened");
  }
  // Checked before the program search, so an address is never looked up as a file name.
  if (isUrl(file)) return answer(42, "recorded");
  // A program of ours is started; documents are recorded, not opened.
  bool bare = file.find_first_of("\\/:") == std::string::npos;
  if (win::findProgram(file)) {
    // The "x" holds the program's place while the parameters are split, and the next line puts the
    // real name there. Parameters "/a b" give "x", "/a", "b"; a program name with spaces stays one
    // argument because it is never split.
    std::vector<std::string> arguments = win::splitCommandLine("x " + text(lpParameters));
    arguments[0] = file;
    win::ProcessResult started = win::startProcess(arguments, text(lpDirectory));
    return answer(started.started ? 42 : SE_ERR_FNF, started.started ? "started" : "not started");
  }
  if (win::fileExists(file)) return answer(42, "recorded");
  if (bare) return answer(42, "recorded");   // a system program or document the shell knows
  // If the folder exists the file is what is missing; otherwise the path itself is.
  return answer(win::fileExists(win::folderOf(file)) ? SE_ERR_FNF : SE_ERR_PNF, "not found");
}
