// Common: the life cycle of a calculation program: start-up from the command line (host start
// "/C_BASE NAME", quiet mode "/OPTIM", standalone start), the outside libraries and the login to
// the calculation host, the host's messages, the exit request and the shutdown, the Tools and
// Help menus, and the message loop that runs the program until it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "win/types.h"

namespace forms {
class Form;
}

namespace Common {

// The arguments of a command line: what follows the program (its first word, "..." around it
// kept together, "" in it a quote of its name) and the blanks behind it. An empty command text
// at start-up stands for these arguments of the process.
std::string CommandArguments(const std::string& commandLine);
// Start-up: InitApplication, then the assistant. The main routine calls it once with "".
void StartApplication(const std::string& commandText);
// The start-up steps: the run mode from the command line first, then message texts, fonts,
// libraries and login, flags, the command line's protocol, the data-library handle. An error of
// a step is shown as a warning and the next step runs.
void InitApplication(const std::string& commandText);
void StartAssistant();
// The main window at start, after StartApplication: hidden; in quiet mode also minimised, and
// false (the host's messages drive the run); otherwise the command line's protocol is loaded
// and true (the program then sets the window up and shows it or its wizard). A host's protocol
// that is unreadable, or another program's that is not converted, ends the run at once,
// handed back as refused.
bool PrepareMainForm(forms::Form& mainForm);

// Loads XavComm, XavCbf, XavLink and KDXHelp (every one), keeps their handles for every later
// call of the shell into them, then logs in; true when all four loaded and the login succeeded.
// A library that did not load stays missing without a message: calls into it answer nothing.
bool LoadCommonLibraries();
// Loads a library from the application folder (a name without ":"), else from the shared-library
// folder <Common Files>\Dulmo\, else by the system's search for its name. 0 on failure.
HMODULE LoadCommonLibrary(const std::string& name);
// Loads "Pylarn.dll" once (a failure is tried again at the next call).
void LoadPylarnLibrary();
// Logs in to the calculation host with PylarnCallback; true when logged in (NoteHostLogin).
bool LoginToHost();
// From a successful login on, a host start whose host has gone ends (RunMessageLoop).
void NoteHostLogin();
// Loads the host library and connects to the calculation host without logging in (the login
// then uses this connection): whether a host is there to serve a host start.
bool ConnectToHost();

// A host message: 1003 exit, 1005 reload and save, 1010 the same with the text report, 4102 a
// measuring answer; handled to the end. A 1005 or 1010 that cannot load (an unreadable
// protocol, a refused load) or fails on the way is handed back as a refused run; other errors
// are swallowed. Always 1.
int32_t PylarnCallback(int32_t code, const std::string& text);
// Runs the host messages that have arrived (the host library calls PylarnCallback for each).
void PumpHostMessages();
// Waits up to timeoutMs for a host message: 1 waiting, 0 none, -1 no host.
int WaitHostMessage(int timeoutMs);
// Runs the host messages that have arrived, then takes the first handled message (of `code`
// when not empty) that no earlier call took; false when there is none yet.
bool TakeHostMessage(const std::string& code);

// Starts the one-shot exit timer (id 2, 1000 milliseconds); its tick ends the program.
void RequestExit();
void ShutdownTimerProc();
// Stores the window places, calls the exit hook, closes help, unloads the other forms, frees the
// host library, removes the protocol of a calculation started alone that was not handed back,
// and ends the process with the run's exit code. Never returns.
[[noreturn]] void ExitApplication();

// Says every message box of the run on standard error too ("rotacalc: text"), so that a user at
// the terminal reads what the window showed; a quiet run shows none. For the process's main.
void EchoMessageBoxes();
// Reads the UI script of the run (TORQVANE_UI_SCRIPT) and takes the answers at its head, so
// that what the program asks while it starts is answered by the script. Once per process.
void PrepareUiScript();
// Runs the program until it ends: host messages, timers, and the commands of the UI script
// (TORQVANE_UI_SCRIPT). When nothing can happen any more (no script left, no host, no exit
// pending), the user is taken to close the main form. A UI script that cannot be read or whose
// line fails ends the program at once with exit code 2 (the reason on standard error). The
// script's "wait host-message MS [CODE]" waits until the program has received a host message
// (of that code) that no earlier wait took, for at most MS milliseconds. A program the host
// started ends at once (exit code 1, saying so) when its host has gone, killed outright: it
// never runs on alone.
[[noreturn]] void RunMessageLoop();

// The Options menu (common setting UseSettingsModule) and the assistant's Help menu items.
void SetupToolsMenus(bool alignSeparator);
// Opens "Quillon.exe" of the application folder with the parameters first + " " + second.
void StartSettingsProgram(const std::string& first, const std::string& second);
// Selection length 0 in every combo box of the form (errors ignored).
void ClearComboSelection(forms::Form& form);
void ClearMainFormComboSelection();

// How the process ends (tests replace it by one that throws; the function must not return).
void SetProcessEnd(std::function<void(int exitCode)> end);
// Forgets the run's state (flags, protocol, library handles, caches), as a new run would (tests).
void ResetRun();

}  // namespace Common
