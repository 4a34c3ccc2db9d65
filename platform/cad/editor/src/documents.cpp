// Documents and the document manager: the open drawings, the current one (its database is the
// working database), nested locks, DBMOD with push/pop, views, reactors, and the host side of
// creating, opening, saving and closing drawings.
#include "cad/documents.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <unistd.h>

#include "cad/dxf.h"
#include "cad/editorreactors.h"
#include "cad/input.h"
#include "cad/reactors.h"
#include "cad/tables.h"
#include "cad/terminal.h"
#include "db/core.h"
#include "db/fields.h"
#include "cad/budgets.h"
#include "internal.h"
#include "lisp_internal.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root.h"
#include "win/settingsfiles.h"

namespace cad {

class DbmodReactor : public AcDbDatabaseReactor {
 public:
  explicit DbmodReactor(DocumentImpl* d) : mDoc(d) {}
  void objectAppended(const AcDbDatabase*, const AcDbObject*) override { mDoc->dbmod |= 1; }
  void objectModified(const AcDbDatabase*, const AcDbObject*) override { mDoc->dbmod |= 1; }
  void objectErased(const AcDbDatabase*, const AcDbObject*, bool) override { mDoc->dbmod |= 1; }
  void headerSysVarChanged(const AcDbDatabase*, const char*, bool) override { mDoc->dbmod |= 4; }
 private:
  DocumentImpl* mDoc;
};

namespace {

struct ManagerState {
  std::vector<AcApDocument*> docs;
  AcApDocument* current = nullptr;
  std::vector<AcApDocManagerReactor*> reactors;
  int walking = 0;
  int untitled = 0;
  int failedSaves = 0;
  int failedReads = 0;
  std::string lastSaveFailure;
};

// A settings file written (a profile, a registry hive) is a change of the current drawing's undo
// step: undoing the step, or Escape rolling the command back, puts back what the file held, unless
// another program wrote it since (said, and left as that program left it).
void journalSettingsWrites() {
  win::setSettingsWriteListener(
      [](const std::string& file, const std::optional<std::string>& before, const std::string& after) {
        AcDbDatabase* db = currentDatabase();
        if (!db || !db->undoJournal().recording() || db->undoJournal().isUndoing()) return;
        db->undoJournal().recordOutside([file, before, after] {
          if (win::takeBackSettingsWrite(file, before, after)) return;
          printText("\nThe settings of " + file + " are not set back: " +
                    (errno == EBUSY     ? std::string("another program changed them since")
                     : errno == EAGAIN ? std::string("they hold a place or choice the user made since")
                                       : std::strerror(errno)) +
                    ".");
        });
      });
}

ManagerState& state() {
  static auto* s = [] {
    journalSettingsWrites();
    return new ManagerState;
  }();
  return *s;
}

void compactReactors() {
  ManagerState& s = state();
  if (s.walking) return;
  s.reactors.erase(std::remove(s.reactors.begin(), s.reactors.end(), nullptr), s.reactors.end());
}

void makeCurrent(AcApDocument* doc, bool notify) {
  ManagerState& s = state();
  if (s.current == doc) return;
  s.current = doc;
  acdbHostApplicationServices()->setWorkingDatabase(doc ? doc->database() : nullptr);
  if (!notify) return;
  dropPickFirstOfOtherDrawings();
  if (doc) fireDocReactors([&](AcApDocManagerReactor* r) { r->documentBecameCurrent(doc); });
}

ViewState defaultView(AcDbDatabase* db) {
  ViewState v;
  AcGePoint2d lo = db->limmin(), hi = db->limmax();
  double h = hi.y - lo.y;
  if (h > 0) {
    v.center = AcGePoint3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0);
    v.height = h;
  }
  return v;
}

std::string baseName(const std::string& path) { return win::fileNameOf(path); }

// Whether a drawing read from a file has an active view without a centre or a height (its
// "*ACTIVE" viewport lacked group 12 or 40): the view shows nothing in particular.
bool activeViewUnplaced(AcDbDatabase* db) {
  auto* active = AcDbViewportTableRecord::cast(objectOf(findRecord(db, kVportTbl, "*ACTIVE")));
  if (!active) return false;
  const FieldTable* fields = AcDbViewportTableRecord::fieldTableOf();
  return fileLacked(active, rowIndexOf(fields, 12)) || fileLacked(active, rowIndexOf(fields, 40));
}

// A drawing shows its limits; one whose file leaves its active view unplaced shows its extents.
AcApDocument* addDocument(AcDbDatabase* db, const std::string& fileName, const std::string& title, bool named) {
  auto* impl = new DocumentImpl;
  impl->db = db;
  impl->fileName = fileName;
  impl->title = title;
  impl->named = named;
  impl->view = defaultView(db);
  impl->lisp = newLispSymbols();
  auto* doc = new AcApDocument(impl);
  impl->doc = doc;
  impl->reactor = new DbmodReactor(impl);
  db->addReactor(impl->reactor);
  state().docs.push_back(doc);
  fireDocReactors([&](AcApDocManagerReactor* r) { r->documentCreateStarted(doc); });
  makeCurrent(doc, false);
  if (activeViewUnplaced(db)) showDrawingExtents();
  dropPickFirstOfOtherDrawings();
  sendDocumentMessage(doc, AcRx::kLoadDwgMsg);
  fireDocReactors([&](AcApDocManagerReactor* r) { r->documentCreated(doc); });
  fireDocReactors([&](AcApDocManagerReactor* r) { r->documentBecameCurrent(doc); });
  fireDocReactors([&](AcApDocManagerReactor* r) { r->documentActivated(doc); });
  // What the modules set up in it is part of the drawing as opened: U goes back to here.
  forgetStepsOf(db);
  return doc;
}

}  // namespace

