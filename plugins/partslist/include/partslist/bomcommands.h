// The bodies of the bill commands that hand a bill to the outside list editor, and the steps they
// share: the check for the editor's window, choosing a bill from a list or by its table, and
// sending a request.
#pragma once

#include "cad/ids.h"
#include "mfc/cstring.h"

// 1 when the list editor's window of the last request of this drawing is alive: it is brought to
// the front and restored, and the command ends. 0 when the command goes on.
int tqActivateListEditor();
// The only bill of the current space, else the one chosen in dialog 102; 0 when none.
int tqChooseBom(AcDbObjectId& bomId);
// The bill whose parts-list table is picked: RTNORM; RTCAN on Escape (the command ends there);
// RTNONE for Enter or a pick that finds no bill (the command chooses from the list).
int tqPickBomOfTable(AcDbObjectId& bomId);
// The parts chosen by frame, selection or all of the current space, appended to ids; 0 when the
// user stopped the selection.
int tqSelectParts(AcDbObjectIdArray& ids);
// The drawing's name, with "_1", "_2", ... until no bill of the current space has it.
CString tqProposeBomName();
// Writes the editing request (action 1, editor action 0) and hands it to the parts program.
int tqSendBomForEdit(AcDbObjectId bomId);
// At the end of a command: an occurrence whose placed block the command erased while it drew the
// part anew among `appended` (an exploded sub-assembly) follows the part there with its balloons;
// the other occurrences no longer in the drawing (a placed block erased or exploded) leave the
// rows of the current space's bills with their balloons; rows keep their numbers. The number
// removed.
int tqDropErasedOccurrences(const AcDbObjectIdArray& appended);

void tqCmdCreateBom();
void tqCmdEditBom();
void tqCmdExEditBom();
void tqCmdAddBomPart();
void tqCmdDelBomPart();
void tqCmdDelBom();
void tqCmdBomProperties();
void tqCmdRefreshPartsList();
void tqCmdRefreshExPartsList();
