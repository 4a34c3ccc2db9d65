// cadhost: the CAD host program. Loads modules, opens or creates a drawing, runs a script (or
// the terminal) through the command line, saves the drawing, and keeps the transcript.
//
//   cadhost [--root DIR] [--load MODULE]... [--open FILE.dxf | --new NAME] [--script FILE]
//           [--save FILE.dxf] [--transcript FILE] [--strict]
//   cadhost --help
//
// At a terminal Ctrl-C cancels instead of ending the host, and QUIT asks about unsaved changes
// (cad/commandline.h); other runs, and a run ended by a terminating signal
// (win::kTerminatingSignals), name the drawings whose changes were not saved.
//
// Exit status: 0 when the input ran to its end or QUIT/EXIT ended it (and the drawing was saved
// when asked), 1 when a module, the drawing or the script could not be loaded (the host stops
// at once; a module that refuses to start is left out and the session goes on), the drawing
// (or a QSAVE or SAVEAS of the script) or a picture of a dialog line could not be saved, the
// settings the plug-ins keep could not be stored or standard output or the transcript could not
// be written, 2 for a wrong command line or root,
// 3 when a command still asked for input after the input had run out, 4 (with --strict) when the
// host refused a line of the input (an unknown command, an AutoLISP error).
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "cad/commandline.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/hostwindows.h"
#include "cad/modules.h"
#include "cad/terminal.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/registry.h"
#include "win/root.h"
#include "win/shell.h"
#include "win/standard_output.h"
#include "win/windows.h"
#ifdef CADHOST_WITH_MFC
#include "mfc/uiscript.h"
#endif

namespace {

struct Options {
  std::string root, open, newName, script, save, transcript;
  std::vector<std::string> loads;
  bool help = false;
  bool strict = false;
};

const char kUsage[] =
    "usage: cadhost [--root DIR] [--load MODULE]... [--open FILE.dxf | --new NAME] [--script FILE]\n"
    "               [--save FILE.dxf] [--transcript FILE] [--strict]\n"
    "       cadhost --help\n";

const char kHelp[] =
    "\n"
    "The CAD host: loads modules, opens a drawing (or makes a new one), runs a script or the\n"
    "terminal at its \"Command:\" prompt, and saves the drawing.\n"
    "\n"
    "  --root DIR         the installation root (default: TORQVANE_ROOT, else the folder above bin/)\n"
    "  --load MODULE      loads a module (.arx) before the drawing opens; may be repeated\n"
    "  --open FILE.dxf    opens a drawing (ASCII DXF; binary DXF files are not read)\n"
    "  --new NAME         makes a new drawing of that name (default: Drawing1)\n"
    "  --script FILE      takes the input from FILE instead of the terminal\n"
    "  --save FILE.dxf    saves the drawing there when the input has ended\n"
    "  --transcript FILE  writes the whole command line (prompts and answers) to FILE\n"
    "  --strict           a line the host refuses (an unknown command, an AutoLISP error)\n"
    "                     fails the run (exit status 4), so that a script can fail a build;\n"
    "                     no drawing is saved after it, and standard error names such lines\n"
    "\n"
    "At the prompt: a command name (HELP lists them; QUIT or EXIT ends the session), or an\n"
    "AutoLISP expression such as (+ 1 2). Drawings are ASCII DXF files.\n"
    "\n"
    "At a terminal, Ctrl-C (or Escape, then Enter) cancels a command or a dialog and breaks an\n"
    "AutoLISP evaluation; Ctrl-D cancels a prompt, and at \"Command:\" ends the session as QUIT\n"
    "does. There QUIT asks whether to save a drawing with unsaved changes; a script run names\n"
    "on standard error the drawings whose changes it did not save, as does a session ended by a\n"
    "signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT, ...; it then ends by that signal).\n"
    "\n"
    "Exit status: 0 done, 1 a module, drawing or script could not be loaded, a save of the\n"
    "drawing or of a picture failed, the settings could not be stored or the output or the\n"
    "transcript could not be written, 2 a wrong command line or a root that is no installation\n"
    "root, 3 a command still asked for input when the input ended, 4 (with --strict) the host\n"
    "refused a line of the input. Why a run failed is said on standard error; the command line\n"
    "goes to standard output.\n";

// A refused input's text on one line (an AutoLISP expression may span several).
std::string flattened(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Output that could not be written fails the run, saying why (`error`: the first failed write's).
int checkedOutput(int status, int error) {
  if (std::cout.flush()) return status;
  std::cerr << "cadhost: the output could not be written: " << std::strerror(error ? error : EIO) << ".\n";
  return status == 0 ? 1 : status;
}

// A transcript that could not be written fails the run as well, naming the file and the reason
// (`error`: its opening's or first failed write's).
int checkedTranscript(int status, const std::string& file, int error) {
  if (file.empty() || error == 0) return status;
  std::cerr << "cadhost: the transcript \"" << file << "\" could not be written: " << std::strerror(error) << ".\n";
  return status == 0 ? 1 : status;
}

int usage(const char* why) {
  std::cerr << "cadhost: " << why << "\n" << kUsage << "Try 'cadhost --help' for more.\n";
  return 2;
}

bool parse(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
      return true;
    }
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = "missing value after " + a;
        return false;
      }
      // A second value would silently replace the first (only the last script would run).
      if (!into.empty()) {
        error = a + " is given twice (\"" + into + "\" and \"" + argv[i + 1] + "\"): a session takes one";
        return false;
      }
      // An empty value names nothing: `--open ""` would make a new drawing and save it over --save.
      if (argv[i + 1][0] == '\0') {
        error = a + " is given an empty value: it names nothing";
        return false;
      }
      into = argv[++i];
      return true;
    };
    if (a == "--root") {
      if (!value(o.root)) return false;
    } else if (a == "--load") {
      std::string m;
      if (!value(m)) return false;
      o.loads.push_back(m);
    } else if (a == "--open") {
      if (!value(o.open)) return false;
    } else if (a == "--new") {
      if (!value(o.newName)) return false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--save") {
      if (!value(o.save)) return false;
    } else if (a == "--transcript") {
      if (!value(o.transcript)) return false;
    } else if (a == "--strict") {
      o.strict = true;
    } else {
      error = "unknown argument " + a;
      return false;
    }
  }
  if (!o.open.empty() && !o.newName.empty()) {
    error = "--open and --new exclude each other";
    return false;
  }
  return true;
}