std::vector<AcApDocument*>& documentList() { return state().docs; }

std::string nextUntitledName() { return "Drawing" + std::to_string(state().untitled + 1); }

AcDbDatabase* currentDatabase() { return state().current ? state().current->database() : nullptr; }

void markModified(int bits) {
  if (state().current) state().current->impl().dbmod |= bits;
}

void fireDocReactors(const std::function<void(AcApDocManagerReactor*)>& fn) {
  ManagerState& s = state();
  ++s.walking;
  size_t n = s.reactors.size();
  for (size_t i = 0; i < n; ++i)
    if (s.reactors[i]) fn(s.reactors[i]);
  --s.walking;
  compactReactors();
}

void forgetDocReactorsOf(Module* m) {
  for (auto& r : state().reactors)
    if (r && moduleOfObject(r) == m) r = nullptr;
  compactReactors();
}

AcApDocManager* docManagerObject() {
  static auto* m = new AcApDocManager;
  return m;
}

ViewState& viewOf(AcApDocument* doc) { return doc->impl().view; }

namespace {

// The title (and file name) of a drawing without a file: the name given, with ".dwg" when it has
// no extension, else the next "DrawingN.dwg".
std::string untitledName(const std::string& name) {
  if (name.empty()) return "Drawing" + std::to_string(++state().untitled) + ".dwg";
  return win::fileNameOf(name).find('.') == std::string::npos ? name + ".dwg" : name;
}

}  // namespace

AcApDocument* newDocument(const char* name) {
  const std::string title = untitledName(name ? name : "");
  return addDocument(new AcDbDatabase(true, false), title, title, false);
}

std::string drawingFileFault(const std::string& native) {
  const std::optional<win::FileInfo> info = win::fileInfo(native);
  if (!info) return "there is no such file";
  if (info->isDirectory) return "it is a folder, not a file";
  if (!info->isRegular) return {};
  const int fd = win::openToRead(native);
  if (fd < 0) return "it cannot be read (" + win::fileFailure(errno) + ")";
  close(fd);
  return {};
}

std::string drawingReadFault(const AcDbDatabase* db, int error) {
  std::string why = error != 0 ? "it cannot be read (" + win::fileFailure(error) + ")" : "it cannot be read";
  for (const auto& e : db->auditLog())
    if (!e.fixed && e.code == 111) why = e.message;
  return why;
}

