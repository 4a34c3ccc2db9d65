// calchost: the outside calculation host and the tool of the protocol store.
//
//   calchost [--root DIR] protocol new [NAME]          create (a new unique name without NAME)
//   calchost [--root DIR] protocol list                names of all protocols
//   calchost [--root DIR] protocol dump NAME           the whole text
//   calchost [--root DIR] protocol get NAME SECTION KEY
//   calchost [--root DIR] protocol set NAME SECTION KEY VALUE
//   calchost [--root DIR] protocol erase NAME [SECTION [KEY]]
//   calchost [--root DIR] protocol import [--replace] NAME FILE
//                                                      a whole text or a .cal file; an existing
//                                                      protocol NAME only with --replace
//   calchost [--root DIR] protocol export NAME FILE    a .cal file gets a CR LF line end
//   calchost [--root DIR] run PROGRAM NAME [options]   (NAME after "--" when it starts with "-")
//       --create                make the protocol NAME when there is none (else a run refuses it)
//       --answer-measure ANSWER   answer the next measuring request (repeatable; see answers.h:
//                               12.5, length=12.5, point=X,Y, polyline=X1,Y1,X2,Y2,..., none)
//       --answer-file FILE      more answers, one ANSWER per line
//       --send CODE[=TEXT]      send a host message after the login (repeatable, in order;
//                               1005 and 1010 name the run's protocol when no TEXT is given;
//                               1003 asks the program to exit; no other code is a host message)
//       --timeout SECONDS       stop the program when it has not ended by then (default 60)
//       --quiet                 start it in quiet mode ("/OPTIM"): it shows nothing and works
//                               only on the protocols the host messages name
// Exit status of run: 0 the program ended with 0, 1 no protocol NAME (without --create) or one in
// another run, 2 it could not start or was stopped at the timeout, 3 it failed (a non-zero exit
// code or a signal, or it ended without logging in or before the messages to send reached it, or
// its protocol was removed meanwhile; the reason goes to standard error). A terminating signal
// during a run (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM) or a standard output
// nobody reads any more (SIGPIPE) stops the program and removes the protocol the run made;
// calchost then ends by that signal.
// Data parameters are the keys of section "Data" (units in "DataUnits"), global items the keys of
// "Globals", and the data file, view key and DDErrCode keys of "Main".
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "interrupt.h"
#include "win/end_by_signal.h"
#include "win/files.h"
#include "win/root.h"
#include "win/standard_output.h"

