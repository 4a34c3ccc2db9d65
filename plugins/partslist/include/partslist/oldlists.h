// Old drawing lists (ZelkoBom in the entries PSZELKOBOM and TQZELKOBOM) converted into bills, their
// list settings into list format files and their balloon groups ("ZELKPP*" blocks with radial
// dimensions and 2D polylines as leaders) into current balloons; the ITEMROLLCONVERT command.
//
// The old layout and page-setup records carry no field names, so they are copied by meaning
// through the tables below; every field not named keeps its default of the new record.
//
//   old layout field      new layout field        note
//   flags1[0]             insertType              1 = user blocks
//   flags1[1]             headingShown
//   flags1[2]             headingAbove
//   flags1[3]             rowsAscending
//   flags1[4]             boldFrame
//   text1                 headingTextStyle
//   word1                 headingTextHeight       widened; 0 or less keeps the default
//   text2                 rowTextStyle
//   word2                 rowTextHeight           widened; 0 or less keeps the default
//   word3                 rowHeight               widened; 0 or less keeps the default
//   text3                 partsListBlock
//   word4                 headingRowHeight        widened; 0 or less keeps the default
//
//   old page-setup field  new print-set field     note
//   text1                 titleText
//   word1                 titleHeight             widened; 0 or less keeps the default
//   text2                 headingFont             empty keeps the default
//   text3                 rowFont                 empty keeps the default
//   reals[0..3]           margins left, top, right, bottom (rounded)
//   flags[0]              titleShown
//   flags[1]              titleAbove
//   flags[2]              headingShown
//   flags[3]              centred
#pragma once

#include <string>
#include <vector>

#include "cad/entity.h"
#include "cad/ids.h"
#include "partslist/legacy.h"
#include "partslist/settings.h"

// What the format file of an old list is made from, copied out before its rows are converted.
struct OldListSettings {
  std::string name;
  std::string settingsName;
  std::vector<ZelkoBomColumn> columns;
  ZelkoBomLayout layout;
  ZelkoBomPageSetup pageSetup;
};

void tqCopyOldLayout(const ZelkoBomLayout& old, TQPartsListLayout& layout);
void tqCopyOldPageSetup(const ZelkoBomPageSetup& old, TQBomPrintSet& printSet);

// A block name that marks an old balloon: "ZELKPP" and anything after it.
bool tqIsOldBalloonBlockName(const char* name);

// True when the working drawing holds an old list to convert (an old entry alone is not one).
bool tqHasOldDrawingLists();
// Converts every old list of the working drawing when it holds any; 1 when it held some.
int tqConvertOldDrawingLists();
// ITEMROLLCONVERT: converts the old lists, else says message 103.
void tqCmdConvertOldLists();
// The conversion run's lasting effect, for callers that report it: lists made whole and not.
struct OldListsRun {
  int listsConverted = 0;
  int listsIncomplete = 0;
  bool removed = false;   // the old dictionaries and remaining groups were removed
};
const OldListsRun& tqLastOldListsRun();

// Says once per run that the list-format folder is unknown and no format file was written.
void tqSayNoFormatFolder();
// Starts a run: the next tqSayNoFormatFolder says it again.
void tqStartNoFormatFolderRun();

// The one call into the balloon module for an old balloon: rebuilds the balloon of `oldBalloon`
// in `spaceBlock` with the leader points; the type references it cloned come back pairwise
// (sources[i] -> clones[i]). 0 when it could not be rebuilt.
int tqRebuildOldBalloon(AcDbObjectId oldBalloon, AcDbObjectId spaceBlock, const AcGePoint3dArray& points,
                        AcDbObjectIdArray& sources, AcDbObjectIdArray& clones);
// Reads the balloon settings for the balloons of one list (the balloon module's check); 1 when
// they can be read. tqEndOldBalloons lets them go.
int tqBalloonSettingsReadable();
void tqEndOldBalloons();
