// The bill of materials as drawing objects: TQPBom (a dictionary whose entries are its rows),
// TQPBomRow (one part with its occurrences, balloons and further references), the records kept
// in them (table entries, links) and the part occurrence they are built from. Results are host
// error statuses (0 = success); 22 means "not a row of this bill", 23 "joined an existing row".
#pragma once

#include <string>
#include <vector>

#include "cad/dictionaries.h"
#include "cad/geometry.h"

// Statuses of the bill of materials beside the host's.
inline constexpr Acad::ErrorStatus kBomRowNotInBom = Acad::eKeyNotFound;   // 22
inline constexpr Acad::ErrorStatus kBomJoinedRow = Acad::eDuplicateKey;    // 23

// One occurrence of a part in the drawing, as the part reader finds it.
struct TQPartPlace {
  AcDbObjectId idLink;       // the insert that carries the key attributes (may be nested)
  AcDbObjectId idReference;  // the top-level insert that was picked
  bool fromXref = false;     // the picked insert's block comes from an external reference
  std::string key;
  AcGePoint3d position;      // the carrier's insertion point, world coordinates
};

// One occurrence kept by a row, with the balloons drawn for it.
struct TQPBomLink {
  TQPBomLink() = default;
  // idLink is null for a part inside an external reference.
  explicit TQPBomLink(const TQPartPlace& place);
  // Equal when idLink, idReference and fromXref are equal (balloons are not compared).
  bool operator==(const TQPBomLink& other) const {
    return idLink == other.idLink && idReference == other.idReference && fromXref == other.fromXref;
  }

  AcDbObjectId idLink;
  AcDbObjectId idReference;
  bool fromXref = false;
  AcDbObjectIdArray balloonIds;
};
using TQPBomLinkList = std::vector<TQPBomLink>;

// One parts-list table placed for a bill. The table code gives the fields their meaning; this
// layer stores them and, when a row goes, takes it out of entries with a non-zero style.
struct TQPBomEntry {
  AcDbObjectId tableId;  // the table's block insert
  Adesk::UInt16 style = 0;
  Adesk::UInt16 variant = 0;
  std::string text1;
  std::string text2;
  bool flag1 = true;
  Adesk::UInt16 word1 = 1;
  bool flag2 = false;
  Adesk::UInt16 word2 = 0;
  Adesk::UInt16 word3 = 0;
  AcDbObjectIdArray rowIds;  // the rows shown in the table
};
using TQPBomEntryList = std::vector<TQPBomEntry>;

