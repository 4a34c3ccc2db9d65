// The part collector: its count settings, the summed number of items of a row and the request
// it writes for the list editor.
#include "partslist/partcollector.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cad/input.h"
#include "common/kernelsrv.h"
#include "common/uisrv.h"
#include "filing.h"
#include "partslist/drawing.h"
#include "partslist/exchangeprotocol.h"
#include "partslist/module.h"
#include "partslist/settings.h"

namespace {

constexpr int kMsgCollectBomNotOpened = 1;
constexpr int kMsgCollectNoCountVariable = 29;
constexpr int kMsgCollectBadQuantity = 144;
constexpr int kMsgCollectQuantityTooLarge = 145;
constexpr int kMsgCollectNoQuantity = 146;
constexpr int kMsgCollectNoCount = 172;

// The largest quantity: every whole number up to it stays exact in the parts list's number
// columns, which hold doubles.
constexpr long long kMaxQuantity = (1LL << 53) - 1;

CString decimal(int value) {
  CString text;
  text.Format("%i", value);
  return text;
}

// A quantity: blanks at the ends, then a decimal whole number from 0 to kMaxQuantity; an empty
// text counts 0. False for anything else (hexadecimal forms included).
bool readQuantity(const char* text, long long& quantity) {
  // A null text is treated like an empty one and counts 0.
  CString trimmed = text ? text : "";
  tqTrimString(trimmed);
  quantity = 0;
  if (trimmed.IsEmpty()) return true;
  // strtod alone would also take "0x10", "inf" and "nan"; this filter keeps them out. Exponents
  // and decimal points pass, so "1e3" reads as 1000 and "2.0" as 2, while "2.5" fails the
  // whole-number test below.
  if (trimmed.str().find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an older value would refuse a
  // good number.
  errno = 0;
  const double value = std::strtod(trimmed, &end);
  if (end == trimmed.GetString() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) return false;
  // The limit is one below 2^53 because larger whole numbers start to round: 9007199254740993 is
  // read as 9007199254740992, which is above the limit and so refused.
  if (value != std::floor(value) || value < 0 || value > static_cast<double>(kMaxQuantity)) return false;
  quantity = static_cast<long long>(value);
  return true;
}

}  // namespace

// Load these settings before sumCount or countElements is used. A missing count variable is only
// reported; the result depends on the key definition and the attribute map. The members are
// cleared first, so a repeated call does not mix old and new settings.
int CTQPartCollector::loadCountSettings() {
  TQKernelSrv* kernel = tqKernelSrv();
  countVariable.Empty();
  countTags.RemoveAll();
  if (!kernel || !kernel->getProfileString("BomVariables", "BOMCOUNT", countVariable, nullptr))
    acutPrintf("%s", tqBomMessage(kMsgCollectNoCountVariable));
  if (kernel) kernel->getProfileList("BomAttribs", countVariable, &countTags, nullptr);
  if (!loadKeyDefinition()) return 0;
  return loadAttributeMap();
}

// Builds the name shown in messages from the key: the first tag of each key component is turned
// into its variable and the values found are joined, for example "Bolt, M8". Components without a
// value are skipped, so the name can be empty.
CString CTQPartCollector::partName(const CMapStringToString& values) const {
  CString name;
  for (const auto& tags : keyComponents) {
    if (tags->IsEmpty()) continue;
    const CString tag = tags->GetHead();
    // The tag itself serves as the variable when the map has no entry for it.
    CString variable = tag, value;
    tagToVariable.Lookup(tag, variable);
    if (!values.Lookup(variable, value) || value.IsEmpty()) continue;
    if (!name.IsEmpty()) name += ", ";
    name += value;
  }
  return name;
}

// Each link adds its quantity times the elements it places: quantity 4 with 3 elements and
// quantity 2 with 1 element give "14". Links whose values cannot be read are passed over, and a
// row without links gives "0". The loop goes on after an error so that every wrong value is
// reported in one pass.
CString CTQPartCollector::sumCount(const TQPBomLinkList& links) const {
  long long sum = 0;
  bool valid = true, tooLarge = false;
  CString lastName;
  std::set<std::string> named;   // each wrong value of the row said once
  for (const TQPBomLink& link : links) {
    CMapStringToString values;
    CString count;
    if (!readValues(link.idLink, values)) continue;
    if (!values.Lookup(countVariable, count)) {
      // A part without its count is said (once a part) and not counted.
      const CString name = partName(values);
      // The set is shared with the wrong values below, which are filed as name, line break and
      // value; the control character keeps a missing count apart from an empty or ordinary value.
      if (named.insert(std::string(name.GetString()) + "\n\1").second)
        acutPrintf(tqBomMessage(kMsgCollectNoCount), name.GetString(),
                   countTags.IsEmpty() ? countVariable.GetString()
                                       : countTags.GetAt(countTags.GetHeadPosition()).GetString());
      continue;
    }
    lastName = partName(values);
    long long quantity = 0;
    const long long elements = tqElementCount(link.idReference, link.idLink);
    if (!readQuantity(count, quantity)) {
      if (named.insert(std::string(lastName.GetString()) + '\n' + count.GetString()).second)
        acutPrintf(tqBomMessage(kMsgCollectBadQuantity), lastName.GetString(), count.GetString(), kMaxQuantity);
      // The limit is tested by division because the product itself could overflow. With a limit of
      // 100, a sum of 40 and 3 elements, (100 - 40) / 3 is 20, so a quantity of 20 is added and 21
      // is too large.
      valid = false;
    } else if (quantity > (kMaxQuantity - sum) / elements) {
      tooLarge = true;
    } else {
      sum += quantity * elements;
    }
  }
  if (tooLarge) acutPrintf(tqBomMessage(kMsgCollectQuantityTooLarge), lastName.GetString(), kMaxQuantity);
  // One bad or oversized quantity replaces the whole sum by a message text, so callers must not
  // expect a number.
  if (!valid || tooLarge) return tqBomMessage(kMsgCollectNoQuantity);
  CString text;
  text.Format("%lld", sum);
  return text;
}

// Multiplies the count in values in place, for example "4" with 3 elements becomes "12". A missing
// or unreadable count is left as it is, and so is one whose product would pass the limit, after a
// message.
void CTQPartCollector::countElements(CMapStringToString& values, long long elements) const {
  CString count;
  long long quantity = 0;
  if (elements <= 1 || !values.Lookup(countVariable, count) || !readQuantity(count, quantity)) return;
  if (quantity > kMaxQuantity / elements) {
    acutPrintf(tqBomMessage(kMsgCollectQuantityTooLarge), partName(values).GetString(), kMaxQuantity);
    return;
  }
  CString text;
  text.Format("%lld", quantity * elements);
  values.SetAt(countVariable, text);
}

// Links in the drawing itself are tried first and links into external references only when none of
// those can be read. The first success ends the search; 0 means that values holds nothing usable.
int CTQPartCollector::readRowValues(const TQPBomLinkList& links, CMapStringToString& values) const {
  for (const bool fromXref : {false, true})
    for (const TQPBomLink& link : links)
      if (link.fromXref == fromXref && readValues(link.idLink, values)) return 1;
  return 0;
}

// The row's identifier in the exchange. writeRow and the module's own answer both file under it,
// so the two must keep using this one form.
CString CTQPartCollector::rowKey(AcDbObjectId rowId) { return decimal(rowId.asOldId()); }

int CTQPartCollector::writeCommonItems(CTQExchangeProtocol& protocol) const {
  TQKernelSrv* kernel = tqKernelSrv();
  return protocol.putGlobalData("Standard", tqGetRhStandardName()) &&
         protocol.putGlobalData("ZlqStd", kernel ? kernel->getStandardName() : CString()) &&
         protocol.putGlobalData("Language", "NO") && protocol.putKeyWord("Main", "DataFile", "vornel") &&
         protocol.putKeyWord("Acad", "Recalc", "1");
}

// Works in two phases: everything needed is copied while the row is open, then the row is closed
// and the copies are written. A result of 0 has two meanings, a row that could not be read or a
// failed write, and the caller tells them apart by protocol.error.
int CTQPartCollector::writeRow(AcDbObjectId rowId, CTQExchangeProtocol& protocol) const {
  TQPBomRow* row = nullptr;
  if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) return 0;
  if (row->isErased()) {
    row->close();
    return 0;
  }
  const CString editNumItem = row->autoNumber() ? "0" : "1";
  const CString userNumItem = row->userNumItem();
  const CString position = row->position();
  const CString rank = decimal(row->rank());
  const CString key = rowKey(rowId);
  struct Occurrence {
    AcDbObjectId idLink, idReference;
    long long elements;   // the parts it places (tqElementCount)
  };
  std::vector<Occurrence> occurrences;
  const std::string rowKeyText = row->key();
  for (const TQPBomLink& link : row->links()) {
    if (!link.fromXref) {
      occurrences.push_back({link.idLink, link.idReference, tqElementCount(link.idReference, link.idLink)});
      continue;
    }
    // A link into an external reference keeps no carrier: the reference's part of this row's key.
    std::vector<std::unique_ptr<TQPartPlace>> places;
    // A reference can hold many parts, so its places are compared with the row by normalized key.
    // The first match stands for the link; without a match the link adds no occurrence.
    makePlaces(link.idReference, places);
    for (const auto& place : places) {
      if (tqNormalizeKey(place->key.c_str()).str() != rowKeyText) continue;
      occurrences.push_back({place->idLink, link.idReference, tqElementCount(link.idReference, place->idLink)});
      break;
    }
  }
  row->close();

