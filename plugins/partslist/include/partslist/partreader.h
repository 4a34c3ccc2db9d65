// Parts in the drawing: the part reader that finds the insert carrying a part's key attributes
// (on the picked insert or nested in its block), keys it and adds or removes it in a bill, and
// the small helpers around parts: key normalisation, list splitting, selection ids, the default
// bill name, the list formats of the current standard, the columns' source attributes, the
// refresh question and the frame values of a title block.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "cad/geometry.h"
#include "cad/ids.h"
#include "mfc/collections.h"
#include "partslist/bomobjects.h"

class AcDbBlockReference;

// Removes every blank and dot and converts to upper case (the whole text, whatever its length).
CString tqNormalizeKey(const char* text);
// Removes blanks and tabs at both ends in place.
void tqTrimString(CString& text);
// Splits at every separator: the pieces before a separator trimmed and kept even when empty, the
// rest after the last one trimmed and kept when not empty. The number of texts, -1 for a null
// text.
int tqSplitList(const char* text, char separator, CStringList& list);
// Appends the id of each entity of the set not yet in ids; 1 (also for an empty set) or 0 with
// the line printed for a set that cannot be measured or an entity without id.
int tqSelectionToIds(const ads_name selectionSet, AcDbObjectIdArray& ids);
// DWGNAME without its folder and without an extension ".DWG" in any case.
int tqDefaultBomName(CString& name);
// [BomVariables] UPDPLIST: "0" gives 0, "1" or none 1, anything else asks message 97 (Yes is 1).
int tqAskUpdatePartsLists();
// The DX and DY attributes of a frame insert: their positions, values and the steps between
// them; RTNORM, or RTERROR when DY is not above 0.00001 or the insert does not open.
int tqReadFrameValues(const ads_name frame, AcGePoint3d& dyPosition, AcGePoint3d& dxPosition, double& dx,
                      double& dy, double& steps);
// 0 when an axis of the matrix's coordinate system has length 0.
int tqHasValidAxes(const AcGeMatrix3d& matrix);
// The parts one occurrence places: over every way from the picked reference down to the carrier
// through visible inserts (a sub-assembly placed twice is two ways), the columns times rows of
// every array (MINSERT) on the way multiplied (a count below 1 counts 1), the ways added (held at
// kTQMaxElements). 1 when the carrier is not found below the reference.
constexpr long long kTQMaxElements = 1LL << 53;
long long tqElementCount(AcDbObjectId reference, AcDbObjectId carrier);

// Finds parts among picked inserts and files them into bills.
class CTQPartReader {
 public:
  CTQPartReader();
  virtual ~CTQPartReader();
  CTQPartReader(const CTQPartReader&) = delete;
  CTQPartReader& operator=(const CTQPartReader&) = delete;

  // [BomKey] key1, key2, ... until the first missing one, each with its [BomAttribs] tags (the
  // name itself without an entry); none: message 83 in an alert box, 0.
  int loadKeyDefinition();
  // Every tag of every [BomAttribs] set maps to its set; message 71 and 0 when unreadable.
  int loadAttributeMap();
  // The insert is a part when one of its attribute tags belongs to a key component: the place
  // gets the key (the components' values in order), the insert as carrier and its position.
  int readKeyFromInsert(const AcDbBlockReference* insert, TQPartPlace& place) const;
  // The picked insert itself when it carries a key, else every carrier its block holds, found
  // level by level in every branch (invisible inserts skipped, each carrier once, nothing below a
  // carrier searched), each with its position brought to world coordinates. The number found.
  int makePlaces(AcDbObjectId pickedId, std::vector<std::unique_ptr<TQPartPlace>>& found) const;
  // The first of makePlaces; 0 when none.
  int makePlace(AcDbObjectId pickedId, std::unique_ptr<TQPartPlace>& place) const;
  // makePlaces for each selected id; keys normalised; answers the number of places.
  int collectPlaces();
  // The insert's values by attribute set; 0 when its attributes cannot be read.
  int readValues(AcDbObjectId insertId, CMapStringToString& valuesByVariable) const;
  // The places into the bill: a new key makes a row with the next position and rank, an equal
  // key joins its row. The number added; those the bill held already are counted in alreadyListed.
  int addPartsToBom(AcDbObjectId bomId);
  // Each place leaves its row (the row goes when it has no link left). The number removed.
  int removePartsFromBom(AcDbObjectId bomId);
  // The picked reference's occurrences move under the key of the first place, with newIdLink as
  // carrier, in every bill of the current space; bills with live tables are appended to bomIds.
  void rekeyPart(AcDbObjectId idReference, AcDbObjectId newIdLink, AcDbObjectIdArray& bomIds);

  std::vector<std::unique_ptr<TQPartPlace>> places;
  AcDbObjectIdArray selection;
  int alreadyListed = 0;
  std::vector<std::unique_ptr<CStringList>> keyComponents;
  CMapStringToString tagToVariable;
  // Every [BomAttribs] set in the section's order with its first tag (sets without tags left out).
  std::vector<std::pair<CString, CString>> firstTags;
};