// One row: a distinct part of a bill.
class TQPBomRow : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(TQPBomRow);
  TQPBomRow();
  ~TQPBomRow() override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

  Adesk::Int16 version() const { assertReadEnabled(); return version_; }
  Adesk::Int16 rank() const { assertReadEnabled(); return rank_; }
  void setRank(Adesk::Int16 rank) { assertWriteEnabled(); rank_ = rank; }
  bool balloonExempt() const { assertReadEnabled(); return balloonExempt_; }
  void setBalloonExempt(bool exempt) { assertWriteEnabled(); balloonExempt_ = exempt; }
  // 1 while the quantity comes from the occurrences, 0 while userNumItem applies.
  bool autoNumber() const { assertReadEnabled(); return autoNumber_; }
  void setAutoNumber(bool automatic) { assertWriteEnabled(); autoNumber_ = automatic; }
  const char* key() const { assertReadEnabled(); return key_.c_str(); }
  void setKey(const char* key) { assertWriteEnabled(); key_ = key ? key : ""; }
  const char* position() const { assertReadEnabled(); return position_.c_str(); }
  void setPosition(const char* position) { assertWriteEnabled(); position_ = position ? position : ""; }
  const char* userNumItem() const { assertReadEnabled(); return userNumItem_.c_str(); }
  void setUserNumItem(const char* text) { assertWriteEnabled(); userNumItem_ = text ? text : ""; }
  const TQPBomLinkList& links() const { assertReadEnabled(); return links_; }
  const AcDbObjectIdArray& idsA() const { assertReadEnabled(); return idsA_; }
  const AcDbObjectIdArray& idsB() const { assertReadEnabled(); return idsB_; }

  // Appends the link unless an equal one is there; false when it was there.
  bool addLink(const TQPartPlace& place);
  bool addLinkObject(const TQPBomLink& link);
  // Empties the list; the balloons stay in the drawing.
  void clearLinks();
  // Removes the equal link and erases its balloons: the mark, and with a balloon's last mark the
  // balloon's inserts and their leaders; false when there is no such link.
  bool removeLink(const TQPartPlace& place);
  // Removes every link and erases every link's balloons as removeLink does.
  void removeAllLinks();
  // Removes the links `gone` answers true for, with eraseBalloons erasing their balloons as
  // removeLink does (else a link keeps its balloons for another row); the number removed.
  template <typename Gone>
  int removeLinksIf(Gone gone, bool eraseBalloons = true) {
    assertWriteEnabled();
    TQPBomLinkList kept, removed;
    for (TQPBomLink& link : links_) (gone(link) ? removed : kept).push_back(std::move(link));
    links_.swap(kept);
    if (eraseBalloons) eraseBalloonsOf(removed);
    return static_cast<int>(removed.size());
  }
  bool hasLink(const TQPartPlace& place) const;
  // The entity is a balloon of some link or one of idsB.
  bool refersTo(AcDbObjectId entity) const;
  bool hasIdB(AcDbObjectId entity) const;
  // The idLink of the first link with this idReference.
  bool findLinkByReference(AcDbObjectId idReference, AcDbObjectId& idLink) const;
  // Appends the idReference of every link whose idLink is the given id; partial is set when not
  // all links matched. True when one matched.
  bool collectReferences(AcDbObjectId idLink, AcDbObjectIdArray& idReferences, bool& partial) const;
  // The balloon joins the first link with exactly these two ids (once).
  bool addBalloon(AcDbObjectId idLink, AcDbObjectId idReference, AcDbObjectId balloonId);
  // The first link holding oldId gets newId in its place.
  bool replaceBalloon(AcDbObjectId oldId, AcDbObjectId newId);
  void appendIdA(AcDbObjectId id);
  void appendIdB(AcDbObjectId id);
  // A rebuilt reference: newEntity joins the balloons of the link (idLink, idReference; else the
  // external reference's link of idReference) when there is one, else idsB; oldEntity leaves idsB.
  void relink(AcDbObjectId idLink, AcDbObjectId idReference, AcDbObjectId oldEntity, AcDbObjectId newEntity);
  // Links of the other row whose idReference is listed move here with newIdLink as carrier.
  bool moveLinksFrom(AcDbObjectId otherRowId, const AcDbObjectIdArray& idReferences, AcDbObjectId newIdLink);
  // The first link holding both old ids, whatever its fromXref, takes the new ones; a link inside
  // an external reference keeps its null idLink.
  bool replaceLink(AcDbObjectId oldIdReference, AcDbObjectId oldIdLink, AcDbObjectId newIdReference,
                   AcDbObjectId newIdLink);
  // Takes the other row's links (unless equal ones are here) and its ids; its list is emptied.
  void absorb(TQPBomRow& other);
  // Keeps only balloons that are live inserts lying in one of the named blocks (spaces or
  // blocks); the idReference of every link left without balloons is appended (and its idLink
  // to linkIds when given).
  void pruneBalloons(const std::vector<std::string>& blockNames, AcDbObjectIdArray& referenceIds,
                     AcDbObjectIdArray* linkIds = nullptr);

 private:
  Acad::ErrorStatus readFields(AcDbDwgFiler* filer);
  TQPBomLink* findLink(const TQPBomLink& link);
  static void eraseBalloonsOf(const TQPBomLinkList& links);

  Adesk::Int16 version_ = 1;
  Adesk::Int16 rank_ = 0;
  bool balloonExempt_ = false;
  bool autoNumber_ = true;
  std::string key_;
  std::string position_;
  std::string userNumItem_;
  TQPBomLinkList links_;
  AcDbObjectIdArray idsA_;
  AcDbObjectIdArray idsB_;
};

class BomRowIterator;

// One bill of materials; its dictionary entries are its rows, each under the key "*R".
class TQPBom : public AcDbDictionary {
 public:
  ACRX_DECLARE_MEMBERS(TQPBom);
  TQPBom();
  TQPBom(const char* name, const char* format);
  ~TQPBom() override;
  // The record starts with the dictionary's own data (the rows), then the bill's fields. A record
  // of a drawing file that does not read whole is kept as read (a proxy), as a row's is.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

