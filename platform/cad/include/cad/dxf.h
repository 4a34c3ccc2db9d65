// Drawing files: ASCII DXF of release AC1015 (HEADER, CLASSES, TABLES, BLOCKS, ENTITIES,
// OBJECTS). Custom objects of plug-ins are written as their base groups followed by their class
// name and their DWG-filer record (group 310 chunks), so that saving and reopening keeps every
// field. Reading also accepts what other DXF writers produce within the supported types; what it
// had to fix is noted with numbered audit codes:
//   101 missing table record created (layer "0", "CONTINUOUS", "STANDARD", model space ...)
//   102 unknown layer of an entity: layer created
//   103 unknown dimension style: default used; unknown text style: made, its font named after it
//   104 block reference to a block the file does not define: the block made empty under that
//       name (one note per block; the open names them)
//   105 duplicate handle: new handle given
//   106 pointer to a missing object cleared
//   107 custom object whose class is not registered: kept as generic object
//   108 custom object record that failed to read: kept as read
//   109 ENDSEC missing at the end of the file
//   110 an entity group that could not be read was skipped (a record out of place: the note
//       names the line)
//   111 the file was refused (malformed, incomplete, a number that does not read): the note
//       names the line (and the group) and what was wrong
//   112 a table record's name held characters that names exclude: they became "_" (references
//       to the record follow it)
//   113 an object held by a dictionary named no owner (or one missing from the file): the
//       dictionary owns it
//   114 an entity's true colour (group 420), which AC1015 cannot hold: read as the nearest
//       indexed colour (the save of the drawing says so)
//   115 the drawing's code page ($DWGCODEPAGE) is not known: the bytes of its texts beyond
//       ASCII are kept as read (each a private-use character) and written back unchanged
//   116 a drawing of R13 or later without its BLOCK_RECORD table: the table rebuilt from the
//       blocks, the layouts pointed at the rebuilt records (the open says so)
//   117 a linetype that entities or layers name and the file does not define: made continuous
//       under that name (one note per linetype; the open defines it from the linetype file
//       where that has it, and names them)
//   120 a plug-in's entity whose own record puts it beyond a drawing's reach (cad/reach.h):
//       kept as that record, written back unchanged (the open says so)
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "win/files.h"
#include "cad/database.h"

namespace cad {

// Whole drawing texts (used by AcDbDatabase::readDwgFile/saveAs and by tests).
Acad::ErrorStatus writeDxfText(AcDbDatabase* db, std::string& text, int precision = 16);
Acad::ErrorStatus readDxfText(AcDbDatabase* db, std::string_view text, std::vector<AuditEntry>* audit = nullptr);

// A drawing written straight into its file, piece by piece (the text is never whole in memory).
// A drawing holding an entity beyond its reach (cad/reach.h) is not written (eInvalidExtents; a
// file keeps what it held).
Acad::ErrorStatus writeDxfFile(AcDbDatabase* db, const std::string& path, int precision = 16);
// Why the last write of the drawing was refused, naming the entity and its value ("the LINE's
// group 10 (1e+300, 0, 0) lies beyond a drawing's reach (-1e10 to 1e10); its handle is 2A");
// empty when it was not.
const std::string& writeRefusal(const AcDbDatabase* db);

// File access of the drawing layer (paths in Windows form or native).
bool readDrawingFile(const std::string& path, std::string& text);
bool writeDrawingFile(const std::string& path, const std::string& text);

struct GuardedMapping;

// A drawing file's text in memory for reading. The part already read can be handed back: its
// pages leave memory (touching them again is an error), so that reading a large drawing does not
// hold its whole text beside the objects made from it.
class DrawingFileIn {
 public:
  DrawingFileIn() = default;
  DrawingFileIn(const DrawingFileIn&) = delete;
  DrawingFileIn& operator=(const DrawingFileIn&) = delete;
  ~DrawingFileIn();
  // A stream (a pipe, a FIFO, a device) is read whole only when `streams`; else it is refused.
  // False with changed() set (errno 0) when another program shortened the file as it was opened.
  bool open(const std::string& path, bool streams = false);
  std::string_view text() const { return {mData, mSize}; }
  // The whole pages before that offset; the next megabyte is mapped at once, as the reader comes
  // to it (one call instead of a page fault every 64 kB), unless `mapNext` is off (another thread
  // reads the text ahead of the reader and maps it as it goes).
  void release(size_t upTo, bool mapNext = true);
  // Whether another program shortened the file while it was read: the text holds zeros from where
  // its pages went (any thread that reads the text may be the one to meet them).
  bool changed() const;
  // Whether the file is still as it was when the open began (its size and time of change, and
  // nothing of it gone). A stream is what came.
  bool unchanged() const;

 private:
  bool readWhole(size_t size);
  void mapAhead(size_t from);
  char* mData = nullptr;
  size_t mSize = 0;
  size_t mReleased = 0;
  int mFd = -1;  // a file's, held to tell whether it changes
  off_t mStampSize = 0;
  timespec mStampChanged{};
  bool mChanged = false;
  GuardedMapping* mGuard = nullptr;  // the mapping's guard against pages that vanish
};

// Reads a drawing file into an empty database, handing back the text as it is read.
Acad::ErrorStatus readDxfFile(AcDbDatabase* db, const std::string& path, std::vector<AuditEntry>* audit,
                              bool streams = false);

// A drawing file written piece by piece: win::AtomicFile (a synced temporary beside it replaces
// the file at commit; nothing is left of it otherwise). After a failed open, write or commit
// errno holds the system's reason of the first failure.
using DrawingFileOut = win::AtomicFile;

}  // namespace cad
