// The host's terminal: the standard input read as lines by the command line, the dialogs and
// the message boxes alike. Keys a person presses that a line cannot hold arrive as lines of their
// own: Ctrl-C (the interrupt signal, once caught) as kInterruptKey, Ctrl-D at the start of a line
// (an end of the input that a terminal gives as often as it is pressed) as kEndKey. Escape and
// then Enter is a line of kEscapeKey as typed. From a file or a pipe the end of the input is final.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <string_view>

namespace cad {

inline constexpr char kInterruptKey = '\x03';
inline constexpr char kEndKey = '\x04';
inline constexpr char kEscapeKey = '\x1b';

// A text a drawing or another program brings (a name, a code page, a path) as the terminal and
// the transcript show it: control characters (C0, DEL and C1) as \xHH, so that none acts on the
// terminal (ESC[2J would clear the screen). The channel's own rule, shared.
std::string shownText(std::string_view text);

// The standard input (one buffer for every reader, so that none takes another's lines).
std::istream& terminalInput();
// True when the standard input is a terminal.
bool standardInputIsTerminal();
// From now on Ctrl-C (SIGINT) does not end the process: it breaks a running AutoLISP evaluation
// (takeInterrupt), or reads as a line of kInterruptKey at the next read of terminalInput().
void catchInterrupts();
// A Ctrl-C not taken yet: true once per press.
bool takeInterrupt();
// From now on the terminating signals (win::kTerminatingSignals; SIGINT while Ctrl-C is not
// caught as a key) end the process where it next waits for input, between two commands or where
// the host calls endIfSignalled: `farewell` runs there with the signal's name ("SIGTERM"), then
// the process ends by that signal. A second such signal ends it at once, without a word; the
// files it was replacing are kept whole and their temporaries removed.
void endOnSignals(std::function<void(const char* signal)> farewell);
// Ends the process as endOnSignals said when such a signal came, the modules told that the
// session ends (quitModules) after the farewell.
void endIfSignalled();
// The cancel point of the session's long loops (reading and auditing a drawing, selecting,
// regenerating, snapping, exploding, walks of nested blocks), cheap enough for every step: a
// terminating signal ends the session here as endIfSignalled does; every 4096th call takes a
// Ctrl-C pressed and looks at Escape held down (GetAsyncKeyState), and answers true for either,
// so that the loop stops and its command is cancelled. Once it has, it answers true at every call
// (the loops around that loop stop too) until takeLoopCancel: the command engine takes it when
// the command ends (saying "*Cancel*" once), the session before it reads the next input.
bool cancelPoint();
// The cancel point with the keys looked at on every call: for a loop of few, slow steps (a
// plug-in's over objects of the drawing), where every 4096th call would miss a held Escape.
bool cancelPointNow();
// Whether a loop stopped at the cancel point and nobody took that yet.
bool loopCancelled();
// Takes that stop (true when there was one): from now on the cancel point looks at the keys again.
bool takeLoopCancel();
// Called on the thread of the call when the cancel point stops a loop (the command engine notes
// where its running commands stood then).
void setLoopStopListener(std::function<void()> stopped);
// For tests: from now on the calls of the cancel point are counted, and the tripAt-th of them
// (0: none) stops its loop as Escape held down then would; `tripped` is called first, on the
// thread of that call. stopWatchingCancelPoint ends the count and answers it.
void watchCancelPoint(unsigned long tripAt, std::function<void()> tripped = nullptr);
unsigned long stopWatchingCancelPoint();
// At the very end: such a signal that came ends the process as endIfSignalled does, and one that
// comes from now on ends it at once, by the signal's default action.
void endSignalsAtOnce();
// A line that holds only Ctrl-C, Ctrl-D or Escape: a key that cancels the prompt.
bool isCancelKeyLine(const std::string& line);

}  // namespace cad