  Adesk::Int16 version() const { assertReadEnabled(); return version_; }
  const char* name() const { assertReadEnabled(); return name_.c_str(); }
  void setName(const char* name) { assertWriteEnabled(); name_ = name ? name : ""; }
  const char* format() const { assertReadEnabled(); return format_.c_str(); }
  void setFormat(const char* format) { assertWriteEnabled(); format_ = format ? format : ""; }
  const TQPBomEntryList& tables() const { assertReadEnabled(); return tables_; }
  void addTable(const TQPBomEntry& entry) { assertWriteEnabled(); tables_.push_back(entry); }

  // The ids of the rows (entries that are live), in the dictionary's order.
  AcDbObjectIdArray rowIds() const;

  // A new row; on failure "\nUnable to save row (%d : %s" is printed and the status returned.
  Acad::ErrorStatus addRow(const char* position, const char* key, Adesk::Int16 rank, AcDbObjectId& rowId);
  // The occurrence joins the row with its key (23) or a new row (0).
  Acad::ErrorStatus addPart(const TQPartPlace& place, const char* position, Adesk::Int16 rank);
  // A row of the list only: no balloons, the user's quantity.
  Acad::ErrorStatus addListRow(const TQPartPlace& place, AcDbObjectId& rowId);
  Acad::ErrorStatus removeRow(AcDbObjectId rowId, bool eraseBalloons);
  Acad::ErrorStatus removeAllRows(bool clearTables, bool eraseBalloons);
  // intoId absorbs fromId (both rows of this bill); 1 when merged.
  int mergeRows(AcDbObjectId intoId, AcDbObjectId fromId);

  // The row with the key (exact case), open for write: the caller closes it.
  TQPBomRow* findRowByKey(const char* key) const;
  bool findRowIdByKey(const char* key, AcDbObjectId& rowId) const;
  bool findRowOfOccurrence(const TQPartPlace& place, AcDbObjectId& rowId, std::string& position) const;
  bool findRowWithIdsB(AcDbObjectId entity, AcDbObjectId& rowId) const;
  bool findRowCollectReferences(AcDbObjectId idLink, AcDbObjectIdArray& idReferences, bool& partial,
                                AcDbObjectId& rowId) const;
  bool findRowReferringTo(AcDbObjectId entity, AcDbObjectId& rowId) const;
  // The largest position number (decimal value of its leading digits) and the largest rank.
  void maxNumbers(int& maxPosition, int& maxRank) const;
  // The rows by rank (equal ranks in the dictionary's order); the caller deletes the iterator.
  BomRowIterator* rowsByRank() const;

  bool hasTable(AcDbObjectId tableId) const;
  int countLiveTables() const;
  bool removeTable(AcDbObjectId tableId);
  // Prunes the balloons of every row that is not exempt.
  void pruneBalloons(const std::vector<std::string>& blockNames, AcDbObjectIdArray& referenceIds,
                     AcDbObjectIdArray* linkIds = nullptr) const;

 private:
  Acad::ErrorStatus readFields(AcDbDwgFiler* filer);

  Adesk::Int16 version_ = 1;
  std::string name_;
  std::string format_;
  TQPBomEntryList tables_;
};

// The row ids of a bill in an order, walked by index.
class BomRowIterator {
 public:
  explicit BomRowIterator(AcDbObjectIdArray ids) : ids_(std::move(ids)) {}
  AcDbObjectId objectId() const { return index_ < ids_.length() ? ids_[index_] : AcDbObjectId::kNull; }
  bool done() const { return index_ >= ids_.length(); }
  int step() {
    if (index_ >= ids_.length()) return 0;
    ++index_;
    return 1;
  }
  int seek(int index) {
    if (index < 0 || index >= ids_.length()) return 0;
    index_ = index;
    return 1;
  }
  int seekId(AcDbObjectId id) {
    const int at = ids_.find(id);
    if (at < 0) return 0;
    index_ = at;
    return 1;
  }
  const AcDbObjectIdArray& ids() const { return ids_; }

 private:
  AcDbObjectIdArray ids_;
  int index_ = 0;
};

// The class names of the bill's objects, registered by the module at its start.
void tqBomRegisterClasses();
// Unregisters them in the order the module does (legacy rows, legacy bills, rows, bills).
void tqBomUnregisterClasses();
