// Editing one part's values: in the edit dialog of a bill's row (position, number of items and
// the values its list format shows) or after the part's attributes changed outside it; the new
// values go to every occurrence of the part, and a changed key re-files its rows.
#pragma once

#include "cad/ids.h"
#include "mfc/collections.h"
#include "partslist/partslist.h"

class CTQPartEdit {
 public:
  CTQPartEdit();
  virtual ~CTQPartEdit();

  // oldValues from one insert, newValues from another (by attribute set); 0 when the settings or
  // an insert cannot be read.
  int readValues(AcDbObjectId oldInsert, AcDbObjectId newInsert);
  // Edits the part of the bill's row in the dialog; 1 when something was applied.
  int editFromRow(AcDbObjectId bomId, AcDbObjectId rowId);
  // The dialog: position first (label message 92), then one line per source tag of the format;
  // the count variable's line holds the number of items, read-only while counted automatically.
  // Fills newValues on OK (position under message 57's name, the others under their sets).
  int editDialog(const CStringArray& tags, const CStringArray& prompts, const CString& numItems);
  // Values changed outside the dialog; confirm applies a changed key without asking.
  int applyOutsideEdit(int confirm);
  // The new values into the part and every other carrier of the rows holding it, in every bill
  // (and of the rows holding those carriers); with keyChanged those rows take the new key. The
  // bills are queued for refreshing.
  int applyToAllOccurrences(int keyChanged);
  int setRowNumbers(AcDbObjectId rowId, const char* newPosition, const char* numItems);
  // Queues each bill whose row of the part counts its items automatically.
  void queueAutoNumberedBoms();
  // Dialog 165: 1 puts the old values back, 2 applies the change to every equal part.
  int confirmKeyChange();
  // Sends the queued bills for refreshing when the parts lists are to be refreshed.
  void refreshQueuedLists();

  CTQPartsList worker;
  AcDbObjectId partId;
  CMapStringToString oldValues;
  CMapStringToString newValues;
  CString position;
  CString userNumItem;
  int autoNumber = 1;
  CString countVariable;
  CString key;   // the key of the new values
  AcDbObjectIdArray bomsToRefresh;

 private:
  void queue(AcDbObjectId bomId);
  // Every entry of newValues equal to its old value goes.
  void dropUnchanged();
};
