// The bills of the previous product generation (ZelkoBom with ZelkoBomRow rows) as stored in
// older drawings, and their conversion into current bills. Versions below 2 file their lists
// with 16-bit counts; version 2 is written.
#pragma once

#include <string>
#include <vector>

#include "cad/dictionaries.h"

struct ZelkoBomColumn {
  std::string columnName;
  std::string heading;
  std::string tag;
  std::string variable;
  Adesk::Int16 format = 0;
  Adesk::Int16 size = 0;
  double width = 0;
  Adesk::Int16 decimals = 0;
  Adesk::Int16 headingJustify = 0;
  Adesk::Int16 cellJustify = 0;
  Adesk::Int16 word6 = 0;
  std::string text5;
  std::string text6;
};

// The old parts-list appearance, kept in its stored order and types.
struct ZelkoBomLayout {
  Adesk::Int16 version = 2;
  bool flags1[7] = {};
  std::string text1;
  Adesk::Int16 word1 = 0;
  std::string text2;
  Adesk::Int16 word2 = 0;
  bool flags2[3] = {};
  Adesk::Int16 word3 = 0;
  std::string text3;
  Adesk::Int16 word4 = 0;
  bool flags3[2] = {};
  Adesk::Int16 word5 = 0;
  std::string text4;
  Adesk::Int16 word6 = 0;
  bool flags4[2] = {};
  Adesk::Int16 word7 = 0;
  Adesk::Int32 longs[4] = {};
  Adesk::Int16 word8 = 0;  // filed from version 1 on
};

// The old print settings, kept in their stored order and types.
struct ZelkoBomPageSetup {
  Adesk::Int16 version = 2;
  std::string text1;
  Adesk::Int16 word1 = 0;
  std::string text2;
  std::string text3;
  double reals[4] = {};
  bool flags[4] = {};
};

struct ZelkoBomLink {
  AcDbObjectId idLink;
  AcDbObjectId idReference;
  bool fromXref = false;
};

class ZelkoBom : public AcDbDictionary {
 public:
  ACRX_DECLARE_MEMBERS(ZelkoBom);
  ZelkoBom();
  ~ZelkoBom() override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

  Adesk::Int16 version = 2;
  std::string name;
  std::string settingsName;
  AcDbObjectId ownerRef;
  std::vector<ZelkoBomColumn> columns;
  ZelkoBomLayout layout() const { return layout_; }
  ZelkoBomPageSetup pageSetup() const { return pageSetup_; }
  void setLayout(const ZelkoBomLayout& layout) { layout_ = layout; }
  void setPageSetup(const ZelkoBomPageSetup& pageSetup) { pageSetup_ = pageSetup; }

 private:
  ZelkoBomLayout layout_;
  ZelkoBomPageSetup pageSetup_;
};

class ZelkoBomRow : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(ZelkoBomRow);
  ZelkoBomRow();
  ~ZelkoBomRow() override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

  std::string key;
  std::string position;
  Adesk::Int16 rank = 0;
  Adesk::Int16 version = 2;
  bool listOnly = false;
  std::vector<ZelkoBomLink> links;
  AcDbObjectIdArray idsA;
  AcDbObjectIdArray idsB;
  bool autoNumber = true;
  std::string userNumItem;
};

// What a conversion did: rows converted and rows that failed; 0 when it stopped before the rows.
struct BomConversion {
  int converted = 0;
  int failed = 0;
  AcDbObjectId newBomId;
  bool oldErased = false;
};

// Converts one old bill into a new one in the named-object entry dictionaryName with the list
// format given. The old bill is erased only when every row converted; otherwise it stays with the
// rows that failed and the number of failed rows is printed. 1 when the new bill was made.
int tqConvertOldBom(AcDbObjectId oldBomId, const char* dictionaryName, const char* formatName,
                    BomConversion* result = nullptr);
