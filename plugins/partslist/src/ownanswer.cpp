// The module's own answer to a request while no parts program is there to answer it.
#include "partslist/ownanswer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cad/input.h"
#include "filing.h"
#include "partslist/bomobjects.h"
#include "partslist/drawing.h"
#include "partslist/exchangeprotocol.h"
#include "partslist/listformat.h"
#include "partslist/module.h"
#include "partslist/partcollector.h"
#include "partslist/partslist.h"
#include "partslist/settings.h"

namespace {

constexpr int kMsgOwnAnswer = 135;

enum SourceType { kVariable = 1, kTag = 2, kPosition = 3, kCount = 4 };
constexpr int kNumberFormat = 1;

struct Column {
  int sourceType = 0;
  CString source;
  int format = 0;
  int decimals = 0;
};

// The columns of the list format that give cells (source types): 0 when it is refused (said) or
// names none.
bool readColumns(const CString& formatPath, std::vector<Column>& columns) {
  TQListFormat format;
  // A format without source types is refused as well, because rowCells chooses every cell by that
  // type.
  if (!tqReadListFormat(formatPath, format, false) || !format.hasSourceTypes) return false;
  for (const TQListFormatColumn& c : format.columns) {
    Column column;
    column.sourceType = c.sourceType;
    column.source = c.source;
    column.source.Trim();
    column.format = c.format;
    column.decimals = c.decimals;
    columns.push_back(column);
  }
  return !columns.empty();
}

// A number column shows its decimals; a text that reads as no number stays as it is.
CString formatCell(const CString& value, const Column& column) {
  if (column.format != kNumberFormat || value.IsEmpty()) return value;
  char* end = nullptr;
  const double number = std::strtod(value, &end);
  // The whole text has to be one finite number. With two decimals "2.5" becomes "2.50", while "12
  // mm" stops strtod early and "1e999" overflows to infinity, so both come back unchanged.
  if (end == value.GetString() || *end != '\0' || !std::isfinite(number)) return value;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", column.decimals < 0 ? 0 : column.decimals > 15 ? 15 : column.decimals,
                number);
  return text;
}

// The row's cells as the exchange writes them (CTQExchangeProtocol::joinCells).
CString rowCells(const CTQPartCollector& collector, const TQPBomRow* row, const std::vector<Column>& columns) {
  CMapStringToString values, tags;
  // The variables come from the first link that can be read, the tags from the first link outside
  // external references whose attributes can be read. The links of a row stand for the same part,
  // so one of them is enough.
  collector.readRowValues(row->links(), values);
  for (const TQPBomLink& link : row->links())
    if (!link.fromXref && tqReadAttributes(link.idLink, tags)) break;
  CStringArray cells;
  for (size_t i = 0; i < columns.size(); ++i) {
    const Column& column = columns[i];
    CString value;
    switch (column.sourceType) {
      case kVariable: values.Lookup(column.source, value); break;
      case kTag: tags.Lookup(tqUpperTag(column.source), value); break;
      case kPosition: value = row->position(); break;
      // An auto-numbered row gets the sum over its links, which can also be a message text when no
      // sum is possible; any other row shows the number stored in it.
      case kCount: value = row->autoNumber() ? collector.sumCount(row->links()) : CString(row->userNumItem()); break;
      // An unknown source type still adds an empty cell, so the cells after it stay in their
      // columns.
      default: break;
    }
    cells.Add(formatCell(value, column));
  }
  return CTQExchangeProtocol::joinCells(cells);
}

}  // namespace

// The format and the count settings are checked before the protocol is opened, so a failure there
// writes nothing. The caller may use tables only when the result is not 0, since it is set after
// the bill has opened.
int tqWriteOwnAnswer(const CString& protocolName, AcDbObjectId bomId, bool& tables) {
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) return 0;
  const CString format = bom->format();
  const AcDbObjectIdArray rows = bom->rowIds();
  tables = bom->countLiveTables() > 0;
  bom->close();

  CString folder;
  std::vector<Column> columns;
  if (!tqGetListFormatFolder(folder) || !readColumns(folder + format, columns)) return 0;
  CTQPartCollector collector(bomId);
  // This has to come before the rows: sumCount looks the quantities up under the count variable
  // loaded here.
  if (!collector.loadCountSettings()) return 0;

  CTQExchangeProtocol protocol;
  CString name = protocolName;
  if (!protocol.open(name)) return 0;
  protocol.beginChanges();
  bool written = protocol.putGlobalData("ActionType", tables ? "1" : "3") &&
                 protocol.putGlobalData("BOMActionType", tables ? "1" : "0") &&
                 protocol.putGlobalData("PartsListType", "0");
  for (int i = 0; written && i < rows.length(); ++i) {
    TQPBomRow* row = nullptr;
    // A row that cannot be opened gets no ColumnValues entry and does not fail the answer.
    if (acdbOpenObject(row, rows[i], AcDb::kForRead) != Acad::eOk) continue;
    const CString cells = rowCells(collector, row, columns);
    row->close();
    written = protocol.putKeyWord(CTQPartCollector::rowKey(rows[i]), "ColumnValues", cells);
  }
  protocol.endChanges();
  // The close stands first so that it also runs after a failed write.
  return protocol.close() && written;
}

int tqAnswerOwnRequest(const CString& protocolName, AcDbObjectId bomId) {
  bool tables = false;
  // The answer is complete and closed before the worker gets the same protocol name.
  if (!tqWriteOwnAnswer(protocolName, bomId, tables)) return 0;
  acutPrintf("%s", tqBomMessage(kMsgOwnAnswer));
  CTQPartsList worker(protocolName);
  return worker.run();
}
