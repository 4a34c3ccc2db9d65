// TQPBomRow: one row of a bill with its record and the operations on its links, balloons and
// further references.
#include <algorithm>

#include "cad/blocks.h"
#include "cad/tables.h"
#include "filing.h"
#include "partslist/bomobjects.h"
#include "partslist/drawing.h"

// Stores a bill's row as a database object and keeps its links to the inserted parts. A link pairs
// a carrier with the picked insert and lists the balloons that show it; idsA_ and idsB_ hold
// further ids beside the links. The links are filed as soft pointers, so a row does not own what
// it names, and filing drops links whose inserts are dead. The editing methods assert write access
// first, so the caller must have the row open for write.
ACRX_DXF_DEFINE_MEMBERS(TQPBomRow, AcDbObject, AcDb::kDHL_1800, AcDb::kMRelease0, 0, TQPBomRow, TQPBOM)

TQPBomLink::TQPBomLink(const TQPartPlace& place)
    : idLink(place.fromXref ? AcDbObjectId::kNull : place.idLink),
      idReference(place.idReference),
      fromXref(place.fromXref) {}

TQPBomRow::TQPBomRow() = default;
TQPBomRow::~TQPBomRow() = default;

namespace {

// Reads a 16-bit count of ids; keepDead keeps every id read, else only live ones.
Acad::ErrorStatus readIds16(AcDbDwgFiler* filer, AcDbObjectIdArray& ids, bool keepDead) {
  // Emptied first, so that ids of an earlier read do not pile up. After a failure the array holds
  // the ids read so far.
  ids.removeAll();
  int n = 0;
  if (Acad::ErrorStatus es = bomfile::readCount16(filer, n); es != Acad::eOk) return es;
  for (int k = 0; k < n; ++k) {
    AcDbSoftPointerId id;
    if (filer->readSoftPointerId(&id) != Acad::eOk) return bomfile::failed(filer);
    // The id has left the stream whether or not it is kept, so dropping a dead one does not shift
    // the reading of what follows.
    if (keepDead || bomfile::keep(filer, id)) ids.append(id);
  }
  return Acad::eOk;
}

}  // namespace

// Base, 1, rank, autoNumber, balloonExempt, key, position, userNumItem, the links (32-bit count;
// idLink, idReference, fromXref, 16-bit count of balloons), idsA, idsB (16-bit counts).
Acad::ErrorStatus TQPBomRow::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
  // Read back into version_. Nothing in the stream names the fields, so the order and types
  // written here must match readFields() exactly.
  filer->writeInt16(1);
  filer->writeInt16(rank_);
  filer->writeBool(autoNumber_);
  filer->writeBool(balloonExempt_);
  filer->writeString(key_);
  filer->writeString(position_);
  filer->writeString(userNumItem_);
  // A drawing file gets what its reading keeps, so that it opens and saves the same.
  const auto kept = [filer](const TQPBomLink& link) {
    // A null carrier passes, because links from an external reference have none; a dead one does
    // not.
    return (link.idLink.isNull() || bomfile::keep(filer, link.idLink)) && bomfile::keep(filer, link.idReference);
  };
  // The count must equal the number of records the loop writes, hence the same test in both
  // places: of 5 links with 2 dead, it writes 3 and then three records. A different count would
  // make the reader take the following fields for links.
  filer->writeInt32(static_cast<Adesk::Int32>(std::count_if(links_.begin(), links_.end(), kept)));
  for (const TQPBomLink& link : links_) {
    if (!kept(link)) continue;
    filer->writeSoftPointerId(link.idLink);
    filer->writeSoftPointerId(link.idReference);
    filer->writeBool(link.fromXref);
    bomfile::writeKeptIds16(filer, link.balloonIds, true);
  }
  bomfile::writeKeptIds16(filer, idsA_);
  bomfile::writeKeptIds16(filer, idsB_);
  return filer->filerStatus();
}

