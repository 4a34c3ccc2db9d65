// CTQPartsList, the parts-list worker of one exchange request: the settings loaders (key
// attributes, attribute sets, the count variable, the format's column sources), the row key of a
// part's values and the attribute writers; the parts-list tables of a bill (layout, bands,
// paging, user blocks, insertion and the record kept in the bill), their rebuild in place and the
// row values written back into the part references.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cad/geometry.h"
#include "cad/ids.h"
#include "cad/status.h"
#include "mfc/collections.h"
#include "partslist/bomobjects.h"
#include "partslist/exchangeprotocol.h"
#include "partslist/tablelayout.h"

class AcDbBlockTableRecord;

// The height limit of a page when the user sets none.
inline constexpr double kNoPageLimit = 1000000000.0;

class CTQPartsList {
 public:
  // A worker without a protocol.
  CTQPartsList();
  // A worker for the request in the named protocol.
  explicit CTQPartsList(const char* protocolName);
  virtual ~CTQPartsList();
  CTQPartsList(const CTQPartsList&) = delete;
  CTQPartsList& operator=(const CTQPartsList&) = delete;

  // For [BomKey] key1, key2, ... the first tag of its [BomAttribs] set; none: message 83, 0.
  int loadKeyAttributes();
  // The count variable ([BomVariables] BOMCOUNT, message 29 when missing), the key attributes,
  // every [BomAttribs] set by its first tag (none: message 71, 0) and, with a format path, the
  // format's column sources. 1.
  int loadAttributeSets();
  // The values of the key attributes in key order joined and normalised. A value is looked up by
  // the set's name, else by its first tag, so that maps of either kind give the same key. 0 when
  // there are no key attributes.
  int makeRowKey(const CMapStringToString& values, CString& key) const;
  // Every tag of each set whose value is in the map (by set name, else first tag) gets the value.
  void mapAttributeSets(const CMapStringToString& values, CMapStringToString& tags) const;
  // Writes the tag map into the reference's attributes; each set the format's columns read and
  // the reference lacks gets an invisible attribute like an existing one. 0 when the reference
  // cannot be opened or written.
  int completeAttributes(AcDbObjectId referenceId, const CMapStringToString& tags) const;

  // --- Tables -----------------------------------------------------------------------------------
  // The list format read and checked, once (refusals and defaults taken said then); 0 when refused.
  int loadFormat();
  // Title flag, rows ascending and heading placement of the format; 0 when it is refused.
  int loadTableFlags();
  // The layout of a drawn table, once; 0 when the format is refused or has no columns.
  int loadLayout();
  // The heading and row blocks of a user-block table, found or loaded and measured, once;
  // message 109 and 0 when the entry, an item or a block is missing.
  int loadUserBlocks();
  // The tables of the open bill: all its rows paged, or the rows [PartsList] names when the
  // request's PartsListType is set; drawn or of user blocks as the format says.
  int insertTable();
  int insertAllRows(const AcDbObjectIdArray& rows);
  int insertListedRows(const AcDbObjectIdArray& rows);
  int insertAllRowBlocks(const AcDbObjectIdArray& rows);
  int insertListedRowBlocks(const AcDbObjectIdArray& rows);
  // A whole table of the rows into the block definition (open for write), its corner at the
  // block's origin; a row without values is left out. A host error status stops it.
  Acad::ErrorStatus drawTable(AcDbBlockTableRecord* block, const AcDbObjectIdArray& rows);
  Acad::ErrorStatus drawBlockTable(AcDbBlockTableRecord* block, const AcDbObjectIdArray& rows);
  // One band from y in the table's direction; its height in `height`.
  Acad::ErrorStatus drawTitle(AcDbBlockTableRecord* block, double y, double& height);
  Acad::ErrorStatus drawHeading(AcDbBlockTableRecord* block, double y, double& height);
  Acad::ErrorStatus drawRow(AcDbBlockTableRecord* block, double y, const CStringArray& values, double& height);
  // The table block inserted at the point (world) at the drawing scale in the current space.
  int insertTableBlock(AcDbObjectId blockId, const AcGePoint3d& point, AcDbObjectId& referenceId);
  // A copy of the record appended to the bill's tables (the bill open for write).
  static int addTableRef(TQPBom* bom, const TQPBomEntry& entry);

  // --- Rows in the drawing --------------------------------------------------------------------------
  // [BomAttribsDef] name -> tags and the format's column names, once; 0 when either is missing.
  int loadAttributeDefs();
  // The row's "ColumnValues" split into its cells (CTQExchangeProtocol::splitCells); 0 when the row's section or keyword is missing.
  int getRowValues(AcDbObjectId rowId, CStringArray& values);
  // The row's values by attribute tag (through the column names); 0 without "ColumnValues".
  int getRowAttributeValues(const char* rowKey, CMapStringToString& values);
  // The list editor's key whose mapped id text is `idText`; unchanged when there is none.
  static void findExchangeKey(const char* idText, CString& key);
  // Every table of the bill rebuilt, then the rows' values written into their part references.
  int refreshTables();
  int refreshDrawnTable(const TQPBomEntry& entry, const AcDbObjectIdArray& rows);
  int refreshBlockTable(const TQPBomEntry& entry, const AcDbObjectIdArray& rows);
  int updateAllRowReferences();
  int updateRowReferences(const TQPBomRow* row, const char* rowKey);
  // Whether the block reference, one of its attributes or, for a parts list (`table`), one of its
  // block's objects lies on a locked layer: then it is left as it is, counted and its layer noted,
  // and run says so at its end.
  bool leftOnLockedLayer(AcDbObjectId referenceId, bool table);

