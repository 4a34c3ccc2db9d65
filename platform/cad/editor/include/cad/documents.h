// Documents: one per open drawing, each with its database, file name, title, lock and view. The
// document manager knows them all and which one is current; document-manager reactors hear of
// documents created, made current and destroyed. Locks nest: a document stays locked until every
// lock is undone; commands run with the document locked for automatic writing.
//
// The host side (cad::newDocument, openDocument, saveDocument, closeDocument) also tells the
// loaded modules (kLoadDwgMsg, kUnloadDwgMsg) and the editor reactors (beginDwgOpen, endDwgOpen,
// beginSave, saveComplete, beginClose).
#pragma once

#include <string>
#include <vector>

#include "cad/database.h"

namespace AcAp {
enum DocLockMode {
  kNone = 0x00,
  kAutoWrite = 0x01,
  kNotLocked = 0x02,
  kWrite = 0x04,
  kProtectedAutoWrite = 0x08,
  kRead = 0x10,
  kXWrite = 0x20,
};
}  // namespace AcAp

namespace cad {
struct DocumentImpl;
}

class AcApDocument : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcApDocument* cast(const AcRxObject* obj);
  AcRxClass* isA() const override;

  // The drawing's file: its full path once saved or opened, else the name NEW gave it (e.g.
  // "Drawing1.dwg"). The title starts as its file's name; a module may change the title only.
  const char* fileName() const;
  const char* docTitle() const;
  void setDocTitle(const char* title);
  AcDbDatabase* database() const;
  AcDbTransactionManager* transactionManager() const;
  AcAp::DocLockMode lockMode(bool includeMyLocks = false) const;
  AcAp::DocLockMode myLockMode() const;
  bool isQuiescent() const;  // no command and no AutoLISP running
  bool isReadOnly() const { return false; }
  // Saves DBMOD; popDbmod puts it back, so that changes in between do not mark the drawing.
  void pushDbmod();
  Acad::ErrorStatus popDbmod();

  // Host internals.
  explicit AcApDocument(cad::DocumentImpl* impl);
  ~AcApDocument() override;
  cad::DocumentImpl& impl() const { return *mImpl; }

 private:
  cad::DocumentImpl* mImpl;
};

class AcApDocManagerReactor : public AcRxObject {
 public:
  virtual void documentCreateStarted(AcApDocument* doc);
  virtual void documentCreated(AcApDocument* doc);
  virtual void documentToBeDestroyed(AcApDocument* doc);
  virtual void documentDestroyed(const char* fileName);
  virtual void documentCreateCanceled(AcApDocument* doc);
  virtual void documentLockModeWillChange(AcApDocument* doc, AcAp::DocLockMode myCurrentMode,
                                          AcAp::DocLockMode myNewMode, AcAp::DocLockMode currentMode,
                                          const char* globalCmdName);
  virtual void documentLockModeChanged(AcApDocument* doc, AcAp::DocLockMode myPreviousMode,
                                       AcAp::DocLockMode myCurrentMode, AcAp::DocLockMode currentMode,
                                       const char* globalCmdName);
  virtual void documentBecameCurrent(AcApDocument* doc);
  virtual void documentToBeActivated(AcApDocument* doc);
  virtual void documentToBeDeactivated(AcApDocument* doc);
  virtual void documentActivated(AcApDocument* doc);
};

class AcApDocumentIterator {
 public:
  explicit AcApDocumentIterator(int start = 0) : mIndex(start) {}
  bool done() const;
  void step() { ++mIndex; }
  AcApDocument* document() const;
 private:
  int mIndex;
};

