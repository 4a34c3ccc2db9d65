// The host's document commands: NEW (a new drawing), OPEN (a drawing file), CLOSE (the current
// drawing, asking first when it has unsaved changes; QUIT at a terminal asks the same of every
// drawing). The drawing made or opened becomes current; the modules and reactors hear of it
// through cad::newDocument, openDocument and closeDocument.
#include <algorithm>

#include "cad/database.h"
#include "hostcmds.h"
#include "internal.h"
#include "win/files.h"
#include "win/paths.h"

namespace cad {

namespace {

bool nameTaken(const std::string& name) {
  for (AcApDocument* d : documentList())
    if (equalsNoCase(drawingName(d), name)) return true;
  return false;
}

// NEW [name]: Enter takes the next "DrawingN".
CommandResult newCommand() {
  std::string name;
  std::string prompt = "\nName of the new drawing <" + nextUntitledName() + ">: ";
  int rc = cmd::text(prompt.c_str(), false, name);
  if (rc == RTCAN) return CommandResult::Cancelled;
  name = trim(name);
  if (name.find_first_of("\\/:*?\"<>|") != std::string::npos) {
    printText("\nA drawing name cannot hold \\ / : * ? \" < > |.");
    return CommandResult::Failed;
  }
  if (!name.empty() && nameTaken(cmd::dxfName(name))) {
    printText("\nA drawing named \"" + cmd::dxfName(name) + "\" is open already.");
    return CommandResult::Failed;
  }
  AcApDocument* doc = newDocument(name.empty() ? nullptr : name.c_str());
  printText("\nNew drawing \"" + drawingName(doc) + "\".");
  return CommandResult::Ended;
}

// OPEN path: a drawing that cannot be read is named with the reason; the current one stays.
CommandResult openCommand() {
  std::string path;
  int rc = cmd::text("\nEnter name of drawing to open: ", true, path);
  if (rc == RTCAN) return CommandResult::Cancelled;
  path = trim(path);
  if (path.empty()) return CommandResult::Ended;
  std::string native = win::nativePath(path);
  for (AcApDocument* d : documentList()) {
    if (d->impl().named && win::nativePath(d->fileName()) == native) {
      printText("\n\"" + path + "\" is open already as \"" + drawingName(d) + "\".");
      return CommandResult::Failed;
    }
  }
  AcApDocument* doc = openDocument(path.c_str());
  if (!doc) return CommandResult::Failed;
  printText("\nOpened \"" + drawingName(doc) + "\".");
  return CommandResult::Ended;
}

enum class Unsaved { None, Saved, Dropped, Cancelled, NotSaved };

// CLOSE's question about a drawing's unsaved changes, asked with the drawing current: Yes saves
// it (QSAVE, which asks for a name when it has none), No drops them; after an Escape or a save
// that failed the drawing stays open.
Unsaved askAboutUnsavedChanges(AcApDocument* doc) {
  if (doc->impl().dbmod == 0) return Unsaved::None;
  Unsaved result = Unsaved::NotSaved;
  withCurrentDocument(doc, [&] {
    std::string answer;
    std::string prompt = "\nSave changes to " + drawingName(doc) + "? [Yes/No] <Yes>: ";
    int rc = cmd::keyword(prompt.c_str(), "Yes No", answer);
    if (rc == RTCAN) {
      result = Unsaved::Cancelled;
      return;
    }
    if (rc == RTNONE) answer = "Yes";
    if (answer != "Yes") {
      result = Unsaved::Dropped;
      return;
    }
    if (runCommand("_.QSAVE", true) != RTNORM) {
      printText("\n\"" + drawingName(doc) + "\" was not saved and stays open.");
      return;
    }
    if (doc->impl().dbmod == 0) result = Unsaved::Saved;
  });
  return result;
}

// CLOSE: unsaved changes are saved (Yes), dropped (No) or keep the drawing open (Escape).
CommandResult closeCommand() {
  AcApDocument* doc = curDoc();
  if (!doc) return CommandResult::Failed;
  const Unsaved unsaved = askAboutUnsavedChanges(doc);
  if (unsaved == Unsaved::Cancelled) return CommandResult::Cancelled;
  if (unsaved == Unsaved::NotSaved) return CommandResult::Failed;
  const std::string name = drawingName(doc);
  closeDocument(doc);
  printText("\nClosed \"" + name + "\"." + (curDoc() ? "" : " No drawing is open: NEW or OPEN makes one."));
  return CommandResult::Ended;
}

}  // namespace

std::string drawingName(AcApDocument* doc) {
  const std::string file = win::fileNameOf(doc->fileName());
  return doc->impl().named ? file : cmd::dxfName(file);
}

std::vector<std::string> unsavedDrawingFiles() {
  std::vector<std::string> files;
  for (AcApDocument* doc : documentList())
    if (doc->impl().dbmod != 0) files.push_back(drawingName(doc));
  return files;
}

bool settleUnsavedChanges() {
  AcApDocument* const current = curDoc();
  const std::vector<AcApDocument*> docs = documentList();
  for (AcApDocument* doc : docs) {
    if (doc == current && commandLine().currentSavedAtEnd()) continue;
    const Unsaved unsaved = askAboutUnsavedChanges(doc);
    if (unsaved == Unsaved::Cancelled || unsaved == Unsaved::NotSaved) return false;
    if (unsaved == Unsaved::Dropped) closeDocument(doc);
  }
  return true;
}

bool worksWithoutDrawing(const std::string& globalName) {
  static const char* const kNames[] = {"NEW", "OPEN", "HELP", "QUIT", "EXIT"};
  return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return globalName == n; });
}

void registerDocumentCommands() {
  addHostCommand("NEW", newCommand);
  addHostCommand("OPEN", openCommand);
  addHostCommand("CLOSE", closeCommand);
}

}  // namespace cad