  // The key is listed under BOMRows first, and the row's own data then goes under that key.
  if (!protocol.putKeyWord("BOMRows", key, "x") || !protocol.putKeyWord(key, "rank", rank) ||
      !protocol.putKeyWord(key, "editNumItem", editNumItem) ||
      !protocol.putKeyWord(key, "userNumItem", userNumItem) || !protocol.putKeyWord(key, "position", position))
    return 0;

  for (const auto& [idLink, idReference, elements] : occurrences) {
    CMapStringToString values;
    if (!readValues(idLink, values)) continue;
    // One part is written for each occurrence, so its count has to cover all the elements that the
    // occurrence places.
    countElements(values, elements);
    CTQExchangeProtocol part;
    if (!protocol.createPart(part)) return 0;
    part.beginChanges();
    bool written = part.putKeyWord("PartData", "rowId", key) &&
                   part.putKeyWord("PartData", "idLink", decimal(idLink.asOldId())) &&
                   part.putKeyWord("PartData", "idReference", decimal(idReference.asOldId()));
    // Values are filed by set (variable) and written under the set's first tag.
    for (auto tag = firstTags.begin(); written && tag != firstTags.end(); ++tag) {
      CString value;
      // A variable the part lacks is still written, with an empty value.
      values.Lookup(tag->first, value);
      written = part.putKeyWord("PartData", tag->second, value);
    }
    // endChanges stands first so that the batch is ended even after a failed write.
    written = part.endChanges() && written;
    // The error has to move up to the main protocol: writeRequestBody stops only when that one
    // holds an error and would otherwise take the failure for an unreadable row.
    if (!written) protocol.error = part.error;
    // The part is linked to the row only after its own data has been written in full; on failure
    // it is erased instead of closed.
    written = written && protocol.putSubProtocol(part.name, key);
    if (!written) {
      part.erase();
      return 0;
    }
    part.close();
  }
  return 1;
}

