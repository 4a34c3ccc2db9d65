// CTQPartCollector, the reader that gathers a bill's parts for the list editor: its count
// settings, the number of items of a row summed over its occurrences, and the request it writes
// into an exchange protocol (header, common items, a section per row, a sub-protocol per part).
#pragma once

#include "partslist/bomobjects.h"
#include "partslist/partreader.h"

class CTQExchangeProtocol;

class CTQPartCollector : public CTQPartReader {
 public:
  explicit CTQPartCollector(AcDbObjectId bill = AcDbObjectId::kNull) : bomId(bill) {}

  // countVariable := [BomVariables] BOMCOUNT (message 29 printed when missing), countTags its
  // [BomAttribs] list; then the key definition (0 on failure) and the attribute map.
  int loadCountSettings();
  // The count variable's values of the links' carriers, each times the elements of its arrays
  // (tqElementCount), added up as a decimal integer. Each
  // value must be a whole number from 0 to 2^53 - 1 (blank: 0); a value that is not is named
  // with its part (message 144), a sum past that range is said (message 145), and either
  // answers the text of message 146 instead of a number.
  CString sumCount(const TQPBomLinkList& links) const;
  // The count variable's value of one occurrence times the parts its arrays place, where it is a
  // quantity (sumCount's rules) and elements > 1; a product past the largest quantity is said
  // (message 145) and the value kept.
  void countElements(CMapStringToString& values, long long elements) const;
  // The part's key values (by attribute set) joined by ", ".
  CString partName(const CMapStringToString& values) const;

  // The part values of the first link that can be read: links in the drawing first, then those
  // of external references, each in list order.
  int readRowValues(const TQPBomLinkList& links, CMapStringToString& values) const;
  // Standard, ZlqStd, Language; [Main] DataFile, [Acad] Recalc. 0 at the first failed write.
  int writeCommonItems(CTQExchangeProtocol& protocol) const;
  // The row's section under its key and a sub-protocol per part occurrence whose values can be
  // read (each value under its set's first tag, the count for every element of its arrays). 0 when
  // the row cannot be read or a write fails.
  int writeRow(AcDbObjectId rowId, CTQExchangeProtocol& protocol) const;
  // The whole request about the bill; the progress meter runs over its rows.
  int writeRequest(CTQExchangeProtocol& protocol, int actionType, int editorAction) const;
  // The row key that names a row in the exchange: its id's number.
  static CString rowKey(AcDbObjectId rowId);

  AcDbObjectId bomId;
  CString countVariable;
  CStringList countTags;

 private:
  int writeRequestBody(CTQExchangeProtocol& protocol, int actionType, int editorAction) const;
};