namespace {

// Names as a list: "A", "A and B", "A, B and C"; past budget::kNamesInAMessage the first ones
// and the count of the others ("A, B, C, D, E and 39995 others"). Each name as the terminal
// shows it (shownText): the drawing brings them.
std::string nameList(const std::vector<std::string>& names) {
  const size_t shown = names.size() > budget::kNamesInAMessage ? budget::kNamesInAMessage : names.size();
  std::string list;
  for (size_t i = 0; i < shown; ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + shownText(names[i]);
  if (shown < names.size()) list += " and " + std::to_string(names.size() - shown) + " others";
  return list;
}

// Blocks that reference themselves, directly or through other blocks: named once, when the
// drawing is opened.
void noteSelfReferences(const std::vector<std::string>& names, const char* path) {
  if (names.empty()) return;
  const bool one = names.size() == 1;
  printText(std::string("\n\"") + path + "\": the block" + (one ? " " : "s ") + nameList(names) +
            (one ? " references itself" : " reference themselves") +
            ", directly or through other blocks; commands stop at the reference that closes " +
            (one ? "the cycle." : "each cycle."));
}

// Blocks that references name and the file does not define (the reader made them empty): named
// once, when the drawing is opened.
void noteMissingBlocks(AcDbDatabase* db, const char* path) {
  std::vector<std::string> names;
  for (const auto& e : db->auditLog()) {
    AcDbObjectId id;
    if (e.code != 104 || db->getAcDbObjectId(id, false, AcDbHandle(e.handle.c_str())) != Acad::eOk) continue;
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, id, AcDb::kForRead) != Acad::eOk) continue;
    names.emplace_back(btr->name());
    btr->close();
  }
  if (names.empty()) return;
  const bool one = names.size() == 1;
  printText(std::string("\n\"") + path + "\": the block" + (one ? " " : "s ") + nameList(names) +
            (one ? " is" : " are") + " referenced but not defined in the file; " +
            (one ? "it is kept as an empty block, so its references keep their name."
                 : "they are kept as empty blocks, so their references keep their names."));
}

// Dictionaries and records the reader dropped because the file does not hold their owner: named
// once, when the drawing is opened.
void noteDroppedOrphans(AcDbDatabase* db, const char* path) {
  std::vector<std::string> objects;
  for (const auto& e : db->auditLog())
    if (e.code == 118) objects.push_back(e.message);
  if (objects.empty()) return;
  const bool one = objects.size() == 1;
  printText(std::string("\n\"") + path + "\": " + (one ? "one object" : std::to_string(objects.size()) + " objects") +
            " whose owner the file does not hold (left by an erased object) " + (one ? "was" : "were") +
            " dropped: " + nameList(objects) + ".");
}

// Dictionary entries naming objects the file does not keep (missing, or dropped above): named
// once, when the drawing opens (the first ten, then their count), as the save leaves them out.
void noteDroppedEntries(AcDbDatabase* db, const char* path) {
  std::vector<std::string> entries;
  size_t count = 0;
  for (const auto& e : db->auditLog())
    if (e.code == 120 && ++count <= 10) entries.push_back(e.message);
  if (count == 0) return;
  if (count > entries.size()) entries.push_back(std::to_string(count - entries.size()) + " more");
  printText(std::string("\n\"") + path + "\": " + (count == 1 ? "one dictionary entry" : std::to_string(count) +
            " dictionary entries") + " naming an object the file does not keep " + (count == 1 ? "was" : "were") +
            " dropped: " + nameList(entries) + ".");
}

