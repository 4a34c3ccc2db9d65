// Drawing helpers of the bill of materials: the working database and its current space, blocks
// found or loaded from the block library ("blk\<name>.dwg"), entities appended and erased with the
// objects they link to, attributes read and written, the attribute definitions of blocks, and the
// placeholder part "SOUCAST". Each opens what it needs and closes it before it returns; 1 is
// success, 0 failure.
#pragma once

#include <string>
#include <vector>

#include "cad/geometry.h"
#include "cad/ids.h"
#include "mfc/collections.h"

class AcDbBlockReference;
class AcDbBlockTableRecord;
class AcDbDatabase;
class AcDbEntity;
class AcRxClass;

// Balloon blocks: names beginning "ZELKBALL" or "ZELKPP" (exact case).
inline constexpr const char* kBalloonBlockPrefix = "ZELKBALL";
inline constexpr const char* kOldBalloonBlockPrefix = "ZELKPP";
inline constexpr const char* kPlaceholderBlock = "SOUCAST";

AcDbDatabase* tqWorkingDatabase();
// Paper space is active when TILEMODE is off and CVPORT is 1.
int tqIsPaperSpaceActive();
// The current space's block record; null when the look-up fails.
int tqGetCurrentSpaceId(AcDbObjectId& id);
int tqGetTextStyleId(const char* styleName, AcDbObjectId& id);
// The block by name, loaded from the library when the drawing lacks it.
int tqGetBlockId(const char* blockName, AcDbObjectId& id);
int tqEnsureBlock(const char* blockName);
int tqLoadBlockFromLibrary(const char* blockName, AcDbObjectId& id);
// The block's own id when the drawing has it; 0 without looking into the library.
int tqFindBlockInDrawing(const char* blockName, AcDbObjectId& id);
// The block library file of a block ("blk\NAME.dwg") as the kernel's file search resolves it;
// 0 (and the name unresolved) when the search finds no such file.
int tqFindBlockLibraryFile(const char* blockName, CString& path);
// Appends a new entity to the current space; the caller still closes it.
int tqAppendToCurrentSpace(AcDbEntity* entity, AcDbObjectId& id);
int tqAddLine(const AcGePoint3d& start, const AcGePoint3d& end, AcDbObjectId& id);
int tqMoveLine(AcDbObjectId lineId, const AcGePoint3d& start, const AcGePoint3d& end);
int tqEraseObject(AcDbObjectId id);
// Erases the object its "ZELKO" data links to (id block 700), then the entity.
int tqEraseWithLinkedObject(AcDbObjectId id);
// The leaders of the erased balloon references among the ids, unless a copy still drawn shares
// one (as the balloon commands erase a balloon); the number erased.
int tqEraseLeadersOfErasedBalloons(const AcDbObjectIdArray& erased);
// A reference inside a block definition: when it is the block's only reference, every insert of
// that block goes (with its linked object); else only this reference.
int tqEraseNestedReference(AcDbObjectId referenceId);
// Queues and flushes the graphics of the current document.
void tqFlushGraphics();
int tqRedrawReference(AcDbObjectId referenceId);
int tqRedrawReferencesOfOwnerBlock(AcDbObjectId referenceId);
// MTEXT contents that show the value as written: backslashes and braces escaped, so that no
// part of it reads as a formatting code.
CString tqMTextLiteral(const char* value);
// Attribute tags compare without regard to case (some writers store them in lower case): the
// attributes are read under their tags in upper case, and written and filled from definitions by
// a tag in any case.
CString tqUpperTag(const char* tag);
int tqReadAttributes(AcDbObjectId referenceId, CMapStringToString& attributes);
int tqReadAttributesOpen(const AcDbBlockReference* reference, CMapStringToString& attributes);
int tqSetAllAttributeTexts(AcDbObjectId referenceId, const char* text);
int tqWriteAttributes(AcDbObjectId referenceId, const CMapStringToString& attributes);
int tqWriteAttributesOpen(AcDbBlockReference* reference, const CMapStringToString& attributes,
                          CStringArray& tags, AcDbObjectId& lastAttribute);
// Tags and prompts (the tag for an empty prompt) of the block's non-constant definitions.
int tqGetAttributeDefinitions(AcDbObjectId referenceId, CStringArray& tags, CStringArray& prompts);
int tqGetBlockAttributeTags(const char* blockName, CStringArray& tags);
// Attributes from the block's non-constant definitions: placed by scale and the reference's
// position (not its rotation), texts from the map or the definitions' defaults.
int tqAddAttributesFromDefinitions(AcDbBlockReference* reference, const CMapStringToString& attributes,
                                   double scale);
int tqCollectEntitiesOfClass(const AcRxClass* cls, AcDbObjectIdArray& ids, const AcDbBlockTableRecord* record);
int tqCollectAllEntities(AcDbObjectIdArray& ids, const AcDbBlockTableRecord* record);
int tqCollectCurrentSpaceEntities(const AcRxClass* cls, AcDbObjectIdArray& ids);
// The block name of every balloon insert of the current space, once per insert.
int tqCollectBalloonBlockNames(std::vector<std::string>& names);
bool tqIsBalloonBlockName(const char* name);
// The matrix composed with the move from the reference's block base point to the origin.
void tqBlockTransform(const AcDbBlockReference* reference, AcGeMatrix3d& matrix);
// The reference nested in the definition nearest to the point (user coordinates) picked on the
// reference; the first on ties.
int tqNearestNestedReference(AcDbObjectId definitionId, AcDbObjectId pickedReferenceId, const AcGePoint3d& point,
                             AcDbObjectId& id);
int tqGetBlockSize(const char* blockName, double& width, double& height);
// An invisible SOUCAST insert at the origin at the drawing scale, with attributes from the map.
int tqInsertPlaceholderPart(AcDbObjectId& id, const CMapStringToString& attributes);