namespace {

const char* const kUsage =
    "usage: calchost [--root DIR] protocol new [NAME] | list | dump NAME | get NAME SECTION KEY\n"
    "                | set NAME SECTION KEY VALUE | erase NAME [SECTION [KEY]]\n"
    "                | import [--replace] NAME FILE | export NAME FILE\n"
    "       calchost [--root DIR] run PROGRAM NAME [--create] [--answer-measure ANSWER]...\n"
    "                [--answer-file FILE] [--send CODE[=TEXT]]... [--timeout SECONDS] [--quiet]\n"
    "ANSWER: 12.5 | length=12.5 | point=X,Y | polyline=X1,Y1,X2,Y2,... | none\n"
    "Global items are keys of [Globals], data parameters keys of [Data] (units in [DataUnits]),\n"
    "the data file, view key and DDErrCode keys of [Main].\n";

const char* const kHelp =
    "\n"
    "The calculation host: keeps the protocols (the calculations' data) under the installation\n"
    "root's protocols/ and runs a calculation program on one of them, serving its messages.\n"
    "\n"
    "Programs: rotacalc (the shaft), beam (the beam), shelltestcalc (a one-value calculation of\n"
    "the calculation shell). Without a UI script (TORQVANE_UI_SCRIPT) a program shows nothing\n"
    "and waits for host messages.\n"
    "\n"
    "protocol import [--replace] NAME FILE: makes the protocol NAME from a whole text or a .cal\n"
    "file (as export writes them); it refuses an existing protocol NAME unless --replace is\n"
    "given, which replaces all of that protocol.\n"
    "\n"
    "Names match without case for every letter (ä-x and Ä-X are one protocol). No protocol is\n"
    "made under a name starting with \"-\"; run takes one made before after \"--\", which ends\n"
    "its options (calchost run rotacalc --send 1003 -- -Y). A protocol in a run takes no change\n"
    "(new, set, erase, import) and no other run until the run has ended: they are refused\n"
    "naming the run.\n"
    "\n"
    "run options:\n"
    "  --create               makes the protocol NAME when there is none; without it a run\n"
    "                         refuses a NAME that names no protocol\n"
    "  --answer-measure ANSWER  answers the next measuring request (4101) with message 4102\n"
    "  --answer-file FILE     more answers, one ANSWER a line\n"
    "  --send CODE[=TEXT]     sends a host message after the login, in order:\n"
    "                           1003  exit (the program ends one second later)\n"
    "                           1005  reload and save the protocol (this run's without TEXT)\n"
    "                           1010  the same with the text report\n"
    "                         (other codes are refused: the programs know no others)\n"
    "  --timeout SECONDS      stops the program if it is still running then (default 60)\n"
    "  --quiet                starts it in quiet mode (/OPTIM): no window, it works on the\n"
    "                         protocols that the messages 1005 and 1010 name\n"
    "\n"
    "Exit status: 0 done (run: the program ended with 0), 1 bad arguments, a protocol command\n"
    "that failed, standard output that could not be written (the reason on standard error) or\n"
    "a run's NAME that names no protocol, one in a run or a write-protected one, 2 the program\n"
    "was not found, did not start or was stopped at the timeout, or --root names no\n"
    "installation root or was given twice, 3 the program failed: a non-zero exit code or a\n"
    "signal, or an end without logging in or before the messages to send reached it, or its\n"
    "protocol was removed meanwhile (the reason on standard error).\n"
    "A terminating signal during a run (Ctrl-C, SIGTERM, a closed terminal's SIGHUP, SIGQUIT,\n"
    "SIGUSR1, SIGUSR2, SIGALRM), or a standard output that nobody reads any more (SIGPIPE: a\n"
    "pipe into head or grep -q), stops the program and removes the protocol the run made\n"
    "(--create); calchost then ends by that signal (the shell's status 128 + its number, 130 for\n"
    "Ctrl-C). A signal ignored when calchost started (nohup) stays ignored; with SIGPIPE ignored\n"
    "the run goes on and a failed write of its output fails it (status 1).\n";

// A wrong command line: what was wrong, then the usage.
int usage(const std::string& why) {
  std::cerr << "calchost: " << why << "\n" << kUsage << "Try 'calchost --help' for more.\n";
  return 1;
}

int run(const std::vector<std::string>& args) {
  calchost::RunOptions options;
  std::vector<std::string> positional;
  bool optionsEnded = false;   // after "--" (a protocol named "-Y", say)
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (optionsEnded) {
      positional.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (a == "--answer-measure") {
      const std::string* v = value();
      std::string why;
      auto answer = v ? calchost::parseAnswer(*v, &why) : std::nullopt;
      if (!answer) return std::cerr << "calchost: " << (v ? why : "--answer-measure needs a ANSWER") << "\n", 1;
      options.answers.push_back(*answer);
    } else if (a == "--answer-file") {
      const std::string* v = value();
      std::string text, why;
      if (!v) return std::cerr << "calchost: --answer-file needs a FILE\n", 1;
      if (!win::readFile(*v, text)) return std::cerr << "calchost: cannot read the answer file \"" << *v << "\"\n", 1;
      auto answers = calchost::parseAnswerFile(text, &why);
      if (!answers) return std::cerr << "calchost: " << *v << ": " << why << "\n", 1;
      options.answers.insert(options.answers.end(), answers->begin(), answers->end());
    } else if (a == "--send") {
      const std::string* v = value();
      if (!v) return usage("--send needs a CODE");
      calchost::SendRequest send;
      const size_t eq = v->find('=');
      const std::string code = v->substr(0, eq);
      // Only the messages a host sends: any other code would reach the program as a message it
      // does not know, and the run would look as if it had asked for something.
      if (code != "1003" && code != "1005" && code != "1010")
        return std::cerr << "calchost: --send " << *v << ": " << code << " is no host message (1003 exit, 1005 reload "
                         << "and save, 1010 the same with the text report)\n", 1;
      send.code = std::atoi(code.c_str());
      if (eq != std::string::npos) {
        send.text = v->substr(eq + 1);
        send.textGiven = true;
      }
      options.sends.push_back(send);
    } else if (a == "--timeout") {
      const std::string* v = value();
      char* end = nullptr;
      const long seconds = v ? std::strtol(v->c_str(), &end, 10) : 0;
      if (!v || v->empty() || *end != '\0' || seconds <= 0 || seconds > 86400)
        return std::cerr << "calchost: --timeout needs whole seconds from 1 to 86400, not \""
                         << (v ? *v : std::string()) << "\"\n", 1;
      options.timeoutSeconds = static_cast<int>(seconds);
    } else if (a == "--quiet") {
      options.quiet = true;
    } else if (a == "--create") {
      options.create = true;
    } else if (!a.empty() && a[0] == '-' && a.size() > 1) {
      return usage("unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2)
    return usage(positional.size() < 2 ? "run needs a PROGRAM and a protocol NAME"
                                       : "run takes a PROGRAM and a protocol NAME, not \"" + positional[2] + "\"");
  options.program = positional[0];
  options.protocol = positional[1];
  return calchost::runCommand(options, std::cout, std::cerr);
}

// The command of the command line; answers the exit status.
int dispatch(std::vector<std::string> args) {
  if (!args.empty() && args[0] == "--root") {
    if (args.size() < 2) return usage("missing value after --root");
    // Two roots leave it open which one was meant.
    if (args.size() > 2 && args[2] == "--root") return std::cerr << "calchost: --root was given twice\n", 2;
    // A mistyped root is refused as a mistyped TORQVANE_ROOT is: nothing is created in it.
    if (const std::string why = win::whyNotARoot(args[1]); !why.empty()) {
      std::cerr << "calchost: --root \"" << args[1] << "\" is not an installation root (" << why << ").\n";
      return 2;
    }
    win::setRoot(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return usage("no command (protocol or run)");
  // A broken output is said at the end (a run has its own way with SIGPIPE: it stops).
  if (args[0] != "run") win::sayBrokenOutput();
  if (args[0] == "--help" || args[0] == "-h") {
    std::cout << kUsage << kHelp;
    return 0;
  }
  win::ensureRootLayout();
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "protocol") return calchost::protocolCommand(args, std::cout, std::cerr);
  if (command == "run") return run(args);
  return usage("unknown command \"" + command + "\" (protocol or run)");
}

}  // namespace

int main(int argc, char** argv) {
  // Each line goes out as it is written, in order with standard error's.
  std::cout << std::unitbuf;
  int status = dispatch(std::vector<std::string>(argv + 1, argv + argc));
  if (!win::flushStandardOutput("calchost")) status = std::max(status, 1);
  // An interrupted run ends calchost by its signal, as the shell that sent it expects.
  if (status > 128) win::endBySignal(status - 128);
  return status;
}