class AcApDocManager : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;

  AcApDocument* curDocument() const;
  AcApDocument* mdiActiveDocument() const;
  AcApDocument* document(const AcDbDatabase* db) const;
  int documentCount() const;
  AcApDocumentIterator* newAcApDocumentIterator();  // the caller deletes it
  Acad::ErrorStatus lockDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kWrite,
                                 const char* globalCmdName = nullptr, const char* localCmdName = nullptr,
                                 bool prompt = true);
  Acad::ErrorStatus unlockDocument(AcApDocument* doc);
  // Makes a document current (its database becomes the working database).
  Acad::ErrorStatus setCurDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kNone, bool activate = false);
  Acad::ErrorStatus activateDocument(AcApDocument* doc, bool passScript = false);
  // Queues text typed into the document's command line; it runs when the command that is
  // running now has ended (at once when the host is idle). ";" stays ";" here: callers that
  // mean Enter send "\n" or " ". A "\x03" cancels.
  Acad::ErrorStatus sendStringToExecute(AcApDocument* doc, const char* text, bool activate = true,
                                        bool wrapUpInactiveDoc = false, bool echoString = true);
  void addReactor(AcApDocManagerReactor* reactor);
  void removeReactor(AcApDocManagerReactor* reactor);
};

AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()
// The current document (null when none is open).
AcApDocument* curDoc();

namespace cad {

// A new drawing (the host's default drawing) named `name` ("Drawing1.dwg", "Drawing2.dwg"...
// when null), made current; the loaded modules get kLoadDwgMsg.
AcApDocument* newDocument(const char* name = nullptr);
// Opens a drawing file (DXF text; Windows or native path). Null when it cannot be read (the
// reason is printed on the command line). A stream (a pipe, a FIFO) is read to its end; its
// drawing has no file, as a new one, and is named by the stream ("stdin.dxf"): QSAVE asks for one.
AcApDocument* openDocument(const char* path);
// Why a drawing file cannot be opened for reading, in the words the open uses ("there is no such
// file", "it is a folder, not a file", "it cannot be read (Permission denied)"); empty when it
// can. A stream (a pipe, a FIFO) is not opened here: a FIFO opened and closed would end its writer.
std::string drawingFileFault(const std::string& nativePath);
// Why a read of a drawing into `db` failed (readDwgFile answered an error; errno was `error`):
// what the reader refused, with its line, else the system's reason.
std::string drawingReadFault(const AcDbDatabase* db, int error);
// Saves the drawing under `path` (its own file name when null) as DXF. The document takes the
// new name; DBMOD is cleared. False when the file cannot be written: the command line then
// names the file, its folder and the system's reason, and the old file is left as it was.
// A save over the drawing's own file that another program or session saved since this session
// read it (or last saved it) is refused the same way, naming the file: writing it would drop
// the other's changes without a word.
bool saveDocument(AcApDocument* doc, const char* path = nullptr);
// Whether saving `doc` under `path` (its own file when null) would replace a file another
// program or session saved since this session read or last saved it.
bool savedElsewhereSinceRead(const AcApDocument* doc, const char* path = nullptr);
// How many saves of this session failed (QSAVE, SAVEAS, the host's own, and those noted below).
int failedSaveCount();
// What the last failed save said (the file and the reason); empty when none failed.
const std::string& lastSaveFailure();
// A file other than a drawing that a module saves (a report) could not be written: `message`
// (the file and the system's reason) is said as a failed drawing save is, and the save counts
// among the failed ones.
void noteFailedSave(const std::string& message);
// A file a module needed could not be read (a list format another member replaced by a link, one
// the user may not read): the module says which and why; the run then ends with exit status 1, as
// after a failed save.
void noteFailedRead();
int failedReadCount();
// Closes a document: the modules get kUnloadDwgMsg, reactors documentToBeDestroyed; another
// document becomes current.
void closeDocument(AcApDocument* doc);
// The files (as CLOSE names them when it asks) of the open drawings with unsaved changes.
std::vector<std::string> unsavedDrawingFiles();
void closeAllDocuments();

// The current view of a document (DCS = the view's coordinate system; points in UCS).
struct ViewState {
  AcGePoint3d center;               // VIEWCTR (UCS)
  double height = 9.0;              // VIEWSIZE
  AcGeVector3d direction{0, 0, 1};  // VIEWDIR (WCS)
  AcGePoint3d target;               // TARGET (WCS)
};
ViewState& viewOf(AcApDocument* doc);
// The screen in pixels (SCREENSIZE): 1024 x 768.
constexpr double kScreenWidth = 1024, kScreenHeight = 768;

}  // namespace cad