// Read from a drawing file, links whose carrier (when not null) or picked insert is dead are
// dropped; so are dead ids of idsA and idsB. Balloon ids stay as read (the balloon check prunes
// them).
Acad::ErrorStatus TQPBomRow::dwgInFields(AcDbDwgFiler* filer) {
  return bomfile::keptWhenUnreadable(filer, readFields(filer));
}

// There is no rollback: a failure midway leaves the row with the fields and links read up to that
// point.
Acad::ErrorStatus TQPBomRow::readFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk) return es;
  // The database can also read into an object that is already filled, as on undo, so the old links
  // and ids must go first.
  links_.clear();
  idsA_.removeAll();
  idsB_.removeAll();
  if (filer->readInt16(&version_) != Acad::eOk || filer->readInt16(&rank_) != Acad::eOk ||
      filer->readBool(&autoNumber_) != Acad::eOk || filer->readBool(&balloonExempt_) != Acad::eOk ||
      filer->readString(key_) != Acad::eOk || filer->readString(position_) != Acad::eOk ||
      filer->readString(userNumItem_) != Acad::eOk)
    return bomfile::failed(filer);
  int n = 0;
  if (Acad::ErrorStatus es = bomfile::readCount32(filer, n); es != Acad::eOk) return es;
  for (int k = 0; k < n; ++k) {
    TQPBomLink link;
    AcDbSoftPointerId idLink, idReference;
    if (filer->readSoftPointerId(&idLink) != Acad::eOk || filer->readSoftPointerId(&idReference) != Acad::eOk ||
        filer->readBool(&link.fromXref) != Acad::eOk)
      return bomfile::failed(filer);
    // The balloon ids are read before the link is judged, since a dropped link's ids must still be
    // consumed to reach the next record.
    if (Acad::ErrorStatus es = readIds16(filer, link.balloonIds, true); es != Acad::eOk) return es;
    link.idLink = idLink;
    link.idReference = idReference;
    const bool carrierOk = link.idLink.isNull() || bomfile::keep(filer, link.idLink);
    if (carrierOk && bomfile::keep(filer, link.idReference)) links_.push_back(std::move(link));
  }
  if (Acad::ErrorStatus es = readIds16(filer, idsA_, false); es != Acad::eOk) return es;
  if (Acad::ErrorStatus es = readIds16(filer, idsB_, false); es != Acad::eOk) return es;
  return filer->filerStatus();
}

// The result points into links_, so do not hold it across a change to the list.
TQPBomLink* TQPBomRow::findLink(const TQPBomLink& link) {
  for (TQPBomLink& l : links_)
    if (l == link) return &l;
  return nullptr;
}

bool TQPBomRow::addLink(const TQPartPlace& place) { return addLinkObject(TQPBomLink(place)); }

// A duplicate is refused with false, and the balloon ids of the refused link are not merged into
// the one already there.
bool TQPBomRow::addLinkObject(const TQPBomLink& link) {
  assertWriteEnabled();
  if (findLink(link)) return false;
  links_.push_back(link);
  return true;
}

// Only forgets the links; their balloons stay in the drawing, unlike with removeAllLinks().
void TQPBomRow::clearLinks() {
  assertWriteEnabled();
  links_.clear();
}

bool TQPBomRow::removeLink(const TQPartPlace& place) {
  assertWriteEnabled();
  // For a place from an external reference the constructor nulls the carrier, just as it did when
  // the link was added, so the two can match.
  const TQPBomLink wanted(place);
  auto it = std::find(links_.begin(), links_.end(), wanted);
  if (it == links_.end()) return false;
  // Copied because erasing the link destroys its list. The link leaves the row before its balloons
  // are erased, so the row no longer names them by then.
  const AcDbObjectIdArray balloons = it->balloonIds;
  links_.erase(it);
  for (const AcDbObjectId& id : balloons) tqEraseNestedReference(id);
  return true;
}