// Linetypes that entities or layers name and the file does not define (the reader made them
// continuous): defined from the installation's linetype file where it has them, and named once,
// when the drawing is opened.
void defineMissingLinetypes(AcDbDatabase* db, const char* path) {
  std::vector<AcDbLinetypeTableRecord*> missing;
  for (const auto& e : db->auditLog()) {
    AcDbObjectId id;
    if (e.code != 117 || db->getAcDbObjectId(id, false, AcDbHandle(e.handle.c_str())) != Acad::eOk) continue;
    if (auto* rec = AcDbLinetypeTableRecord::cast(objectOf(id))) missing.push_back(rec);
  }
  if (missing.empty()) return;
  std::string text;
  const bool haveFile = win::readFile(win::rootPath("bin/torqvane.lin"), text);
  const std::vector<LinetypeDefinition> known = haveFile ? linetypesOfFile(text) : std::vector<LinetypeDefinition>();
  std::vector<std::string> all, defined, continuous;
  for (AcDbLinetypeTableRecord* rec : missing) {
    all.emplace_back(rec->name());
    auto def = std::find_if(known.begin(), known.end(), [&](const LinetypeDefinition& d) { return namesEqual(d.name, rec->name()); });
    if (def == known.end()) {
      continuous.emplace_back(rec->name());
      continue;
    }
    defineLinetype(rec, *def);
    defined.emplace_back(rec->name());
  }
  const bool one = all.size() == 1;
  std::string how;
  if (continuous.empty())
    how = std::string(one ? "it is" : "they are") + " defined from bin/torqvane.lin.";
  else if (defined.empty())
    how = one ? "it is kept as a continuous linetype of that name." : "they are kept as continuous linetypes of those names.";
  else
    how = nameList(defined) + (defined.size() == 1 ? " is" : " are") + " defined from bin/torqvane.lin, " +
          nameList(continuous) + (continuous.size() == 1 ? " is kept as a continuous linetype of that name."
                                                        : " are kept as continuous linetypes of those names.");
  printText(std::string("\n\"") + path + "\": the linetype" + (one ? " " : "s ") + nameList(all) + (one ? " is" : " are") +
            " used but not defined in the file; " + how);
}

}  // namespace

AcApDocument* openDocument(const char* path) {
  if (!path || !*path) return nullptr;
  const std::string native = win::nativePath(path);
  std::string reason = drawingFileFault(native);
  if (!reason.empty()) {
    printError(std::string("\nCannot open \"") + path + "\": " + reason + ".");
    return nullptr;
  }
  // A drawing read from a stream has no file to save back to: it is named as a new drawing is,
  // by the stream's name ("stdin.dxf"), and QSAVE asks for a file.
  const std::optional<win::FileInfo> info = win::fileInfo(native);
  const bool stream = info && !info->isRegular;
  std::string windows = win::windowsPath(native);
  forEachEditorReactor([&](AcEditorReactor* r) { r->beginDwgOpen(windows.c_str()); });
  // Memory that runs out before the drawing is the session's refuses it as the reader does.
  std::unique_ptr<AcDbDatabase> db;
  win::FileStamp stamp;
  try {
    db.reset(new AcDbDatabase(false, false));
    // Before the read: a save between this stamp and the read makes the later save refuse.
    stamp = win::fileStamp(native);
    errno = 0;
    Acad::ErrorStatus es = db->readDwgFileOrStream(path);
    if (es != Acad::eOk) {
      const int error = errno;
      // A terminating signal ended the wait for the stream: the session ends now.
      if (error == EINTR) endIfSignalled();
      const std::string why = drawingReadFault(db.get(), error);
      db.reset();
      printError("\nCannot open \"" + shownText(path) + "\": " + shownText(why) + ".");
      return nullptr;
    }
    // The blocks on a cycle, looked for before the open says anything: the cancel point refuses it.
    const std::vector<std::string> cycles = selfReferencingBlocks(db.get());
    if (takeLoopCancel()) {
      db.reset();
      printError(std::string("\nCannot open \"") + path + "\": the reading was cancelled.");
      return nullptr;
    }
    // What the open says holds the drawing's names and its path as the terminal shows them.
    const std::string shown = shownText(path);
    for (const auto& e : db->auditLog()) {
      // renamed records (the user finds them under their new names), a code page not known
      if (e.code == 112 || e.code == 115) printText("\n\"" + shown + "\", " + shownText(e.message) + ".");
      if (e.code == 116) printText("\n\"" + shown + "\": " + shownText(e.message) + ".");  // a table rebuilt
      if (e.code == 120) printText("\n\"" + shown + "\": the " + shownText(e.message) + ".");  // a record beyond reach
    }
    noteMissingBlocks(db.get(), shown.c_str());
    defineMissingLinetypes(db.get(), shown.c_str());
    noteSelfReferences(cycles, shown.c_str());
    noteDroppedOrphans(db.get(), shown.c_str());
    noteDroppedEntries(db.get(), shown.c_str());
  } catch (const std::bad_alloc&) {
    db.reset();
    printError("\nCannot open \"" + shownText(path) + "\": there is not enough memory to read it.");
    return nullptr;
  }
  forEachEditorReactor([&](AcEditorReactor* r) { r->endDwgOpen(windows.c_str()); });
  if (stream) {
    const std::string title = untitledName(win::fileNameOf(windows));
    return addDocument(db.release(), title, title, false);
  }
  AcApDocument* doc = addDocument(db.release(), windows, baseName(windows), true);
  doc->impl().fileStamp = stamp;
  return doc;
}