// Whether two paths name the same file: by device and inode where both exist (a link, another
// spelling), else by their native paths.
bool sameFile(const std::string& a, const std::string& b) {
  const std::string na = win::nativePath(a), nb = win::nativePath(b);
  std::error_code error;
  const bool same = std::filesystem::equivalent(na, nb, error);
  return error ? na == nb : same;
}

// An output of the session that names one of its inputs, which it would destroy ("" when none).
// A save over the drawing opened is saving it.
std::string outputOverInput(const Options& o) {
  struct Input {
    const char* what;
    const std::string& path;
    bool saved;  // the drawing that --save may replace
  };
  std::vector<Input> inputs;
  if (!o.open.empty()) inputs.push_back({"the drawing of --open", o.open, true});
  if (!o.script.empty()) inputs.push_back({"the script of --script", o.script, false});
  for (const std::string& m : o.loads) inputs.push_back({"the module of --load", m, false});
  for (const auto& [option, output] : {std::pair{"--transcript", &o.transcript}, std::pair{"--save", &o.save}}) {
    if (output->empty()) continue;
    for (const Input& in : inputs)
      if (!(in.saved && output == &o.save) && sameFile(*output, in.path))
        return std::string(option) + " \"" + *output + "\" names " + in.what + ": the session would overwrite it";
  }
  return {};
}

#ifdef CADHOST_WITH_MFC
// What the dialogs print (a "%show" line, a line they refuse) goes to the command line and its
// transcript, one line at a time; a flush shows a line begun (a prompt) at once.
class CommandLineBuffer : public std::streambuf {
 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    if (c == '\n') {
      cad::commandLine().print((mContinued ? "" : "\n") + mLine);
      mLine.clear();
      mContinued = false;
    } else {
      mLine += static_cast<char>(c);
    }
    return c;
  }
  int sync() override {
    if (mLine.empty()) return 0;
    cad::commandLine().print((mContinued ? "" : "\n") + mLine);
    mLine.clear();
    mContinued = true;
    return 0;
  }

 private:
  std::string mLine;
  bool mContinued = false;  // the line was begun by an earlier flush
};
#endif

