// The undo journal of a database. Before its first change in an undo step the state of every
// object is recorded (and the creation of new objects, and old values of header variables);
// undoing restores it. An entity appended to a block is recorded as that append alone; an object
// that records its own undo (AcDbObject::recordsOwnUndo) files each change as a record of its own. Steps are separated by newStep (one per command); a group (Begin/End)
// undoes as one step; marks let "back" undo to the last mark. Transactions use the same journal.
// A running command is a scope: what it records is one step whatever marks and groups it set
// inside itself, and it is committed or rolled back: whole, or back to its last finished round.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "cad/ids.h"

namespace cad {

class UndoJournal {
 public:
  virtual ~UndoJournal() = default;
  // Starts a new step (a command starts); inside an open group this does nothing.
  virtual void newStep() = 0;
  virtual void beginGroup() = 0;
  // Ends the open group; harmless without one.
  virtual void endGroup() = 0;
  virtual bool groupOpen() const = 0;
  virtual void mark() = 0;
  // Undoes back to the last mark (removing it). Without a mark everything is undone and the
  // answer is false.
  virtual bool backToMark() = 0;
  // Undoes n steps (a group counts as one, a mark as one); answers the number undone.
  virtual int undoSteps(int n) = 0;
  virtual int stepCount() const = 0;
  // The drawing as it is now becomes the bottom of the list (a drawing as opened and set up by
  // its modules): the steps before it are dropped. Nothing inside a scope.
  virtual void forgetSteps() = 0;
  virtual bool isUndoing() const = 0;
  // Recording can be switched off (UNDO Control None); the journal is then emptied (inside a
  // scope when the outermost one ends).
  virtual void setRecording(bool on) = 0;
  // Whether changes are journaled now: always while a scope is open (so that it can roll back).
  virtual bool recording() const = 0;
  // The user's setting (UNDO Control), whatever the scopes.
  virtual bool userRecording() const = 0;
  // UNDO Control One: only the last step is kept (each new step drops the ones before).
  virtual void setSingleStep(bool one) = 0;
  virtual bool singleStep() const = 0;
  // A command's scope. While one is open, marks, groups and undoing stop at the start of the
  // outermost one (a group open there stays open).
  virtual void openScope() = 0;
  // Ends the innermost scope keeping its changes. The outermost one drops the marks, groups and
  // step boundaries set inside it, so that its changes undo as one step.
  virtual void commitScope() = 0;
  // A round of the innermost scope's command finished (a repeating command's offset made, a
  // segment drawn): what it changed so far is kept by abortScope(true).
  virtual void keepRound() = 0;
  // Ends the innermost scope undoing every change made since its start or, with `toLastRound`,
  // since its last finished round; the rest is kept as commitScope keeps it. The transactions
  // opened inside the scope end: those opened before the kept round are ended, the others
  // aborted. When a round is kept, the header variables set at or after entry `settingsFrom` (set
  // back by the command after the Escape, as after Enter) keep their values. Answers whether a
  // finished round was kept.
  virtual bool abortScope(bool toLastRound = false, size_t settingsFrom = SIZE_MAX) = 0;
  virtual int scopeDepth() const = 0;
  // A change outside the drawing (a settings file written): undoing it, or rolling back the
  // command that made it, calls `takeBack`.
  virtual void recordOutside(std::function<void()> takeBack) = 0;
  // The objects made or changed inside the outermost open scope, each once (none without one).
  virtual std::vector<AcDbObjectId> changedInScope() const = 0;
  // Whether all the innermost open scope changed is definitions it made (symbol table records,
  // block definitions with their contents): no entity placed or changed outside them, no object
  // changed but the tables holding them, no header variable left set, nothing outside the
  // drawing. What such a command made nothing can use. False when it changed nothing.
  virtual bool madeOnlyDefinitionsInScope() const = 0;
  virtual size_t entryCount() const = 0;
  // The bytes of object states and entity lists the journal holds.
  virtual size_t stateBytes() const = 0;
};

}  // namespace cad
