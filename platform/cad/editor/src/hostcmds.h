// Helpers of the host's own commands: input with initget in one call, appending entities to the
// current space, and the objects a command works on.
#pragma once

#include <string>
#include <vector>

#include "cad/commands.h"
#include "cad/database.h"
#include "cad/entity.h"
#include "ge/tangentcircle.h"
#include "getinput_internal.h"

namespace cad::cmd {

// A point (UCS) with optional base, initget flags and keywords. The RT code; `keyword` holds
// the keyword after RTKWORD.
int point(const char* prompt, const AcGePoint3d* base, AcGePoint3d& out, int flags = 0, const char* keywords = nullptr,
          std::string* keyword = nullptr);
int distance(const char* prompt, const AcGePoint3d* base, double& out, int flags = 0, const char* keywords = nullptr,
             std::string* keyword = nullptr);
int angle(const char* prompt, const AcGePoint3d* base, double& out, int flags = 0, const char* keywords = nullptr,
          std::string* keyword = nullptr);
// An included angle: typed, signed (counter-clockwise positive) and not brought into one turn.
int includedAngle(const char* prompt, const AcGePoint3d* base, double& out, int flags = 0,
                  const char* keywords = nullptr, std::string* keyword = nullptr);
int integer(const char* prompt, int& out, int flags = 0, const char* keywords = nullptr, std::string* keyword = nullptr);
int keyword(const char* prompt, const char* keywords, std::string& out, int flags = 0);
int text(const char* prompt, bool blanks, std::string& out);

// Appends an entity to the current space with the drawing's current properties; closes it.
AcDbObjectId append(AcDbEntity* e);
// The objects to work on: the pick-first set when there is one (it is used up), else the
// user's selection. RTNORM, RTCAN, RTERROR (nothing selected).
int selectObjects(std::vector<AcDbObjectId>& ids);
// The objects a command changes (or copies): those on locked layers are left out and counted on
// the command line. RTERROR when none is left.
int selectToChange(std::vector<AcDbObjectId>& ids);
// Leaves out the objects on locked layers, saying how many; answers how many are left.
size_t leaveOutLocked(std::vector<AcDbObjectId>& ids);
// What an ERASE, BLOCK or WBLOCK took out of the drawing: OOPS puts it back.
void rememberRemoved(const std::vector<AcDbObjectId>& ids);
// Says and answers whether the object lies on a locked layer (a pick a command refuses).
bool refuseLocked(AcDbObjectId id);
CommandResult resultOf(int rc);
// The line or circle of the UCS plane a curve answers at a pick (UCS): a line, ray or
// construction line, a circle or arc, the segment of a polyline nearest the pick; `toWorld` places
// a nested curve. False for other objects and for curves out of the plane.
bool curveAt(const AcDbEntity* e, const AcGeMatrix3d& toWorld, const AcGePoint3d& ucsPick, ge::Condition2d& k);
std::string distText(double v);   // in the current units and precision
std::string angleText(double v);
// A table's "?": the names of its records, one a line in quotes, under `heading`.
void listNames(const AcDbSymbolTable* table, const char* heading);

// Drawings are written as DXF: a name without an extension, or with the ".dwg" of a new
// drawing's title, gets ".dxf".
std::string dxfName(std::string name);

// Copies of the objects in the current space (deep clones); the ids of the copies.
std::vector<AcDbObjectId> cloneInto(const std::vector<AcDbObjectId>& ids);

// Rolls back everything the command changed unless keep() is called.
class AllOrNothing {
 public:
  AllOrNothing() : mDb(currentDatabase()) {
    if (mDb) mDb->transactionManager()->startTransaction();
  }
  ~AllOrNothing() {
    if (mDb && !mKept) mDb->transactionManager()->abortTransaction();
  }
  CommandResult keep() {
    if (mDb && !mKept) mDb->transactionManager()->endTransaction();
    mKept = true;
    return CommandResult::Ended;
  }
  AllOrNothing(const AllOrNothing&) = delete;
  AllOrNothing& operator=(const AllOrNothing&) = delete;

 private:
  AcDbDatabase* mDb;
  bool mKept = false;
};

}  // namespace cad::cmd
