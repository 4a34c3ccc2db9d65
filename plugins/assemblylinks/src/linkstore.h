// The links of a drawing: one XLinks object per space under "ZELKO" in the named-objects
// dictionary, found or made on demand, kept free of second parents and cycles, searched by
// child part, pruned of links whose parts are gone, and carried along when the host clones parts.
//
// Every operation takes the transaction of the calling command: objects are opened through it
// and closed when it ends. Without a transaction (null) objects are opened directly; the caller
// then closes the XLinks object it is handed.
#pragma once

#include <vector>

#include "cad/clone.h"
#include "cad/transactions.h"
#include "xlinks.h"

class AcDbDatabase;

namespace linkstore {

enum Space { kCurrentSpace = 0, kModelSpace = 1, kPaperSpace = 2 };
enum Mode { kRead = 0, kCreate = 1 };

// Mode kRead opens the space's store for read and never creates; kCreate opens it for write and
// makes "ZELKO" and the store when missing. A null database is the working database.
int getLinksObject(AcTransaction* tr, XLinks*& xlinks, int mode, AcDbDatabase* db, int space);
// Stores the link in the space's store; 0 (the caller keeps the link) when refused.
int storeLink(AcTransaction* tr, XLink* link, AcDbDatabase* db, int space);
// Appends unless the child has a parent already, the link closes a cycle, the store is full or
// cannot be written; 1 when the store took the link. Dead links of its parent and child go.
int appendLinkChecked(XLinks* xlinks, XLink* link);
// The first link of the current space whose child is the part.
int findLinkByTarget(AcTransaction* tr, AcDbObjectId part, const XLink*& link, int& index, XLinks*& xlinks);
// The same, the link and its store only (null when the part has no parent link).
const XLink* findLinkOfChild(AcTransaction* tr, AcDbObjectId part, XLinks*& xlinks);
int removeLinkByTarget(AcTransaction* tr, AcDbObjectId part);
// The parents that are nobody's child, in first-seen order; links naming a missing part are
// removed on the way, and the number of links left goes to linkCount when given. 1 when there is
// at least one.
int findRootParts(AcTransaction* tr, AcDbObjectIdArray& ids, int* linkCount = nullptr);
// The links of cloned children whose parents were cloned too, by the clone's context.
void cloneLinks(AcDbIdMapping& map);

// A link the store dropped: its parent and child parts.
struct DroppedLink {
  AcDbObjectId parent, child;
};
// Drops every link of both spaces' stores that names the part, as parent or child (the part is
// being erased: the store changes in the same undo step). Objects are opened directly.
int removeLinksOfPart(AcDbDatabase* db, AcDbObjectId part);
// Drops the links of the current space that use the pin (its number on a part of the block
// `record`), on the parent's or on the child's side; the dropped links are listed.
int removeLinksOfPin(AcTransaction* tr, AcDbObjectId record, double pinNumber, std::vector<DroppedLink>& dropped);

}  // namespace linkstore