namespace {

// The release a DXF version code stands for ("AC1032" -> "R2018").
std::string releaseOf(const std::string& version) {
  static const std::pair<const char*, const char*> kReleases[] = {
      {"AC1009", "R12"},   {"AC1012", "R13"},   {"AC1014", "R14"},   {"AC1015", "R2000"}, {"AC1018", "R2004"},
      {"AC1021", "R2007"}, {"AC1024", "R2010"}, {"AC1027", "R2013"}, {"AC1032", "R2018"}};
  for (const auto& [code, release] : kReleases)
    if (version == code) return release;
  return "unknown release";
}

// A drawing read in another DXF version is written in the host's own, its true colours as the
// nearest indexed ones: said once, at its first save.
void noteConversions(DocumentImpl& d) {
  if (d.conversionsNoted) return;
  d.conversionsNoted = true;
  cad::HeaderValue version;
  if (d.db->getHeaderVar("ACADVER", version) && !version.s.empty() && version.s != "AC1015") {
    printText("\nThe drawing was read as " + version.s + " (" + releaseOf(version.s) +
              "); it is saved as AC1015 (R2000), the version this host writes.");
    d.db->setHeaderVar("ACADVER", cad::HeaderValue::text("AC1015"));
  }
  // The entities the reading noted under an audit code, counted in one line when there are any.
  const auto sayCount = [&](int code, const std::string& what, const char* one, const char* many,
                            const std::string& why) {
    const auto n = std::count_if(d.db->auditLog().begin(), d.db->auditLog().end(),
                                 [&](const cad::AuditEntry& e) { return e.code == code; });
    if (n > 0)
      printText("\n" + what + ": " + std::to_string(n) + (n == 1 ? one : many) + ", as AC1015 (R2000) " + why + ".");
  };
  sayCount(114, "True colours were converted", " entity is saved with the nearest indexed colour",
           " entities are saved with the nearest indexed colour", "holds no true colours");
  sayCount(119, "Embedded objects (the columns of newer multiline texts) were left out",
           " entity is saved with its own values alone", " entities are saved with their own values alone",
           "holds no embedded objects");
}

}  // namespace

namespace {

std::string saveTarget(const DocumentImpl& d, const char* path) {
  return path && *path ? std::string(path) : (d.named ? d.fileName : std::string());
}

}  // namespace

bool savedElsewhereSinceRead(const AcApDocument* doc, const char* path) {
  if (!doc) return false;
  const DocumentImpl& d = doc->impl();
  const std::string target = saveTarget(d, path);
  if (!d.named || !d.fileStamp.exists || target.empty() ||
      !equalsNoCase(win::nativePath(target), win::nativePath(d.fileName)))
    return false;
  // A file removed since loses nothing when written again.
  const win::FileStamp now = win::fileStamp(win::nativePath(target));
  return now.exists && now != d.fileStamp;
}

