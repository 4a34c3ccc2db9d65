// The command line of the host: its input (scripts, the terminal, text queued by code) and its
// output (prompts, echoed answers, printed text), kept as the transcript.
//
// Script rules: a blank or a line end ends an answer, except where a prompt takes text with
// blanks (it runs to the line end); an AutoLISP expression runs to its closing parenthesis; a
// line beginning with ";" is a comment; a line beginning with "%" is an answer for the next
// dialog or message box:
//   %answer TEXT        the next message box ("Yes", "No", "OK", "Cancel" ...)
//   %press OK|Cancel|ID press a dialog button; %set ID=TEXT types into an edit box; any other
//                       %line is handed to the dialog handler as it stands (without "%")
// The host's own "%" lines, for what a user does outside the command line:
//   %document NAME      make another open drawing current (its title, with or without the
//                       extension, or its file), at the Command prompt, as a click on its window
//   %rightclick [ID]    at the Command prompt: the object context menu of the pick-first set,
//                       choosing item ID (without ID it closes unchosen)
//   %hold KEY           hold a key down ("Escape", "Shift", "F1", a letter ...) for programs that
//   %release KEY        poll it (GetAsyncKeyState), and let it go again
//   %mouse move|down|up|dblclk X Y   the mouse at client point X Y of the drawing's window, at
//                       any prompt (with a control id first, the line is a dialog's)
// A line that names an unknown drawing or key, or comes while a command runs where it needs the
// Command prompt, fails with a message naming it and changes nothing.
// A dialog line that no dialog of the command it follows took (a command, or an expression at
// the Command prompt, ended with it waiting) is dropped with a message naming it and its line,
// and refused: a strict run fails. The %answer lines handed with such lines that no message box
// or menu took go with them; others wait for the next message box or menu.
// "%" lines are taken when the input reaches them: at the start of the script and after each
// answer that ends a line; the host's own lines and "%window NAME" (with the lines after it, up to
// "%window") wait until the input is read next, so that they act between the answers around them.
// What a modeless window types into the command line there is read next, before the script's
// following lines. Waiting for the user's input at a prompt is an idle turn: the timers of the
// message loop run before the prompt is shown. An input that has run out answers like Escape;
// code that keeps asking after that (a thousand answers in a row) makes the host end with exit
// status 3.
#pragma once

#include <deque>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace cad {

class CommandLine {
 public:
  // --- input ---
  // Appends script text after what is queued (a UTF-8 byte order mark at its start is skipped).
  void addScript(const std::string& text);
  // Reads further lines from a stream when the script text is used up (a terminal); prompts
  // are then written to `echo` as they are shown. A byte order mark before its first line is
  // skipped too.
  void setStream(std::istream* in);
  // Reads the standard input (cad/terminal.h) when the script text is used up. At a terminal
  // Ctrl-C does not end the host: it cancels as Escape does and breaks an AutoLISP evaluation;
  // and QUIT, or Ctrl-D at the Command prompt, asks about unsaved changes before they are
  // dropped. `savedAtEnd`: the current drawing is saved when the session ends (cadhost --save),
  // so QUIT does not ask about that one.
  void attachTerminal(bool savedAtEnd = false);
  // Whether QUIT asks about unsaved changes (and leaves out the current drawing).
  void setAsksBeforeQuit(bool ask, bool exceptCurrent = false);
  bool asksBeforeQuit() const { return mAsksBeforeQuit; }
  bool currentSavedAtEnd() const { return mCurrentSavedAtEnd; }
  bool inputExhausted();
  // Where "%" lines other than %answer go (a dialog system); without one they are recorded.
  void setDialogSink(std::function<void(const std::string& line)> sink);
  // The lines handed to the sink that no dialog took, taken out of the dialog system. When a line
  // at the Command prompt has run (a command, an expression), such lines are dropped, each named
  // as it was written with its line, and refused: the next dialog, maybe of another drawing,
  // would take them for its own.
  void setDialogLeftovers(std::function<std::deque<std::string>()> leftovers);

  // --- output ---
  // Everything shown, as text. Answers taken from the input are echoed after their prompt.
  const std::string& transcript() const { return mTranscript; }
  void clearTranscript();
  // Whether the transcript is kept in memory (the default). A host that only shows it and
  // mirrors it to a file turns this off, so a long session does not grow with every line.
  void setKeepsTranscript(bool keep);
  // A file that receives the transcript as it grows (native path; "" stops). False when it
  // cannot be opened (transcriptError() says why).
  bool setTranscriptFile(const std::string& nativePath);
  // The system's reason (errno) why the transcript file could not be opened, or of its first
  // write that failed; 0 when none.
  int transcriptError() const;
  // A stream that gets the output as it happens (stdout of cadhost). With `echoAnswers` false
  // the answers are not repeated there (the terminal already shows what the user typed).
  void setEcho(std::ostream* out, bool echoAnswers = true);
  // Writes text as acutPrintf does.
  void print(const std::string& text);
  // The same with another text for the echo: a record for the transcript, what a person reads of
  // it for the terminal ("" shows nothing there).
  void print(const std::string& text, const std::string& echoText);
  // Writes a line to the transcript (and its file) only: the host's own records, which a user at
  // the terminal does not need to see.
  void record(const std::string& text);
  // A stream for the reasons of failures (stderr of cadhost).
  void setErrorStream(std::ostream* errors);
  // Writes why something failed: into the transcript as print does, and to the error stream
  // (as a line of its own) in place of the echo, which only ends the line it had begun. Without
  // an error stream, as print.
  void printError(const std::string& text);
  // The system's reason (errno) of the first write to the echo stream that failed; 0 when none.
  int echoError() const;

  // --- how the input went (the host program's exit status) ---
  // Lines of the input the host could not take: unknown commands, AutoLISP errors at the prompt,
  // commands that may not run where they were typed. `line` counts from 1 (0: text queued by
  // code).
  struct RefusedLine {
    int line;
    std::string text;
  };
  int refusedLines() const { return static_cast<int>(mRefused.size()); }
  const std::vector<RefusedLine>& refused() const { return mRefused; }
  void noteRefusedLine(const std::string& text, int line) { mRefused.push_back({line, text}); }
  // A strict run (cadhost --strict) fails once a line has been refused: from then on no drawing
  // is saved.
  void setStrict(bool strict) { mStrict = strict; }
  bool savesRefused() const { return mStrict && !mRefused.empty(); }
  // A command still asked for input after the input had run out.
  bool ranOutInCommand() const { return mRanOutInCommand; }

  // Host internals.
  std::string mTranscript;
  std::function<std::deque<std::string>()> mDialogLeftovers;
  bool mKeepsTranscript = true;
  std::vector<RefusedLine> mRefused;
  bool mStrict = false;
  bool mRanOutInCommand = false;
  bool mAsksBeforeQuit = false;
  bool mCurrentSavedAtEnd = false;
};

CommandLine& commandLine();

// Runs commands from the input until it is used up: the "Command: " prompt, then a command name
// or an AutoLISP expression per answer. Queued text and expressions run first. A command still
// waiting when the input ends is cancelled. Ctrl-D at the Command prompt runs QUIT.
void runCommandLoop();

// Resets the input, the output and the command state (tests).
void resetCommandLine();
// Resets everything of the editor that a test may have changed: the command line, session
// variables, session AutoLISP symbols, selection sets and the graphics record.
void resetEditorState();

}  // namespace cad