void TQPBomRow::removeAllLinks() {
  assertWriteEnabled();
  TQPBomLinkList gone;
  // The swap empties the row before the first balloon is erased.
  gone.swap(links_);
  eraseBalloonsOf(gone);
}

void TQPBomRow::eraseBalloonsOf(const TQPBomLinkList& links) {
  for (const TQPBomLink& link : links)
    for (const AcDbObjectId& id : link.balloonIds) tqEraseNestedReference(id);
}

bool TQPBomRow::hasLink(const TQPartPlace& place) const {
  assertReadEnabled();
  return std::find(links_.begin(), links_.end(), TQPBomLink(place)) != links_.end();
}

// Looks at balloons and idsB_ only; a link's carrier or picked insert, or an id in idsA_, does not
// count.
bool TQPBomRow::refersTo(AcDbObjectId entity) const {
  assertReadEnabled();
  for (const TQPBomLink& link : links_)
    if (link.balloonIds.contains(entity)) return true;
  return idsB_.contains(entity);
}

bool TQPBomRow::hasIdB(AcDbObjectId entity) const {
  assertReadEnabled();
  return idsB_.contains(entity);
}

// The first match wins. On true idLink may still be null, for a link from an external reference;
// on false it is left untouched.
bool TQPBomRow::findLinkByReference(AcDbObjectId idReference, AcDbObjectId& idLink) const {
  assertReadEnabled();
  for (const TQPBomLink& link : links_)
    if (link.idReference == idReference) {
      idLink = link.idLink;
      return true;
    }
  return false;
}

// Appends to idReferences without clearing it. With three links of which two have the carrier, it
// returns true and sets partial; with none of the three, partial is set too but the result is
// false. An empty row gives false for both.
bool TQPBomRow::collectReferences(AcDbObjectId idLink, AcDbObjectIdArray& idReferences, bool& partial) const {
  assertReadEnabled();
  int matched = 0;
  for (const TQPBomLink& link : links_)
    if (link.idLink == idLink) {
      idReferences.append(link.idReference);
      ++matched;
    }
  partial = matched != static_cast<int>(links_.size());
  return matched > 0;
}

// True means the link exists, even if it already had the balloon; false means the row has no such
// link.
bool TQPBomRow::addBalloon(AcDbObjectId idLink, AcDbObjectId idReference, AcDbObjectId balloonId) {
  assertWriteEnabled();
  for (TQPBomLink& link : links_)
    if (link.idLink == idLink && link.idReference == idReference) {
      if (!link.balloonIds.contains(balloonId)) link.balloonIds.append(balloonId);
      return true;
    }
  return false;
}

// Stops at the first link that holds oldId.
bool TQPBomRow::replaceBalloon(AcDbObjectId oldId, AcDbObjectId newId) {
  assertWriteEnabled();
  for (TQPBomLink& link : links_) {
    const int at = link.balloonIds.find(oldId);
    if (at >= 0) {
      link.balloonIds.setAt(at, newId);
      return true;
    }
  }
  return false;
}

void TQPBomRow::appendIdA(AcDbObjectId id) {
  assertWriteEnabled();
  idsA_.append(id);
}

void TQPBomRow::appendIdB(AcDbObjectId id) {
  assertWriteEnabled();
  idsB_.append(id);
}

// newEntity goes to the matching link's balloons, or to idsB_ when the row has no such link.
// Either way oldEntity leaves idsB_, but it is not taken out of a link's balloons.
void TQPBomRow::relink(AcDbObjectId idLink, AcDbObjectId idReference, AcDbObjectId oldEntity,
                       AcDbObjectId newEntity) {
  assertWriteEnabled();
  TQPBomLink wanted;
  wanted.idLink = idLink;
  wanted.idReference = idReference;
  TQPBomLink* link = findLink(wanted);
  if (!link) {
    // A link from an external reference has no carrier in this drawing: its reference names it.
    TQPBomLink fromXref;
    fromXref.idReference = idReference;
    fromXref.fromXref = true;
    link = findLink(fromXref);
  }
  if (link) {
    if (!link->balloonIds.contains(newEntity)) link->balloonIds.append(newEntity);
    idsB_.remove(oldEntity);
    return;
  }
  idsB_.remove(oldEntity);
  idsB_.append(newEntity);
}