bool saveDocument(AcApDocument* doc, const char* path) {
  if (!doc) return false;
  DocumentImpl& d = doc->impl();
  std::string target = saveTarget(d, path);
  if (target.empty()) return false;
  if (commandLine().savesRefused()) {   // the run has failed: what it made is not kept
    printError("\nCannot save \"" + win::nativePath(target) + "\": a line of the input was refused (--strict).");
    return false;
  }
  if (savedElsewhereSinceRead(doc, path)) {
    noteFailedSave("\nCannot save \"" + win::nativePath(target) +
                   "\": another program or session saved it since this drawing was read; saving would lose "
                   "its changes. Save this drawing under another name (SAVEAS).");
    return false;
  }
  forEachEditorReactor([&](AcEditorReactor* r) { r->beginSave(d.db, target.c_str()); });
  errno = 0;
  Acad::ErrorStatus es = d.db->saveAs(target.c_str());
  if (es == Acad::eInvalidExtents && !writeRefusal(d.db).empty()) {  // a file that would not open again
    noteFailedSave("\nCannot save \"" + win::nativePath(target) + "\": " + writeRefusal(d.db) + ".");
    return false;
  }
  if (es != Acad::eOk) {
    const int error = errno;
    // The file, its folder and the system's reason (the status only when no file step failed).
    // A link's file is written in that file's folder (which may be missing), not in the link's.
    const std::string native = win::nativePath(target);
    const std::string linked = win::linkedFile(native);
    const std::string written = linked.empty() ? native : linked;
    const size_t slash = written.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : written.substr(0, slash);
    // A folder in the file's place fails before any file step that would set errno.
    // A folder that exists but answers "no such file" takes no new files (such as /proc).
    const std::string reason = win::isDirectory(native) ? std::string("it is a folder, not a file")
                               : error == EACCES && win::isWriteProtected(native)
                                   ? "the file is write-protected (" + std::string(std::strerror(error)) + ")"
                               : error == ENOENT && win::isDirectory(folder)
                                   ? std::string("the folder takes no new files")
                               : error == ENOMEM ? std::string("there is not enough memory to write it")
                               : error != 0 ? win::fileFailure(error)   // a refused link named
                                            : acadErrorStatusText(es);
    noteFailedSave("\nCannot save \"" + native + "\" in the folder \"" + folder + "\": " + reason + ".");
    return false;
  }
  noteConversions(d);
  d.fileStamp = win::fileStamp(win::nativePath(target));
  d.fileName = win::windowsPath(win::nativePath(target));
  d.title = baseName(d.fileName);
  d.named = true;
  d.dbmod = 0;
  forEachEditorReactor([&](AcEditorReactor* r) { r->saveComplete(d.db, d.fileName.c_str()); });
  return true;
}

int failedSaveCount() { return state().failedSaves; }

void noteFailedRead() { ++state().failedReads; }

int failedReadCount() { return state().failedReads; }

const std::string& lastSaveFailure() { return state().lastSaveFailure; }

void noteFailedSave(const std::string& message) {
  printError(message);
  ++state().failedSaves;
  const size_t text = message.find_first_not_of('\n');
  state().lastSaveFailure = text == std::string::npos ? std::string() : message.substr(text);
}

void closeDocument(AcApDocument* doc) {
  ManagerState& s = state();
  auto it = std::find(s.docs.begin(), s.docs.end(), doc);
  if (it == s.docs.end()) return;
  AcApDocument* previous = s.current;
  makeCurrent(doc, false);
  AcDbDatabase* db = doc->database();
  forEachEditorReactor([&](AcEditorReactor* r) { r->beginClose(db); });
  sendDocumentMessage(doc, AcRx::kUnloadDwgMsg);
  fireDocReactors([&](AcApDocManagerReactor* r) { r->documentToBeDestroyed(doc); });
  dropGraphicsOf(db);
  s.docs.erase(std::find(s.docs.begin(), s.docs.end(), doc));
  std::string name = doc->impl().fileName;
  AcApDocument* next = previous != doc ? previous : (s.docs.empty() ? nullptr : s.docs.back());
  s.current = nullptr;
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  db->removeReactor(doc->impl().reactor);
  delete doc->impl().reactor;
  delete db;
  delete doc;
  fireDocReactors([&](AcApDocManagerReactor* r) { r->documentDestroyed(name.c_str()); });
  if (next) makeCurrent(next, true);
  else dropPickFirstOfOtherDrawings();
}