  // --- The list editor's answer -------------------------------------------------------------------
  // Handles the request: 0 when the protocol cannot be opened or has no ActionType, or the bill
  // it names is missing; else 1 (also for an answer of another drawing, which changes nothing).
  int run();
  // Numbers, positions and user numbers of the rows, then the changes; the tables rebuilt.
  int applyRows();
  void applyRowFields(const CStringList& entries);
  // [BOMChange]: user parts made rows, code 2 rows deleted, code 3 rows merged.
  int applyChanges();
  int addUserPart(const char* key);
  // The attached protocol whose identifier is the key.
  int findPartProtocol(const char* key, CString& name);
  // [PartData] of the named protocol by the attribute names.
  int readPartData(const char* name, CMapStringToString& values) const;
  int updateMergedRow(AcDbObjectId rowId, const char* key);
  int refreshRowParts(TQPBomRow* row, const char* key);
  int updatePartReferences(const AcDbObjectIdArray& parts, const char* key, const CMapStringToString& data);
  // The answer's WeightValue written into an attribute the user picks.
  int applyWeight();
  // Every row of every bill of the drawing keyed again from its parts' attributes.
  int updateRowKeys();

  CString protocolName;
  CTQExchangeProtocol protocol;
  AcDbObjectIdArray otherBomIds;
  AcDbObjectId bomId;
  // The bill while an operation holds it open (insertTable: open for write by the caller).
  TQPBom* bom = nullptr;
  CString bomName;
  TQListFormat listFormat;
  int formatLoaded = 0;   // 1 read, -1 refused
  TQTableLayout layout;
  int layoutLoaded = 0;
  int userBlocksLoaded = 0;
  int attributeDefsLoaded = 0;
  CString headingBlockName;
  CString rowBlockName;
  AcDbObjectId headingBlockId;
  AcDbObjectId rowBlockId;
  std::map<CString, CStringArray> attributeDefs;
  CStringArray columnNames;

  CString formatPath;
  CString countVariable;
  // One per key component: the set's name and its first tag.
  CStringArray keySets;
  CStringArray keyAttributes;
  // The sets in section order: their names, first tags and tag lists.
  CStringArray setNames;
  CStringArray attributeNames;
  std::vector<CStringArray> setTags;
  CStringArray columnSources;

 private:
  int askInsertionPoint(AcGePoint3d& point) const;
  // 1 with the page's point (world) and height limit (table units); 0 when cancelled.
  int askTablePage(double minimum, AcGePoint3d& point, double& limit) const;
  // The record of a new table (style 0 range, 2 list) with the layout's flags.
  TQPBomEntry tableEntry(int style, bool userBlocks) const;
  // All rows in pages by the picked heights, or the listed rows at one point; each table a block
  // of its own, inserted and recorded in the bill.
  int insertPages(const AcDbObjectIdArray& rows, bool userBlocks);
  int insertListed(const AcDbObjectIdArray& rows, bool userBlocks);
  // A new table block in the block table, open for write.
  int newTableBlock(AcDbBlockTableRecord*& block, AcDbObjectId& blockId) const;
  int measureUserBlocks();
  Acad::ErrorStatus addHeadingBlock(AcDbBlockTableRecord* block, const AcGePoint3d& at) const;
  Acad::ErrorStatus addRowBlock(AcDbBlockTableRecord* block, const AcGePoint3d& at, const char* rowKey);
  Acad::ErrorStatus drawHeadingLines(AcDbBlockTableRecord* block, double y, double height) const;
  Acad::ErrorStatus drawCells(AcDbBlockTableRecord* block, double y, double height, const CStringArray& texts,
                              bool heading);
  Acad::ErrorStatus drawFrame(AcDbBlockTableRecord* block, double total);
  // One page from rows[first] while the rows fit the limit (at least one row); `next` is the
  // first row left over.
  Acad::ErrorStatus drawPage(AcDbBlockTableRecord* block, const AcDbObjectIdArray& rows, int first, double limit,
                             int& next);
  Acad::ErrorStatus drawBlockPage(AcDbBlockTableRecord* block, const AcDbObjectIdArray& rows, int first,
                                  double limit, int& next);
  double direction() const { return layout.rowsAscending ? -1.0 : 1.0; }
  // The header comes before the rows in the table's direction.
  bool headerOpens() const;
  static CString rowKeyOf(AcDbObjectId rowId);
  // The row of the open bill an answer's key names (through the key map unless told not to).
  bool rowOfBill(const CString& key, AcDbObjectId& rowId, bool throughKeyMap = true) const;
  // The answer applied (run's body).
  int applyAnswer();
  // What the answer left on locked layers (each once, though a refresh may pass it twice): parts
  // lists, parts and balloons, and the layers of each by name.
  AcDbObjectIdArray lockedTables_;
  AcDbObjectIdArray lockedParts_;
  CStringList tableLayers_;
  CStringList partLayers_;
  void sayLockedLeft();
  std::map<int, CString> layerNames_;
  // The rows of the open bill by id number; made again after rows were added.
  mutable std::map<long, AcDbObjectId> rowIndex_;
  mutable bool rowIndexValid_ = false;
  const CString& layerName(int number);
  AcDbObjectId headingStyle_;
  AcDbObjectId rowsStyle_;
};

// Erases every entity of the block definition (open for write); 0 when one cannot be opened.
int tqEraseBlockContents(AcDbBlockTableRecord* block);