int CTQPartCollector::writeRequest(CTQExchangeProtocol& protocol, int actionType, int editorAction) const {
  // The request is written in one batch; closing or an early return's close writes it too.
  protocol.beginChanges();
  const int result = writeRequestBody(protocol, actionType, editorAction);
  // The batch is ended first, whatever the body returned, and both have to succeed.
  return protocol.endChanges() && result;
}

// Writes the global data first and then the rows. The bill is closed before the first row is
// opened, which is why its row ids are copied.
int CTQPartCollector::writeRequestBody(CTQExchangeProtocol& protocol, int actionType, int editorAction) const {
  TQKernelSrv* kernel = tqKernelSrv();
  CString drawingName;
  if (kernel) kernel->getProfileString("DrawingData", "UTDrawingName", drawingName, nullptr);
  if (!protocol.putKeyWord("Globals", "UTDrawingName", drawingName)) return 0;

  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) {
    acutPrintf("%s", tqBomMessage(kMsgCollectBomNotOpened));
    return 0;
  }
  if (!protocol.putKeyWord("Globals", "BomName", bom->name()) ||
      !protocol.putKeyWord("Globals", "FormatFile", bom->format()) ||
      !protocol.putKeyWord("Globals", "ActionType", decimal(actionType)) ||
      !protocol.putKeyWord("Globals", "BOMActionType", decimal(editorAction)) ||
      !writeCommonItems(protocol)) {
    bom->close();
    return 0;
  }
  const AcDbObjectIdArray rows = bom->rowIds();
  bom->close();

  TQUISrv* ui = tqUISrv();
  if (ui) ui->setProgressMeter();
  const int count = rows.length();
  for (int i = 0; i < count; ++i) {
    // A row that cannot be read is left out; one the store could not take ends the request.
    if (!writeRow(rows[i], protocol) && protocol.error != 0) {
      if (ui) ui->restoreStatusBar();
      return 0;
    }
    // The long long factor keeps the product from overflowing an int. With 4 rows the meter shows
    // 0, 25, 50 and 75, and count cannot be 0 inside the loop.
    if (ui) ui->setProgressMeterPos(static_cast<int>(100LL * i / count));
  }
  if (ui) ui->restoreStatusBar();
  return 1;
}