void closeAllDocuments() {
  while (!state().docs.empty()) closeDocument(state().docs.back());
}

void withCurrentDocument(AcApDocument* doc, const std::function<void()>& fn) {
  AcApDocument* previous = state().current;
  makeCurrent(doc, false);
  fn();
  if (std::find(state().docs.begin(), state().docs.end(), previous) != state().docs.end()) makeCurrent(previous, false);
}

}  // namespace cad

// --- AcApDocument ---------------------------------------------------------------------------

AcApDocument::AcApDocument(cad::DocumentImpl* impl) : mImpl(impl) {}
AcApDocument::~AcApDocument() { delete mImpl; }

AcRxClass* AcApDocument::desc() {
  static AcRxClass* d = cad::hostClass("AcApDocument", AcRxObject::desc(), nullptr, nullptr);
  return d;
}
AcApDocument* AcApDocument::cast(const AcRxObject* obj) {
  return obj && obj->isKindOf(desc()) ? const_cast<AcApDocument*>(static_cast<const AcApDocument*>(obj)) : nullptr;
}
AcRxClass* AcApDocument::isA() const { return desc(); }

const char* AcApDocument::fileName() const { return mImpl->fileName.c_str(); }
const char* AcApDocument::docTitle() const { return mImpl->title.c_str(); }
void AcApDocument::setDocTitle(const char* title) { mImpl->title = title ? title : ""; }
AcDbDatabase* AcApDocument::database() const { return mImpl->db; }
AcDbTransactionManager* AcApDocument::transactionManager() const { return mImpl->db->transactionManager(); }
AcAp::DocLockMode AcApDocument::lockMode(bool) const {
  return mImpl->lockStack.empty() ? AcAp::kNotLocked : mImpl->lockStack.back();
}
AcAp::DocLockMode AcApDocument::myLockMode() const { return lockMode(true); }
bool AcApDocument::isQuiescent() const { return cad::cmdActive() == 0; }
void AcApDocument::pushDbmod() { mImpl->dbmodStack.push_back(mImpl->dbmod); }
Acad::ErrorStatus AcApDocument::popDbmod() {
  if (mImpl->dbmodStack.empty()) return Acad::eInvalidInput;
  mImpl->dbmod = mImpl->dbmodStack.back();
  mImpl->dbmodStack.pop_back();
  return Acad::eOk;
}

// --- reactors ---------------------------------------------------------------------------------

void AcApDocManagerReactor::documentCreateStarted(AcApDocument*) {}
void AcApDocManagerReactor::documentCreated(AcApDocument*) {}
void AcApDocManagerReactor::documentToBeDestroyed(AcApDocument*) {}
void AcApDocManagerReactor::documentDestroyed(const char*) {}
void AcApDocManagerReactor::documentCreateCanceled(AcApDocument*) {}
void AcApDocManagerReactor::documentLockModeWillChange(AcApDocument*, AcAp::DocLockMode, AcAp::DocLockMode,
                                                       AcAp::DocLockMode, const char*) {}
void AcApDocManagerReactor::documentLockModeChanged(AcApDocument*, AcAp::DocLockMode, AcAp::DocLockMode,
                                                    AcAp::DocLockMode, const char*) {}
void AcApDocManagerReactor::documentBecameCurrent(AcApDocument*) {}
void AcApDocManagerReactor::documentToBeActivated(AcApDocument*) {}
void AcApDocManagerReactor::documentToBeDeactivated(AcApDocument*) {}
void AcApDocManagerReactor::documentActivated(AcApDocument*) {}

bool AcApDocumentIterator::done() const { return mIndex >= static_cast<int>(cad::documentList().size()); }
AcApDocument* AcApDocumentIterator::document() const { return done() ? nullptr : cad::documentList()[mIndex]; }