// "%" lines other than %answer go to the dialogs of the plug-ins: lines aimed at a modeless
// window ("%window NAME" and those after it) run at once, others wait for the next modal dialog.
void dialogLine(const std::string& line) {
#ifdef CADHOST_WITH_MFC
  if (!mfc::runHostLine(line)) mfc::uiInput().push(line);
#else
  win::recorder().record("dialog-input", {{"line", line}, {"taken", "no"}});
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // An output whose reader has gone fails the run (checkedOutput), --help too, and costs no
  // drawing.
  win::sayBrokenOutput();
  Options o;
  std::string error;
  if (!parse(argc, argv, o, error)) return usage(error.c_str());
  if (o.help) {
    errno = 0;
    std::cout << kUsage << kHelp << std::flush;
    return checkedOutput(0, errno);
  }
  if (!o.root.empty()) {
    const std::string root = win::nativePath(o.root);
    // A mistyped root is refused as a mistyped TORQVANE_ROOT is: nothing runs in it.
    if (const std::string why = win::whyNotARoot(root); !why.empty()) {
      std::cerr << "cadhost: --root \"" << o.root << "\" is not an installation root (" << why << ").\n";
      return 2;
    }
    win::setRoot(root);
  }
  if (const std::string clash = outputOverInput(o); !clash.empty()) return usage(clash.c_str());
  // Ended by a signal, at whatever moment it comes, the session says so and names the drawings
  // whose changes it drops.
  cad::endOnSignals([](const char* signal) {
    std::cerr << "\ncadhost: ended by " << signal << ".\n";
    for (const std::string& file : cad::unsavedDrawingFiles())
      std::cerr << "cadhost: the changes to " << file << " were not saved.\n";
  });

  cad::CommandLine& cl = cad::commandLine();
  bool interactive = o.script.empty();
  cl.setEcho(&std::cout, !interactive);
  cl.setErrorStream(&std::cerr);
  cl.setStrict(o.strict);
  if (!o.transcript.empty() && !cl.setTranscriptFile(win::nativePath(o.transcript)))
    return checkedTranscript(1, o.transcript, cl.transcriptError());
  cl.setDialogSink(dialogLine);
#ifdef CADHOST_WITH_MFC
  cl.setDialogLeftovers([] { return mfc::uiInput().takeQueued(); });
  static CommandLineBuffer dialogBuffer;
  static std::ostream dialogOutput(&dialogBuffer);
  mfc::uiInput().setOutput(&dialogOutput);
#endif
  // The user works in the host's main window: it is the foreground window from the start.
  SetForegroundWindow(adsw_acadMainWnd());
  // What the stand-ins show (message boxes, processes, help ...) goes to the command line too, as
  // records in the transcript and as a person reads them on the output (a message as a message,
  // no progress meter); at the terminal only to the transcript, where it does not stand between
  // the user and the prompt.
  // Shown and mirrored as they come, neither the transcript nor the events are kept in memory:
  // nothing in the session reads them back, and a long day would grow with every line.
  cad::commandLine().setKeepsTranscript(false);
  win::recorder().keepLast(0);
  win::recorder().setListener([interactive](const win::Event& e) {
    if (e.kind == "dialog-input") return;
    const std::string record = "\n" + win::shownLine(e);
    if (interactive) {
      cad::commandLine().record(record);
      return;
    }
    const std::string shown = win::terminalLine(e);
    cad::commandLine().print(record, shown.empty() ? shown : "\n" + shown);
  });
  if (interactive) {
#ifdef CADHOST_WITH_MFC
    mfc::uiInput().setStream(&cad::terminalInput(), "Dialog: ");
#endif
    // A cancel key answers Cancel, or OK where that is the only button; a box with neither asks again.
    win::answers().setFallback([](const win::Event& question) -> std::optional<std::string> {
      const std::string buttons = question.kind == "messagebox" ? question.field("buttons") : "Cancel";
      for (;;) {
        if (question.kind == "messagebox") std::cout << "\n" << win::messageBoxQuestion(question) << std::flush;
        else std::cout << "\n" << question.field("text") << "\nAnswer: " << std::flush;
        std::string line;
        if (!std::getline(cad::terminalInput(), line)) return std::nullopt;
        if (!cad::isCancelKeyLine(line)) return line;
        if (buttons.find("Cancel") != std::string::npos || buttons == "OK") return buttons == "OK" ? "OK" : "Cancel";
        std::cout << "\nThe box has no Cancel button: answer one of its buttons." << std::flush;
      }
    });
  }

  // What the session needs comes first; the first thing missing stops it before anything runs.
  auto stop = [&](const std::string& why) {
    cl.print("\n");
    std::cerr << "cadhost: " << why << "; stopping.\n";
    cad::shutdownHost();
    win::recorder().setListener({});
    const int status = checkedTranscript(1, o.transcript, cl.transcriptError());
    cad::endSignalsAtOnce();
    return status;
  };
  std::string text;
  if (!interactive) {
    const std::string path = win::nativePath(o.script);
    errno = 0;
    if (!win::readFile(path, text)) {
      const std::string why = win::isDirectory(path) ? "it is a folder" : win::fileFailure(errno ? errno : EIO);
      return stop("cannot read the script \"" + o.script + "\": " + why);
    }
  }
  // A setting the plug-ins keep (the option toolbar's place, the core's folders) that the
  // registry's file cannot take is said once, with the reason, and fails the run.
  static bool settingsLost = false;
  win::setRegistryStoreFailure([](const std::string& file, int error) {
    if (std::exchange(settingsLost, true)) return;
    cad::commandLine().printError("\ncadhost: the settings cannot be stored in " + file + " (" +
                                  win::fileFailure(error) + ").");
  });
  // A module that is missing or no module stops the host; one that refuses to start has said
  // why, and the session goes on without it (exit status 1).
  int status = 0;
  for (const std::string& m : o.loads) {
    cad::LoadResult r = cad::loadModule(m.c_str());
    if (r == cad::LoadResult::NotFound || r == cad::LoadResult::NotAModule)
      return stop("the module \"" + m + "\" could not be loaded");
    if (r != cad::LoadResult::Loaded) status = 1;
  }

  AcApDocument* doc = nullptr;
  if (!o.open.empty()) {
    doc = cad::openDocument(o.open.c_str());
    if (!doc) return stop("the drawing \"" + o.open + "\" could not be opened");
  } else {
    doc = cad::newDocument(o.newName.empty() ? nullptr : o.newName.c_str());
  }

  // A signal that came while the modules loaded or the drawing was read ends the session here.
  cad::endIfSignalled();
  if (!interactive) cl.addScript(text);
  else cl.attachTerminal(!o.save.empty());
  cad::runCommandLoop();

  bool saveFailed = false;
  if (!o.save.empty()) {
    AcApDocument* current = curDoc();
    const int failedBefore = cad::failedSaveCount();
    if (current && cad::saveDocument(current, o.save.c_str())) {
      std::cout << "\ncadhost: saved the drawing as \"" << win::nativePath(o.save) << "\"." << std::flush;
    } else {
      // Why, once more where the end of the run is read (the command line said it first).
      saveFailed = true;
      const std::string why = !current ? std::string("no drawing is open.")
                              : cad::failedSaveCount() > failedBefore ? cad::lastSaveFailure() : std::string();
      std::cerr << "\ncadhost: the drawing was not saved" << (why.empty() ? "." : ": " + why) << "\n";
    }
  }
  // A signal that came as the input ended or during the save ends the session once it is saved.
  cad::endIfSignalled();
  for (const std::string& file : cad::unsavedDrawingFiles())
    std::cerr << "\ncadhost: the changes to " << file << " were not saved"
              << (saveFailed ? "." : " (--save FILE.dxf saves the drawing).") << "\n";
  // A save that failed on the way (QSAVE, SAVEAS in the script), a file a module could not read,
  // or settings lost, fail the run as well.
  if (cad::failedSaveCount() > 0 || cad::failedReadCount() > 0 || settingsLost) status = 1;
#ifdef CADHOST_WITH_MFC
  // So does a picture a dialog line could not write.
  if (mfc::uiInput().failed()) status = 1;
#endif
  if (status == 0 && cl.ranOutInCommand()) {
    std::cerr << "\ncadhost: a command still asked for input when the input ended.\n";
    status = 3;
  }
  if (o.strict && cl.refusedLines() > 0) {
    std::cerr << "\ncadhost: " << cl.refusedLines() << " line(s) of the input refused (--strict):\n";
    for (const auto& r : cl.refused())
      std::cerr << "  " << (r.line > 0 ? "line " + std::to_string(r.line) : std::string("text queued by a module"))
                << ": " << flattened(r.text) << "\n";
    if (status == 0) status = 4;
  }
  // Everything is saved and said: the drawings' memory goes back with the process.
  cad::endingProcess();
  cad::shutdownHost();
  win::recorder().setListener({});
  cl.print("\n");
  (void)doc;
  status = checkedOutput(checkedTranscript(status, o.transcript, cl.transcriptError()), cl.echoError());
  cad::endSignalsAtOnce();
  return status;
}