bool TQPBomRow::moveLinksFrom(AcDbObjectId otherRowId, const AcDbObjectIdArray& idReferences,
                              AcDbObjectId newIdLink) {
  assertWriteEnabled();
  TQPBomRow* other = nullptr;
  // Opening fails if the other row is already open, so the caller must close it first; this row is
  // unchanged then.
  if (acdbOpenObject(other, otherRowId, AcDb::kForWrite) != Acad::eOk) return false;
  TQPBomLinkList kept;
  for (TQPBomLink& link : other->links_) {
    if (!idReferences.contains(link.idReference)) {
      kept.push_back(std::move(link));
      continue;
    }
    // The new carrier is set before the duplicate test, so the link is compared in the form it
    // would have here.
    link.idLink = newIdLink;
    if (!findLink(link)) links_.push_back(std::move(link));
  }
  // The old list still holds moved-from links, so the kept ones must replace it before the row is
  // closed.
  other->links_.swap(kept);
  other->close();
  return true;
}

bool TQPBomRow::replaceLink(AcDbObjectId oldIdReference, AcDbObjectId oldIdLink, AcDbObjectId newIdReference,
                            AcDbObjectId newIdLink) {
  assertWriteEnabled();
  for (TQPBomLink& link : links_) {
    if (link.idReference != oldIdReference || link.idLink != oldIdLink) continue;
    link.idReference = newIdReference;
    // A link from an external reference keeps its null carrier. The balloons stay with the link in
    // either case.
    if (!link.fromXref) link.idLink = newIdLink;
    return true;
  }
  return false;
}

void TQPBomRow::absorb(TQPBomRow& other) {
  assertWriteEnabled();
  other.assertWriteEnabled();
  for (const TQPBomLink& link : other.links_)
    if (!findLink(link)) links_.push_back(link);
  // Leaves the other row without links, so a later removeAllLinks() on it cannot erase balloons
  // that this row has taken over.
  other.links_.clear();
  idsA_.append(other.idsA_);
  idsB_.append(other.idsB_);
}

void TQPBomRow::pruneBalloons(const std::vector<std::string>& blockNames, AcDbObjectIdArray& referenceIds,
                              AcDbObjectIdArray* linkIds) {
  assertWriteEnabled();
  for (TQPBomLink& link : links_) {
    // Iterates over a copy, because remove() below shifts the ids of the original.
    const AcDbObjectIdArray copy = link.balloonIds;
    for (const AcDbObjectId& id : copy) {
      // Stays false for an id that is null, does not open as a block reference, or lies in a block
      // outside blockNames.
      bool keep = false;
      AcDbBlockReference* balloon = nullptr;
      if (!id.isNull() && acdbOpenObject(balloon, id, AcDb::kForRead) == Acad::eOk) {
        const AcDbObjectId ownerId = balloon->ownerId();
        balloon->close();
        AcDbBlockTableRecord* owner = nullptr;
        if (acdbOpenObject(owner, ownerId, AcDb::kForRead) == Acad::eOk) {
          std::string name;
          owner->getName(name);
          owner->close();
          keep = std::find(blockNames.begin(), blockNames.end(), name) != blockNames.end();
        }
      }
      if (!keep) link.balloonIds.remove(id);
    }
    // A link that had no balloons to begin with is reported as well. Both arrays grow together, so
    // if they start empty, equal indexes belong to the same link.
    if (!link.balloonIds.isEmpty()) continue;
    referenceIds.append(link.idReference);
    if (linkIds) linkIds->append(link.idLink);
  }
}