// --- AcApDocManager ---------------------------------------------------------------------------

AcRxClass* AcApDocManager::desc() {
  static AcRxClass* d = cad::hostClass("AcApDocManager", AcRxObject::desc(), nullptr, nullptr);
  return d;
}
AcRxClass* AcApDocManager::isA() const { return desc(); }

AcApDocument* AcApDocManager::curDocument() const { return cad::state().current; }
AcApDocument* AcApDocManager::mdiActiveDocument() const { return cad::state().current; }
AcApDocument* AcApDocManager::document(const AcDbDatabase* db) const {
  for (AcApDocument* d : cad::state().docs)
    if (d->database() == db) return d;
  return nullptr;
}
int AcApDocManager::documentCount() const { return static_cast<int>(cad::state().docs.size()); }
AcApDocumentIterator* AcApDocManager::newAcApDocumentIterator() { return new AcApDocumentIterator(0); }

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* doc, AcAp::DocLockMode mode, const char* globalCmdName,
                                               const char*, bool) {
  if (!doc || !document(doc->database())) return Acad::eInvalidInput;
  cad::DocumentImpl& d = doc->impl();
  AcAp::DocLockMode old = doc->lockMode();
  cad::fireDocReactors([&](AcApDocManagerReactor* r) {
    r->documentLockModeWillChange(doc, old, mode, old, globalCmdName ? globalCmdName : "");
  });
  d.lockStack.push_back(mode);
  cad::fireDocReactors([&](AcApDocManagerReactor* r) {
    r->documentLockModeChanged(doc, old, mode, mode, globalCmdName ? globalCmdName : "");
  });
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* doc) {
  if (!doc || !document(doc->database())) return Acad::eInvalidInput;
  cad::DocumentImpl& d = doc->impl();
  if (d.lockStack.empty()) return Acad::eNotApplicable;
  AcAp::DocLockMode old = d.lockStack.back();
  d.lockStack.pop_back();
  AcAp::DocLockMode now = doc->lockMode();
  cad::fireDocReactors([&](AcApDocManagerReactor* r) { r->documentLockModeWillChange(doc, old, now, old, ""); });
  cad::fireDocReactors([&](AcApDocManagerReactor* r) { r->documentLockModeChanged(doc, old, now, now, ""); });
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* doc, AcAp::DocLockMode mode, bool activate) {
  if (!doc || !document(doc->database())) return Acad::eInvalidInput;
  cad::makeCurrent(doc, true);
  if (mode != AcAp::kNone) lockDocument(doc, mode);
  if (activate) activateDocument(doc);
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* doc, bool) {
  if (!doc || !document(doc->database())) return Acad::eInvalidInput;
  AcApDocument* old = cad::state().current;
  if (old && old != doc) cad::fireDocReactors([&](AcApDocManagerReactor* r) { r->documentToBeDeactivated(old); });
  cad::fireDocReactors([&](AcApDocManagerReactor* r) { r->documentToBeActivated(doc); });
  cad::makeCurrent(doc, true);
  cad::fireDocReactors([&](AcApDocManagerReactor* r) { r->documentActivated(doc); });
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* doc, const char* text, bool activate, bool,
                                                      bool) {
  if (!text) return Acad::eInvalidInput;
  if (doc && activate && doc != cad::state().current && document(doc->database())) activateDocument(doc);
  cad::queueTyped(text);
  return Acad::eOk;
}

void AcApDocManager::addReactor(AcApDocManagerReactor* reactor) {
  if (!reactor) return;
  auto& list = cad::state().reactors;
  if (std::find(list.begin(), list.end(), reactor) == list.end()) list.push_back(reactor);
}

void AcApDocManager::removeReactor(AcApDocManagerReactor* reactor) {
  for (auto& r : cad::state().reactors)
    if (r == reactor) r = nullptr;
  cad::compactReactors();
}

AcApDocManager* acDocManagerPtr() { return cad::docManagerObject(); }
AcApDocument* curDoc() { return cad::state().current; }
